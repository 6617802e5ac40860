#pragma once

#include "../support/Screenshots.h"
#include "tulmar/core/String.h"
#include "tulmarwx/DialogScript.h"
#include "tulmarwx/EventLoop.h"

#include <gtest/gtest.h>
#include <wx/dc.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <functional>

/// A shown frame to put windows in; it and everything in it are destroyed at the end, and the deferred deletions run.
class GuiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "test", wxPoint(50, 50), wxSize(600, 500));
        frame->Show();
        runEvents();
    }
    void TearDown() override {
        frame->Destroy();
        runEvents();
    }

    static void runEvents() { Tulmar::LibWx::processAllPendingEvents(); }

    static wxImage render(const wxSize& size, const std::function<void(wxDC&)>& draw) {
        return GuiTest::renderOffscreen(size, draw);
    }
    static void saveScreenshot(const wxImage& image, const char* name) { GuiTest::saveScreenshot(image, name); }

    wxFrame* frame = nullptr;
    Tulmar::Wx::ScopedDialogScript script;
};
