#pragma once

#include "tulmar/core/String.h"

class wxWindow;

namespace Tulmar::Vantor::Pipeline {
class IOperator;
}

namespace Tulmar::Vantor::Wx {

/// What the curves editor's host needs of the editor's main frame; the main frame implements it.
class IMainFrameContext {
public:
    virtual ~IMainFrameContext() = default;
    /// The window that owns the curves editor and its dialogs.
    virtual wxWindow* parentWindow() = 0;
    /// The operator whose output the main frame shows; null while there is none.
    virtual Pipeline::IOperator* displayOperator() = 0;
    /// The name of the render element shown.
    virtual String shownElement() = 0;
};

} // namespace Tulmar::Vantor::Wx
