#pragma once

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/TexmapChecks.h"
#include "VantorMaxUtils/BitmapTex/LegacyBitmapParams.h"
#include "VantorMaxUtils/Common/MapHolderTexmap.h"

#include "tintlib/TextureMap.h"

#include <memory>
#include <mutex>

namespace Tulmar::Vantor {

inline const Class_ID BITMAP_TEX_CLASS_ID = VANTOR_BITMAP_MAP_CLASS_ID;

/// The parameters of "BitmapTex"; saved scenes rely on their ids, types and defaults.
namespace BitmapTexParams {
inline constexpr ParamID OUTPUT = 100;
inline constexpr ParamID FILENAME = 101;
inline constexpr ParamID ENVIRO_MAPPING = 102;
inline constexpr ParamID UVW_CHANNEL = 103;
inline constexpr ParamID UVW_SCALE = 105;
inline constexpr ParamID UVW_OFFSET = 106;
inline constexpr ParamID FILTERING_BLUR = 107;
inline constexpr ParamID TILING_U = 108;
inline constexpr ParamID TILING_V = 109;
inline constexpr ParamID INTERPOLATION = 110;
/// Only read from old scenes, by the post-load upgrade.
inline constexpr ParamID REMOVED_PARAM = 111;
inline constexpr ParamID REAL_WORLD_SCALE = 114;
inline constexpr ParamID ALPHA_SOURCE = 115;
inline constexpr ParamID MONO_CHANNEL_OUTPUT = 117;
inline constexpr ParamID RGB_CHANNEL_OUTPUT = 118;
inline constexpr ParamID CLIPPING_ON = 119;
inline constexpr ParamID CLIPPING_MODE = 120;
inline constexpr ParamID CLIPPING_U = 121;
inline constexpr ParamID CLIPPING_V = 122;
inline constexpr ParamID CLIPPING_WIDTH = 123;
inline constexpr ParamID CLIPPING_HEIGHT = 124;
inline constexpr ParamID GAMMA = 125;
inline constexpr ParamID DOME_ORIGIN = 126;
inline constexpr ParamID DOME_RADIUS = 127;
inline constexpr ParamID DOME_CAMERA_HEIGHT = 128;
inline constexpr ParamID W_ANGLE = 129;
/// The U offset as an angle, 2 pi per unit; not saved.
inline constexpr ParamID U_ANGLE = 130;
} // namespace BitmapTexParams

/// The block version this build writes.
inline constexpr DWORD BITMAP_TEX_BLOCK_VERSION = 47348;

/// The system's image texture ("VantorBitmap"): loads the file it names into a render-core texture map, and mirrors
/// its mapping parameters into its 3ds Max UVW generator (reference 1) for the 3ds Max code that reads that.
class BitmapFileWatch;

class BitmapTex : public MapHolderTexmap<BitmapTex>, public BitmapMapGammaSource {
public:
    explicit BitmapTex(ClassDesc2* desc);
    /// Stops watching the file and frees the viewport shader manager.
    ~BitmapTex() override;

    int NumRefs() override { return 2; }
    RefTargetHandle getExtraReference(int) override;
    void setExtraReference(int, RefTargetHandle target) override;
    MSTR getExtraSubAnimName(int) override { return MSTR(L"UVGen"); }

    /// Registers the post-load upgrade of old blocks, then reads the base data; a loaded map asks for no file.
    IOResult Load(ILoad* iload) override;
    /// A copy that shares the loaded image, its texts and state, with its own references.
    RefTargetHandle Clone(RemapDir& remap) override;
    /// Reports the image file to 3ds Max's asset tracking (as a re-pointable accessor when asked), then the
    /// sub-animations' files.
    void EnumAuxFiles(AssetEnumCallback& callback, DWORD flags) override;
    /// The map's name with the loaded file's name, or the class name before a load: "name ( file )".
    MSTR GetFullName();

    void GetUVTransform(Matrix3& uvtrans) override;
    int GetTextureTiling() override;
    int GetUVWSource() override;
    int GetMapChannel() override;
    UVGen* GetTheUVGen() override { return mUvGen; }

    /// The next map build reads the file again, and the cached validity and viewport texture are stale; dependents are
    /// told of the change.
    void requestReload();
    /// Stores `name` as the file and updates the map at the current time.
    void setFileName(const String& name);
    /// The resolved full path of the file at `t`; empty without a file or when it cannot be found.
    String getFullFilePath(TimeValue t);
    /// The effective gamma of the loaded image; 0 when the last load failed.
    f32 getLoadedGamma() const;
    /// Writes the mapping parameters into the UVW generator at the current time.
    void syncUvGen();
    /// A new default texture output in the output parameter; an open Output rollout then edits it.
    void resetOutput();

