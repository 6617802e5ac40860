/*
 * Turns a std::type_index into a readable type name through the C++ ABI's demangler, falling back
 * to the raw name when demangling fails.
 */
#include "tulmar/data/TypeName.h"

#include "tulmar/core/Exception.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Tulmar::DataObjects::Detail {

String getTypeNameFromTypeIndex(const std::type_index type, const TypeNameFormat format) {
    TULMAR_ASSERT(format == TypeNameFormat::QUALIFIED);
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return String::fromUtf8(status == 0 && demangled ? demangled.get() : type.name());
}

} // namespace Tulmar::DataObjects::Detail
