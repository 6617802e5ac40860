#pragma once

#include "VantorMaxShared/PluginTemplate.h"
#include "VantorMaxShared/VolumeGridBase.h"
#include "VantorMaxUtils/VolumeGrid/VolumeGridPreview.h"
#include "VantorMaxUtils/VolumeGrid/VolumeGridSequence.h"

#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"
#include "vantor/files/OpenVdbGridInfo.h"

#include "max.h"
#include "maxsdk/Nitrous.h"

namespace Tulmar::Vantor {

inline const Class_ID VOLUME_GRID_CLASS_ID(0x560dea7e, 0x16c414c4);

/// The parameters of "VantorVolumeGridPb". The renderer and stored scenes know them by id.
enum VolumeGridParam : ParamID {
    VG_FILE_PATHS = 0,
    VG_FILE_FRAMES,
    VG_ICON_SIZE,
    VG_ANIMATION_MODE,
    VG_ANIMATION_OFFSET,
    VG_ANIMATION_START,
    VG_ANIMATION_LENGTH,
    VG_ANIMATION_SPEED,
    VG_ANIMATION_LOAD_NEAREST,
    VG_EMISSION_CHANNEL,
    VG_EMISSION_SCALE,
    VG_EMISSION_TINT,
    VG_EMISSION_TEXMAP,
    VG_EMISSION_TEXMAP_ON,
    VG_SCATTERING_CHANNEL,
    VG_SCATTERING_DIRECTIONALITY,
    VG_SCATTERING_TINT,
    VG_SCATTERING_TEXMAP,
    VG_SCATTERING_TEXMAP_ON,
    VG_SCATTERING_SINGLE_BOUNCE,
    VG_ABSORPTION_CHANNEL,
    VG_ABSORPTION_SCALE,
    VG_ABSORPTION_TINT,
    VG_ABSORPTION_TEXMAP,
    VG_ABSORPTION_TEXMAP_ON,
    VG_INTERPOLATION,
    VG_PREVIEW_TYPE,
    VG_PREVIEW_QUALITY,
    VG_FLIP_FRAME,
    VG_STEP_SIZE,
    VG_MOTION_BLUR_MODE,
    VG_MOTION_BLUR_VELOCITY_CHANNEL,
    VG_MOTION_BLUR_MULTIPLIER,
    VG_REMOVED_PARAM,
    VG_EMISSION_MAPPING_SCALE,
    VG_EMISSION_GRADIENT_COLORS,
    VG_EMISSION_GRADIENT_POSITIONS,
    VG_SCATTERING_MAPPING_ON,
    VG_SCATTERING_MAPPING_SCALE,
    VG_SCATTERING_GRADIENT_COLORS,
    VG_SCATTERING_GRADIENT_POSITIONS,
    VG_ABSORPTION_MAPPING_ON,
    VG_ABSORPTION_MAPPING_SCALE,
    VG_ABSORPTION_GRADIENT_COLORS,
    VG_ABSORPTION_GRADIENT_POSITIONS,
    VG_SCATTERING_SCALE,
    VG_EMISSION_CURVE_POINTS,
    VG_EMISSION_CURVE_INTERPOLATION,
    VG_SCATTERING_CURVE_POINTS,
    VG_SCATTERING_CURVE_INTERPOLATION,
    VG_ABSORPTION_CURVE_POINTS,
    VG_ABSORPTION_CURVE_INTERPOLATION,
    VG_EMISSION_ON,
    VG_SCATTERING_ON,
    VG_ABSORPTION_ON,
    VG_EMISSION_MODE,
    VG_TEMPERATURE_SCALE,
    VG_PARAM_COUNT
};

/// The block version this build writes; older blocks are upgraded after loading.
inline constexpr DWORD VOLUME_GRID_BLOCK_VERSION = 2018005;

/// The five parameters of one channel mapping.
struct ChannelMappingParams {
    ParamID scale;
    ParamID colors;
    ParamID positions;
    ParamID curvePoints;
    ParamID curveInterpolation;
};
inline constexpr ChannelMappingParams EMISSION_MAPPING{34, 35, 36, 46, 47};
inline constexpr ChannelMappingParams SCATTERING_MAPPING{38, 39, 40, 48, 49};
inline constexpr ChannelMappingParams ABSORPTION_MAPPING{42, 43, 44, 50, 51};

/// A channel mapping as the editor keeps it: HSV stops (hue in degrees) and a curve.
struct ChannelMapping {
    f32 scale = 1.f;
    ColorGradient gradient;
    Curve curve;
};

/// The mapping a new object gives a channel (by its channel parameter): red to yellow for the emission, constant
/// mid grey for the others.
ChannelMapping defaultChannelMapping(ParamID channel);

/// Whether a channel's map replaces its tint at `t`: the map is switched on (`texmapOn`) and set (`texmap`).
bool mapReplacesTint(IParamBlock2* pb, ParamID texmap, ParamID texmapOn, TimeValue t);

class VolumeGrid;
struct VolumeGridTraits {
    using Class = VolumeGrid;
    using Base = GeomObject;
    static constexpr SClass_ID SUPER_CLASS_ID = GEOMOBJECT_CLASS_ID;
};

/// A geometry object that stands for an OpenVDB file or a numbered sequence of them; the renderer reaches it by
/// Class_ID and asks it for the medium parameters through `VolumeGridBase`. The 2014 build draws through the legacy
/// display alone.
class VolumeGrid : public PluginTemplate<VolumeGridTraits>,
                   public VolumeGridBase
#if VANTOR_MAX_VERSION >= 2015
    ,
                   public MaxSDK::Graphics::IObjectDisplay2
#endif
{
public:
    static constexpr SClass_ID SUPER_CLASS_ID = GEOMOBJECT_CLASS_ID;
    static inline const Class_ID CLASS_ID = VOLUME_GRID_CLASS_ID;

    explicit VolumeGrid(ClassDesc2* desc);
    ~VolumeGrid() override;

    // The renderer's entry.
    SharedPtr<VolumeGridMediumParams> exportMedium(TexmapToIMapConverter& converter, ConversionContext& context,
                                                   const AnimatedType<AffineTm>& objectToWorld, TimeValue t,
                                                   TimeValue shutterStart, TimeValue shutterEnd) override;

    // Animatable and reference target.
    IOResult Load(ILoad* iload) override;
    RefTargetHandle Clone(RemapDir& remap) override;
    void EnumAuxFiles(AssetEnumCallback& callback, DWORD flags) override;

    // Objects.
    BaseInterface* GetInterface(Interface_ID id) override;
    const MCHAR* GetObjectName() override { return L"VantorVolumeGrid"; }
    void InitNodeName(MSTR& name) override { name = MSTR(L"Vantor VolumeGrid"); }
    Interval ObjectValidity(TimeValue t) override;
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm = nullptr, BOOL useSel = FALSE) override;
    int Display(TimeValue t, INode* node, ViewExp* vpt, int flags) override;
    int HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) override;
    BOOL PolygonCount(TimeValue t, int& faces, int& vertices) override;
    ::Mesh* GetRenderMesh(TimeValue t, INode* node, View& view, BOOL& needDelete) override;
    CreateMouseCallBack* GetCreateMouseCallBack() override;
    int CanConvertToType(Class_ID) override { return 0; }
    ::Object* ConvertToType(TimeValue, Class_ID) override { return nullptr; }
    ::Object* MakeShallowCopy(ULONG channels) override;

