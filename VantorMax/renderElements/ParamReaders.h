#pragma once

#include "max.h"

#include "tulmar/core/Types.h"

#include <optional>

namespace Tulmar::Vantor {

/// The value of one block parameter at `t`, narrowing `valid` (a local interval when none is given); nothing when
/// the block is null or the parameter cannot be read as a `T`.
template <typename T>
std::optional<T> readParamValue(IParamBlock2* block, const ParamID id, const TimeValue t, Interval* valid = nullptr,
                                const int tab = 0) {
    T value{};
    Interval local = FOREVER;
    if (block == nullptr || !block->GetValue(id, t, value, valid != nullptr ? *valid : local, tab)) {
        return std::nullopt;
    }
    return value;
}

// Reads of one block value at `t` that narrow `valid` (a local interval when none is given). A value that cannot
// be read gives 0, false or null.
f32 getParamFloat(IParamBlock2* block, ParamID id, TimeValue t, Interval* valid = nullptr, int tab = 0);
/// Non-zero is true.
bool getParamBool(IParamBlock2* block, ParamID id, TimeValue t, Interval* valid = nullptr, int tab = 0);
/// The reference the parameter holds (a texture map or another reference target), null when unset.
ReferenceTarget* getParamReference(IParamBlock2* block, ParamID id, TimeValue t, Interval* valid = nullptr,
                                   int tab = 0);

} // namespace Tulmar::Vantor
