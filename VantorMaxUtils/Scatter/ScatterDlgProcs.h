/*
 * Turns scatter parameters into the state of the rollout controls and passes clicks and spinner
 * edits back to the object or its parameter block. An update enters at Update(), which wraps the
 * block in a reader and hands it to the virtual updateEnables(), where a rollout decides what is
 * enabled or visible. Rollouts tied to one scatter type ask checkActive() first and leave their
 * controls alone when it returns false. Commands arrive through onCommand(), which finds the
 * scatter through objectOf() where it needs one. The rollout with the two node lists also keeps a
 * spinner in step with the selected entry of each list.
 */
#pragma once

#include "VantorMaxShared/DlgProcBase.h"
#include "VantorMaxShared/NodeListControl.h"
#include "VantorMaxShared/SpinnerPair.h"
#include "VantorMaxShared/scatter/ScatterParamReader.h"
#include "VantorMaxShared/scatter/ScatterParams.h"
#include "VantorMaxUtils/Scatter/ScatterObject.h"
#include "VantorMaxUtils/Scatter/ScatterRollouts.h"
#include "VantorMaxUtils/Scatter/ScatterTooltips.h"

#include "max.h"

#include <initializer_list>

namespace Tulmar::Scatter {

/// The common part of the scatter rollouts: the enable rules run on every update of the rollout, and the
/// tooltips of its parameters on the first paint.
template <typename Object> class ScatterDlgProc : public Vantor::DlgProcBase {
public:
    // Does nothing without a parameter block or while the procedure is not attached, so an
    // override of updateEnables() can rely on both.
    void Update(const TimeValue t) override {
        if (IParamBlock2* pb = paramMapParamBlock(); pb && isAttached()) {
            updateEnables(t, ScatterParamReader(pb));
        }
    }
    void initTooltips(IParamMap2*) override { applyParamTooltips(*this, mTooltips); }

protected:
    // The hook for a rollout's enable rules. It is empty here, so a rollout without rules needs no
    // override.
    virtual void updateEnables(TimeValue, const ScatterParamReader&) {}

    void enable(const std::initializer_list<int> ids, const bool on) {
        for (const int id : ids) {
            setControlEnabled(id, on);
        }
    }
    // A type that is missing or fails validation counts as SCATTER_ON_SURFACES, so the surface
    // rollout is then the active one.
    static int scatterType(const ScatterParamReader& r, const TimeValue t) {
        return r.readValidatedInt(SP_SCATTER_TYPE, t).value_or(SCATTER_ON_SURFACES);
    }
    // The class ID is compared before the downcast because a block's owner is only known as a
    // ReferenceMaker. A null block, a block without an owner and an owner of another class all
    // give null, which callers must test for.
    static Object* objectOf(IParamBlock2* pb) {
        ReferenceMaker* owner = pb ? pb->GetOwner() : nullptr;
        return owner && owner->ClassID() == Object::CLASS_ID ? static_cast<Object*>(owner) : nullptr;
    }

private:
    ControlTooltips mTooltips;
};

/// A rollout of one scatter type: inactive (collapsed, "[Off] ") while another type is chosen.
template <typename Object, int TYPE> class ScatterTypeDlgProc : public ScatterDlgProc<Object> {
protected:
    /// False (and the rollout set inactive) when the type is another one.
    bool checkActive(const TimeValue t, const ScatterParamReader& r) {
        // The base depends on a template parameter, so its members are found only through
        // `this->`, here and in the other derived templates.
        if (this->scatterType(r, t) == TYPE) {
            return true;
        }
        this->refreshOffLabel(false);
        return false;
    }
    // Enough for a type whose controls have no rules of their own; an override has to call
    // checkActive() itself.
    void updateEnables(const TimeValue t, const ScatterParamReader& r) override { checkActive(t, r); }
};

/// The base of the Scattering rollout's procedure.
template <typename Object> using ScatteringDlgProc = ScatterDlgProc<Object>;

template <typename Object> class VantorScatterScatteringDlgProc : public ScatteringDlgProc<Object> {
public:
    void onCommand(TimeValue t, IParamBlock2* pb, HWND, WPARAM wParam, LPARAM) override;

protected:
    // Two controls follow one check box each. Control 25072 is hidden unless at least one legacy
    // parameter is on.
    void updateEnables(const TimeValue t, const ScatterParamReader& r) override {
        this->setControlEnabled(25078, r.boolOr(SP_TEMPORAL_CONSISTENCY, t, false));
        this->setControlEnabled(25056, r.boolOr(SP_COLLISION_DETECT, t, false));
        bool anyLegacy = false;
        // Walks the parameter IDs as numbers, so the legacy flags must stay contiguous from
        // SP_CORRELATED_JITTER to SP_LEGACY_SHADING. An ID inserted between them would also count
        // as legacy.
        for (ParamID id = SP_CORRELATED_JITTER; id <= SP_LEGACY_SHADING; ++id) {
            anyLegacy = anyLegacy || r.boolOr(id, t, false);
        }
        this->setControlVisible(25072, anyLegacy);
    }
};

template <typename Object>
void VantorScatterScatteringDlgProc<Object>::onCommand(TimeValue, IParamBlock2* pb, HWND, const WPARAM wParam, LPARAM) {
    Object* object = this->objectOf(pb);
    if (!object) {
        return;
    }
    switch (LOWORD(wParam)) {
    case 25046:
        // The conversion runs only after the user confirms the name and instance count shown. It
        // uses the interface's current time, as the time argument is unnamed here.
        if (Vantor::confirmConversion(object->displayName(), object->getInstanceCount())) {
            object->convertInstancesToGeometry(GetCOREInterface()->GetTime());
        }
        break;
    case 25073:
        Vantor::showScatterLister();
        break;
    default:
        break;
    }
}

template <typename Object> class SurfaceScatteringDlgProc : public ScatterTypeDlgProc<Object, SCATTER_ON_SURFACES> {
protected:
    // The surface type splits the controls into two groups, of which one is enabled at a time.
    // With a UV pattern, the lock on and planar mapping off, the long pattern list and 25099 are
    // enabled, while 25116, 25104 and 25110 stay disabled, as do all the random controls.
    void updateEnables(const TimeValue t, const ScatterParamReader& r) override {
        if (!this->checkActive(t, r)) {
            return;
        }
        // Anything but SURFACE_UV_PATTERN counts as random, including a value that cannot be read.
        const bool random = r.readValidatedInt(SP_SURFACE_TYPE, t).value_or(SURFACE_RANDOM) != SURFACE_UV_PATTERN;
        const bool pattern = !random;
        const bool lock = r.boolOr(SP_UV_LOCK, t, false);
        const bool planar = r.boolOr(SP_UV_PLANAR_MAP, t, false);
        this->enable({25081, 25080, 25065, 25058, 25057}, random);
        // The density control needs both random placement and the density switch; a switch left on
        // does not enable it under a UV pattern.
        this->enable({25067}, random && r.boolOr(SP_INSTANCES_USE_DENSITY, t, false));
        this->enable({25117, 25118, 25114, 25098, 25119, 25120, 25112, 25100, 25106, 25105, 25102, 25108, 25111},
                     pattern);
        this->enable({25116, 25104, 25110}, pattern && !lock);
        this->enable({25099}, pattern && !planar);
    }
};

template <typename Object> class VolumeScatteringDlgProc : public ScatterTypeDlgProc<Object, SCATTER_IN_VOLUME> {
protected:
    void updateEnables(const TimeValue t, const ScatterParamReader& r) override {
        if (this->checkActive(t, r)) {
            this->setControlEnabled(25070, r.boolOr(SP_INSTANCES_USE_DENSITY_VOLUME, t, false));
        }
    }
};

// Has no enable rules beyond the inherited check of the scatter type.
template <typename Object> class SplineScatteringDlgProc : public ScatterTypeDlgProc<Object, SCATTER_ON_SPLINES> {};

template <typename Object> class TransformationsDlgProc : public ScatterDlgProc<Object> {
protected:
    // Two independent conditions give three groups. With uniform scaling on and a scale map set,
    // 25252 and 25251 are enabled, but 25253 and 25254 are not, because they also need non-uniform
    // scaling.
    void updateEnables(const TimeValue t, const ScatterParamReader& r) override {
        const bool uniform = r.boolOr(SP_UNIFORM_SCALING, t, false);
        const bool map = r.readTexmap(SP_SCALE_MAP, t) != nullptr;
        this->enable({25243, 25247, 25245, 25249, 25258, 25259}, !uniform);
        this->enable({25252, 25251}, map);
        this->enable({25253, 25254}, map && !uniform);
    }
};

template <typename Object> class ViewportDisplayDlgProc : public ScatterDlgProc<Object> {
public:
    void onCommand(const TimeValue t, IParamBlock2* pb, HWND, const WPARAM wParam, LPARAM) override {
        if (LOWORD(wParam) == 25095) {
            if (Object* object = this->objectOf(pb)) {
                // Asks for an update whose validity interval is the single time t.
                object->update(Interval(t, t), t);
            }
        }
    }

protected:
    // Control 25096 is enabled for dots, wire boxes and point clouds, 25075 for point clouds only.
    // An unreadable type is treated as PREVIZ_WIRE_BOX, the same default the drawing code uses.
    void updateEnables(const TimeValue t, const ScatterParamReader& r) override {
        const int previz = r.readValidatedInt(SP_PREVIZ_TYPE, t).value_or(PREVIZ_WIRE_BOX);
        this->setControlEnabled(25096, previz == PREVIZ_DOT || previz == PREVIZ_WIRE_BOX || previz == PREVIZ_POINT_CLOUD);
        this->setControlEnabled(25075, previz == PREVIZ_POINT_CLOUD);
    }
};

template <typename Object> class ObjectsDlgProc : public ScatterDlgProc<Object> {
public:
    // The lists are bound and the spinners attached before refreshWeights(), which reads the
    // selection of the former and loads the latter.
    void onInitDialog(const TimeValue t, IParamBlock2* pb, HWND hwnd) override {
        mDistribution.bind(hwnd, 25040, 25177, 25041, 25045, pb, SP_DISTRIBUTION_OBJECTS, companions(pb, SP_DISTRIBUTION_DENSITY));
        mModels.bind(hwnd, 25051, 25047, 25052, 25053, pb, SP_SCATTERED_OBJECTS, companions(pb, SP_SCATTERED_FREQUENCY));
        mFactor.attach(hwnd, 25178, 25039);
        mFrequency.attach(hwnd, 25048, 25050);
        refreshWeights(t);
    }
    void onCommand(const TimeValue t, IParamBlock2*, HWND, const WPARAM wParam, LPARAM) override {
        const int id = LOWORD(wParam);
        // These are the two list box IDs bound in onInitDialog(). The notification code is tested
        // as well because a list box sends other notifications under the same ID; those go on to
        // handleCommand().
        if ((id == 25040 || id == 25051) && HIWORD(wParam) == LBN_SELCHANGE) {
            refreshWeights(t);
            return;
        }
        // The second list sees the command only when the first has not handled it.
        if (!mDistribution.handleCommand(wParam)) {
            mModels.handleCommand(wParam);
        }
    }
    // A spinner edits the array entry that matches the selection in its list: Factor goes with the
    // distribution list, Frequency with the models list. An index of -1 stands for no selection.
    void onSpinnerChange(const TimeValue t, IParamBlock2* pb, HWND, const WPARAM wParam, LPARAM) override {
        const int id = LOWORD(wParam);
        if (id == mFactor.spinnerId()) {
            mFactor.commit(pb, SP_DISTRIBUTION_DENSITY, t, mDistribution.selectedIndex().value_or(-1));
        } else if (id == mFrequency.spinnerId()) {
            mFrequency.commit(pb, SP_SCATTERED_FREQUENCY, t, mModels.selectedIndex().value_or(-1));
        } else {
            scatterObjectStop(1210);
        }
    }

    /// The per-entry spinners: Factor while the density entries weight the distribution, Frequency with more
    /// than one frequency entry.
    void refreshWeights(const TimeValue t) {
        IParamBlock2* pb = this->paramMapParamBlock();
        if (!pb) {
            return;
        }
        const ScatterParamReader r(pb);
        if (Object::useDistributionWeights(r, t)) {
            mFactor.load(pb, SP_DISTRIBUTION_DENSITY, t, mDistribution.selectedIndex().value_or(-1));
        } else {
            mFactor.setActive(false);
        }
        // A frequency matters only relative to other entries: with one entry the spinner is
        // inactive, with two it loads the value of the selected one.
        if (r.count(SP_SCATTERED_FREQUENCY) > 1) {
            mFrequency.load(pb, SP_SCATTERED_FREQUENCY, t, mModels.selectedIndex().value_or(-1));
        } else {
            mFrequency.setActive(false);
        }
    }

private:
    // Lists the weight array that accompanies a node list. The result is empty when the block does
    // not have that parameter, so the list is then bound without a companion.
    static Stack<ParamID> companions(IParamBlock2* pb, const ParamID id) {
        Stack<ParamID> ids;
        if (ScatterParamReader(pb).has(id)) {
            ids.push(id);
        }
        return ids;
    }

    // Each list belongs with one spinner: mDistribution with mFactor and mModels with mFrequency.
    // Crossing them would write a weight at the other list's index.
    Vantor::NodeListControl mDistribution;
    Vantor::NodeListControl mModels;
    Vantor::SpinnerPair mFactor;
    Vantor::SpinnerPair mFrequency;
};

} // namespace Tulmar::Scatter
