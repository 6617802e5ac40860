/*
 * Reads point parameters and replaces string tables of a parameter block, comparing first so that
 * an equal table is left untouched.
 */
#include "VantorMax/settings/ParamTabHelpers.h"

#include "VantorMaxShared/ParamBlockHelpers.h"

namespace Tulmar::Vantor {

Point3 getParamPoint3(IParamBlock2* const block, const ParamID id, const TimeValue t, Interval* const validity,
                      const i32 tab) {
    // GetValue takes its interval by reference, so a call without validity still needs an object
    // to bind.
    Interval scratch = NEVER;
    Point3 value;
    block->GetValue(id, t, value, validity != nullptr ? *validity : scratch, tab);
    return value;
}

bool setParamTab(const ParamTabTarget& target, const Stack<String>& texts) {
    IParamBlock2* const block = target.block;
    const i32 count = block->Count(target.id);
    if (count == texts.size()) {
        bool equal = true;
        for (i32 i = 0; i < count && equal; ++i) {
            equal = readPbString(block, target.id, target.time, i) == texts[i];
        }
        if (equal) {
            return false;
        }
    }
    // The table is resized first because the loop writes by index up to the new length.
    block->SetCount(target.id, texts.size());
    for (i32 i = 0; i < texts.size(); ++i) {
        block->SetValue(target.id, target.time, texts[i].toWide().c_str(), i);
    }
    return true;
}

} // namespace Tulmar::Vantor
