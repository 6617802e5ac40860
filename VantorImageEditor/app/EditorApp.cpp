#include "app/EditorApp.h"

#include "tulmar/core/Exception.h"

#include <iostream>

namespace Tulmar::Vantor::Wx {

void EditorApp::reportCurrentException() {
    // Called from inside the handler of the exception, which rethrowing recovers.
    try {
        throw;
    } catch (const std::exception& e) {
        std::cerr << "Vantor Image Editor: " << tulmarExceptionToString(e) << '\n';
    } catch (...) {
        std::cerr << "Vantor Image Editor: unknown error\n";
    }
}

} // namespace Tulmar::Vantor::Wx
