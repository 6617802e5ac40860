#include "VantorMaxShared/FpHelpers.h"

#include <cstdarg>

namespace Tulmar::Vantor {

void loadFPValue(FPValue& value, const int type, ...) {
    va_list args;
    va_start(args, type);
    // The list is closed also when the SDK refuses the type.
    struct Close {
        va_list& list;
        ~Close() { va_end(list); }
    } close{args};
    value.Loadva(type, args, true);
}

} // namespace Tulmar::Vantor