    /// The rollout's information text (what the last load found).
    String infoText() const;
    bool isLoaded() const;
    /// The U angle from the U offset at `t` (2 pi per unit), and the other way round; a write that is the other's
    /// echo does nothing.
    void linkUAngleToOffset(TimeValue t);
    void linkOffsetToUAngle(TimeValue t);
    /// The file dialog ran (or a file was chosen otherwise): a new map's first display asks no more.
    void clearAskForFile() { mAskForFile = false; }
    /// The material editor's parameters of the last rollout; null before.
    IMtlParams* materialEditorParams() const { return mMtlParams; }
    /// An int choice at `t`, its default when out of range.
    int readChoice(ParamID id, TimeValue t) const;

    using MapHolderTexmap::GetInterface;
    /// The legacy viewport's bitmap: the preview at least 1024 wide; nothing when the file did not load.
    BITMAPINFO* GetVPDisplayDIB(TimeValue t, TexHandleMaker& maker, Interval& valid, BOOL mono = FALSE, int forceW = 0,
                                int forceH = 0) override;
    /// A new bitmap of the loaded image as the map shows it over 0..1 (the clip rectangle's part for a Clip
    /// without `viewer`, the whole image for View Image), `width` wide (the image's own size for 0); null when the
    /// file is not loaded. The caller owns it.
    Bitmap* renderPreviewBitmap(TimeValue t, Interval& valid, int width, bool viewer);

    /// The viewport's shader manager (made on first request, for 3ds Max's own Bitmap shader) and its translator of
    /// the standard Bitmap's parameter names, else the template's interfaces.
    BaseInterface* GetInterface(Interface_ID id) override;

    /// Keeps the material editor's parameters for the rollout, and adds the texture output's Output rollout to the
    /// block's dialog.
    ParamDlg* CreateParamDlg(HWND hwMtlEdit, IMtlParams* imp) override;
    /// An Output rollout (of a bitmap map's dialog the material editor now shows for this map) edits this map's
    /// texture output; 1 when `dlg` is one.
    int SetDlgThing(ParamDlg* dlg) override;
    /// The map's rollouts closed: its dialog is gone.
    void rolloutsClosed() { mOpenDialog = nullptr; }
    /// A new map asks for its file the first time it is shown; always true.
    BOOL SupportTexDisplay() override;

    String gammaCheckFileName(const TimeValue t) override { return getFullFilePath(t); }
    f32 gammaCheckGamma() override { return getLoadedGamma(); }

protected:
    SharedPtr<IMap> convertToIMap(TimeValue t, ConversionContext& context) override;

private:
    /// A new texture map from the parameters at `t`, without its image. With `limitChannels` (a converter for
    /// the material editor, whose previews carry one mapping channel) a channel above 1 becomes 1.
    SharedPtr<TextureMap> buildTextureMap(TimeValue t, bool limitChannels) const;
    SharedPtr<UvMapper> buildUvMapper(TimeValue t, bool limitChannels) const;
    /// Loads the file into `map` when a reload is pending, updating the texts; false when the build yields nothing.
    /// Under the build lock.
    bool loadPending(TextureMap& map, TimeValue t);
    /// Watches the loaded image's file for changes, unless on a network render server or when the load failed. Under
    /// the build lock.
    void startWatching();
    /// After a build: the UVW generator follows a loaded image and the rollout repaints. Main thread.
    void afterBuild(TimeValue t, bool loaded);
    StdTexoutGen* textureOutput(TimeValue t) const;

    /// Guards what builds write (the cached map, the texts, the flags and the watch record): the renderer builds the
    /// map on its workers, several at once when lights or materials share it, while the main thread reloads.
    mutable std::mutex mBuildLock;

    SharedPtr<TextureMap> mCachedMap;
    String mInfoText;
    bool mLoaded = false;
    bool mReloadPending = true;
    bool mSyncGuard = false;
    bool mAskForFile = true;
    String mLoadedFileName;
    IMtlParams* mMtlParams = nullptr;
    /// The editing dialog while the rollouts are open; its first added dialog is the Output rollout.
    IAutoMParamDlg* mOpenDialog = nullptr;
    StdUVGen* mUvGen = nullptr;
    std::unique_ptr<BitmapFileWatch> mWatch;
    LegacyBitmapParams mLegacyParams{*this};
    MaxSDK::Graphics::IShaderManager* mShaderManager = nullptr;
};

RegisteredClassDesc<BitmapTex>& bitmapTexClassDesc();
ParamBlockDesc2& bitmapTexBlockDesc();

} // namespace Tulmar::Vantor
