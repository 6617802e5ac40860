/*
 * Keeps an area light's parameter block and its cached state in step, and answers the viewport,
 * the fluid simulator and the renderer from both. Parameter values live in the block; the shape
 * object, emitting area, last known units and IES profile are cached here. Parameter changes
 * arrive through the on...Changed handlers, which replace or drop cached state, and the IES file
 * is read later, when loadIesIfNeeded is called. The area is known only after updateArea has run
 * with a node's transform, so radiance, gizmoRays and viewportIntensity depend on that call. Load,
 * Clone and Reset go through resetCachedState, so stale state does not survive them.
 */
#include "VantorMaxUtils/Light/Light.h"

#include "VantorMaxShared/ObjectDisplayInterface.h"
#include "VantorMaxShared/TexmapChecks.h"
#include "VantorMaxShared/TexmapHelpers.h"
#include "VantorMaxUtils/Common/BlockAsset.h"
#include "VantorMaxUtils/Light/LightClassDesc.h"
#include "VantorMaxUtils/Light/LightUnits.h"

#include "tulmar/core/Exception.h"
#include "tulmar/math/FastMath.h"

#include "maxsdk/ParamBlockPostLoadInfo.h"

#include <algorithm>

namespace Tulmar::Vantor {

namespace {

// Caps the ray length before the gizmo size is applied, so a size of 2 can still give rays of 500.
constexpr float MAX_RAY_LENGTH = 250.f;

/// After a scene loaded: every set handler runs once with its loaded value while targeting stays as loaded, then
/// blocks saved before "nondirectionalFake" existed (or after this build's window) get it off, so they keep their
/// old look.
class LightPostLoad : public PostLoadCallback {
public:
    explicit LightPostLoad(Light& light)
        : light(light) {}

