#pragma once

#include "maxsdk/Ids.h"
#include "maxsdk/Reference.h"
#include "maxsdk/Tab.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

class ActionTable;
class FPInterface;
class IAutoEParamDlg;
class IAutoMParamDlg;
class IMtlParams;
class IObjParam;
class IParamMap2;
class IRendParams;
class Interface;
class ParamBlockDesc2;
class ParamMap2UserDlgProc;
class SpecialFX;

using MapID = short;

/// What the host knows about a plug-in class: its identity, how to create its objects and which
/// function-published interfaces it carries. Descriptors are static objects of the plug-in; the host
/// never deletes them. Every live descriptor can be found by its class's identity (see
/// GetInterface(SClass_ID, Class_ID, Interface_ID) in CoreInterfaces.h).
class ClassDesc {
public:
    ClassDesc();
    ClassDesc(const ClassDesc&) = delete;
    ClassDesc& operator=(const ClassDesc&) = delete;
    virtual ~ClassDesc();

    // Identity.
    virtual int IsPublic() = 0;
    /// A new object of the class; `loading` is true when the object is about to be loaded from a file.
    virtual void* Create(BOOL loading = FALSE) = 0;
    virtual const MCHAR* ClassName() = 0;
    virtual SClass_ID SuperClassID() = 0;
    virtual Class_ID ClassID() = 0;
    virtual const MCHAR* Category() = 0;
    /// The name scripts use; null when the class has none.
    virtual const MCHAR* InternalName() { return nullptr; }
    /// The module the class lives in; null when unknown.
    virtual HINSTANCE HInstance() { return nullptr; }
    virtual Class_ID SubClassID() { return Class_ID(); }

    // Creation.
    virtual int BeginCreate(Interface*) { return 0; }
    virtual int EndCreate(Interface*) { return 0; }
    virtual BOOL OkToCreate(Interface*) { return TRUE; }
    virtual BOOL HasClassParams() { return FALSE; }
    virtual void EditClassParams(HWND) {}
    virtual void ResetClassParams(BOOL = FALSE) {}
    /// One bit per rollup page, set for each page that opens expanded.
    virtual DWORD InitialRollupPageState() { return 0x7fffffff; }

    // Action tables the class brings to the host.
    virtual int NumActionTables() { return 0; }
    virtual ActionTable* GetActionTable(int) { return nullptr; }

    // Function-published interfaces. The list never owns its interfaces.
    virtual int NumInterfaces() { return mInterfaces.Count(); }
    /// Raises MaxSDK::Util::TabOutOfRangeException for an index outside the list.
    virtual FPInterface* GetInterfaceAt(int i) { return mInterfaces[i]; }
    /// The interface in the list with this id; null when absent.
    virtual FPInterface* GetInterface(Interface_ID id);
    /// The interface in the list with this internal name (compared without case); null when absent.
    virtual FPInterface* GetInterface(const MCHAR* name);
    /// Appends `fpi` once. An interface that is not its own descriptor must stay alive while listed;
    /// descriptors take themselves off the list when they go away.
    virtual void AddInterface(FPInterface* fpi);
    virtual void ClearInterfaces() { mInterfaces.ZeroCount(); }

private:
    friend class FPInterfaceDesc;
    /// Drops `fpi` from the list; a descriptor that goes away calls it, so the list never holds a
    /// destroyed interface. Not virtual, as it also runs while the class descriptor is destroyed.
    void removeInterface(FPInterface* fpi);

    Tab<FPInterface*> mInterfaces;
};

/// A class descriptor that also describes the class's parameter blocks and their rollouts.
class ClassDesc2 : public ClassDesc {
public:
    /// Frees the class-parameter blocks the descriptor made.
    ~ClassDesc2() override;

