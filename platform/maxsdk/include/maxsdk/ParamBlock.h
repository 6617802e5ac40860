#pragma once

#include "maxsdk/Controller.h"
#include "maxsdk/ParamBlockDesc.h"
#include "maxsdk/ParamBlockPostLoadInfo.h"
#include "maxsdk/ParamTypes.h"

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class IParamMap2;

inline constexpr SClass_ID PARAMETER_BLOCK2_CLASS_ID = 0x82;

class IParamBlock2;
class ISave;

namespace MaxStandIn {
/// Saves `block` as an older descriptor of its class wrote it: with `version` as the saved version and
/// also the parameters that are obsolete now (the older class still had them). For tests of upgrades.
IOResult saveBlockAsVersion(IParamBlock2& block, ISave* isave, DWORD version);
/// A class derived from ReferenceTarget (a material, map or node class), for typed reference access.
template <typename T>
concept DerivedTarget = std::derived_from<T, ReferenceTarget> && !std::same_as<T, ReferenceTarget>;
} // namespace MaxStandIn

/// The values of one parameter block, laid out by its descriptor: every parameter holds a table of
/// values (one element unless the parameter is a table). Values can be constants or driven by a
/// controller. Reference values (materials, maps, nodes, targets) and controllers are references of
/// the block. A set that changes a value records an undo entry while theHold is holding, notifies
/// the dependents (REFMSG_CHANGE, PART_ALL) and then calls the parameter's accessor.
class IParamBlock2 : public ReferenceTarget {
public:
    IParamBlock2(ParamBlockDesc2* desc, ReferenceMaker* owner);
    ~IParamBlock2() override;

    Class_ID ClassID() override;
    SClass_ID SuperClassID() override;
    void GetClassName(MSTR& name) override { name = MSTR(L"ParamBlock2"); }
    using ReferenceTarget::GetInterface;
    /// The post-load information (IPARAMBLOCK2POSTLOADINFO_ID) once the block has been loaded.
    BaseInterface* GetInterface(Interface_ID id) override;

    // Setting values. Each answers FALSE for an unknown id, a type that does not fit the parameter,
    // a table index outside the table or a value the validator refuses, and then changes nothing.
    BOOL SetValue(ParamID id, TimeValue t, float value, int tab = 0);
    BOOL SetValue(ParamID id, TimeValue t, int value, int tab = 0);
    BOOL SetValue(ParamID id, TimeValue t, const Point3& value, int tab = 0);
    BOOL SetValue(ParamID id, TimeValue t, const Color& value, int tab = 0);
    BOOL SetValue(ParamID id, TimeValue t, const AColor& value, int tab = 0);
    BOOL SetValue(ParamID id, TimeValue t, const MCHAR* value, int tab = 0);
    /// Stores a copy of `value`; null clears the parameter.
    BOOL SetValue(ParamID id, TimeValue t, const PBBitmap* value, int tab = 0);
    BOOL SetValue(ParamID id, TimeValue t, ReferenceTarget* value, int tab = 0);
    template <MaxStandIn::DerivedTarget T> BOOL SetValue(ParamID id, TimeValue t, T* value, int tab = 0) {
        return SetValue(id, t, static_cast<ReferenceTarget*>(value), tab);
    }

    // Reading values at time t; `valid` is narrowed to the interval over which the value holds.
    BOOL GetValue(ParamID id, TimeValue t, float& value, Interval& valid, int tab = 0);
    BOOL GetValue(ParamID id, TimeValue t, int& value, Interval& valid, int tab = 0);
    BOOL GetValue(ParamID id, TimeValue t, Point3& value, Interval& valid, int tab = 0);
    BOOL GetValue(ParamID id, TimeValue t, Color& value, Interval& valid, int tab = 0);
    BOOL GetValue(ParamID id, TimeValue t, AColor& value, Interval& valid, int tab = 0);
    /// The text stays valid until the parameter changes.
    BOOL GetValue(ParamID id, TimeValue t, const MCHAR*& value, Interval& valid, int tab = 0);
    /// The block's own bitmap value (null when none); it stays the block's.
    BOOL GetValue(ParamID id, TimeValue t, PBBitmap*& value, Interval& valid, int tab = 0);
    BOOL GetValue(ParamID id, TimeValue t, ReferenceTarget*& value, Interval& valid, int tab = 0);
    /// A reference value as a particular class: FALSE when the stored target is of another class.
    template <MaxStandIn::DerivedTarget T>
    BOOL GetValue(ParamID id, TimeValue t, T*& value, Interval& valid, int tab = 0) {
        ReferenceTarget* target = nullptr;
        if (!GetValue(id, t, target, valid, tab)) {
            return FALSE;
        }
        value = dynamic_cast<T*>(target);
        return value || !target;
    }

