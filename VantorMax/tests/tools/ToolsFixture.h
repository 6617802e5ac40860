#pragma once

#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/maxApi/VantorMax.h"

#include "tulmar/thread/MainThread.h"
#include "tulmarwx/DialogScript.h"

#include <gtest/gtest.h>

namespace Tulmar::Vantor {

/// A started plug-in environment with answered dialogs, the renderer's action table registered as 3ds Max
/// registers it, and no renderer assigned.
class ToolsFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Makes a renderer of the plug-in the production renderer.
    VantorMax& installRenderer();
    ActionTable& actionTable();
    /// Executes item `id` of the renderer's table.
    BOOL execute(i32 id);
    /// The texts of the message boxes shown so far.
    std::vector<std::string> shownTexts() const;

    MainThreadBinding mMainThread;
    Wx::ScopedDialogScript mDialogs;
};

} // namespace Tulmar::Vantor
