#include "NodesTestSupport.h"

#include <maxsdk/CoreInterfaces.h>
#include <maxsdk/ForeignPlugins.h>
#include <maxsdk/FunctionPublishing.h>
#include <maxsdk/ParamBlock.h>
#include <maxsdk/ParamBlockDesc.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using namespace NodesTest;

class HairAndFurTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        MaxStandIn::registerSceneClasses(classes);
        path = std::filesystem::temp_directory_path() / ("hair-and-fur-test-" + std::to_string(::getpid()) + ".tmp");
    }
    void TearDown() override {
        std::filesystem::remove(path);
        SceneFixture::TearDown();
    }

    /// The host's Hair and Fur modifier, with its parameters set by name.
    Modifier* makeModifier() {
        ClassEntry* entry = classes.findByName(L"Hair and Fur", OSM_CLASS_ID);
        EXPECT_NE(entry, nullptr);
        auto* modifier = entry ? static_cast<Modifier*>(static_cast<Animatable*>(entry->CD()->Create(FALSE))) : nullptr;
        IParamBlock2* block = modifier ? modifier->GetParamBlock(0) : nullptr;
        EXPECT_NE(block, nullptr);
        if (block) {
            const auto id = [&](const MCHAR* name) { return block->GetDesc()->IndextoID(block->GetDesc()->NameToIndex(name)); };
            block->SetValue(id(L"length"), 0, 10.f);
            block->SetValue(id(L"segments"), 0, 2);
            block->SetValue(id(L"rootRadius"), 0, 1.f);
            block->SetValue(id(L"tipRadius"), 0, 0.5f);
            block->SetValue(id(L"rootColor"), 0, Color(1.f, 0.f, 0.f));
            block->SetValue(id(L"tipColor"), 0, Color(0.f, 0.f, 1.f));
        }
        return modifier;
    }

    /// What function 15 of the plug-in's core interface writes for the scene at time 0.
    std::string exported() {
        FPInterface* exporter = GetCOREInterface(HAIR_FP_INTERFACE_ID);
        EXPECT_NE(exporter, nullptr);
        if (!exporter) {
            return {};
        }
        const std::wstring wide = path.wstring();
        FPParams params;
        FPValue value;
        value.Load(TYPE_STRING, wide.c_str());
        params.params.append(value);
        value.Load(TYPE_INT, 0);
        params.params.append(value);
        value.Load(TYPE_INT, 1);
        params.params.append(value);
        FPValue result;
        EXPECT_EQ(exporter->Invoke(HairAndFur::FN_WRITE_STRANDS, 0, result, &params), FPS_OK);
        EXPECT_EQ(result.i, TRUE);
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    ClassDirectory classes;
    std::filesystem::path path;
};

TEST_F(HairAndFurTest, TheModifierGrowsAStrandFromEachFaceAndTheInterfaceWritesThemInTheWorld) {
    const std::unique_ptr<FPInterface> plugin = MaxStandIn::makeHairAndFurExporter();
    IDerivedObject* derived = CreateDerivedObject(triangle());
    Modifier* hair = makeModifier();
    ASSERT_NE(hair, nullptr);
    derived->AddModifier(hair);
    INode* node = GetCOREInterface()->CreateObjectNode(derived);
    Matrix3 raised = TransMatrix(Point3(0.f, 0.f, 5.f));
    node->SetNodeTM(0, raised);
    // The pipeline's result is the hair object the renderer dispatches on; the pipeline owns it, so the next
    // evaluation deletes it.
    Object* grown = node->EvalWorldState(0).obj;
    EXPECT_EQ(grown->ClassID(), Class_ID(0x3b206c9c, 0x6edf4fa0));
    const AnimHandle grownHandle = Animatable::GetHandleByAnim(grown);
    node->EvalWorldState(0);
    EXPECT_EQ(Animatable::GetAnimByHandle(grownHandle), nullptr);

    // The triangle's centre (1/3, 1/3) at height 5, its normal +Z: two steps of 5 units, in the bridge's format
    // (root and tip colours, the three per-strand values, root and tip radii).
    std::istringstream text(exported());
    std::string word;
    int number = 0;
    text >> word >> number;
    EXPECT_EQ(word + " " + std::to_string(number), "hairfur 1");
    text >> word >> number;
    EXPECT_EQ(word + " " + std::to_string(number), "channels 0");
    text >> word >> number;
    EXPECT_EQ(word + " " + std::to_string(number), "strand 3");
    const float expected[] = {1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.5f, 1.f, 1.f, 1.f, 0.5f};
    for (const float e : expected) {
        float v = -1.f;
        text >> v;
        EXPECT_FLOAT_EQ(v, e);
    }
    for (const float z : {5.f, 10.f, 15.f}) {
        float x = 0.f, y = 0.f, h = 0.f;
        text >> word >> x >> y >> h;
        EXPECT_EQ(word, "point");
        EXPECT_NEAR(x, 1.f / 3.f, 1e-6f);
        EXPECT_NEAR(y, 1.f / 3.f, 1e-6f);
        EXPECT_NEAR(h, z, 1e-5f);
    }
    EXPECT_FALSE(text >> word) << "only one strand";

    // A disabled modifier (as the renderer disables the other nodes' hair while one node exports) grows nothing.
    hair->SetAFlag(0x20);
    EXPECT_EQ(exported(), "hairfur 1\nchannels 0\n");
}

TEST_F(HairAndFurTest, TheInterfaceIsListedWhileThePluginLives) {
    {
        const std::unique_ptr<FPInterface> plugin = MaxStandIn::makeHairAndFurExporter();
        EXPECT_EQ(GetCOREInterface(HAIR_FP_INTERFACE_ID), plugin.get());
    }
    EXPECT_EQ(GetCOREInterface(HAIR_FP_INTERFACE_ID), nullptr);
}

} // namespace
