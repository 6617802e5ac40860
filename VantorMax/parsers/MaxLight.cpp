/*
 * Makes a 3ds Max light illuminate the render core's shading points, and holds the colour and
 * settings helpers that the atmospherics adapter shares. The MaxLight constructor clones the
 * light, checks its shadow generator, swaps in the converted projector map and only then creates
 * and updates the descriptor. illuminate reads that prepared state, builds a shade context for
 * each call and scales the point's response by the light's colour. The destructor undoes the
 * preparation.
 */
#include "VantorMax/parsers/MaxLight.h"

#include "VantorMax/core/LogFunctions.h"
#include "VantorMax/core/RenderParams.h"
#include "VantorMax/parsers/ClonedObjectNodeWrapper.h"
#include "VantorMax/parsers/LightShadeContexts.h"
#include "VantorMax/parsers/SceneParser.h"

#include "VantorMaxShared/ShadowQuery.h"

#include <cmath>
#include <immintrin.h>
#include <type_traits>

namespace Tulmar::Vantor {

namespace {

constexpr i32 SHADOW_TYPE_MESSAGE = 11;
constexpr f32 PI = 3.14159265358979f;

/// What makes white stay white after the matrix.
constexpr f32 WHITE_BALANCE[3] = {1.0886915f, 0.97938466f, 0.7464757f};

static_assert(sizeof(Rgb) == 4 * sizeof(f32), "a colour is four lanes");

/// The response components scaled by the light's colour and `factor`, with alpha 1, in four lanes at once: the
/// response arrives through memory, and a whole colour is read straight from the stores that wrote it where
/// reading it channel by channel waits for them.
class ResponseScale {
public:
    ResponseScale(const Rgb& color, const f32 factor)
        : mColor(_mm_setr_ps(color.r, color.g, color.b, 0.f))
        , mFactor(_mm_set1_ps(factor)) {}

    Rgb operator()(const Rgb& component) const {
        const __m128 scaled = _mm_mul_ps(_mm_mul_ps(mColor, _mm_loadu_ps(&component.r)), mFactor);
        Rgb out;
        // The mask clears the fourth lane even where the response's alpha is NaN or infinite,
        // which multiplying by 0 would not; as its bits are then all zero, the OR writes exactly
        // 1.
        _mm_storeu_ps(&out.r, _mm_or_ps(_mm_and_ps(scaled, colorLanes()), _mm_setr_ps(0.f, 0.f, 0.f, 1.f)));
        return out;
    }

private:
    static __m128 colorLanes() { return _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0)); }

    __m128 mColor;
    __m128 mFactor;
};

/// Lets the descriptor illuminate the point through a context of the given kind built for this evaluation
/// alone (on the stack, so a light evaluated within another light's evaluation has a context of its own).
/// A surface point is lit along its normal; a medium point, having none, along the direction to the light.
template <typename Context>
BOOL illuminateThrough(ObjLightDesc& descriptor, const IShadeContext& point,
                       const MaxAdapterContext::Settings& settings, const TimeValue t, const bool inMaterialEditor,
                       Color& color, Point3& dir, f32& dotNL, Color& shadow) {
    Context context(point, settings, t, inMaterialEditor);
    Point3 normal;
    if constexpr (std::is_same_v<Context, LightSurfaceShadeContext>) {
        normal = context.Normal();
    } else {
        normal = descriptor.LightPosition() - toPoint3(point.position());
        // Below a squared distance of 2e-5, about 0.0045 units, a fixed axis stands in for the
        // direction, which also avoids normalising a zero vector.
        normal = normal.LengthSquared() > 2e-5f ? Normalize(normal) : Point3(0.f, 0.f, 1.f);
    }
    f32 diffuseCoef = 0.f;
    const BOOL lit = descriptor.Illuminate(context, normal, color, dir, dotNL, diffuseCoef);
    // The context lives only for this call, so its shadow is copied out here, once Illuminate has
    // run.
    shadow = context.shadowTransmission();
    return lit;
}

} // namespace

Rgb fromMaxTransmission(const Color& transmission) {
    const Rgb c = fromMaxColor(transmission);
    // Each factor is the reciprocal of its matrix row's sum: for red, 0.5589849 + 0.35953513 +
    // 0.0000139 = 0.918534, and times 1.0886915 that is 1. A change to MAX_TO_CORE_COLOR needs new
    // factors.
    return Rgb(c.r * WHITE_BALANCE[0], c.g * WHITE_BALANCE[1], c.b * WHITE_BALANCE[2], 1.f);
}

MaxAdapterContext MaxAdapterContext::of(SceneParser& parser) {
    MaxAdapterContext context;
    context.converter = parser.mapConverter();
    // Without a converter the settings keep their defaults, and MaxLight leaves a projector map
    // unconverted.
    if (context.converter != nullptr) {
        context.settings = context.converter->options().shadeContext;
    }
    context.inMaterialEditor = parser.params().isMtlEditorRender();
    return context;
}

