#pragma once

// Viewport textures: handles the viewport makes from DIBs, the maker materials use, and the
// interfaces through which materials set their viewport textures and shaders up.

#include "maxsdk/FPValue.h"
#include "maxsdk/FunctionPublishing.h"
#include "maxsdk/Time.h"

#include <windows.h>

#include <map>
#include <vector>

class Bitmap;
class Texmap;

/// A texture the viewport holds for a material; its owner frees it with DeleteThis.
class TexHandle {
public:
    virtual ~TexHandle() = default;
    virtual DWORD_PTR GetHandle() = 0;
    virtual void DeleteThis() = 0;
};

/// Makes viewport textures. DIBs are one block: a BITMAPINFOHEADER followed by 32-bit pixels
/// (blue, green, red, alpha), bottom row first, allocated with new[] of bytes.
class TexHandleMaker {
public:
    virtual ~TexHandleMaker() = default;
    /// The preferred width and height of textures.
    virtual int Size() = 0;
    /// A handle for the DIB, which the maker takes over (and frees).
    virtual TexHandle* CreateHandle(BITMAPINFO* bminf, int symflags = 0, int extraFlags = 0) = 0;
    virtual TexHandle* CreateHandle(Bitmap* bm, int symflags = 0, int extraFlags = 0) = 0;
    /// A DIB of the bitmap scaled to Size() (or to its own size when forced); the caller frees it.
    virtual BITMAPINFO* BitmapToDIB(Bitmap* bm, int symflags, int extraFlags, BOOL forceW = 0, BOOL forceH = 0) = 0;
};

/// What the viewport hands a material that sets its textures up itself.
class DisplayTextureHelper : public TexHandleMaker {
public:
    /// Tells the viewport which map a texture channel shows.
    virtual void UpdateTextureMapInfo(TimeValue t, int channel, Texmap* map) = 0;
};

/// The MtlBase property under which the viewport attaches a material's hardware-material record.
inline constexpr ULONG PROPID_HW_MATERIAL = 116;

/// How the viewport draws a material; a material that sets its textures up itself fills its texture stages.
class IHardwareMaterial {
public:
    virtual ~IHardwareMaterial() = default;
    /// Empties every texture stage, before the material sets the stages anew.
    virtual void ClearTextures() = 0;
    /// Shows the texture handle `texture` (a TexHandle's GetHandle) at stage `stage`.
    virtual void SetTexture(DWORD stage, DWORD_PTR texture) = 0;
};

#define ITEXTURE_DISPLAY_INTERFACE_ID Interface_ID(0x363f6c8b, 0x14500438)

/// Implemented by materials that prepare their own viewport textures.
class ITextureDisplay : public BaseInterface {
public:
    Interface_ID GetID() override { return ITEXTURE_DISPLAY_INTERFACE_ID; }
    virtual void SetupTextures(TimeValue t, DisplayTextureHelper& updater) = 0;
};

namespace MaxSDK::Graphics {

#define ISHADER_MANAGER_INTERFACE_ID Interface_ID(0x3fc568b8, 0x0eea1adf)
#define ISHADER_MANAGER_CREATOR_INTERFACE_ID Interface_ID(0x56e81398, 0x7f816f4f)
#define IPARAMETER_TRANSLATOR_INTERFACE_ID Interface_ID(0x31230111, 0x1c385ce3)

/// The viewport shader of a material or map. The stand-in's shaders hold their settings only.
class IShaderManager : public BaseInterface {
public:
    Interface_ID GetID() override { return ISHADER_MANAGER_INTERFACE_ID; }
    virtual const MCHAR* GetShaderClassName() const = 0;
    virtual ReferenceTarget* GetOwner() const = 0;
};

/// A core interface that makes and frees shader managers.
class IShaderManagerCreator : public FPStaticInterface {
public:
    using FPStaticInterface::FPStaticInterface;
    virtual IShaderManager* CreateShaderManager(int type, const MCHAR* className, const MCHAR* effectFile,
                                                ReferenceTarget* owner) = 0;
    virtual void DeleteShaderManager(IShaderManager* manager) = 0;
    static IShaderManagerCreator* GetInstance();
};

// Value types of IParameterTranslator::GetParameterValue.
enum ShaderParameterType {
    ShaderParamTypeInt = 0,
    ShaderParamTypeFloat = 1,
    ShaderParamTypeFloat3 = 2,
    ShaderParamTypeColor = 3,
    ShaderParamTypeString = 4,
    ShaderParamTypeTexture = 5,
};

/// Answers the viewport's questions for shader parameters by name.
class IParameterTranslator : public BaseInterface {
public:
    Interface_ID GetID() override { return IPARAMETER_TRANSLATOR_INTERFACE_ID; }
    /// Fills `value` (of the type asked) for the named parameter; false for a name it does not know.
    virtual bool GetParameterValue(TimeValue t, const MCHAR* name, FPValue& value, int type) = 0;
    virtual bool GetShaderInputParameterName(int subMtlNum, int channel, MSTR& name) = 0;
    virtual bool OnPreParameterTranslate() = 0;
};

} // namespace MaxSDK::Graphics

namespace MaxStandIn {

/// How many texture handles made by the stand-in's makers are alive.
int liveTexHandles();

/// A hardware-material record that keeps its texture stages and counts how often it was cleared.
class RecordingHardwareMaterial : public IHardwareMaterial {
public:
    void ClearTextures() override {
        ++clears;
        stages.clear();
    }
    void SetTexture(const DWORD stage, const DWORD_PTR texture) override { stages[stage] = texture; }

    int clears = 0;
    /// The texture of each stage set since the last clear.
    std::map<DWORD, DWORD_PTR> stages;
};

/// The viewport's texture maker: keeps every DIB handed to it (size and pixels, readable) and every
/// channel a material reported.
class RecordingTexHandleMaker : public DisplayTextureHelper {
public:
    explicit RecordingTexHandleMaker(int size = 64)
        : mSize(size) {}

    struct Texture {
        int width = 0;
        int height = 0;
        /// Blue, green, red, alpha per pixel, bottom row first.
        std::vector<BYTE> pixels;
    };
    struct ChannelInfo {
        TimeValue t;
        int channel;
        Texmap* map;
    };

    int Size() override { return mSize; }
    TexHandle* CreateHandle(BITMAPINFO* bminf, int symflags = 0, int extraFlags = 0) override;
    TexHandle* CreateHandle(Bitmap* bm, int symflags = 0, int extraFlags = 0) override;
    BITMAPINFO* BitmapToDIB(Bitmap* bm, int symflags, int extraFlags, BOOL forceW = 0, BOOL forceH = 0) override;
    void UpdateTextureMapInfo(TimeValue t, int channel, Texmap* map) override { channels.push_back({t, channel, map}); }

    /// The textures made, in order; a handle's value is its index + 1.
    std::vector<Texture> textures;
    std::vector<ChannelInfo> channels;

private:
    int mSize;
};

} // namespace MaxStandIn
