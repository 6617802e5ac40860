/*
 * Holds the settings of a standard light, saves, loads and clones them, and gives a renderer a
 * descriptor that adds shadows. One table ties each light type to its class id, name and maker,
 * and both the class queries and the class descriptors read it. The projector map and the shadow
 * type are references in slots 0 and 1; the plugin light adds a delegate in slot 2 and passes
 * other slots to its base. Loading has two steps: the exclusion list is read with the light, then
 * resolved in a post-load callback.
 */
#include "maxsdk/Light.h"

#include "maxsdk/Interface.h"
#include "maxsdk/LightObjDesc.h"
#include "maxsdk/LightShadow.h"
#include "maxsdk/Texmap.h"

#include "BuiltInClass.h"
#include "NodeChunks.h"

#include <iterator>
#include <memory>
#include <vector>

namespace {

constexpr USHORT STATE_CHUNK = 0x4600;
constexpr USHORT EXCL_CHUNK = 0x4610;

/// Fills the light's exclusion list once the nodes it names have loaded; a light deleted by then
/// is skipped.
class ResolveExclList : public PostLoadCallback {
public:
    explicit ResolveExclList(StdLight* light)
        : mLight(Animatable::GetHandleByAnim(light)) {}
    void proc(ILoad*) override {
        if (auto* light = dynamic_cast<StdLight*>(Animatable::GetAnimByHandle(mLight))) {
            light->GetExclList()->resolveLoadedNodes();
        }
    }

private:
    // A handle, because a plain pointer would dangle if the light were deleted before proc runs.
    AnimHandle mLight;
};

// The body of STATE_CHUNK, written and read as raw bytes. Field order, types and padding, those of
// LightState included, are therefore the file format, and a change to them breaks the reading of
// existing files.
struct LightRecord {
    std::int32_t type;
    LightState state;
    float tdist;
    std::int32_t attenDisplay, useGlobal, projector, decay;
};

// Turns the type into a template argument, so that a table row can name a maker that takes no
// parameters.
template <int Type> Animatable* makeLight() {
    return new StdLight(Type);
}

struct LightClass {
    int type;
    Class_ID id;
    const MCHAR* name;
    MaxStandIn::Detail::BuiltInClass::Maker make;
};

// Row 0 is the fallback of lightClassIndex, so omni has to stay first. GetStdLightDescriptor
// builds its list in this order, which lets one index serve both.
const LightClass kLightClasses[] = {
    {OMNI_LIGHT, OMNI_LIGHT_CLASS_ID, L"Omni", makeLight<OMNI_LIGHT>},
    {TSPOT_LIGHT, SPOT_LIGHT_CLASS_ID, L"Target Spot", makeLight<TSPOT_LIGHT>},
    {DIR_LIGHT, DIR_LIGHT_CLASS_ID, L"Free Direct", makeLight<DIR_LIGHT>},
    {FSPOT_LIGHT, FSPOT_LIGHT_CLASS_ID, L"Free Spot", makeLight<FSPOT_LIGHT>},
    {TDIR_LIGHT, TDIR_LIGHT_CLASS_ID, L"Target Direct", makeLight<TDIR_LIGHT>},
};
constexpr int kLightClassCount = int(std::size(kLightClasses));

/// The entry of `type`; omni for an unknown type.
int lightClassIndex(const int type) {
    for (int i = 0; i < kLightClassCount; ++i) {
        if (kLightClasses[i].type == type) {
            return i;
        }
    }
    return 0;
}

const LightClass& lightClass(const int type) {
    return kLightClasses[lightClassIndex(type)];
}

} // namespace

// A throwaway interval for callers that don't care about validity. Each thread has one, and the
// next call on that thread resets the same object, so the reference is not for keeping.
Interval& LightObject::scratchInterval() {
    thread_local Interval scratch;
    scratch = FOREVER;
    return scratch;
}

StdLight::StdLight(const int type)
    : mType(type) {}

StdLight::~StdLight() {
    // One by one, so that targets deleted along the way leave empty slots (see INode).
    DeleteAllRefsFromMe();
}

Class_ID StdLight::ClassID() {
    return lightClass(mType).id;
}

void StdLight::GetClassName(MSTR& name) {
    name = MSTR(lightClass(mType).name);
}

// The type in the stored state is overwritten with one worked out from the light's own kind, so
// the two can't disagree for the caller. The validity interval is left untouched, as the settings
// don't depend on time.
RefResult StdLight::EvalLightState(TimeValue, Interval&, LightState* ls) {
    if (!ls) {
        return REF_FAIL;
    }
    *ls = mState;
    ls->type = IsSpot() ? SPOT_LGT : IsDir() ? DIRECT_LGT : OMNI_LGT;
    return REF_SUCCEED;
}

