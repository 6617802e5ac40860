#pragma once

#include <vector>

namespace BlockParamNames {

/// One parameter's internal name within a scope: a block's internal name, an element class name, or one of the two
/// groups of parameters every render element ("renderElement") or bake element ("bakeElement") has.
struct Row {
    const char16_t* scope;
    int id;
    const char16_t* name;
};

const std::vector<Row>& rows();

} // namespace BlockParamNames
