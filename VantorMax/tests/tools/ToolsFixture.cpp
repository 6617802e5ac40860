#include "VantorMax/tests/tools/ToolsFixture.h"

#include "VantorMax/core/PluginServices.h"
#include "VantorMax/maxApi/VantorMaxClassDesc.h"
#include "VantorMax/tests/support/HostReset.h"
#include "VantorMax/tests/support/TestApplicationContext.h"

#include "vantor/core/Core.h"

namespace Tulmar::Vantor {

void ToolsFixture::SetUp() {
    // TearDown leaves the core running, so later tests in the same program skip this start.
    if (!Core::isStarted()) {
        Core::startup(makeShared<TestDoubles::TestApplicationContext>(finalizeParamDefaults()));
    }
    registerParamBlocks();
    TestDoubles::resetHost();
    MaxStandIn::resetScripts();
    MaxEnvironment::startup(nullptr);
    TestDoubles::resetSystemSettings();
    GetActionManager()->RegisterActionTable(&actionTable());
}

void ToolsFixture::TearDown() {
    GetCOREInterface()->AssignRenderer(RS_Production, nullptr);
    MaxEnvironment::instance()->setRenderInProgress(false);
    MaxEnvironment::instance()->shutdown();
    unregisterParamBlockNotification();
    // Comes last so that work queued during the test or the shutdown runs before the fixture's
    // members go.
    pumpMainThread();
}

VantorMax& ToolsFixture::installRenderer() {
    auto* renderer = new VantorMax();
    GetCOREInterface()->AssignRenderer(RS_Production, renderer);
    return *renderer;
}

ActionTable& ToolsFixture::actionTable() {
    return *vantorMaxClassDesc()->GetActionTable(0);
}

BOOL ToolsFixture::execute(const i32 id) {
    ActionItem* const item = actionTable().GetAction(id);
    // One box at most: its answer is queued, and taken back when the action showed none.
    Wx::DialogScript::push(Wx::DialogAnswer::cancel());
    const BOOL executed = item != nullptr ? item->ExecuteAction() : FALSE;
    // An answer left in the queue would be given to the next action's box.
    if (Wx::DialogScript::pendingAnswers() > 0) {
        Wx::DialogScript::take();
    }
    return executed;
}

std::vector<std::string> ToolsFixture::shownTexts() const {
    std::vector<std::string> texts;
    for (const Wx::DialogRecord& record : Wx::DialogScript::shown()) {
        texts.push_back(record.text.asUtf8());
    }
    return texts;
}

} // namespace Tulmar::Vantor