    // Shortcuts that read with an unused validity; a failed read gives a zero value.
    int GetInt(ParamID id, TimeValue t = 0, int tab = 0);
    float GetFloat(ParamID id, TimeValue t = 0, int tab = 0);
    Point3 GetPoint3(ParamID id, TimeValue t = 0, int tab = 0);
    Color GetColor(ParamID id, TimeValue t = 0, int tab = 0);
    AColor GetAColor(ParamID id, TimeValue t = 0, int tab = 0);
    const MCHAR* GetStr(ParamID id, TimeValue t = 0, int tab = 0);
    PBBitmap* GetBitmap(ParamID id, TimeValue t = 0, int tab = 0);
    ReferenceTarget* GetReferenceTarget(ParamID id, TimeValue t = 0, int tab = 0);

    // Tables. Each change of size calls the accessor's TabChanged and notifies the dependents.
    /// The element count; 0 for an unknown id.
    int Count(ParamID id);
    /// Grows with default values or shrinks (releasing references); returns the new count.
    int SetCount(ParamID id, int n);
    /// Reserves room for n elements; the count does not change.
    void Resize(ParamID id, int n);
    /// Appends elements; returns the new count, or -1 when the type does not fit the parameter.
    int Append(ParamID id, int n, const float* values);
    int Append(ParamID id, int n, const int* values);
    int Append(ParamID id, int n, const Point3* values);
    int Append(ParamID id, int n, const Color* values);
    int Append(ParamID id, int n, const MCHAR* const* values);
    int Append(ParamID id, int n, ReferenceTarget* const* values);
    template <MaxStandIn::DerivedTarget T> int Append(ParamID id, int n, T* const* values) {
        std::vector<ReferenceTarget*> targets(values, values + n);
        return Append(id, n, targets.data());
    }
    /// Deletes n elements from `start`; returns the new count.
    int Delete(ParamID id, int start, int n);

    // Definitions.
    ParamType2 GetParameterType(ParamID id);
    int IDtoIndex(ParamID id);
    ParamID IndextoID(int index);
    int NumParams();
    ParamDef& GetParamDef(ParamID id);
    ParamBlockDesc2* GetDesc() { return mDesc; }
    ReferenceMaker* GetOwner() { return mOwner; }
    void SetOwner(ReferenceMaker* owner) { mOwner = owner; }
    /// The parameter map shown for rollout `mapId`; the stand-in has none unless one is set.
    IParamMap2* GetMap(MapID mapId = 0);
    void SetMap(IParamMap2* map, MapID mapId = 0);

    // Animation.
    /// The interval over which no value of the block changes around t.
    void GetValidity(TimeValue t, Interval& valid);
    /// The stored value; raises the SDK's out-of-range exception for an unknown id or index.
    PB2Value& GetPB2Value(ParamID id, int tab = 0);
    Control* GetController(ParamID id, int tab = 0);
    /// Makes `control` drive the value (null makes the value constant again).
    BOOL SetController(ParamID id, int tab, Control* control);
    /// TRUE when the value's controller has a key at `t`; FALSE for a constant value.
    BOOL KeyFrameAtTime(ParamID id, TimeValue t, int tab = 0);

    // Defaults.
    /// Every parameter back to its default (tables to their initial size); the accessors' Set
    /// handlers run when `callSetHandlers`.
    void ResetAll(BOOL updateUI = TRUE, BOOL callSetHandlers = TRUE);
    void Reset(ParamID id, int tab = -1, BOOL updateUI = TRUE, BOOL callSetHandlers = TRUE);
    /// Calls the accessors' Set with the current values, as after a load.
    void CallSets();
    void CallSet(ParamID id, int tab = -1);
    /// The parameter and element that the last change notification was about (-1 when none).
    ParamID LastNotifyParamID() const { return mLastNotifyId; }
    ParamID LastNotifyParamID(int& tab) const {
        tab = mLastNotifyTab;
        return mLastNotifyId;
    }