// Indices 0 and 1 are the near start and end, 2 and 3 are attenStart and attenEnd. GetAtten must
// keep the same order. Another index is ignored here and reads as 0 there.
void StdLight::SetAtten(TimeValue, const int which, const float f) {
    float* values[] = {&mState.nearAttenStart, &mState.nearAttenEnd, &mState.attenStart, &mState.attenEnd};
    if (which >= 0 && which < 4) {
        *values[which] = f;
    }
}

float StdLight::GetAtten(TimeValue, const int which, Interval&) {
    const float values[] = {mState.nearAttenStart, mState.nearAttenEnd, mState.attenStart, mState.attenEnd};
    return which >= 0 && which < 4 ? values[which] : 0.f;
}

namespace {

/// A standard light as a renderer keeps it: while the light casts shadows it has the generator its shadow type (its
/// own, or the scene's global one when it uses the global settings) makes, which scales the light reaching each
/// shading point.
class StdLightDesc final : public ObjLightDesc {
public:
    StdLightDesc(INode* node, StdLight& light)
        : ObjLightDesc(node)
        , mLight(light) {}
    // A copy would hold the same generator, and both destructors would then delete it.
    StdLightDesc(const StdLightDesc&) = delete;
    StdLightDesc& operator=(const StdLightDesc&) = delete;
    ~StdLightDesc() override { dropGenerator(); }

    // Makes the generator anew on each successful call, so a changed shadow type or switched-off
    // shadows take effect. If the base fails, the method returns before the old generator is
    // dropped.
    int Update(const TimeValue t, const RendContext& rc, RenderGlobalContext* rgc, const BOOL shadows,
               const BOOL shadowGeomChanged) override {
        if (!ObjLightDesc::Update(t, rc, rgc, shadows, shadowGeomChanged)) {
            return 0;
        }
        dropGenerator();
        ShadowType* type = mLight.GetUseGlobal() ? GetCOREInterface()->GetGlobalShadowGenerator()
                                                 : mLight.GetShadowGenerator();
        if (shadows && ls.shadow && type) {
            mGenerator = type->CreateShadowGenerator(&mLight, this, 0);
            // A generator that fails its own update is discarded; the light then shines without
            // shadows and the call still reports success.
            if (mGenerator && !mGenerator->Update(t, rc, rgc, lightToWorld, ls.aspect, 0.f)) {
                dropGenerator();
            }
        }
        return 1;
    }

    // The base works out the colour first, and the generator's sample then scales it. Without a
    // generator the base colour stands.
    BOOL Illuminate(ShadeContext& sc, Point3& normal, Color& color, Point3& dir, float& dotNL,
                    float& diffuseCoef) override {
        if (!ObjLightDesc::Illuminate(sc, normal, color, dir, dotNL, diffuseCoef)) {
            return FALSE;
        }
        if (mGenerator) {
            color = color * mGenerator->Sample(sc, normal, color);
        }
        return TRUE;
    }

private:
    // Clearing the pointer lets Update and the destructor both call this without deleting the
    // generator twice.
    void dropGenerator() {
        if (mGenerator) {
            mGenerator->DeleteThis();
            mGenerator = nullptr;
        }
    }

    // Held by reference, so the light has to outlive its descriptors.
    StdLight& mLight;
    ShadowGenerator* mGenerator = nullptr;
};

} // namespace

ObjLightDesc* StdLight::CreateLightDesc(INode* node, BOOL) {
    return new StdLightDesc(node, *this);
}

// ReplaceReference does the reference bookkeeping and stores the pointer through SetReference;
// assigning mProjMap directly would skip that.
void StdLight::SetProjMap(Texmap* map) {
    ReplaceReference(0, map);
}

void StdLight::SetShadowGenerator(ShadowType* generator) {
    ReplaceReference(1, generator);
}

RefTargetHandle StdLight::GetReference(const int i) {
    return i == 0 ? static_cast<ReferenceTarget*>(mProjMap) : i == 1 ? mShadowGen : nullptr;
}

void StdLight::SetReference(const int i, RefTargetHandle target) {
    if (i == 0) {
        // Only maps are held here; anything else a damaged file names is left out.
        mProjMap = target && target->SuperClassID() == TEXMAP_CLASS_ID ? static_cast<Texmap*>(target) : nullptr;
    } else if (i == 1) {
        // A target of another kind ends up as null through the cast.
        mShadowGen = dynamic_cast<ShadowType*>(target);
    }
}

RefTargetHandle StdLight::Clone(RemapDir& remap) {
    auto* copy = new StdLight(mType);
    copySettingsTo(*copy, remap);
    BaseClone(this, copy, remap);
    return copy;
}

