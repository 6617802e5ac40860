#pragma once

#include "VantorMaxShared/LightmixModifiable.h"
#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxShared/TargetableObject.h"
#include "VantorMaxUtils/Common/DisplayLine.h"
#include "VantorMaxUtils/Common/LightTemplate.h"
#include "VantorMaxUtils/Light/IScorchLightInterface.h"
#include "VantorMaxUtils/Light/LightIes.h"
#include "VantorMaxUtils/Light/LightParams.h"
#include "VantorMaxUtils/Light/LightTypes.h"

#include "max.h"

#include <memory>

namespace Tulmar::Vantor {

class Light;
struct LightTraits {
    using Class = Light;
    using Base = GenLight;
    static constexpr SClass_ID SUPER_CLASS_ID = LIGHT_CLASS_ID;
};

/// The system's area light: a sphere, rectangle, disk or cylinder emitter coloured directly, by a black-body
/// temperature or by a texture map, with its intensity in one of four units. The renderer reaches it by Class_ID and
/// reads its block by ParamID; it calls only its virtual and inline members.
class Light : public LightTemplate<LightTraits>,
              public TargetableObject,
              public LightmixModifiable,
              public IScorchLightInterface,
              public LightEmitterShape,
              public ObjectDisplayInterface {
public:
    static inline const Class_ID CLASS_ID = VANTOR_LIGHT_CLASS_ID;
    static constexpr SClass_ID SUPER_CLASS_ID = LIGHT_CLASS_ID;

    explicit Light(ClassDesc2* desc);
    ~Light() override;

    using LightTemplate::GetInterface;
    BaseInterface* GetInterface(Interface_ID id) override;
    IOResult Load(ILoad* iload) override;
    RefTargetHandle Clone(RemapDir& remap) override;
    void Reset() override;
    void EnumAuxFiles(AssetEnumCallback& callback, DWORD flags) override;

    // Objects.
    CreateMouseCallBack* GetCreateMouseCallBack() override;
    const MCHAR* GetObjectName() override { return L"VantorLight"; }
    void InitNodeName(MSTR& name) override { name = MSTR(L"VantorLight"); }
    BOOL PolygonCount(TimeValue t, int& numFaces, int& numVerts) override;

    // The legacy viewport: the emitter mesh in the light's colour, the gizmo and the target line.
    int Display(TimeValue t, INode* node, ViewExp* vpt, int flags) override;
    int HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) override;
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
#if VANTOR_MAX_VERSION >= 2015
    /// The emitter's edges, the gizmo and the target line; the solid mesh, unless drawn in wireframe, is kept for
    /// the views.
    bool UpdatePerNodeItems(const MaxSDK::Graphics::UpdateDisplayContext& context,
                            MaxSDK::Graphics::UpdateNodeContext& nodeContext,
                            MaxSDK::Graphics::IRenderItemContainer& items) override;
    /// The solid mesh, in shaded views only.
    bool UpdatePerViewItems(const MaxSDK::Graphics::UpdateDisplayContext& context,
                            MaxSDK::Graphics::UpdateNodeContext& nodeContext,
                            MaxSDK::Graphics::UpdateViewContext& viewContext,
                            MaxSDK::Graphics::IRenderItemContainer& items) override;
#endif
    /// The direction gizmo at t: the IES profile's web when it shows, else the shape's rays. Widens the gizmo
    /// bounds, which are reset first.
    std::vector<DisplayLine> gizmoLines(TimeValue t);

    // Lights.
    RefResult EvalLightState(TimeValue t, Interval& valid, LightState* ls) override;
    void SetUseLight(int onOff) override;
    BOOL GetUseLight() override;
    float GetHotspot(TimeValue, Interval& = scratchInterval()) override {
        return 0.5f;
    }
    float GetFallsize(TimeValue t, Interval& valid = scratchInterval()) override;
    void SetRGBColor(TimeValue t, Point3& rgb) override;
    Point3 GetRGBColor(TimeValue t, Interval& valid = scratchInterval()) override;
    void SetIntensity(TimeValue t, float f) override;
    float GetIntensity(TimeValue t, Interval& valid = scratchInterval()) override;
    int GetUseGlobal() override {
        return 1;
    }
    int GetShadowType() override {
        return 1;
    }
    void SetProjMap(Texmap*) override {}
    void UpdateTargDistance(TimeValue, INode*) override {}

