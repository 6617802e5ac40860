#include "VantorMax/parsers/MaxLight.h"

#include "VantorMax/core/LogFunctions.h"
#include "VantorMax/core/RenderParams.h"
#include "VantorMax/parsers/ClonedObjectNodeWrapper.h"
#include "VantorMax/parsers/LightShadeContexts.h"
#include "VantorMax/parsers/SceneParser.h"

#include "VantorMaxShared/ShadowQuery.h"

#include <cmath>
#include <new>

namespace Tulmar::Vantor {

namespace {

constexpr i32 SHADOW_TYPE_MESSAGE = 11;
constexpr f32 PI = 3.14159265358979f;

/// What makes white stay white after the matrix.
constexpr f32 WHITE_BALANCE[3] = {1.0886915f, 0.97938466f, 0.7464757f};

Rgb scaled(const Rgb& a, const Rgb& b, const f32 factor) {
    return Rgb(a.r * b.r * factor, a.g * b.g * factor, a.b * b.b * factor, 1.f);
}

/// A light context a thread keeps from one evaluation to the next, aimed at each new point: building one per
/// evaluation costs several times a simple light's own work. Built on first use and never destroyed (it owns
/// nothing), so the thread's storage needs no clean-up when the thread or the library goes.
template <typename Context> struct KeptContext {
    alignas(Context) unsigned char storage[sizeof(Context)];
    bool built = false;

    Context& at(const IShadeContext& point, const MaxAdapterContext::Settings& settings, const TimeValue t,
                const bool inMaterialEditor) {
        if (!built) {
            new (storage) Context(point, settings, t, inMaterialEditor);
            built = true;
        } else {
            get().rebind(point, settings, t, inMaterialEditor);
        }
        return get();
    }
    Context& get() { return *std::launder(reinterpret_cast<Context*>(storage)); }
};

struct KeptContexts {
    KeptContext<LightSurfaceShadeContext> surface;
    KeptContext<LightMediumShadeContext> medium;
    bool inUse = false;
};
thread_local KeptContexts tKeptContexts;

/// Runs `evaluate` with a context at `point`: the thread's kept one, or a new one while the kept ones are in use
/// (a light evaluated from within another light's evaluation).
template <typename Context, typename Evaluate>
void withLightContext(KeptContext<Context> KeptContexts::*slot, const IShadeContext& point,
                      const MaxAdapterContext::Settings& settings, const TimeValue t, const bool inMaterialEditor,
                      Evaluate&& evaluate) {
    KeptContexts& kept = tKeptContexts;
    if (kept.inUse) {
        Context fresh(point, settings, t, inMaterialEditor);
        evaluate(fresh);
        return;
    }
    struct InUse {
        bool& flag;
        ~InUse() { flag = false; }
    } inUse{kept.inUse};
    kept.inUse = true;
    evaluate((kept.*slot).at(point, settings, t, inMaterialEditor));
}

} // namespace

Rgb fromMaxTransmission(const Color& transmission) {
    const Rgb c = fromMaxColor(transmission);
    return Rgb(c.r * WHITE_BALANCE[0], c.g * WHITE_BALANCE[1], c.b * WHITE_BALANCE[2], 1.f);
}

MaxAdapterContext MaxAdapterContext::of(SceneParser& parser) {
    MaxAdapterContext context;
    context.converter = parser.mapConverter();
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
    mClone->SetShadowGenerator(light->GetShadowGenerator());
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
            return;
        }
    }
    if (Texmap* const projector = mClone->GetProjMap(); projector != nullptr && context.converter != nullptr) {
        mProjector = context.converter->convertSubstituted(projector, node);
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
    f32 diffuseCoef = 0.f;
    BOOL lit = FALSE;
    Color shadow;
    if (point.kind() == IShadeContext::SURFACE) {
        withLightContext(&KeptContexts::surface, point, mSettings, mTime, mInMaterialEditor,
                         [&](LightSurfaceShadeContext& context) {
                             Point3 normal = context.Normal();
                             lit = mDescriptor->Illuminate(context, normal, color, dir, dotNL, diffuseCoef);
                             shadow = context.shadowTransmission();
                         });
    } else {
        Point3 normal = mDescriptor->LightPosition() - toPoint3(point.position());
        normal = normal.LengthSquared() > 2e-5f ? Normalize(normal) : Point3(0.f, 0.f, 1.f);
        withLightContext(&KeptContexts::medium, point, mSettings, mTime, mInMaterialEditor,
                         [&](LightMediumShadeContext& context) {
                             lit = mDescriptor->Illuminate(context, normal, color, dir, dotNL, diffuseCoef);
                             shadow = context.shadowTransmission();
                         });
    }
    if (!lit) {
        return sample;
    }
    sample.transmission = Rgb(shadow.r, shadow.g, shadow.b, 1.f);
    const Rgb c = fromMaxColor(color);
    if ((c.r + c.g + c.b) / 3.f < 1e-6f) {
        return sample;
    }
    const LightResponse response = point.lightResponse(toDir(dir), dotNL);
    if (response.weight <= 1e-6f) {
        return sample;
    }
    for (i32 i = 0; i < 4; ++i) {
        const bool used = i < 2 ? mAffectsDiffuse : mAffectsSpecular;
        if (used) {
            sample.components[i] = scaled(c, response.components[i], PI * mScale);
        }
    }
    return sample;
}

} // namespace Tulmar::Vantor
