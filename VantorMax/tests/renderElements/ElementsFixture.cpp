/*
 * Prepares the host state that the element tests share and gives them short ways to create
 * elements and read the error window. The core is started once and stays up, while SetUp resets
 * the host, scene, settings and element manager and assigns a new renderer for each test. TearDown
 * empties the manager and unassigns the renderer before it shuts the environment down.
 */
#include "VantorMax/tests/renderElements/ElementsFixture.h"

#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/core/PluginServices.h"
#include "VantorMax/tests/support/HostReset.h"
#include "VantorMax/tests/support/TestApplicationContext.h"

#include "tulmar/core/DebugLogger.h"
#include "vantor/core/Core.h"
#include "vantorui/ErrorWindow.h"

namespace Tulmar::Vantor {

void ElementsFixture::SetUp() {
    // The core outlives a single test, so just the first SetUp in the process starts it.
    if (!Core::isStarted()) {
        Core::startup(makeShared<TestDoubles::TestApplicationContext>(finalizeParamDefaults()));
    }
    registerParamBlocks();
    TestDoubles::resetHost();
    MaxEnvironment::startup(nullptr);
    TestDoubles::resetSystemSettings();
    setDevelopmentEnviro(false);
    MaxStandIn::resetScene();
    GetCurRenderElementMgr()->RemoveAllRenderElements();
    mRenderer = new VantorMax();
    GetCOREInterface()->AssignRenderer(RS_Production, mRenderer);
    mParams.renderElementMgr = GetCurRenderElementMgr();
}

void ElementsFixture::TearDown() {
    GetCurRenderElementMgr()->RemoveAllRenderElements();
    GetCOREInterface()->AssignRenderer(RS_Production, nullptr);
    MaxEnvironment::instance()->shutdown();
    unregisterParamBlockNotification();
    pumpMainThread();
}

RenderElementBase* ElementsFixture::newElement(const i32 index, const bool add) {
    // Create returns an untyped pointer and the cast is not checked, so the index has to belong to
    // a class derived from RenderElementBase.
    auto* const element = static_cast<RenderElementBase*>(renderElementClassDesc(index)->Create(FALSE));
    if (add) {
        manager().AddRenderElement(element);
    }
    return element;
}

VantorBakeElement* ElementsFixture::newBakeElement(const i32 index) {
    return static_cast<VantorBakeElement*>(bakeElementClassDesc(index)->Create(FALSE));
}

std::vector<std::pair<i32, std::string>> ElementsFixture::messages() const {
    std::vector<std::pair<i32, std::string>> shown;
    for (const LogMessage& message : Ui::getErrorWindow().getMessages()) {
        shown.emplace_back(message.id, message.text.asUtf8());
    }
    return shown;
}

bool ElementsFixture::hasMessage(const i32 id) const {
    for (const auto& [shownId, text] : messages()) {
        if (shownId == id) {
            return true;
        }
    }
    return false;
}

void ElementsFixture::clearMessages() {
    Ui::getErrorWindow().clear();
}

RenderParams& ElementsFixture::offlineParams() {
    return mParams;
}

i32 renderElementIndex(const wchar_t* name) {
    // The search covers indices 0 to 33; the bound has to grow along with the class list.
    for (i32 i = 0; i < 34; ++i) {
        if (std::wstring(renderElementClassDesc(i)->ClassName()) == name) {
            return i;
        }
    }
    // A non-fatal failure: the test is marked as failed, but the caller goes on with -1.
    ADD_FAILURE() << "no element class";
    return -1;
}

} // namespace Tulmar::Vantor