    // Parameter-block descriptors, in the order they were added. The class descriptor never owns them;
    // a block descriptor built with an owner adds itself here.
    int NumParamBlockDescs() { return mBlockDescs.Count(); }
    /// Null for an index outside the list.
    ParamBlockDesc2* GetParamBlockDesc(int i) { return i >= 0 && i < mBlockDescs.Count() ? mBlockDescs[i] : nullptr; }
    /// Null when no descriptor has this block id.
    ParamBlockDesc2* GetParamBlockDescByID(BlockID id);
    /// Appends `pbd` once.
    void AddParamBlockDesc(ParamBlockDesc2* pbd) {
        if (pbd && std::find(mBlockDescs.begin(), mBlockDescs.end(), pbd) == mBlockDescs.end()) {
            mBlockDescs.Append(1, &pbd);
        }
    }
    void ClearParamBlockDescs() { mBlockDescs.ZeroCount(); }

    /// Creates, with their defaults, the blocks flagged for automatic construction and hands each to
    /// `owner` as reference `ref_no` of its descriptor. A class-parameter block is made once, kept by
    /// this descriptor for every object of the class and not handed to the owner.
    virtual void MakeAutoParamBlocks(ReferenceMaker* owner);
    /// The class-parameter block with this id once MakeAutoParamBlocks made it; null otherwise.
    IParamBlock2* GetClassParamBlock(BlockID id);
    /// Stand-in only: deletes the class-parameter blocks, as the descriptor's own end does when its module
    /// unloads. The host calls it when it forgets the classes of a module, since a Linux module holding
    /// unique symbols stays mapped (and its descriptors alive) after it is unloaded.
    void releaseClassParamBlocks();
    /// Returns the blocks `obj` holds for this class's (per-object) descriptors to their defaults.
    virtual void Reset(ReferenceTarget* obj, BOOL updateUI = TRUE, BOOL callSetHandlers = TRUE);

    // Editing in the command panel. Without a user interface the descriptor only remembers which
    // object is being edited.
    virtual void BeginEditParams(IObjParam* ip, ReferenceMaker* obj, ULONG flags, Animatable* prev);
    virtual void EndEditParams(IObjParam* ip, ReferenceMaker* obj, ULONG flags, Animatable* next);
    /// The object between BeginEditParams and EndEditParams; null otherwise.
    ReferenceMaker* EditedObject() const { return mEdited; }
    /// Asks the rollouts of `pbd` (of every block when null) to show the current values again.
    virtual void InvalidateUI(ParamBlockDesc2* pbd = nullptr);
    /// The material editor's dialog for `obj`: the stand-in has no rollouts to show in it, so it holds only the
    /// dialogs the object adds (see MaxStandIn::CreateAutoMParamDlg).
    virtual IAutoMParamDlg* CreateParamDlgs(HWND, IMtlParams*, ReferenceTarget* obj);
    /// The automatic rollouts (P_AUTO_UI) of `obj`'s blocks in the render dialog `ip`: each rollout's dialog
    /// template from HInstance(), its title string from there too, and its user dialog procedure. Null when the
    /// class has no automatic rollout or none of them could open. (Not overridden by any class here, so the
    /// stand-in keeps it out of the table: it lives with the parameter maps.)
    IAutoEParamDlg* CreateParamDialogs(IRendParams* ip, SpecialFX* obj);
    /// String `id` of the class's module (HInstance()); empty when the module has none. The text stays valid
    /// while the descriptor lives.
    const MCHAR* GetRsrcString(INT_PTR id);
    virtual void RestoreRolloutState() {}
    virtual int NumParamMaps() { return 0; }
    virtual IParamMap2* GetParamMap(ParamBlockDesc2*, MapID = 0) { return nullptr; }
    /// Installs the user dialog procedure of the block's rollout `map`.
    virtual void SetUserDlgProc(ParamBlockDesc2* pbd, MapID map, ParamMap2UserDlgProc* proc);
    /// The same for the block's first rollout.
    virtual void SetUserDlgProc(ParamBlockDesc2* pbd, ParamMap2UserDlgProc* proc) { SetUserDlgProc(pbd, 0, proc); }

private:
    Tab<ParamBlockDesc2*> mBlockDescs;
    std::vector<IParamBlock2*> mClassBlocks;
    std::map<INT_PTR, std::wstring> mStrings;
    ReferenceMaker* mEdited = nullptr;
};
