/*
 * Builds a scene parser with its core and reference manager on an emptied host scene, and takes
 * them down in the reverse order. Tests may still change mParams after SetUp, since the parser
 * works on that same object.
 */
#include "VantorMax/tests/render/ParserFixture.h"

#include "VantorMax/core/RendererSettingIds.h"

#include "vantor/props/SimpleSettings.h"

namespace Tulmar::Vantor {

void ParserFixture::SetUp() {
    RenderFixture::SetUp();
    MaxStandIn::resetScene();
    mCore = Core::createInstance(makeShared<SimpleSettings>(), nullptr, u"Main1");
    mParams.renderer = &installRenderer();
    mParams.sceneRoot = GetCOREInterface()->GetRootNode();
    mParams.motionBlur.intervalStart = mParams.motionBlur.intervalEnd = 0;
    settings().setProperty(SettingId::MULTITHREADED_PARSING, Property(true));
    settings().setProperty(SettingId::INTERACTIVE, Property(false));
    ReferenceManager::Arguments arguments;
    arguments.sceneRoot = mParams.sceneRoot;
    arguments.settings = &settings();
    arguments.core = mCore.get();
    mReferences = new ReferenceManager(arguments);
    mParser = std::make_unique<SceneParser>(*mCore, mParams, *mReferences, nullptr);
}

void ParserFixture::TearDown() {
    // The parser was built on the reference manager, so it goes first; the manager is then
    // released through its own DeleteThis.
    mParser.reset();
    mReferences->DeleteThis();
    MaxStandIn::resetScene();
    RenderFixture::TearDown();
}

INode* ParserFixture::addNode(const wchar_t* name, ::Object* object) {
    INode* const node = GetCOREInterface()->CreateObjectNode(object);
    node->SetName(name);
    return node;
}

} // namespace Tulmar::Vantor
