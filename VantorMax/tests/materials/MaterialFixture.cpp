/*
 * Supplies what the material tests share: host objects looked up by class id, block descriptors
 * built step by step, and a fresh scene, environment and message list for each test. SetUp()
 * prepares the global state before a test creates anything, and TearDown() takes it down in an
 * order that lets the converter go first. The block builders stay in the fixture until after
 * TearDown(), so their descriptors outlast the scene reset.
 */
#include "VantorMax/tests/materials/MaterialFixture.h"

#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/core/PluginServices.h"
#include "VantorMax/tests/support/TestApplicationContext.h"

#include "vantor/core/Core.h"
#include "vantorui/ErrorWindow.h"

#include "maxsdk/StdMtls.h"

#include <string>

namespace Tulmar::Vantor::MaterialTest {

namespace {

// Both ids must match. The superclass check is what allows the callers to cast the untyped pointer
// to Mtl or Texmap. An unknown class records a failure without stopping the test and gives null,
// which the callers pass on.
void* createHostObject(const SClass_ID superClass, const Class_ID& id) {
    for (ClassDesc* cd : MaxStandIn::mtlAreaClasses()) {
        if (cd->SuperClassID() == superClass && cd->ClassID() == id) {
            return cd->Create(FALSE);
        }
    }
    ADD_FAILURE() << "the host has no such class";
    return nullptr;
}

} // namespace

::Mtl* hostMaterial(const Class_ID& id) {
    return static_cast<::Mtl*>(createHostObject(MATERIAL_CLASS_ID, id));
}

Texmap* hostTexmap(const Class_ID& id) {
    return static_cast<Texmap*>(createHostObject(TEXMAP_CLASS_ID, id));
}

BlockBuilder::BlockBuilder()
    : mDesc(std::make_unique<ParamBlockDesc2>(0, L"testPb", 0, nullptr, 0)) {}

// Each string has its own allocation, so the returned pointer stays valid when the vector grows;
// short strings stored directly in the vector could move their characters. Id 103 gives "p103".
const MCHAR* BlockBuilder::name(const ParamID id) {
    mNames.push_back(std::make_unique<std::wstring>(L"p" + std::to_wstring(id)));
    return mNames.back()->c_str();
}

BlockBuilder& BlockBuilder::colour(const ParamID id, const Color& value) {
    mDesc->AddParam(id, name(id), TYPE_RGBA, P_ANIMATABLE, 0).Default(value);
    return *this;
}

BlockBuilder& BlockBuilder::number(const ParamID id, const f32 value, const f32 low, const f32 high) {
    mDesc->AddParam(id, name(id), TYPE_FLOAT, P_ANIMATABLE, 0).Default(value).Range(low, high);
    return *this;
}

BlockBuilder& BlockBuilder::integer(const ParamID id, const int value, const int low, const int high) {
    mDesc->AddParam(id, name(id), TYPE_INT, 0, 0).Default(value).Range(low, high);
    return *this;
}

BlockBuilder& BlockBuilder::boolean(const ParamID id, const bool value) {
    mDesc->AddParam(id, name(id), TYPE_BOOL, 0, 0).Default(value ? 1 : 0);
    return *this;
}

BlockBuilder& BlockBuilder::texmap(const ParamID id) {
    mDesc->AddParam(id, name(id), TYPE_TEXMAP, 0, 0);
    return *this;
}

BlockBuilder& BlockBuilder::material(const ParamID id) {
    mDesc->AddParam(id, name(id), TYPE_MTL, 0, 0);
    return *this;
}

// The table starts with no entries.
BlockBuilder& BlockBuilder::nodeTable(const ParamID id) {
    mDesc->AddParam(id, name(id), TYPE_INODE_TAB, 0, 0).TableSize(0);
    return *this;
}

// For example, slot(true, 103, 114, 123, 132, 106) adds colour 103, texmap 114, switch 123, amount
// 132 and level 106, in that order. An id of 0 for the value or the level means that there is
// none.
BlockBuilder& BlockBuilder::slot(const bool colourValue, const ParamID value, const ParamID map, const ParamID on,
                                 const ParamID amount, const ParamID level) {
    if (value != 0) {
        // The 1 is spelled out because number() would otherwise default to 0.
        colourValue ? colour(value) : number(value, 1.f);
    }
    texmap(map).boolean(on).number(amount, 1.f);
    if (level != 0) {
        number(level, 1.f);
    }
    return *this;
}

void MaterialFixture::SetUp() {
    // TearDown() leaves the core running, so only the first test of the process starts it.
    if (!Core::isStarted()) {
        Core::startup(makeShared<TestDoubles::TestApplicationContext>(finalizeParamDefaults()));
    }
    MaxStandIn::resetScene();
    MaxEnvironment::startup(nullptr);
    // The error window outlives a single test, so old messages would spoil the counts; clearing
    // last also drops those from the startup above.
    Ui::getErrorWindow().clear();
}

void MaterialFixture::TearDown() {
    // The converter is destroyed while the environment still exists.
    mConverter.reset();
    MaxEnvironment::instance()->shutdown();
    MaxStandIn::resetScene();
    pumpMainThread();
}

INode* MaterialFixture::newNode(const MCHAR* name, const DWORD wireColour) {
    INode* const node = GetCOREInterface()->CreateObjectNode(nullptr);
    node->SetName(name);
    node->SetWireColor(wireColour);
    return node;
}

BlockBuilder& MaterialFixture::newBlock() {
    // Builders are held by pointer, so references handed out earlier survive further calls.
    mBuilders.push_back(std::make_unique<BlockBuilder>());
    return *mBuilders.back();
}

std::vector<LogMessage> MaterialFixture::messages() const {
    std::vector<LogMessage> shown;
    for (const LogMessage& message : Ui::getErrorWindow().getMessages()) {
        shown.push_back(message);
    }
    return shown;
}

i32 MaterialFixture::countMessages(const i32 kind) const {
    i32 count = 0;
    for (const LogMessage& message : messages()) {
        count += message.id == kind ? 1 : 0;
    }
    return count;
}

} // namespace Tulmar::Vantor::MaterialTest
