#pragma once

// The material editor as plug-ins see it: editing dialogs, the editor's parameters, material
// libraries and the scripted material/map browser.

#include "maxsdk/MtlBase.h"
#include "maxsdk/Tab.h"

#include <deque>
#include <string>
#include <vector>

class ClassDirectory;

/// The editing dialog of a material or map.
class ParamDlg {
public:
    virtual ~ParamDlg() = default;
    virtual Class_ID ClassID() = 0;
    virtual void SetThing(ReferenceTarget* m) = 0;
    virtual ReferenceTarget* GetThing() = 0;
    virtual void SetTime(TimeValue) {}
    virtual void ReloadDialog() {}
    virtual void DeleteThis() = 0;
    virtual void ActivateDlg(BOOL) {}
};

/// The material editor's side of an editing dialog.
class IMtlParams {
public:
    virtual ~IMtlParams() = default;
    /// The edited material or map changed: the editor refreshes its sample slot.
    virtual void MtlChanged() = 0;
    virtual TimeValue GetTime() = 0;
};

/// An editing dialog made of the parameter maps of the object's blocks, to which plug-ins add
/// dialogs of their own; it deletes them with itself.
class IAutoMParamDlg : public ParamDlg {
public:
    virtual void AddDlg(ParamDlg* dlg) = 0;
    /// Null for an index outside the list.
    virtual ParamDlg* GetDlg(int i) = 0;
    virtual int NumDlgs() = 0;
};

/// A list of materials and maps.
class MtlBaseList : public Tab<MtlBase*> {
public:
    /// The index of the first entry with this name; -1 when there is none.
    int FindMtlByName(const MSTR& name);
    /// The index of `m`; -1 when it is not listed.
    int FindMtl(MtlBase* m);
};

/// A material library: it holds its materials as references, so they live while listed.
class MtlBaseLib : public ReferenceTarget {
public:
    MtlBaseLib() = default;
    ~MtlBaseLib() override;

    Class_ID ClassID() override { return Class_ID(0x16b71ba3, 0); }
    SClass_ID SuperClassID() override { return 0xC50; }
    void GetClassName(MSTR& name) override { name = MSTR(L"MtlBaseLib"); }

    int Count() { return mList.Count(); }
    MtlBase* operator[](const int i) { return mList[i]; }
    /// Appends `m` once; answers its index.
    int Add(MtlBase* m);
    /// Takes `m` off; its last holder gone, it deletes itself.
    void Remove(MtlBase* m);
    void DeleteAll();
    int FindMtlByName(const MSTR& name) { return mList.FindMtlByName(name); }
    int FindMtl(MtlBase* m) { return mList.FindMtl(m); }

    int NumRefs() override { return mList.Count(); }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;

private:
    MtlBaseList mList;
};

namespace MaxStandIn {

/// The record of an editing session: MtlChanged calls are counted, the time is set by the test.
class RecordingMtlParams : public IMtlParams {
public:
    void MtlChanged() override { ++changes; }
    TimeValue GetTime() override { return time; }
    int changes = 0;
    TimeValue time = 0;
};

/// An IAutoMParamDlg for `thing` with no dialog of its own.
IAutoMParamDlg* CreateAutoMParamDlg(ReferenceTarget* thing, Class_ID classId);

/// Writes the library's materials (and everything they refer to) to a material library file, our
/// own format: a scene file whose top-level objects are the materials. Empty on success, else why.
std::wstring saveMaterialLib(const MCHAR* path, MtlBaseLib& lib);
/// Reads a file written by saveMaterialLib, creating the objects through `classes`, and appends the
/// materials to `lib`. Empty on success, else why (nothing is appended then).
std::wstring loadMaterialLib(const MCHAR* path, MtlBaseLib& lib, ClassDirectory& classes);

/// The material/map browser, answered from a script of results.
class MtlBrowser {
public:
    // Browse flags.
    static constexpr DWORD BROWSE_MATSONLY = 13;
    static constexpr DWORD BROWSE_MAPSONLY = 14;

    /// Queues the next answer: an object (newMat tells whether it is a new one), or a cancel (null).
    void script(MtlBase* answer, bool isNew = true) { mAnswers.push_back({answer, isNew}); }
    /// The next scripted answer; a cancel when none is left. Records the flags.
    MtlBase* browse(DWORD flags, BOOL& newMat, BOOL& cancel);
    const std::vector<DWORD>& browseFlags() const { return mFlags; }

private:
    struct Answer {
        MtlBase* object;
        bool isNew;
    };
    std::deque<Answer> mAnswers;
    std::vector<DWORD> mFlags;
};

/// The process's browser.
MtlBrowser& mtlBrowser();

} // namespace MaxStandIn
