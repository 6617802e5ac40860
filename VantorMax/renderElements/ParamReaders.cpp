/*
 * Unwraps the optional that readParamValue returns and puts 0, false or null in place of a missing
 * value, so a caller cannot tell an unreadable parameter from one that really holds that value.
 */
#include "VantorMax/renderElements/ParamReaders.h"

namespace Tulmar::Vantor {

f32 getParamFloat(IParamBlock2* block, const ParamID id, const TimeValue t, Interval* valid, const int tab) {
    return readParamValue<float>(block, id, t, valid, tab).value_or(0.f);
}

bool getParamBool(IParamBlock2* block, const ParamID id, const TimeValue t, Interval* valid, const int tab) {
    return readParamValue<int>(block, id, t, valid, tab).value_or(0) != 0;
}

ReferenceTarget* getParamReference(IParamBlock2* block, const ParamID id, const TimeValue t, Interval* valid,
                                   const int tab) {
    return readParamValue<ReferenceTarget*>(block, id, t, valid, tab).value_or(nullptr);
}

} // namespace Tulmar::Vantor