#if VANTOR_MAX_VERSION >= 2015
    // Nitrous display.
    bool PrepareDisplay(const MaxSDK::Graphics::UpdateDisplayContext& context) override;
    bool UpdatePerNodeItems(const MaxSDK::Graphics::UpdateDisplayContext& context,
                            MaxSDK::Graphics::UpdateNodeContext& nodeContext,
                            MaxSDK::Graphics::IRenderItemContainer& items) override;
#endif

    // File lists.
    /// The user picked `paths`: one file names its sequence, several are taken as they are.
    void applyFileList(const Stack<Io::Path>& paths, TimeValue t);
    /// Rebuilds the list from the stored names and frames (virtual so that tests can count the reloads).
    virtual void reloadFiles(TimeValue t);
    VolumeGridFrame selectFrameFiles(TimeValue t);
    void writeFileListToBlock(TimeValue t);
    /// The post-load upgrade of a block written as `version`, then the file list re-applied.
    void upgradeLoadedBlock(DWORD version);

    // Channels.
    /// "constant" and the grids a channel can take.
    Stack<String> channelChoices() const;
    /// The grids the velocity can take.
    Stack<String> velocityChoices() const;
    /// The grid a channel parameter names at time 0; empty for "constant".
    String channelGridName(ParamID channel) const;
    String velocityGridName() const;

    // Channel mappings.
    void writeChannelMapping(const ChannelMappingParams& params, const ChannelMapping& mapping, TimeValue t);
    ChannelMapping readChannelMapping(const ChannelMappingParams& params, TimeValue t) const;
    /// A new storage filled from the block at `t`.
    SharedPtr<VolumeGridMediumParams> buildMediumParams(TimeValue t) const;

    // The cached frame and the viewport preview; virtual so that tests can count what a change triggers.
    /// Follows the frame selection to `t`: a new selection re-reads the frame's grids and rebuilds the preview.
    virtual void updateFrame(TimeValue t);
    /// The box and, for a point-cloud preview, the points of the cached frame.
    virtual void buildPreview(TimeValue t);
    /// The largest value of a channel's grid in the cached frame; 1 without one or for an unreadable file.
    f32 channelMaxValue(ParamID channel) const;
    /// The text of the Statistics rollout.
    String gridStatsText() const;

    const Stack<VolumeGridFile>& files() const { return fileList; }
    const VolumeGridFrame& cachedFrame() const { return frame; }
    const Stack<OpenVdbGridInfo>& frameGrids() const { return frameGridList; }
    const AxisBox& previewBox() const { return box; }
    const Stack<PreviewPoint>& previewPoints() const { return points; }
    /// Whether a file list, a mapping, the frame or the preview is being updated (nested updates do nothing).
    bool isUpdating() const { return busy; }
    const Stack<OpenVdbGridInfo>& grids() const { return gridList; }
    const String& statusText() const { return status; }
    bool isLoaded() const { return loaded; }

