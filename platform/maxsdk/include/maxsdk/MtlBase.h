#pragma once

// What materials and texture maps share: names, flags, requirements, sub-maps and viewport textures.

#include "maxsdk/FunctionPublishing.h"
#include "maxsdk/MtlBaseBitArray.h"
#include "maxsdk/Reference.h"

#include <windows.h>

#include <memory>
#include <utility>
#include <vector>

class MtlBase;
class ShadeContext;
class TexHandle;
class TexHandleMaker;
class Texmap;

// Requirement flags of a material or map (Requirements / LocalRequirements).
inline constexpr ULONG MTLREQ_2SIDE = 0x1;
inline constexpr ULONG MTLREQ_WIRE = 0x2;
inline constexpr ULONG MTLREQ_WIRE_ABS = 0x4;
inline constexpr ULONG MTLREQ_TRANSP = 0x8;
inline constexpr ULONG MTLREQ_UV = 0x10;
inline constexpr ULONG MTLREQ_FACEMAP = 0x20;
inline constexpr ULONG MTLREQ_XYZ = 0x40;
inline constexpr ULONG MTLREQ_OXYZ = 0x80;
inline constexpr ULONG MTLREQ_BUMPUV = 0x100;
inline constexpr ULONG MTLREQ_BGCOL = 0x200;
inline constexpr ULONG MTLREQ_PHONG = 0x400;
inline constexpr ULONG MTLREQ_AUTOREFLECT = 0x800;
inline constexpr ULONG MTLREQ_AUTOMIRROR = 0x1000;
inline constexpr ULONG MTLREQ_NOATMOS = 0x2000;
inline constexpr ULONG MTLREQ_ADDITIVE_TRANSP = 0x4000;
inline constexpr ULONG MTLREQ_VIEW_DEP = 0x8000;
inline constexpr ULONG MTLREQ_UV2 = 0x10000;
inline constexpr ULONG MTLREQ_BUMPUV2 = 0x20000;
inline constexpr ULONG MTLREQ_PREPRO = 0x40000;
inline constexpr ULONG MTLREQ_DONTMERGE_FRAGMENTS = 0x80000;
inline constexpr ULONG MTLREQ_DISPLACEMAP = 0x100000;
inline constexpr ULONG MTLREQ_SUPERSAMPLE = 0x200000;
inline constexpr ULONG MTLREQ_WORLDCOORDS = 0x400000;
inline constexpr ULONG MTLREQ_TRANSP_IN_VP = 0x800000;
inline constexpr ULONG MTLREQ_FACETED = 0x1000000;
inline constexpr ULONG MTLREQ_NOEXPOSURE = 0x10000000;
inline constexpr ULONG MTLREQ_SS_GLOBAL = 0x20000000;
inline constexpr ULONG MTLREQ_REND1 = 0x40000000;
inline constexpr ULONG MTLREQ_REND2 = 0x80000000;

// Material flags (SetMtlFlag / TestMtlFlag).
inline constexpr ULONG MTL_IN_SCENE = 0x1;
inline constexpr ULONG MTL_BEING_EDITED = 0x2;
inline constexpr ULONG MTL_SUB_BEING_EDITED = 0x4;
inline constexpr ULONG MTL_TEX_DISPLAY_ENABLED = 0x8;
inline constexpr ULONG MTL_MEDIT_BACKGROUND = 0x10;
inline constexpr ULONG MTL_MEDIT_BACKLIGHT = 0x20;
inline constexpr ULONG MTL_HW_TEX_ENABLED = 0x20000;

// Map slot types.
inline constexpr int MAPSLOT_TEXTURE = 0;
inline constexpr int MAPSLOT_ENVIRON = 1;
inline constexpr int MAPSLOT_DISPLACEMENT = 2;
inline constexpr int MAPSLOT_BACKGROUND = 3;

// Reference messages of materials and maps.
inline constexpr RefMessage REFMSG_SUBANIM_STRUCTURE_CHANGED = 0x10A;
/// A material or map brought its cached state up to date (sent by plug-ins from Update).
inline constexpr RefMessage REFMSG_MTL_UPDATED = 629;

// The ISubMap interface id that the 2014 host answers through GetInterface(ULONG).
inline constexpr ULONG I_SUBMAP = 4704;

#if !defined(VANTOR_MAX_VERSION) || VANTOR_MAX_VERSION >= 2015
namespace MaxSDK {
#define TEXMAP_THREAD_SAFE_INTERFACE Interface_ID(0x47956311, 0x2216740a)
/// Lets a material or map tell the host which of its evaluations may run on several threads at
/// once. The host only keeps the marks.
class TexmapThreadSafe : public BaseInterface {
public:
    Interface_ID GetID() override { return TEXMAP_THREAD_SAFE_INTERFACE; }
    virtual void SetThreadSafe(int kind, bool threadSafe) = 0;
    /// False for a kind never marked.
    virtual bool IsThreadSafe(int kind) const = 0;
};
} // namespace MaxSDK
#endif

