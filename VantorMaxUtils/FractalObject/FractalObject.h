#pragma once

#include "VantorMaxShared/PluginTemplate.h"
#include "VantorMaxShared/maps/TexmapToIMapConverter.h"
#include "VantorMaxUtils/Common/GeomObjectDisplay.h"
#include "VantorMaxUtils/FractalObject/FractalShadedPreview.h"

#include "vantor/scene/VolumeFractalObjectConfig.h"

#include "max.h"

#include <memory>

namespace Tulmar::Vantor {

inline const Class_ID FRACTAL_OBJECT_CLASS_ID(0xa81b220e, 0x7964d0a3);

/// The parameters of "VantorFractalPb". The renderer and stored scenes know them by id.
enum FractalParam : ParamID {
    FR_FORMULA_POWER = 120,
    FR_RAYMARCHING_STEPS,
    FR_ITERATION_STEPS,
    FR_PRECISION_STEPS,
    FR_CDG_EPSILON,
    FR_VALUE_ADAPTIVITY,
    FR_PREVIZ_TYPE,
    FR_POINT_PREVIZ_COUNT,
    FR_PREVIZ_RESOLUTION,
    FR_FRACTAL_TYPE,
    FR_BOX_S,
    FR_BOX_R,
    FR_BOX_F,
    FR_TEXMAP,
};

/// How the viewports show a fractal ("previzType").
enum class FractalPreview : i32 { SPHERE = 0, SHADED = 1, POINT_CLOUD = 2 };

class FractalObject;
struct FractalObjectTraits {
    using Class = FractalObject;
    using Base = GeomObject;
    static constexpr SClass_ID SUPER_CLASS_ID = GEOMOBJECT_CLASS_ID;
};

/// A geometry object that stands for a ray-marched fractal inside the object-space box from (-1, -1, -1) to
/// (1, 1, 1); its size in the scene is the node's scale. It holds only parameters: the renderer reaches it by
/// Class_ID and asks it, through `fillVolumeConfig`, for the render core's configuration.
class FractalObject : public PluginTemplate<FractalObjectTraits>, public GeomObjectDisplay {
public:
    static constexpr SClass_ID SUPER_CLASS_ID = GEOMOBJECT_CLASS_ID;
    static inline const Class_ID CLASS_ID = FRACTAL_OBJECT_CLASS_ID;

    explicit FractalObject(ClassDesc2* desc);
    ~FractalObject() override;

    using PluginTemplate::GetInterface;
    BaseInterface* GetInterface(Interface_ID id) override;

    // Animatable and reference target.
    RefResult NotifyRefChanged(const Interval& changeInt, RefTargetHandle target, PartID& partId, RefMessage message,
                               BOOL propagate) override;

    // Objects.
    const MCHAR* GetObjectName() override { return L"VantorFractal"; }
    void InitNodeName(MSTR& name) override { name = MSTR(L"Vantor Mandelbulb"); }
    ObjectState Eval(TimeValue) override { return ObjectState(this); }
    Interval ObjectValidity(TimeValue t) override;
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm = nullptr, BOOL useSel = FALSE) override;
    int Display(TimeValue t, INode* node, ViewExp* vpt, int flags) override;
    int HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) override;
    void Snap(TimeValue t, INode* node, SnapInfo* snap, IPoint2* p, ViewExp* vpt) override;
    ::Mesh* GetRenderMesh(TimeValue t, INode* node, View& view, BOOL& needDelete) override;
    CreateMouseCallBack* GetCreateMouseCallBack() override;
    int CanConvertToType(Class_ID) override { return 0; }
    ::Object* ConvertToType(TimeValue, Class_ID) override { return nullptr; }
    ::Object* MakeShallowCopy(ULONG channels) override;
    BOOL PolygonCount(TimeValue t, int& faces, int& vertices) override;

    // Nitrous: only the sphere has render items; the ray-marched previews draw through Display.
#if VANTOR_MAX_VERSION >= 2015
    bool PrepareDisplay(const MaxSDK::Graphics::UpdateDisplayContext& context) override;
    bool UpdatePerNodeItems(const MaxSDK::Graphics::UpdateDisplayContext& context,
                            MaxSDK::Graphics::UpdateNodeContext& nodeContext,
                            MaxSDK::Graphics::IRenderItemContainer& items) override;
#else
    bool UpdateDisplay(TimeValue t, const MaxSDK::Graphics::UpdateDisplayContext& context) override;
#endif
    bool RequiresSupportForLegacyDisplayMode() const override { return true; }

    /// "previzType" at `t`; a stored value outside 0..2 reads as 0 ("Sphere only").
    FractalPreview previewType(TimeValue t) const;
    const ::Mesh& sphere() const { return sphereMesh; }
    const ::Mesh& pointCloud() const { return pointCloudMesh; }
    /// The records of the last shaded preview, `shadedWidth()` × `shadedHeight()` of them, pixel (x, y) at
    /// y + x · height; null before the first one.
    const PixelSample* shadedSamples() const { return pixelSamples.get(); }
    i32 shadedWidth() const { return imageWidth; }
    i32 shadedHeight() const { return imageHeight; }
    /// In point-cloud mode, rebuilds the cloud unless its configuration, point count and block are unchanged.
    void updatePointCloud(TimeValue t);
    bool isConfigDirty() const { return configDirty; }

    /// The renderer's entry: fills `config` from the block at `t` and narrows `valid` to the validity of every
    /// parameter read. The texmap is converted through `context`; without one it stays unset.
    /// Kept the last virtual member: the renderer calls it across the plug-in boundary.
    virtual void fillVolumeConfig(VolumeFractalObjectConfig& config, TimeValue t, ConversionContext* context,
                                  Interval& valid);

private:
    /// What the previews and the validity ask for: the renderer's configuration, its texmap converted for an image
    /// of 640 × 480 pixels, so that a "Texmap" fractal previews with its map.
    void fillPreviewConfig(VolumeFractalObjectConfig& config, TimeValue t, Interval& valid);
    /// The unit sphere through the node's object transform, with the node's materials.
    void drawSphereMesh(TimeValue t, INode* node, ViewExp* vpt);
    /// "Full (dot product shading)": one marker per window pixel whose ray meets the fractal, shaded by how
    /// squarely it meets it. A view that is not a perspective one shows the sphere.
    void drawShadedPreview(TimeValue t, ViewExp* vpt, INode* node);
    /// Sizes `pixelSamples` for `width` × `height` records, reallocating only when the pixel count changes.
    void reserveSamples(i32 width, i32 height);

    ::Mesh sphereMesh;
    /// The configuration `pointCloudMesh` was built from.
    VolumeFractalObjectConfig cachedConfig;
    /// The hits of the point-cloud rays, as vertices without faces.
    ::Mesh pointCloudMesh;
    i32 cachedPointCount = 0;
    bool configDirty = false;
    std::unique_ptr<PixelSample[]> pixelSamples;
    i32 imageWidth = 0;
    i32 imageHeight = 0;
};

} // namespace Tulmar::Vantor
