#include "VantorMaxUtils/Common/ParamRows.h"

#include <cmath>

namespace Tulmar::Vantor {

ParamDef& addParamRow(ParamBlockDesc2& block, const ParamRow& row, const StringResID localName) {
    ParamDef& def = block.AddParam(row.id, row.name, row.type, row.flags, localName);
    if (row.type == TYPE_RGBA) {
        def.Default(Color(row.value, row.value, row.value));
    } else if (std::isnan(row.value)) {
        // no default
    } else if (row.type == TYPE_INT || row.type == TYPE_BOOL) {
        def.Default(int(row.value));
    } else {
        def.Default(row.value);
    }
    if (std::isnan(row.low)) {
        // no range
    } else if (row.type == TYPE_INT) {
        def.Range(int(row.low), int(row.high));
    } else {
        def.Range(row.low, row.high);
    }
    return def;
}

} // namespace Tulmar::Vantor
