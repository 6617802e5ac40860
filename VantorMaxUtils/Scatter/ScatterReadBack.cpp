/*
 * Hands scatter results back to the host in two ways: one function copies a single instance into a
 * caller's size-tagged record, the other turns the instances into scene nodes. The conversion
 * works out a matrix and a unique name per instance, clones the model and puts an undo entry on
 * the hold. Redo goes through the same cloning helper with the stored matrix and name. Quiet mode
 * spans the whole conversion, and an exception cancels the hold before it reaches the caller.
 */
#include "VantorMaxShared/scatter/ScatterRecompute.h"
#include "VantorMaxUtils/Common/MatrixHelpers.h"
#include "VantorMaxUtils/Scatter/ScatterMath.h"

#include <algorithm>

namespace Tulmar::Scatter {

namespace {

// Thresholds in declared bytes: from 12 on the model index is filled, from 64 on the matrix as
// well.
constexpr u64 RECORD_SIZE_ONLY = 8;
constexpr u64 RECORD_WITH_MODEL = 12;
constexpr u64 RECORD_WITH_MATRIX = 64;

Matrix3 toMatrix3(const AffineTm& tm) {
    using Vantor::toPoint3;
    return Vantor::matrixFromAxes(toPoint3(tm.axis(0)), toPoint3(tm.axis(1)), toPoint3(tm.axis(2)),
                                  toPoint3(tm.translationPart()));
}

/// Puts the host's quiet mode on for its lifetime and back as it was on every path.
class QuietMode {
public:
    QuietMode()
        : mPrevious(GetCOREInterface()->GetQuietMode(FALSE)) {
        // Set only after mPrevious has been read, or the destructor would leave quiet mode on.
        GetCOREInterface()->SetQuietMode(TRUE);
    }
    ~QuietMode() { GetCOREInterface()->SetQuietMode(mPrevious); }
    QuietMode(const QuietMode&) = delete;
    QuietMode& operator=(const QuietMode&) = delete;

private:
    BOOL mPrevious;
};

/// An instance clone of `model` placed at `tm` and named `name`; null when the host makes none.
INode* cloneInstance(INode* model, const TimeValue t, const Matrix3& tm, const MSTR& name) {
    INodeTab sources;
    INodeTab clones;
    if (model) {
        sources.SetCount(1);
        sources[0] = model;
        Point3 offset(0.f, 0.f, 0.f);
        GetCOREInterface()->CloneNodes(sources, offset, false, NODE_INSTANCE, nullptr, &clones);
    }
    // No clone is the host's bad index, as the clone list is read here.
    INode* clone = clones[0];
    Matrix3 placed = tm;
    clone->SetNodeTM(t, placed);
    clone->SetName(name.data());
    return clone;
}

/// Undo takes a converted instance out of the scene again, redo clones it anew.
class ConvertedInstanceRestore final : public RestoreObj {
public:
    ConvertedInstanceRestore(INode* model, INode* clone, const TimeValue t, const Matrix3& tm, MSTR name)
        : mModel(Animatable::GetHandleByAnim(model))
        , mClone(Animatable::GetHandleByAnim(clone))
        , mTime(t)
        , mTm(tm)
        , mName(std::move(name)) {}

    void Restore(int) override {
        if (auto* clone = dynamic_cast<INode*>(Animatable::GetAnimByHandle(mClone))) {
            GetCOREInterface()->DeleteNode(clone, FALSE);
        }
    }
    void Redo() override {
        if (auto* model = dynamic_cast<INode*>(Animatable::GetAnimByHandle(mModel))) {
            // The new clone has a new handle, which the next undo needs to find it.
            mClone = Animatable::GetHandleByAnim(cloneInstance(model, mTime, mTm, mName));
        }
    }
    MSTR Description() override { return MSTR(L"Converted scatter instance"); }

private:
    // Handles rather than pointers, because a node can be deleted while the entry waits on the
    // undo stack; the handle then resolves to null and the step does nothing.
    AnimHandle mModel;
    AnimHandle mClone;
    TimeValue mTime;
    Matrix3 mTm;
    MSTR mName;
};

} // namespace

// A declared size of 40 gets the model index and comes back as 12, with transform untouched; 80
// gets the matrix too and stays 80. A size under 8 or a determinant of exactly zero returns false
// and leaves the record unchanged.
bool fillInstanceRecord(const InstanceData& instance, const AffineTm& tm, FpInterface::InstanceRecord& record) {
    const u64 declared = record.size;
    if (declared < RECORD_SIZE_ONLY || tm.determinant() == 0.0) {
        return false;
    }
    record.size = RECORD_SIZE_ONLY;
    if (declared >= RECORD_WITH_MODEL) {
        record.modelIndex = instance.modelIndex;
        record.size = RECORD_WITH_MODEL;
    }
    if (declared >= RECORD_WITH_MATRIX) {
        record.transform = toMatrix3(tm);
        record.size = std::max(RECORD_WITH_MATRIX, declared);
    }
    return true;
}

void convertScatterInstances(const StrewCore& core, const Config::Transforms& transforms, const TimeValue t,
                             const String& displayName) {
    QuietMode quiet;
    const String prefix = displayName.replaceAll(u" ", u"").toIdentifier();
    Interface* ip = GetCOREInterface();
    theHold.Begin();
    try {
        const auto& models = core.getModels();
        for (const InstanceData& instance : core.getInstances()) {
            const AffineTm tm = core.getTransform(instance, transforms);
            INode* model = instance.modelIndex >= 0 && instance.modelIndex < models.size()
                               ? models[instance.modelIndex].node
                               : nullptr;
            Matrix3 placed = toMatrix3(tm);
            if (model) {
                // Takes the offset between the model's object and its node out of the position:
                // with the object at (10,0,5), the node at (10,0,0) and the instance at (3,0,0),
                // the clone's node goes to (3,0,-5).
                placed.SetTrans(placed.GetTrans() -
                                (model->GetObjectTM(t).GetTrans() - model->GetNodeTM(t).GetTrans()));
            }
            MSTR name((prefix + u"_converted_" + String(model ? model->GetName() : L"")).toWide().c_str());
            ip->MakeNameUnique(name);
            INode* clone = cloneInstance(model, t, placed, name);
            theHold.Put(new ConvertedInstanceRestore(model, clone, t, placed, name));
        }
    } catch (...) {
        // Cancel runs Restore on the entries put so far, which deletes the clones already made.
        theHold.Cancel();
        throw;
    }
    theHold.Accept((u"Convert " + prefix + u" to Geometry").toWide().c_str());
}

} // namespace Tulmar::Scatter
