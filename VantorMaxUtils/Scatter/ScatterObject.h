#pragma once

#include "VantorMaxShared/scatter/ScatterObjectBase.h"
#include "VantorMaxUtils/Scatter/ScatterPbDesc.h"

#include "tulmar/core/Stack.h"
#include "tulmar/math/Vector3.h"
#include "vantor/files/AxisBox.h"

#include "max.h"

namespace Tulmar::Vantor {

/// The scatter object of the scene-objects plug-in ("VScatter"): places instances of model nodes on
/// distribution nodes through the scatter core, shows them and hands them to the renderer.
class ScatterObject final : public Scatter::ScatterObjectBase<ScatterObject> {
public:
    static constexpr SClass_ID SUPER_CLASS_ID = GEOMOBJECT_CLASS_ID;
    static inline const Class_ID CLASS_ID = SCATTER_CLASS_ID;

    explicit ScatterObject(ClassDesc2* desc);
    ~ScatterObject() override;

    // Computation.
    String displayName() const override { return u"Vantor Scatter"; }
    void gatherInputs(Scatter::Config& config, TimeValue t) override;
    void fillConfig(Scatter::Config& config, TimeValue t, TexmapToIMapConverter& converter) override;
    void refreshDisplayData(TimeValue t) override;

    /// Notifies the dependents of a display change over all time and redraws the viewports.
    void invalidateDisplay();

    // MAXScript.
    FPInterfaceDesc* GetDesc() override;
    FPStatus _dispatch_fn(FunctionID fid, TimeValue t, FPValue& result, FPParams* p) override;

    // Host slots.
    IOResult Load(ILoad* iload) override;
    const MCHAR* GetObjectName() override;
    void InitNodeName(MSTR& name) override { name = MSTR(L"Vantor Scatter"); }
    CreateMouseCallBack* GetCreateMouseCallBack() override;
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    BOOL PolygonCount(TimeValue t, int& faces, int& verts) override;
    int Display(TimeValue t, INode* node, ViewExp* vpt, int flags) override;
    int HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) override;

    // Display data.
    int previzType() const { return displayPreviz; }
    int displayCount() const { return displayLimit; }
    /// The displayed instances: the first min(display count, instance count) of the display order.
    Stack<i32> displayedInstances();
    /// The display order of the kept result (made on first use after its instance count changed).
    const Stack<i32>& getDisplayOrder();
    const AxisBox& displayedBounds() const { return instanceBounds; }
    /// Copies `previzType` and `displayCount` at `t`.
    void readDisplaySettings(TimeValue t);
    /// The per-model display meshes and samples, rebuilt when a result or transforms changed.
    void updateModelDisplayData(TimeValue t);
    const Stack<Mesh>& modelMeshes() const { return meshes; }
    const Stack<Stack<Pos>>& modelSamples() const { return samples; }
    bool modelDisplayDataStale() const { return displayDataStale; }
    /// The instance's world transform from the kept result.
    Matrix3 instanceMatrix(i32 instance) const;
    const Mesh& unitCube() const { return cube; }

    /// The distribution objects' density entries weight them (never for splines and UV patterns).
    static bool useDistributionWeights(const Scatter::ScatterParamReader& reader, TimeValue t);

private:
    void gatherModels(Scatter::Config& config, TimeValue rest);
    void gatherSplines(Scatter::Config& config, INode* node, TimeValue rest, TimeValue t);

    int displayPreviz = Scatter::PREVIZ_WIRE_BOX;
    int displayLimit = 1000;
    AxisBox instanceBounds;
    Stack<i32> displayOrder;
    Mesh cube;
    Stack<Mesh> meshes;
    Stack<Stack<Pos>> samples;
    bool displayDataStale = true;
};

} // namespace Tulmar::Vantor
