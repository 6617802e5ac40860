#pragma once

#include "VantorMaxShared/LightmixModifiable.h"
#include "VantorMaxShared/TargetableObject.h"
#include "VantorMaxUtils/Common/LightTemplate.h"
#include "VantorMaxUtils/SunObject/IScorchSunInterface.h"
#include "VantorMaxUtils/SunObject/SunParams.h"

#include "tulmar/core/Optional.h"
#include "vantor/scene/Sun.h"

#include "max.h"

namespace Tulmar::Vantor {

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
                  public TargetableObject {
public:
    static inline const Class_ID CLASS_ID = VANTOR_SUN_CLASS_ID;

    explicit SunObject(ClassDesc2* desc);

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
    SunColorMode colorMode(TimeValue t) const;
    /// Turns the position angles of versions before 1000 into node rotations, one key per frame.
    void rotateNodesFromAngles();
};

} // namespace Tulmar::Vantor
