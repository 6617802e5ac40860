#pragma once

// The scatter object's published interface as other code reads it: header-only, so that the renderer and the maps
// reach a scatter object through its Interface_ID without the scatter's own classes.

#include "max.h"

#include "tulmar/core/SharedPtr.h"
#include "tulmar/core/Types.h"

namespace Tulmar::Scatter {

class StrewCore;

/// One instance of a finished result, held for a later read: the result it belongs to stays alive with the
/// handle, and the object's handle answers null once the scatter object is gone.
struct InstancePrivateData {
    SharedPtr<const StrewCore> core;
    AnimHandle object = 0;
    i32 index = -1;
};

inline const Interface_ID SCATTER_FP_INTERFACE_ID(0x05784ade, 0x6ace5785);

class FpInterface : public FPMixinInterface {
public:
    /// What an instance query fills, as far as its declared size allows: 8 (the size only), 12 (with the model
    /// index) or 64 bytes (with the instance transform). The size field tells how much was written.
    struct InstanceRecord {
        u64 size = 64;
        i32 modelIndex = -1;
        Matrix3 transform;
    };

    /// Brings the instances up to date for `referenceTime`; a status the callers may ignore.
    virtual int update(Interval valid, TimeValue referenceTime) = 0;
    virtual int getModelCount() = 0;
    /// The model's source node; null for an index out of range.
    virtual INode* getModelNode(int model) = 0;
    /// The number of instances of `model` computed for `t`; 0 for another time or model.
    virtual int getInstanceCountOfModel(int model, TimeValue t) = 0;
    /// The number of instances of the last update.
    virtual int getInstanceCount() = 0;
    /// Fills `record` for instance `index` at `t`; false for an index out of range, another time, a record smaller
    /// than 8 bytes or a degenerate transform.
    virtual bool getInstanceTransform(int index, TimeValue t, InstanceRecord& record) = 0;
    /// Instance `index` of the result computed for `t`; empty for an index out of range or another time.
    virtual SharedPtr<InstancePrivateData> getInstance(int /*index*/, TimeValue /*t*/) { return nullptr; }
};

inline FpInterface* scatterInterface(InterfaceServer* object) {
    return object ? static_cast<FpInterface*>(object->GetInterface(SCATTER_FP_INTERFACE_ID)) : nullptr;
}

} // namespace Tulmar::Scatter
