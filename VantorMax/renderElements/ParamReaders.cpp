#include "VantorMax/renderElements/ParamReaders.h"

namespace Tulmar::Vantor {

namespace {

template <typename T>
T readParam(IParamBlock2* block, const ParamID id, const TimeValue t, Interval* valid, const int tab) {
    T value{};
    Interval local = FOREVER;
    if (block == nullptr || !block->GetValue(id, t, value, valid != nullptr ? *valid : local, tab)) {
        return T{};
    }
    return value;
}

} // namespace

f32 getParamFloat(IParamBlock2* block, const ParamID id, const TimeValue t, Interval* valid, const int tab) {
    return readParam<float>(block, id, t, valid, tab);
}

bool getParamBool(IParamBlock2* block, const ParamID id, const TimeValue t, Interval* valid, const int tab) {
    return readParam<int>(block, id, t, valid, tab) != 0;
}

ReferenceTarget* getParamReference(IParamBlock2* block, const ParamID id, const TimeValue t, Interval* valid,
                                   const int tab) {
    return readParam<ReferenceTarget*>(block, id, t, valid, tab);
}

} // namespace Tulmar::Vantor
