#pragma once

#include "FakeImageOperator.h"
#include "gui/windows/IMainFrameContext.h"

/// A main frame that shows the image of its fake operator (or, with `shown` cleared, nothing) under one element name.
class FakeMainFrame : public Tulmar::Vantor::Wx::IMainFrameContext {
public:
    explicit FakeMainFrame(wxWindow* window = nullptr)
        : window(window) {}

    wxWindow* parentWindow() override { return window; }
    Tulmar::Vantor::Pipeline::IOperator* displayOperator() override { return shown; }
    Tulmar::String shownElement() override { return element; }

    wxWindow* window;
    FakeImageOperator image;
    Tulmar::Vantor::Pipeline::IOperator* shown = &image;
    Tulmar::String element = u"RGB_color";
};
