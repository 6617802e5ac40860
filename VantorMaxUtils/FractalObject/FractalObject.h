#pragma once

#include "VantorMaxShared/PluginTemplate.h"
#include "VantorMaxShared/maps/TexmapToIMapConverter.h"

#include "vantor/scene/VolumeFractalObjectConfig.h"

#include "max.h"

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

class FractalObject;
struct FractalObjectTraits {
    using Class = FractalObject;
    using Base = GeomObject;
    static constexpr SClass_ID SUPER_CLASS_ID = GEOMOBJECT_CLASS_ID;
};

/// A geometry object that stands for a ray-marched fractal inside the object-space box from (-1, -1, -1) to
/// (1, 1, 1); its size in the scene is the node's scale. It holds only parameters: the renderer reaches it by
/// Class_ID and asks it, through `fillVolumeConfig`, for the render core's configuration.
class FractalObject : public PluginTemplate<FractalObjectTraits> {
public:
    static constexpr SClass_ID SUPER_CLASS_ID = GEOMOBJECT_CLASS_ID;
    static inline const Class_ID CLASS_ID = FRACTAL_OBJECT_CLASS_ID;

    explicit FractalObject(ClassDesc2* desc);
    ~FractalObject() override;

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
    int Display(TimeValue, INode*, ViewExp*, int) override { return 0; }
    int HitTest(TimeValue, INode*, int, int, int, IPoint2*, ViewExp*) override { return 0; }
    ::Mesh* GetRenderMesh(TimeValue t, INode* node, View& view, BOOL& needDelete) override;
    CreateMouseCallBack* GetCreateMouseCallBack() override;
    int CanConvertToType(Class_ID) override { return 0; }
    ::Object* ConvertToType(TimeValue, Class_ID) override { return nullptr; }
    ::Object* MakeShallowCopy(ULONG channels) override;
    BOOL PolygonCount(TimeValue t, int& faces, int& vertices) override;

    /// "previzType" at `t`; a stored value outside 0..2 reads as 0 ("Sphere only").
    i32 previewType(TimeValue t) const;
    const ::Mesh& sphere() const { return sphereMesh; }
    const ::Mesh& pointCloud() const { return pointCloudMesh; }
    /// In point-cloud mode, rebuilds the cloud unless its configuration, point count and block are unchanged.
    void updatePointCloud(TimeValue t);
    bool isConfigDirty() const { return configDirty; }

    /// The renderer's entry: fills `config` from the block at `t` and narrows `valid` to the validity of every
    /// parameter read. The texmap is converted through `context`; without one (the viewport) it stays unset.
    /// Kept the last virtual member: the renderer calls it across the plug-in boundary.
    virtual void fillVolumeConfig(VolumeFractalObjectConfig& config, TimeValue t, ConversionContext* context,
                                  Interval& valid);

private:
    ::Mesh sphereMesh;
    /// The configuration `pointCloudMesh` was built from.
    VolumeFractalObjectConfig cachedConfig;
    /// The hits of the point-cloud rays, as vertices without faces.
    ::Mesh pointCloudMesh;
    i32 cachedPointCount = 0;
    bool configDirty = false;
};

} // namespace Tulmar::Vantor