/// The sub-map slots of a material or map.
class ISubMap {
public:
    virtual ~ISubMap() = default;
    virtual int NumSubTexmaps() { return 0; }
    virtual Texmap* GetSubTexmap(int) { return nullptr; }
    virtual int MapSlotType(int) { return MAPSLOT_TEXTURE; }
    virtual void SetSubTexmap(int, Texmap*) {}
    virtual int SubTexmapOn(int) { return 1; }
    virtual MSTR GetSubTexmapSlotName(int) { return MSTR(); }
    /// Tells the map which dialog object edits it; answers whether it kept it.
    virtual int SetDlgThing(class ParamDlg*) { return 0; }
    virtual ReferenceTarget* GetRefTarget() = 0;
};

/// The base of materials and texture maps. Its own data is the name, the material flags and the
/// G-buffer id: Save/Load write and read them as chunks inside the caller's chunk, and operator=
/// copies them (a Clone uses it to carry the base data over).
class MtlBase : public ReferenceTarget, public ISubMap {
public:
    MtlBase() = default;
    ~MtlBase() override;

    /// Copies the base data only (name, flags, G-buffer id); references are the caller's.
    MtlBase& operator=(const MtlBase& other);

    virtual MSTR GetName() { return mName; }
    virtual void SetName(const MSTR& name);
    /// The name followed by the class name in parentheses, as material and map buttons show it.
    MSTR GetFullName() {
        MSTR className;
        GetClassName(className);
        return MSTR((std::wstring(GetName().data()) + L" ( " + className.data() + L" )").c_str());
    }

    void SetMtlFlag(ULONG mask, BOOL on = TRUE);
    void ClearMtlFlag(ULONG mask) { SetMtlFlag(mask, FALSE); }
    int TestMtlFlag(ULONG mask) const { return (mMtlFlags & mask) != 0 ? 1 : 0; }
    ULONG GetMtlFlags() const { return mMtlFlags; }

    ULONG GetGBufID() const { return mGBufID; }
    void SetGBufID(const ULONG id) { mGBufID = id; }

    /// Brings the object up to date for time t and narrows `valid` to the interval it holds for.
    virtual void Update(TimeValue t, Interval& valid) = 0;
    /// Back to the defaults.
    virtual void Reset() = 0;
    /// The interval around t over which the object does not change.
    virtual Interval Validity(TimeValue t) = 0;

    /// The requirements of the object and of everything below it (sub-maps).
    virtual ULONG Requirements(int subMtlNum);
    virtual ULONG LocalRequirements(int) { return 0; }
    /// Marks the map channels (and bump channels) the object and everything below it needs.
    virtual void MappingsRequired(int subMtlNum, BitArray& mapreq, BitArray& bumpreq);
    virtual void LocalMappingsRequired(int, BitArray&, BitArray&) {}
    /// True when evaluation gives anything but the default (for shortcuts of the renderers).
    virtual bool IsLocalOutputMeaningful(ShadeContext&) { return false; }
    virtual bool IsOutputMeaningful(ShadeContext& sc);

    /// The object is being edited in the material editor (or stops being).
    virtual void SetActiveMB(BOOL) {}
    /// Extra data attached by id (the viewport attaches its hardware-material record, PROPID_HW_MATERIAL, this way);
    /// the object does not own it. Null for an id nothing was attached under.
    virtual void* GetProperty(ULONG id);
    /// Attaches `data` under `id` (null detaches); answers 1.
    virtual int SetProperty(ULONG id, void* data);

    // Viewport textures.
    virtual BOOL SupportTexDisplay() { return FALSE; }
    virtual BOOL SupportsMultiMapsInViewport() { return FALSE; }
    virtual void ActivateTexDisplay(BOOL) {}
    /// The texture handle for the viewport at t; 0 when none.
    virtual DWORD_PTR GetActiveTexHandle(TimeValue, TexHandleMaker&) { return 0; }
    /// A DIB of the object for the viewport, allocated with new[] as one block the caller frees;
    /// null when the object has none.
    virtual BITMAPINFO* GetVPDisplayDIB(TimeValue, TexHandleMaker&, Interval& valid, BOOL = FALSE, int = 0, int = 0) {
        valid = FOREVER;
        return nullptr;
    }

    ReferenceTarget* GetRefTarget() override { return this; }
    /// Answers I_SUBMAP with the ISubMap part.
    void* GetInterface(ULONG id) override;
    /// Answers TEXMAP_THREAD_SAFE_INTERFACE with the object's thread-safety marks.
    BaseInterface* GetInterface(Interface_ID id) override;

    /// Writes the base data; call it inside the class's own chunk.
    IOResult Save(ISave* isave) override;
    /// Reads what Save wrote from the chunks at the current level.
    IOResult Load(ILoad* iload) override;

private:
    MSTR mName;
    ULONG mMtlFlags = 0;
    ULONG mGBufID = 0;
    /// The thread-safety marks, made on the first request.
    std::unique_ptr<BaseInterface> mThreadSafeMarks;
    std::vector<std::pair<ULONG, void*>> mProperties;
};