    // References: every element of a reference parameter, and every element of an animatable
    // parameter (its controller), in parameter order.
    int NumRefs() override;
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(const Interval& changeInt, RefTargetHandle target, PartID& partID, RefMessage message,
                               BOOL propagate) override;

    /// Saves the version and every parameter that is neither transient nor obsolete. References are
    /// not written here: the scene saves them by reference number, as for any reference maker.
    IOResult Save(ISave* isave) override;
    /// Reads what Save wrote. Parameters the descriptor no longer has are skipped; obsolete ones
    /// keep their loaded values. The accessors' Set runs for each loaded value.
    IOResult Load(ILoad* iload) override;
    /// A block of the same descriptor with copies of the values; references are cloned through
    /// `remap` (nodes are shared). Its owner is the owner's clone when `remap` already knows it, so
    /// an owner's Clone should AddEntry itself before cloning its blocks (else call SetOwner).
    RefTargetHandle Clone(RemapDir& remap) override;

private:
    friend IOResult MaxStandIn::saveBlockAsVersion(IParamBlock2&, ISave*, DWORD);
    /// Save with the given version chunk (none without one), obsolete parameters only on request.
    IOResult saveAs(ISave* isave, std::optional<DWORD> version, bool withObsolete);

    class ValueRestore;
    using Fits = bool (*)(int type);

    /// The parameter's index, -1 when the descriptor has no such parameter.
    int paramIndex(ParamID id);
    /// Parameters added to the descriptor after the block was made start at their defaults.
    void sync();
    /// The parameter and element of reference i; false when there is none.
    bool findRef(int ref, int& index, int& tab);
    int firstRef(int index);
    /// Per parameter index, the number of its first reference, then the block's count of references: made when
    /// first asked for after a change of the block's element counts.
    const std::vector<int>& refStarts();
    Tab<PB2Value> defaults(int index);
    /// Replaces the values of parameter `index`, moving the references along.
    void assign(int index, const Tab<PB2Value>& next);
    /// assign, recorded for undo when holding, then notified; `tab` is the element concerned (-1: all).
    void commit(int index, const Tab<PB2Value>& next, int tab);
    /// Replaces element `tab` of parameter `index` alone, moving its reference along: setting every element of a
    /// table one by one then costs the table's length, not its square.
    void assignElement(int index, int tab, PB2Value value);
    /// assignElement, recorded for undo when holding, then notified.
    void commitElement(int index, int tab, const PB2Value& value);
    void changed(ParamID id, int tab);
    BOOL storeValue(ParamID id, TimeValue t, int tab, Fits fits, const std::function<void(PB2Value&)>& apply);
    BOOL readValue(ParamID id, TimeValue t, int tab, Fits fits, Interval& valid, PB2Value& out);
    /// The element's value at t (from its controller when it has one), without the accessor.
    void evaluate(int index, int tab, TimeValue t, Interval& valid, PB2Value& out);
    int appendValues(ParamID id, Fits fits, int n, const std::function<void(PB2Value&, int)>& apply);
    void tabChanged(int index, tab_changes code, int tab, int count);

    ParamBlockDesc2* mDesc;
    ReferenceMaker* mOwner;
    std::vector<Tab<PB2Value>> mValues;
    /// What refStarts answers; empty when an element count changed since.
    std::vector<int> mRefStarts;
    std::map<MapID, IParamMap2*> mMaps;
    std::unique_ptr<IParamBlock2PostLoadInfo> mPostLoad;
    std::map<std::pair<int, int>, MSTR> mReadTexts;
    ParamID mLastNotifyId = -1;
    int mLastNotifyTab = -1;
};

/// A block of `desc` for `owner`, with every parameter at its default.
IParamBlock2* CreateParameterBlock2(ParamBlockDesc2* desc, ReferenceMaker* owner);
