// The material editor's editing dialog of a material or map: the dialogs of its blocks and those the object adds.

#include "maxsdk/ClassDesc.h"
#include "maxsdk/MtlEditor.h"

#include <vector>

namespace MaxStandIn {

namespace {

class AutoMParamDlg : public IAutoMParamDlg {
public:
    AutoMParamDlg(ReferenceTarget* thing, const Class_ID id)
        : mThing(thing)
        , mClassId(id) {}
    ~AutoMParamDlg() override {
        for (ParamDlg* dlg : mDlgs) {
            dlg->DeleteThis();
        }
    }
    Class_ID ClassID() override { return mClassId; }
    /// Each added dialog is first offered to the new object, which may point it at a part of its own (its texture
    /// output, its coordinates); a dialog it does not take edits the object itself.
    void SetThing(ReferenceTarget* m) override {
        mThing = m;
        auto* const subMaps = dynamic_cast<ISubMap*>(m);
        for (ParamDlg* dlg : mDlgs) {
            if (!subMaps || subMaps->SetDlgThing(dlg) == 0) {
                dlg->SetThing(m);
            }
        }
    }
    ReferenceTarget* GetThing() override { return mThing; }
    void SetTime(const TimeValue t) override {
        for (ParamDlg* dlg : mDlgs) {
            dlg->SetTime(t);
        }
    }
    void ReloadDialog() override {
        for (ParamDlg* dlg : mDlgs) {
            dlg->ReloadDialog();
        }
    }
    void DeleteThis() override { delete this; }
    void AddDlg(ParamDlg* dlg) override {
        if (dlg) {
            mDlgs.push_back(dlg);
        }
    }
    ParamDlg* GetDlg(const int i) override { return i >= 0 && i < NumDlgs() ? mDlgs[size_t(i)] : nullptr; }
    int NumDlgs() override { return int(mDlgs.size()); }

private:
    ReferenceTarget* mThing;
    Class_ID mClassId;
    std::vector<ParamDlg*> mDlgs;
};

} // namespace

IAutoMParamDlg* CreateAutoMParamDlg(ReferenceTarget* thing, const Class_ID classId) {
    return new AutoMParamDlg(thing, classId);
}

} // namespace MaxStandIn

IAutoMParamDlg* ClassDesc2::CreateParamDlgs(HWND, IMtlParams*, ReferenceTarget* obj) {
    return MaxStandIn::CreateAutoMParamDlg(obj, ClassID());
}
