// The automatic rollouts of a special effect's parameter blocks in the render dialog.

#include "maxsdk/ClassDesc.h"

#include "maxsdk/Effects.h"
#include "maxsdk/ParamBlock.h"
#include "maxsdk/ParamMap.h"
#include "maxsdk/Renderer.h"

#include <memory>
#include <vector>

namespace {

// Owns the parameter maps, which are destroyed with it, but only borrows the class description and
// the effect. ClassID reads through mDesc, so the description must outlive the dialog.
class AutoEParamDlg final : public IAutoEParamDlg {
public:
    AutoEParamDlg(ClassDesc2* desc, SpecialFX* thing)
        : mDesc(desc)
        , mThing(thing) {}
    ~AutoEParamDlg() override {
        for (IParamMap2* map : mMaps) {
            DestroyRParamMap2(map);
        }
    }

    void add(IParamMap2* map) { mMaps.push_back(map); }

    Class_ID ClassID() override { return mDesc->ClassID(); }
    /// Each map shows the same-numbered block of the new object.
    void SetThing(ReferenceTarget* thing) override {
        auto* const effect = dynamic_cast<SpecialFX*>(thing);
        // Block ids mean something only within one class, so an object of another class, or null,
        // leaves the dialog on its present effect.
        if (effect == nullptr || effect->ClassID() != mDesc->ClassID()) {
            return;
        }
        mThing = effect;
        for (IParamMap2* map : mMaps) {
            // The id comes from the block the map shows now, so it is read before SetParamBlock
            // replaces that block. A map whose id the new effect lacks stays as it is.
            if (IParamBlock2* const block = effect->GetParamBlockByID(map->GetParamBlock()->GetDesc()->ID)) {
                map->SetParamBlock(block);
                if (ParamMap2UserDlgProc* const proc = map->GetUserDlgProc()) {
                    proc->SetThing(effect);
                }
            }
        }
    }
    ReferenceTarget* GetThing() override { return mThing; }
    void SetTime(const TimeValue t) override {
        for (IParamMap2* map : mMaps) {
            map->UpdateUI(t);
        }
    }
    void InvalidateUI() override {
        for (IParamMap2* map : mMaps) {
            map->Invalidate();
        }
    }
    void DeleteThis() override { delete this; }
    int NumMaps() override { return int(mMaps.size()); }
    IParamMap2* GetMap(const int index) override {
        return index >= 0 && index < NumMaps() ? mMaps[size_t(index)] : nullptr;
    }

private:
    ClassDesc2* mDesc;
    SpecialFX* mThing;
    std::vector<IParamMap2*> mMaps;
};

} // namespace

// Makes one map per rollout of each P_AUTO_UI block that the object has; two such blocks with one
// and two rollouts give up to three maps. The caller owns the result and ends it with DeleteThis.
IAutoEParamDlg* ClassDesc2::CreateParamDialogs(IRendParams* ip, SpecialFX* obj) {
    if (ip == nullptr || obj == nullptr) {
        return nullptr;
    }
    auto dialog = std::make_unique<AutoEParamDlg>(this, obj);
    for (int i = 0; i < NumParamBlockDescs(); ++i) {
        ParamBlockDesc2* const pbd = GetParamBlockDesc(i);
        IParamBlock2* const block = (pbd->flags & P_AUTO_UI) ? obj->GetParamBlockByID(pbd->ID) : nullptr;
        if (block == nullptr) {
            continue;
        }
        for (const ParamBlockRollout& rollout : pbd->Rollouts()) {
            IParamMap2* const map =
                CreateRParamMap2(rollout.mapId, block, ip, HInstance(), MAKEINTRESOURCEW(rollout.dialogId),
                                 GetRsrcString(rollout.titleId), DWORD(rollout.rollupFlags), rollout.dlgProc);
            if (map != nullptr) {
                dialog->add(map);
            }
        }
    }
    // Without a map the unique_ptr deletes the empty dialog here, and the caller gets null.
    return dialog->NumMaps() > 0 ? dialog.release() : nullptr;
}

// The text is kept in mStrings, so the result does not point into the local buffer. An id is tried
// once: after a failed load the empty entry stays and is returned from then on.
const MCHAR* ClassDesc2::GetRsrcString(const INT_PTR id) {
    auto [at, added] = mStrings.try_emplace(id);
    if (added && id > 0 && id <= 0xFFFF) {
        wchar_t text[1024] = {};
        if (LoadStringW(HInstance(), UINT(id), text, 1024) > 0) {
            at->second = text;
        }
    }
    return at->second.c_str();
}
