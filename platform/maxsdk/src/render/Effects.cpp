/*
 * Saves and loads the common state of render effects, keeps the ordered list of effects and
 * registers the motion blur class. The list holds its effects as references, so adding and
 * clearing go through the reference calls, which end in SetReference. Save and Load share a chunk
 * layout in which only the exception, an inactive effect, is marked.
 */
#include "maxsdk/Effects.h"

#include "maxsdk/DllDir.h"

#include <string>

namespace {

constexpr USHORT NAME_CHUNK = 0x4001;
constexpr USHORT OFF_CHUNK = 0x4002;

} // namespace

IOResult SpecialFX::Save(ISave* isave) {
    isave->BeginChunk(NAME_CHUNK);
    const IOResult result = isave->WriteWString(name.data());
    // Closed before the result is checked, so a failed write still leaves the chunks paired.
    isave->EndChunk();
    if (result != IO_OK) {
        return result;
    }
    if (!mActive) {
        // An empty chunk: its presence alone says that the effect is off.
        isave->BeginChunk(OFF_CHUNK);
        isave->EndChunk();
    }
    return IO_OK;
}

IOResult SpecialFX::Load(ILoad* iload) {
    // Needed because the file marks only inactive effects; without it an object that was off
    // before loading would stay off.
    mActive = true;
    IOResult result;
    while ((result = iload->OpenChunk()) == IO_OK) {
        if (iload->CurChunkID() == NAME_CHUNK) {
            std::wstring text;
            result = iload->ReadWStringChunk(text);
            name = MSTR(text);
        } else if (iload->CurChunkID() == OFF_CHUNK) {
            mActive = false;
        }
        // Closing comes before the error checks to keep the reader's level right, and it also
        // skips chunks with an unknown id.
        const IOResult closed = iload->CloseChunk();
        if (result != IO_OK) {
            return result;
        }
        if (closed != IO_OK) {
            return closed;
        }
    }
    return result == IO_END ? IO_OK : result;
}

EffectsList::~EffectsList() {
    // Must happen in this destructor: the reference calls are virtual, and once it ends they no
    // longer reach this class or its list.
    DeleteAllRefsFromMe();
}

void EffectsList::Apply(const TimeValue t, Bitmap* bm, RenderGlobalContext* gc, CheckAbortCallback* abort) {
    // Loops over a copy, so an effect that adds to or changes the list while it runs does not
    // invalidate the iteration.
    for (Effect* effect : std::vector<Effect*>(mEffects)) {
        if (effect && effect->Active(t)) {
            effect->Apply(t, bm, gc, abort);
        }
    }
}

Effect* EffectsList::GetEffect(const int i) const {
    return i >= 0 && i < NumEffects() ? mEffects[size_t(i)] : nullptr;
}

void EffectsList::AddEffect(Effect* effect) {
    if (!effect) {
        return;
    }
    // The empty slot has to exist first, as SetReference ignores an index outside the list.
    mEffects.push_back(nullptr);
    ReplaceReference(NumEffects() - 1, effect);
}

RefTargetHandle EffectsList::GetReference(const int i) {
    return GetEffect(i);
}

void EffectsList::SetReference(const int i, RefTargetHandle target) {
    if (i >= 0 && i < NumEffects()) {
        // A target that is not an Effect becomes null, which Apply skips.
        mEffects[size_t(i)] = dynamic_cast<Effect*>(target);
    }
}

IRenderEffects* GetRenderEffects(Effect* effect) {
    return dynamic_cast<IRenderEffects*>(effect);
}

namespace {

class MotionBlurEffectDesc : public ClassDesc {
public:
    int IsPublic() override { return 1; }
    // Cast to Animatable before it turns into void*, since the receiver casts back to that type
    // and a base class may sit at another address.
    void* Create(BOOL) override { return static_cast<Animatable*>(new MotionBlurEffect()); }
    const MCHAR* ClassName() override { return L"Motion Blur"; }
    SClass_ID SuperClassID() override { return RENDER_EFFECT_CLASS_ID; }
    Class_ID ClassID() override { return MOTION_BLUR_EFFECT_CLASS_ID; }
    const MCHAR* Category() override { return L""; }
    const MCHAR* InternalName() override { return L"Motion_Blur"; }
};

} // namespace

namespace MaxStandIn {

void registerRenderClasses(ClassDirectory& classes) {
    // Static, because the directory keeps using the address after this call. The lookup below
    // makes a repeated call harmless.
    static MotionBlurEffectDesc motionBlur;
    if (!classes.FindClass(motionBlur.SuperClassID(), motionBlur.ClassID())) {
        classes.addClass(&motionBlur);
    }
}

} // namespace MaxStandIn
