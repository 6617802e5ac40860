#pragma once

#include "tulmarwx/DialogScript.h"
#include "tulmarwx/EventLoop.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

/// A shown frame to put widgets in, and a dialog script that requires answers. The frame and whatever a test put in
/// it are destroyed at the end, and wx's deferred deletions run.
class WxFixture : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "test", wxPoint(50, 50), wxSize(400, 300));
        frame->Show();
    }
    void TearDown() override {
        frame->Destroy();
        Tulmar::LibWx::processAllPendingEvents();
    }

    wxFrame* frame = nullptr;
    Tulmar::Wx::ScopedDialogScript script;
};