// Shared by both Clone methods. Plain settings are assigned, while the map and the shadow type go
// through the remap directory, so that something used twice in the cloned set is cloned once and
// stays shared.
void StdLight::copySettingsTo(StdLight& copy, RemapDir& remap) {
    copy.mType = mType;
    copy.mState = mState;
    copy.mTDist = mTDist;
    copy.mAttenDisplay = mAttenDisplay;
    copy.mUseGlobal = mUseGlobal;
    copy.mProjector = mProjector;
    copy.mDecay = mDecay;
    copy.mExclList = mExclList;
    if (mProjMap) {
        copy.ReplaceReference(0, remap.CloneRef(mProjMap));
    }
    if (mShadowGen) {
        copy.ReplaceReference(1, remap.CloneRef(mShadowGen));
    }
}

IOResult StdLight::Save(ISave* isave) {
    IOResult result = MaxStandIn::Detail::writeChunk(
        isave, STATE_CHUNK, LightRecord{mType, mState, mTDist, mAttenDisplay, mUseGlobal, mProjector, mDecay});
    if (result == IO_OK) {
        isave->BeginChunk(EXCL_CHUNK);
        result = mExclList.Save(isave);
        // Runs even when the list fails to save, which keeps BeginChunk and EndChunk paired.
        isave->EndChunk();
    }
    return result;
}

// Accepts the chunks in any order and closes unknown ones unread. The state is read into a local
// record first, so a failed read leaves the light's settings as they were.
IOResult StdLight::Load(ILoad* iload) {
    IOResult result = IO_OK;
    while (result == IO_OK && iload->OpenChunk() == IO_OK) {
        if (iload->CurChunkID() == STATE_CHUNK) {
            LightRecord r{};
            result = MaxStandIn::Detail::readValue(iload, r);
            if (result == IO_OK) {
                mType = r.type;
                mState = r.state;
                mTDist = r.tdist;
                mAttenDisplay = r.attenDisplay;
                mUseGlobal = r.useGlobal;
                mProjector = r.projector;
                mDecay = r.decay;
            }
        } else if (iload->CurChunkID() == EXCL_CHUNK) {
            result = mExclList.Load(iload);
            if (result == IO_OK) {
                iload->RegisterPostLoadCallback(new ResolveExclList(this));
            }
        }
        iload->CloseChunk();
    }
    return result;
}

// The descriptors are built on the first call and owned by the static list, so callers must not
// delete the result. An unknown type gets the omni descriptor.
ClassDesc* GetStdLightDescriptor(const int type) {
    using MaxStandIn::Detail::BuiltInClass;
    static const std::vector<std::unique_ptr<BuiltInClass>> descs = [] {
        std::vector<std::unique_ptr<BuiltInClass>> made;
        for (const LightClass& c : kLightClasses) {
            made.push_back(std::make_unique<BuiltInClass>(c.name, LIGHT_CLASS_ID, c.id, L"Standard", c.make));
        }
        return made;
    }();
    return descs[size_t(lightClassIndex(type))].get();
}

MSPluginLight::MSPluginLight(const Class_ID id, Object* delegate)
    : mId(id) {
    if (delegate) {
        ReplaceReference(2, delegate);
    }
}

// Needed although the base destructor makes the same call: by then virtual calls reach StdLight's
// methods, which don't know slot 2, and the delegate's reference would stay behind.
MSPluginLight::~MSPluginLight() {
    DeleteAllRefsFromMe();
}

void* MSPluginLight::GetInterface(const ULONG id) {
    // The cast matters because the result is a void pointer: it must hold the address of the
    // MSPlugin part, which can differ from that of the light.
    return id == I_MAXSCRIPTPLUGIN ? static_cast<MSPlugin*>(this) : StdLight::GetInterface(id);
}

RefTargetHandle MSPluginLight::GetReference(const int i) {
    return i == 2 ? mDelegate : StdLight::GetReference(i);
}

void MSPluginLight::SetReference(const int i, RefTargetHandle target) {
    if (i == 2) {
        mDelegate = dynamic_cast<Object*>(target);
    } else {
        StdLight::SetReference(i, target);
    }
}

RefTargetHandle MSPluginLight::Clone(RemapDir& remap) {
    // The delegate is cloned here because copySettingsTo handles slots 0 and 1 only; the
    // constructor puts it in slot 2.
    auto* copy = new MSPluginLight(mId, static_cast<Object*>(remap.CloneRef(mDelegate)));
    copySettingsTo(*copy, remap);
    BaseClone(this, copy, remap);
    return copy;
}