private:
    struct ChannelSnapshot {
        String emission;
        String scattering;
        String absorption;
        String velocity;
    };

    void loadGridInfo();
    void clearAll();
    void clearFrame();
    /// `updateFrame` and `buildPreview` for callers that hold the update guard already.
    void refreshFrame(TimeValue t);
    void rebuildPreview(TimeValue t);
    bool hasFrame() const { return loaded && frame.valid; }
    f32 iconSize(TimeValue t) const;
    /// The box, the points and the empty icon through a legacy graphics window.
    void drawLegacy(TimeValue t, INode* node, ViewExp* vpt);
    ChannelSnapshot channelSnapshot() const;
    /// Selects the snapshot's grids again, or guesses a grid for each channel.
    void restoreChannels(const Optional<ChannelSnapshot>& snapshot);
    VolumeGridTiming timing(TimeValue t) const;
    i32 modeParam(ParamID id, i32 high, i32 fallback, TimeValue t) const;

    Stack<VolumeGridFile> fileList;
    Stack<OpenVdbGridInfo> gridList;
    String status;
    VolumeGridFrame frame;
    Stack<OpenVdbGridInfo> frameGridList;
    AxisBox box;
    ::Mesh boxMesh;
    Stack<PreviewPoint> points;
    PreviewChannelCache absorptionCache;
    PreviewChannelCache emissionCache;
    bool loaded = false;
    bool busy = false;
};

} // namespace Tulmar::Vantor