    GenLight* NewLight(int) override;
    int Type() override;
    BOOL IsSpot() override {
        return TRUE;
    }
    BOOL IsDir() override {
        return FALSE;
    }
    int GetSpotShape() override;
    Point3 GetHSVColor(TimeValue, Interval& = scratchInterval()) override {
        return Point3(1.f, 1.f, 1.f);
    }
    int GetDecayType() override {
        return ATTEN_INVSQ;
    }
    BOOL GetAffectSpecular() override;
    ShadowType* GetShadowGenerator() override;
    void SetShadowGenerator(ShadowType* generator) override;

    // The light mix, the fluid simulator and the renderer's emitter.
    void applyLightMix(const AColor& color, float multiplier) override;
    ::Mesh* getLightMesh(TimeValue t, bool& deleteMesh) override;
    void getLightEmission(TimeValue t, const Matrix3& tm, Point3& color, Texmap*& map, float& intensity) override;
    ::Mesh emitterShapeMesh(TimeValue t) override;

    // What the renderer asks when it exports the light (virtual: the renderer reaches them through the class).
    /// The emission at t of an emitter of `area` square system units: colour, texture map (or null) and intensity,
    /// all empty while the light is off; `valid` narrows to how long they hold.
    virtual void evalEmission(TimeValue t, float area, Texmap*& map, Point3& color, float& intensity, Interval& valid);
    /// `intensity` in the stored units `units` for an emitter of `area` square system units, as radiance.
    virtual float convertIntensity(int units, float area, float intensity);
    /// The IES profile of "iesFile"; without `evenWhenOff` nothing loads while "iesOn" is off.
    virtual IesLoad loadIesProfile(bool evenWhenOff);

    // The light's own operations.
    /// "shape" changed: a new shape object of that kind.
    void onShapeChanged(int shape);
    /// "iesOn" or "iesFile" changed: the profile is dropped and loads again on next use.
    void onIesChanged();
    /// "intensityUnits" changed to `units` at t: the intensity keeps the emitted power when the area is known.
    void onUnitsChanged(int units, TimeValue t);
    /// Recomputes the emitting area for a node with transform `tm` (its rotation and scale) at t.
    float updateArea(TimeValue t, const Matrix3& tm);
    /// The colour the viewport shows (gamma applied).
    Point3 displayColor(TimeValue t);
    /// The intensity the viewport's light state carries.
    float viewportIntensity(TimeValue t, Interval& valid);
    /// The intensity at t converted to radiance for the light's units and the current area.
    float radiance(TimeValue t);
    /// The direction gizmo's rays at t.
    std::vector<GizmoRay> gizmoRays(TimeValue t);
    /// Back to the state of a new light: not targeted, a new shape, no IES profile, no area, no last units.
    void resetCachedState();

    /// Loads the IES profile when it is marked for reloading (the viewport asks before it draws); the rollout's
    /// display name and message follow the outcome, and a missing file is looked for again next time.
    void loadIesIfNeeded();
    /// The profile the viewport draws: loaded and "iesOn".
    bool showsIesWeb();
    const SharedPtr<Io::IesLight>& iesProfile() const {
        return ies;
    }
    const String& iesMessage() const {
        return iesText;
    }
    const String& iesDisplayName() const {
        return iesName;
    }

    ILightType& shapeObject() {
        return *shape;
    }
    float area() const {
        return emittingArea;
    }
    int lastUnits() const {
        return lastIntensityUnits;
    }

private:
    LightShape currentShape(TimeValue t) const;
    LightUnits currentUnits(TimeValue t) const;
    LightColorMode currentColorMode(TimeValue t) const;
    /// 18 + 144 x (1 - directionality).
    float fallsize() const;

    std::unique_ptr<ILightType> shape;
    /// Whether the light has a size to draw at t.
    bool visibleInViewport(TimeValue t);
    /// Sets the node's transform and draws the gizmo (and, unless hit testing, the mesh) into the legacy window.
    void drawLegacy(TimeValue t, INode* node, ViewExp* vpt);

    SharedPtr<Io::IesLight> ies;
    Box3 gizmoBounds;
#if VANTOR_MAX_VERSION >= 2015
    /// The solid mesh item of the last node update, which the shaded views show.
    MaxSDK::Graphics::RenderItemHandleArray meshItems;
    /// The light's line items are consolidated under these: the emitter's edges, and the gizmo.
    MaxSDK::Graphics::Utilities::MeshEdgeKey edgeLinesKey;
    MaxSDK::Graphics::Utilities::SplineItemKey gizmoLinesKey;
#endif
    bool iesReload = true;
    String iesText;
    String iesName = u"None";
    float emittingArea = 0.f;
    int lastIntensityUnits = -1;
};

} // namespace Tulmar::Vantor