    void proc(ILoad*) override {
        IParamBlock2* const block = light.GetParamBlock(0);
        if (block == nullptr) {
            return;
        }
        // Clears the flag on every way out of the scope, also when a set handler throws. In the
        // constructor `busy` names the parameter, which refers to the same flag as the member.
        struct LoadingMark {
            bool& busy;
            explicit LoadingMark(bool& busy)
                : busy(busy) {
                busy = true;
            }
            ~LoadingMark() { busy = false; }
        };
        {
            // The scope closes before the version check, so the flag covers CallSets alone. Load
            // has reset the last units to -1 by then, so the units handler records the loaded
            // units without rescaling the loaded intensity.
            const LoadingMark mark(light.busy);
            block->CallSets();
        }
        auto* const info = static_cast<IParamBlock2PostLoadInfo*>(block->GetInterface(IPARAMBLOCK2POSTLOADINFO_ID));
        // Both ends of the version window are inclusive: a block saved at either bound keeps its
        // stored value.
        if (info != nullptr && (info->GetVersion() < int(LIGHT_BLOCK_VERSION) ||
                                info->GetVersion() > int(LIGHT_BLOCK_LAST_CURRENT_VERSION))) {
            block->SetValue(LIGHT_NONDIRECTIONAL_FAKE, 0, 0);
        }
    }

private:
    Light& light;
};

/// A read of an integer parameter, replaced by its default when outside its declared range.
int clampedInt(IParamBlock2* block, const ParamID id, const TimeValue t) {
    // An outlier gives the default, not the nearest bound: a stored shape of 7 with range 0 to 3
    // reads as 0. The comparison uses the integer members of the definition, so the id must name
    // an integer parameter.
    const int value = block->GetInt(id, t);
    const ParamDef& def = block->GetParamDef(id);
    if (value < def.range_low.i || value > def.range_high.i) {
        return def.def.i;
    }
    return value;
}

} // namespace

Light::Light(ClassDesc2* desc)
    : LightTemplate(desc)
    , TargetableObject(this) {
    // The reset makes the first shape object, which other methods use without a null check.
    targetColor = {1.f, 1.f, 0.f};
    resetCachedState();
}

Light::~Light() = default;

void Light::resetCachedState() {
    // Writing the flag runs the block's set handler, which switches targeting off in the light
    // too. Without a block there is nothing to write, and the shape falls back to a sphere.
    if (pblock != nullptr) {
        pblock->SetValue(LIGHT_TARGETED, 0, 0);
    }
    shape =
        makeLightType(pblock != nullptr ? LightShape(clampedInt(pblock, LIGHT_SHAPE, 0)) : LightShape::SPHERE, pblock);
    emittingArea = 0.f;
    // A value of -1 means that the last units are unknown; onUnitsChanged then records the new
    // units and leaves the intensity alone.
    lastIntensityUnits = -1;
    iesText = String();
    iesName = u"None";
    onIesChanged();
}

BaseInterface* Light::GetInterface(const Interface_ID id) {
    if (id == SCORCH_LIGHT_INTERFACE_ID) {
        return static_cast<IScorchLightInterface*>(this);
    }
    // A null answer means the id is not a display interface, and the question goes on to the base
    // class.
    if (BaseInterface* const display = objectDisplayInterface(this, id)) {
        return display;
    }
    return LightTemplate::GetInterface(id);
}

IOResult Light::Load(ILoad* iload) {
    // Runs before the chunks are read, so nothing cached from earlier values remains. Chunks with
    // other ids are skipped.
    resetCachedState();
    IOResult result = IO_OK;
    while (iload->OpenChunk() == IO_OK) {
        if (iload->CurChunkID() == PLUGIN_TEMPLATE_MTLBASE_CHUNK) {
            result = GenLight::Load(iload);
        }
        // The chunk is closed before the result is tested, so a failed load still leaves opened
        // and closed chunks balanced.
        iload->CloseChunk();
        if (result != IO_OK) {
            return result;
        }
    }
    // Registered only after a successful read. The set handlers have to wait for the callback
    // because the block's values are complete only once the scene has loaded.
    iload->RegisterPostLoadCallback(new LightPostLoad(*this));
    return IO_OK;
}

RefTargetHandle Light::Clone(RemapDir& remap) {
    auto* const clone = static_cast<Light*>(LightTemplate::Clone(remap));
    // The reset also turns "targeted" off in the clone's block, so the source's flag has to be
    // copied afterwards. Writing it runs the set handler, which sets up targeting for the clone
    // itself.
    clone->resetCachedState();
    if (pblock != nullptr && clone->pblock != nullptr) {
        clone->pblock->SetValue(LIGHT_IES_FILE, 0, pblock->GetStr(LIGHT_IES_FILE, 0));
        clone->pblock->SetValue(LIGHT_TARGETED, 0, pblock->GetInt(LIGHT_TARGETED, 0));
    }
    return clone;
}

void Light::Reset() {
    // The base goes first, so the new shape is made from the block as the base left it.
    LightTemplate::Reset();
    resetCachedState();
}

void Light::EnumAuxFiles(AssetEnumCallback& callback, const DWORD flags) {
    // A set work flag marks an object that this enumeration has already visited; returning here
    // keeps its files from being listed twice.
    if ((flags & FILE_ENUM_CHECK_AWORK1) != 0 && TestAFlag(A_WORK1)) {
        return;
    }
    if ((flags & FILE_ENUM_RENDER) != 0) {
        BlockAssetAccessor accessor(*pblock, LIGHT_IES_FILE, MaxSDK::AssetManagement::kPhotometricAsset);
        enumBlockAsset(callback, flags, accessor);
    }
    LightTemplate::EnumAuxFiles(callback, flags);
}

// ---- Parameters ----------------------------------------------------------------------------------------------------

LightShape Light::currentShape(const TimeValue t) const {
    // Viewport code passes time 0 here, so the light's type does not follow keys on the shape.
    return LightShape(clampedInt(pblock, LIGHT_SHAPE, t));
}

LightUnits Light::currentUnits(const TimeValue t) const {
    return LightUnits(clampedInt(pblock, LIGHT_INTENSITY_UNITS, t));
}

LightColorMode Light::currentColorMode(const TimeValue t) const {
    return LightColorMode(clampedInt(pblock, LIGHT_COLOR_MODE, t));
}

void Light::onShapeChanged(const int newShape) {
    // Assigning destroys the former shape, so references taken from shapeObject() end here. The
    // emitting area remains that of the old shape until updateArea runs.
    shape = makeLightType(LightShape(newShape), pblock);
}

void Light::onIesChanged() {
    // Only marks the profile; no file is read here, which keeps parameter changes and scene
    // loading cheap.
    ies.reset();
    iesReload = true;
}

void Light::loadIesIfNeeded() {
    if (ies || !iesReload) {
        return;
    }
    // Lowered before loading, so an empty or invalid file is not tried again on each redraw. Only
    // a missing file raises it again below; otherwise onIesChanged has to.
    iesReload = false;
    IesLoad load = loadIesProfile(true);
    iesName = Tulmar::Io::Path(load.fullPath).fileName();
    iesText = load.message;
    // Only the profile is moved out; the status and message of `load` are still read below.
    ies = std::move(load.profile);
    const String file(pblock->GetStr(LIGHT_IES_FILE, 0));
    switch (load.status) {
    case IesLoadStatus::NO_FILE:
        iesName = u"None";
        iesText = u"No IES file selected.";
        break;
    case IesLoadStatus::MISSING:
        iesReload = true;
        iesName = u"[MISSING FILE]";
        iesText = u"File \"" + file + u"\" was not found.";
        break;
    case IesLoadStatus::INVALID:
        iesName = u"[INVALID FILE]";
        iesText = u"File \"" + file + u"\" is invalid: " + load.message;
        break;
    case IesLoadStatus::LOADED:
        break;
    }
}

bool Light::showsIesWeb() {
    // Does not load by itself: before loadIesIfNeeded has run the answer is false, even with
    // "iesOn" set.
    return ies && pblock->GetInt(LIGHT_IES_ON, 0) != 0;
}

void Light::onUnitsChanged(const int units, const TimeValue t) {
    // Rescales by the ratio of the radiance that one unit of intensity gives in the old and new
    // units. With factors 0.5 and 0.25, an intensity of 50 becomes 100, and both give a radiance
    // of 25. This needs known previous units and a positive area; otherwise the number stays as it
    // is and only its meaning changes. The floor of 1e-6 prevents a division by zero.
    if (units != lastIntensityUnits && lastIntensityUnits >= 0 && emittingArea > 0.f) {
        const float mm = millimetresPerUnit();
        const float oldFactor = toRadiance(LightUnits(lastIntensityUnits), 1.f, emittingArea, mm);
        const float newFactor = toRadiance(LightUnits(units), 1.f, emittingArea, mm);
        pblock->SetValue(LIGHT_INTENSITY, t,
                         pblock->GetFloat(LIGHT_INTENSITY, t) * oldFactor / std::max(newFactor, 1e-6f));
    }
    lastIntensityUnits = units;
}

float Light::updateArea(const TimeValue t, const Matrix3& tm) {
    // Sums half the cross product's length over the triangles: corners (0,0,0), (2,0,0) and
    // (0,3,0) give 6 / 2 = 3. VectorTransform leaves out the translation, which cannot change an
    // area, and a uniform scale of 2 makes the result four times as large. The light holds a
    // single area, so nodes that share it overwrite each other's, and the value belongs to the
    // last call.
    const ::Mesh& mesh = shape->mesh(t);
    double sum = 0.;
    for (const Face& face : mesh.faces) {
        const Point3 a = VectorTransform(tm, mesh.verts[face.v[0]]);
        const Point3 b = VectorTransform(tm, mesh.verts[face.v[1]]);
        const Point3 c = VectorTransform(tm, mesh.verts[face.v[2]]);
        sum += 0.5 * double(Length(CrossProd(b - a, c - a)));
    }
    emittingArea = float(sum);
    // Recorded together with the area, so that the next change of units has both values it needs
    // for the conversion.
    lastIntensityUnits = int(currentUnits(t));
    return emittingArea;
}

float Light::radiance(const TimeValue t) {
    // Uses the cached area, so updateArea must have run for the node in question.
    return convertIntensity(int(currentUnits(t)), emittingArea, pblock->GetFloat(LIGHT_INTENSITY, t));
}

Point3 Light::displayColor(const TimeValue t) {
    Point3 color;
    switch (currentColorMode(t)) {
    case LightColorMode::DIRECT:
    // With a texture map the viewport shows the plain colour parameter; the map is not sampled.
    case LightColorMode::TEXMAP:
        color = Point3(pblock->GetColor(LIGHT_COLOR, t));
        break;
    case LightColorMode::KELVIN: {
        color = blackbodyRgb(pblock->GetFloat(LIGHT_BLACKBODY_TEMP, t));
        // A negative channel has no real fractional power, so it is raised to 0 before the gamma
        // step.
        color = Point3(std::max(color.x, 0.f), std::max(color.y, 0.f), std::max(color.z, 0.f));
        break;
    }
    default:
        TULMAR_STOP();
    }
    // With a display gamma of 2.2 the exponent is about 0.45, and a channel of 0.5 shows as about
    // 0.73.
    const float exponent = 1.f / displayGamma();
    return Point3(powApprox(color.x, exponent), powApprox(color.y, exponent), powApprox(color.z, exponent));
}

float Light::viewportIntensity(const TimeValue t, Interval& valid) {
    if (pblock->GetInt(LIGHT_ON, t) == 0) {
        return 0.f;
    }
    const LightShape kind = currentShape(0);
    const float d = pblock->GetFloat(LIGHT_DIRECTIONALITY, t);
    // Spheres and cylinders ignore directionality. For the flat shapes it raises the factor with
    // its cube: 68300 at 0, 913512.5 at 0.5 and 6830000 at 1.
    const float shapeFactor =
        kind == LightShape::SPHERE || kind == LightShape::CYLINDER ? 34150.f : 6761700.f * d * d * d + 68300.f;
    const float unitsPerMetre = 1000.f / millimetresPerUnit();
    // With no area yet the result is provisional; an empty interval stops the caller from caching
    // it.
    if (emittingArea == 0.f) {
        valid.SetEmpty();
    }
    return shapeFactor * pblock->GetFloat(LIGHT_INTENSITY, t) *
           viewportUnitsFactor(currentUnits(t), emittingArea, unitsPerMetre);
}

std::vector<GizmoRay> Light::gizmoRays(const TimeValue t) {
    const Point3 color = displayColor(t);
    // Brightness sets the length: 10 mm per unit, area 100, white and radiance 50 give 3e-6 x 10 x
    // 100 x 50 = 0.15. The gizmo size then scales the capped value.
    const float power = 3e-6f * millimetresPerUnit() * emittingArea * (color.x + color.y + color.z) / 3.f * radiance(t);
    return shape->rays(t, std::min(MAX_RAY_LENGTH, power) * pblock->GetFloat(LIGHT_GIZMO_SIZE, t));
}

float Light::fallsize() const {
    // Gives 162 at directionality 0, 90 at 0.5 and 18 at 1, so a more directional light shows a
    // narrower cone. Read at time 0, so keys do not change it.
    return 18.f + 144.f * (1.f - pblock->GetFloat(LIGHT_DIRECTIONALITY, 0));
}

// ---- Objects and lights --------------------------------------------------------------------------------------------

CreateMouseCallBack* Light::GetCreateMouseCallBack() {
    return shape->createCallback(this);
}

BOOL Light::PolygonCount(const TimeValue t, int& numFaces, int& numVerts) {
    const ::Mesh& mesh = shape->mesh(t);
    numFaces = mesh.getNumFaces();
    numVerts = mesh.getNumVerts();
    return TRUE;
}

RefResult Light::EvalLightState(const TimeValue t, Interval& valid, LightState* ls) {
    // The flat shapes become spots and the others omnis; Type() makes the same split, and the two
    // must agree.
    const LightShape kind = currentShape(0);
    const bool flat = kind == LightShape::RECTANGLE || kind == LightShape::DISK;
    ls->type = flat ? SPOT_LGT : OMNI_LGT;
    ls->color = Color(displayColor(t));
    ls->intens = viewportIntensity(t, valid);
    ls->hotsize = 0.5f;
    ls->fallsize = fallsize();
    ls->useNearAtten = FALSE;
    ls->nearAttenStart = 0.f;
    ls->nearAttenEnd = 100.f;
    ls->useAtten = FALSE;
    ls->attenStart = 100.f;
    ls->attenEnd = 200.f;
    ls->shape = kind == LightShape::RECTANGLE ? RECT_LIGHT : CIRCLE_LIGHT;
    ls->aspect = 1.f;
    ls->overshoot = FALSE;
    ls->shadow = TRUE;
    ls->on = pblock->GetInt(LIGHT_ON, t);
    ls->affectDiffuse = TRUE;
    ls->affectSpecular = GetAffectSpecular();
    ls->ambientOnly = FALSE;
    if (ls->extra == 0x100) {
        ls->extra = 0x120;
    }
    // Intersecting can only narrow the interval, so one emptied by viewportIntensity stays empty.
    valid &= Validity(t);
    return REF_SUCCEED;
}

void Light::SetUseLight(const int onOff) {
    pblock->SetValue(LIGHT_ON, 0, onOff);
}

BOOL Light::GetUseLight() {
    return pblock->GetInt(LIGHT_ON, GetCOREInterface()->GetTime());
}

float Light::GetFallsize(TimeValue, Interval&) {
    return fallsize();
}

void Light::SetRGBColor(const TimeValue t, Point3& rgb) {
    pblock->SetValue(LIGHT_COLOR, t, rgb);
}

Point3 Light::GetRGBColor(const TimeValue t, Interval&) {
    // Returns the display colour, with gamma applied and following the colour mode, so it differs
    // from the raw value SetRGBColor stores.
    return displayColor(t);
}

void Light::SetIntensity(const TimeValue t, const float f) {
    pblock->SetValue(LIGHT_INTENSITY, t, f);
}

float Light::GetIntensity(const TimeValue t, Interval& valid) {
    float intensity = 0.f;
    // This is the stored number in the light's own units, not radiance; the read also narrows
    // `valid` to the parameter's validity.
    pblock->GetValue(LIGHT_INTENSITY, t, intensity, valid);
    return intensity;
}

GenLight* Light::NewLight(int) {
    // The requested type is ignored, since the shape parameter decides it. The caller owns the new
    // light.
    return new Light(descriptor);
}

int Light::Type() {
    const LightShape kind = currentShape(0);
    return kind == LightShape::RECTANGLE || kind == LightShape::DISK ? FSPOT_LIGHT : OMNI_LIGHT;
}

int Light::GetSpotShape() {
    return currentShape(0) == LightShape::RECTANGLE ? RECT_LIGHT : CIRCLE_LIGHT;
}

BOOL Light::GetAffectSpecular() {
    return pblock->GetInt(LIGHT_VISIBLE_REFL, 0);
}

ShadowType* Light::GetShadowGenerator() {
    return GetCOREInterface()->GetGlobalShadowGenerator();
}

void Light::SetShadowGenerator(ShadowType* generator) {
    // The generator is shared by the whole session, so setting it through one light affects others
    // that use the global one.
    GetCOREInterface()->SetGlobalShadowGenerator(generator);
}

// ---- Light mix, fluid simulator, renderer --------------------------------------------------------------------------

void Light::applyLightMix(const AColor& multiplierColor, const float multiplier) {
    const TimeValue t = GetCOREInterface()->GetTime();
    const LightColorMode mode = currentColorMode(t);
    // The tint and multiplier go into a correction around the map; the colour and intensity
    // parameters are left untouched.
    if (mode == LightColorMode::TEXMAP) {
        pblock->SetValue(LIGHT_TEXMAP, t,
                         wrapInColorCorrection(dynamic_cast<Texmap*>(pblock->GetReferenceTarget(LIGHT_TEXMAP, t)),
                                               multiplierColor, multiplier));
        return;
    }
    // A temperature cannot hold a tint, so the light becomes a direct one first. The colour has to
    // be written before it is read below.
    if (mode == LightColorMode::KELVIN) {
        pblock->SetValue(LIGHT_COLOR_MODE, 0, int(LightColorMode::DIRECT));
        pblock->SetValue(LIGHT_COLOR, 0, blackbodyRgb(pblock->GetFloat(LIGHT_BLACKBODY_TEMP, t)));
    }
    const float intensity = pblock->GetFloat(LIGHT_INTENSITY, t);
    const Point3 color(pblock->GetColor(LIGHT_COLOR, t));
    const Point3 tinted(color.x * multiplierColor.r, color.y * multiplierColor.g, color.z * multiplierColor.b);
    const Point3 total = tinted * (intensity * multiplier);
    const float largest = std::max({total.x, total.y, total.z});
    // Moves brightness into the intensity, so the largest colour channel becomes 1. Colour (1,
    // 0.5, 0) tinted by (0.5, 1, 1) at intensity 50 and multiplier 2 totals (50, 50, 0), stored as
    // colour (1, 1, 0) and intensity 50.
    if (largest > 1e-6f) {
        Point3 normalised = total / largest;
        pblock->SetValue(LIGHT_COLOR, t, normalised);
        pblock->SetValue(LIGHT_INTENSITY, t, largest);
    } else {
        // A total near zero cannot be divided by its largest channel. Storing tint and intensity
        // separately keeps the hue when the multiplier is 0.
        Point3 kept = tinted;
        pblock->SetValue(LIGHT_COLOR, t, kept);
        pblock->SetValue(LIGHT_INTENSITY, t, intensity * multiplier);
    }
}

::Mesh* Light::getLightMesh(const TimeValue t, bool& deleteMesh) {
    // The shape keeps the mesh, so the caller must neither free nor alter it, and must not hold it
    // beyond a change of shape.
    deleteMesh = false;
    return const_cast<::Mesh*>(&shape->mesh(t));
}

void Light::getLightEmission(const TimeValue t, const Matrix3& tm, Point3& color, Texmap*& map, float& intensity) {
    // The area must come first, because converting the intensity to radiance below depends on it.
    updateArea(t, tm);
    Interval valid = FOREVER;
    evalEmission(t, emittingArea, map, color, intensity, valid);
}

void Light::evalEmission(const TimeValue t, const float area, Texmap*& map, Point3& color, float& intensity,
                         Interval& valid) {
    // The outputs are cleared before the switch is read, so a light that is off returns black, no
    // map and zero intensity.
    color = Point3(0.f, 0.f, 0.f);
    map = nullptr;
    intensity = 0.f;
    int on = 0;
    pblock->GetValue(LIGHT_ON, t, on, valid);
    if (on == 0) {
        return;
    }
    float value = 0.f;
    pblock->GetValue(LIGHT_INTENSITY, t, value, valid);
    // Uses the area passed in rather than the cached one, so the caller decides which node's size
    // counts.
    intensity = convertIntensity(int(currentUnits(t)), area, value);
    Color direct;
    switch (currentColorMode(t)) {
    case LightColorMode::DIRECT:
        pblock->GetValue(LIGHT_COLOR, t, direct, valid);
        color = Point3(direct);
        break;
    case LightColorMode::KELVIN: {
        float kelvin = 0.f;
        pblock->GetValue(LIGHT_BLACKBODY_TEMP, t, kelvin, valid);
        color = blackbodyRgb(kelvin);
        break;
    }
    case LightColorMode::TEXMAP:
        // The plain colour is returned beside the map, without the display gamma that displayColor
        // applies.
        pblock->GetValue(LIGHT_COLOR, t, direct, valid);
        color = Point3(direct);
        map = dynamic_cast<Texmap*>(pblock->GetReferenceTarget(LIGHT_TEXMAP, t));
        break;
    default:
        TULMAR_STOP();
    }
}

float Light::convertIntensity(const int units, const float area, const float intensity) {
    return toRadiance(LightUnits(units), intensity, area, millimetresPerUnit());
}

IesLoad Light::loadIesProfile(const bool evenWhenOff) {
    // The qualifier is needed: inside the class the bare name finds this member, which hides the
    // free function.
    return Vantor::loadIesProfile(pblock, evenWhenOff);
}

::Mesh Light::emitterShapeMesh(const TimeValue t) {
    // Returns a copy, which stays valid when the shape is replaced.
    return shape->mesh(t);
}

} // namespace Tulmar::Vantor
