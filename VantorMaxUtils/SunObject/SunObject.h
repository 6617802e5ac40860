#pragma once

#include "VantorMaxShared/LightmixModifiable.h"
#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxShared/TargetableObject.h"
#include "VantorMaxUtils/Common/DisplayLine.h"
#include "VantorMaxUtils/Common/LightTemplate.h"
#include "VantorMaxUtils/SunObject/IScorchSunInterface.h"
#include "VantorMaxUtils/SunObject/SunParams.h"

#include "tulmar/core/Optional.h"
#include "vantor/scene/Sun.h"

#include "max.h"
#include "maxsdk/Nitrous.h"

#include <vector>

namespace Tulmar::Vantor {

/// The sun's viewport shape for target distance `distance`, size multiplier `size` and icon radius `iconRadius`: the
/// disc at `distance` (at the origin when `atOrigin`, for a targeted or daylight-driven sun) with its spokes, the
/// star icon at the origin and, with `arrow`, the axis and the arrow head pointing at the origin.
std::vector<DisplayLine> sunShapeLines(float distance, float size, float iconRadius, bool atOrigin, bool arrow);

class SunObject;
struct SunObjectTraits {
    using Class = SunObject;
    using Base = GenLight;
    static constexpr SClass_ID SUPER_CLASS_ID = LIGHT_CLASS_ID;
};

/// The sun: a directional light at infinite distance along its node's local Z axis, with a visible disc, coloured
/// directly, by a black-body temperature or by the render core's realistic sun. The renderer reaches it by Class_ID,
/// reads its block by ParamID and calls only its virtual and inline members.
class SunObject : public LightTemplate<SunObjectTraits>,
                  public LightmixModifiable,
                  public IScorchSunInterface,
                  public TargetableObject,
                  public LightEmitterShape,
                  public ObjectDisplayInterface {
public:
    static inline const Class_ID CLASS_ID = VANTOR_SUN_CLASS_ID;
    static constexpr SClass_ID SUPER_CLASS_ID = LIGHT_CLASS_ID;

    explicit SunObject(ClassDesc2* desc);
    ~SunObject() override;

    using LightTemplate::GetInterface;
    BaseInterface* GetInterface(Interface_ID id) override;
    IOResult Load(ILoad* iload) override;
    /// The one creation callback, bound to this sun.
    CreateMouseCallBack* GetCreateMouseCallBack() override;
    const MCHAR* GetObjectName() override { return L"VantorSun"; }
    void InitNodeName(MSTR& name) override { name = MSTR(L"VantorSun"); }

    RefResult EvalLightState(TimeValue t, Interval& valid, LightState* ls) override;
    void SetUseLight(int onOff) override;
    BOOL GetUseLight() override;
    float GetHotspot(TimeValue, Interval& = scratchInterval()) override { return 100000.f; }
    float GetFallsize(TimeValue, Interval& = scratchInterval()) override { return 100000.f; }
    /// The distance the disc is drawn at for the sun's first node; 100 without a node.
    float GetTDist(TimeValue t, Interval& valid = scratchInterval()) override;
    void SetRGBColor(TimeValue t, Point3& rgb) override;
    Point3 GetRGBColor(TimeValue t, Interval& valid = scratchInterval()) override;
    void SetIntensity(TimeValue t, float f) override;
    float GetIntensity(TimeValue t, Interval& valid = scratchInterval()) override;

    GenLight* NewLight(int) override;
    int Type() override { return DIR_LIGHT; }
    BOOL IsSpot() override { return FALSE; }
    BOOL IsDir() override { return TRUE; }
    int GetSpotShape() override { return CIRCLE_LIGHT; }
    BOOL GetAffectSpecular() override;

    // The viewport: a disc at the target distance with rays, a star icon and the direction arrow.
    int Display(TimeValue t, INode* node, ViewExp* vpt, int flags) override;
    int HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) override;
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
#if VANTOR_MAX_VERSION >= 2015
    bool UpdatePerNodeItems(const MaxSDK::Graphics::UpdateDisplayContext& context,
                            MaxSDK::Graphics::UpdateNodeContext& nodeContext,
                            MaxSDK::Graphics::IRenderItemContainer& items) override;
#endif
    /// The sun's display sphere (radius "sizeMultiplier", 20 segments, 10 rings), rebuilt only when the size changed.
    ::Mesh emitterShapeMesh(TimeValue t) override;
    /// The distance the disc is drawn at: to the target, to the daylight assembly, else "targetDistance".
    static float targetDistance(INode* node, TimeValue t);

    /// The light mix's bake: the intensity takes the factor and the bake colour the tint, both composed with an
    /// earlier bake so that a render shows what the mix showed.
    void applyLightMix(const AColor& color, float multiplier) override;

    float* getSunLight(TimeValue t, INode* node, Matrix3& tm, Point3& color, float& size) override;

    /// The render core's sun for the sun's node at t with the caller's turbidity; nothing while the sun is off.
    virtual Optional<Sun> makeSunData(INode* node, TimeValue t, float turbidity);

    /// The mean radiance of the realistic sun at the zenith, computed once per process, that the viewport colour
    /// of the realistic mode is divided by.
    static float realisticLuminanceNormaliser();

    /// After a scene loaded: brings a block saved by an older version up to the current one.
    void upgradeLoadedBlock();

private:
    /// A node arrived in the scene (created by script, merged or cloned): a targeted sun gets its target back.
    static void nodeAdded(void* param, NotifyInfo* info);
    SunColorMode colorMode(TimeValue t) const;
    /// Draws the shape into the legacy window with the node's object transform (scale removed when targeted).
    void drawLegacy(TimeValue t, INode* node, ViewExp* vpt, float iconRadius);

    ::Mesh mDisplayMesh;
    float mDisplayMeshSize = -1.f;
    /// Turns the position angles of versions before 1000 into node rotations, one key per frame.
    void rotateNodesFromAngles();
};

} // namespace Tulmar::Vantor