MaxLight::MaxLight(GenLight* light, const Context& context, INode* node, const TimeValue t, const bool interactive,
                   const f32 scale)
    : mSettings(context.settings)
    , mInMaterialEditor(context.inMaterialEditor)
    , mScale(scale)
    , mTime(t)
    , mNodeHandle(node->GetHandle()) {
    mClone = static_cast<GenLight*>(CloneRefHierarchy(light));
    // Gives the clone the source light's generator, so that the class test below judges the one
    // the source light uses.
    mClone->SetShadowGenerator(light->GetShadowGenerator());
    // Comes before the early returns, because the destructor calls RenderEnd unconditionally.
    mClone->RenderBegin(t);
    mAffectsDiffuse = mClone->GetAffectDiffuse() != FALSE;
    mAffectsSpecular = mClone->GetAffectSpecular() != FALSE;

    if (mClone->GetShadow()) {
        ShadowType* const shadows =
            mClone->GetUseGlobal() ? GetCOREInterface()->GetGlobalShadowGenerator() : mClone->GetShadowGenerator();
        if (shadows != nullptr && shadows->ClassID() != VANTOR_SHADOWS_CLASS_ID) {
            if (!interactive) {
                logObjectWarning(node, SHADOW_TYPE_MESSAGE,
                                 u"You need to either set shadows to VantorShadows or disable them for all "
                                 u"default/photometric 3ds Max lights.\nOffending light: " +
                                     String(node->GetName()),
                                 u"Select object");
            }
            // mDescriptor stays null, which makes usable() false and illuminate return a default
            // sample; the destructor allows for the missing wrapper and projector.
            return;
        }
    }
    if (Texmap* const projector = mClone->GetProjMap(); projector != nullptr && context.converter != nullptr) {
        mProjector = context.converter->convertSubstituted(projector, node);
        // Done before the descriptor is created, so that it is built from a clone already carrying
        // the converted map, which mProjector keeps alive.
        mClone->SetProjMap(mProjector.get());
    }
    mWrapper = new ClonedObjectNodeWrapper(node, mClone);
    mDescriptor = mClone->CreateLightDesc(mWrapper, FALSE);
    if (mDescriptor == nullptr) {
        return;
    }
    const RendContext rendContext;
    mDescriptor->Update(t, rendContext, mSettings.globalContext, TRUE, TRUE);
    mDescriptor->UpdateViewDepParams(Matrix3());
    // A list that does not apply to illumination is ignored, leaving mExclusion as constructed.
    if (ExclList* const list = mDescriptor->GetExclList(); list != nullptr && list->TestFlag(NT_AFFECT_ILLUM)) {
        mExclusion.include = list->GetInclude() != FALSE;
        for (int i = 0; i < list->Count(); ++i) {
            if (INode* const excluded = (*list)[i]) {
                mExclusion.nodes.push(OpaqueHandle::of(excluded));
            }
        }
    }
}

MaxLight::~MaxLight() {
    mClone->RenderEnd(mTime);
    if (mProjector) {
        // Detached first, so that the clone no longer refers to the map when the shared pointer
        // lets go of it.
        mClone->SetProjMap(nullptr);
        mProjector.reset();
    }
    // The descriptor may refer to the node; once the node is gone it is not touched again.
    if (mDescriptor != nullptr && GetCOREInterface()->GetINodeByHandle(mNodeHandle) != nullptr) {
        mDescriptor->DeleteThis();
    }
    if (mWrapper != nullptr) {
        mWrapper->MaybeAutoDelete();
    }
    mClone->MaybeAutoDelete();
}

LightSample MaxLight::illuminate(const IShadeContext& point) const {
    LightSample sample;
    if (mDescriptor == nullptr) {
        return sample;
    }
    Color color;
    Point3 dir;
    f32 dotNL = 0.f;
    Color shadow;
    BOOL lit = FALSE;
    if (point.kind() == IShadeContext::SURFACE) {
        lit = illuminateThrough<LightSurfaceShadeContext>(*mDescriptor, point, mSettings, mTime, mInMaterialEditor,
                                                          color, dir, dotNL, shadow);
    } else {
        lit = illuminateThrough<LightMediumShadeContext>(*mDescriptor, point, mSettings, mTime, mInMaterialEditor,
                                                         color, dir, dotNL, shadow);
    }
    if (!lit) {
        return sample;
    }
    // Set before the tests for a dark colour and a small weight, so a light that adds nothing
    // visible still reports its shadow.
    sample.transmission = Rgb(shadow.r, shadow.g, shadow.b, 1.f);
    const Rgb c = fromMaxColor(color);
    if (c.mono() < 1e-6f) {
        return sample;
    }
    const LightResponse response = point.lightResponse(toDir(dir), dotNL);
    if (response.weight <= 1e-6f) {
        return sample;
    }
    // With a scale of 1, a converted red of 0.5 and a response of 0.2, the red output is 0.5 * 0.2
    // * 3.1416 = 0.314.
    const ResponseScale scaled(c, PI * mScale);
    if (mAffectsDiffuse) {
        sample.components[0] = scaled(response.components[0]);
        sample.components[1] = scaled(response.components[1]);
    }
    if (mAffectsSpecular) {
        sample.components[2] = scaled(response.components[2]);
        sample.components[3] = scaled(response.components[3]);
    }
    return sample;
}

} // namespace Tulmar::Vantor
