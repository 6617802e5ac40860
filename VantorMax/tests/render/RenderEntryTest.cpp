/*
 * Tests the renderer's entry points and the helpers around them: error reports, node lookup for
 * the export, Open and Close in slave and distributed renders, and the text bitmap. The render
 * tests install a renderer, put the host or the settings into the wanted state, and then pair each
 * Open with a Close. What they check is mostly the side effects, such as pending transfers, files
 * in the plug-in's config folder and the stored scene path. RenderFixture resets the host state
 * between tests.
 */
#include "VantorMax/tests/render/RenderFixture.h"

#include "VantorMax/core/MaxSceneExportConfig.h"
#include "VantorMax/core/RendererSettingIds.h"

#include "tulmar/io/ExternalRequests.h"
#include "tulmar/io/Files.h"
#include "vantor/render/DrSlave.h"
#include "vantor/render/ErrorMsg.h"
#include "VantorMaxShared/maps/AttributeKeys.h"
#include "vantor/scene/Attributes.h"

#include <regex>
#include <stdexcept>

namespace Tulmar::Vantor {
namespace {

class RenderEntryTest : public RenderFixture {};

TEST_F(RenderEntryTest, InternalErrorsNameTheSupportPageAndOfferIt) {
    const String support = ErrorMsg::getFreshdeskUrl(3);
    reportInternalError(std::make_exception_ptr(std::runtime_error("boom")));
    // An int carries no what() text, so this second report must take the "Unknown" wording,
    // without the trailing detail line that "boom" gets.
    reportInternalError(std::make_exception_ptr(42));
    const Stack<LogMessage> shown = Ui::getErrorWindow().getMessages();
    // Stops here on a wrong count, since the entries are indexed below.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].id, 3);
    EXPECT_EQ(shown[0].text, u"Internal error. Please report it at " + support + u":\nboom");
    EXPECT_EQ(shown[1].text, u"Unknown Internal error. Please report it at " + support + u".");
    ASSERT_EQ(shown[0].actions.size(), 1);
    EXPECT_EQ(shown[0].actions[0].caption, u"Go to website");
    EXPECT_TRUE(shown[0].actions[0].callback());
}

TEST_F(RenderEntryTest, ExportConfigFindsTheSourceNodeOfAnInstance) {
    INode* const node = GetCOREInterface()->GetRootNode();
    AttributeSet attributes;
    const MaxSceneExportConfig config;
    EXPECT_TRUE(config.getSourceNode(attributes).isNull());
    // The attribute holds the node's bare address as a 64-bit integer, so the same pointer has to
    // come back out of the handle.
    attributes.set(hashAttributeKey(AttributeKeys::SOURCE_NODE), AttributeValue::of(AttributeType::UINT64, node));
    const OpaqueHandle found = config.getSourceNode(attributes);
    EXPECT_EQ(found.get<INode>(), node);
    EXPECT_EQ(config.getNodeName(found), String(node->GetName()));
    EXPECT_FALSE(config.getNodeName(OpaqueHandle()));
    EXPECT_FALSE(config.isCompressed());
}

TEST_F(RenderEntryTest, SlaveOpenFetchesUnresolvedXRefScenesFromTheMaster) {
    VantorMax& renderer = installRenderer();
    // Together with the environment variable below, this puts the host into the slave state; the
    // fixture's TearDown takes both back.
    GetCOREInterface()->SetNetServer(TRUE);
    WinApi::setEnvironmentVariable(u"VantorDrSlave", String(u"SlaveMode"));
    INode* const root = GetCOREInterface()->GetRootNode();
    root->AddNewXRefFile(MSTR(L"/nowhere/props.max"));
    RendParams params;
    params.width = 16;
    params.height = 16;
    ViewParams view;
    EXPECT_EQ(renderer.Open(root, nullptr, &view, params, nullptr), 1);
    renderer.Close(nullptr);
    // Read after Close, so the request has to outlast the render that made it.
    const Stack<AssetTransfer> pending = Core::getDrSlave().getPendingTransfers();
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending[0].source, Io::Path(u"/nowhere/props.max"));
    // The XRef entry must already name the local target while its transfer is still pending.
    EXPECT_EQ(String(root->GetXRefFileName(0).data()), pending[0].localPath.nativeStr());
    // The root node belongs to the host, not to this test, so the added entry is taken off again.
    root->DeleteXRefFile(0);
}

TEST_F(RenderEntryTest, DistributedRendersWriteOneSceneCopyEachThatCloseDeletes) {
    VantorMax& renderer = installRenderer();
    renderer.getSettings().setProperty(SettingId::DR_ENABLE, true);
    // Lists the folder anew on each call, so the same lambda shows the copy while the render is
    // open and its absence after Close.
    const auto sceneFiles = [] {
        std::vector<std::string> names;
        for (const Io::Path& file : Io::getFiles(getPluginConfigDir(), {u"max"})) {
            names.push_back(file.fileName().asUtf8());
        }
        return names;
    };
    // regex_match needs the whole name to fit: sent_scene-42.max does, a name with no digits or
    // with eleven does not.
    const std::regex copyName("sent_scene-[0-9]{1,10}\\.max");
    std::vector<std::string> written;
    for (int render = 0; render < 2; ++render) {
        RendParams params;
        params.width = 16;
        params.height = 16;
        ViewParams view;
        ASSERT_EQ(renderer.Open(GetCOREInterface()->GetRootNode(), nullptr, &view, params, nullptr), 1);
        const std::vector<std::string> open = sceneFiles();
        ASSERT_EQ(open.size(), 1u) << render;
        EXPECT_TRUE(std::regex_match(open[0], copyName)) << open[0];
        EXPECT_EQ(Io::Path(renderer.getOffline().params.drScenePath),
                  getPluginConfigDir() / Io::Path(String::fromUtf8(open[0])));
        written.push_back(open[0]);
        renderer.Close(nullptr);
        EXPECT_TRUE(sceneFiles().empty()) << render;
        EXPECT_TRUE(renderer.getOffline().params.drScenePath.isEmpty()) << render;
    }
    // The first copy is already deleted when the second is written, so a name chosen only to avoid
    // existing files could repeat; the two must still differ.
    EXPECT_NE(written[0], written[1]);
}

TEST_F(RenderEntryTest, FillBitmapWithTextWritesEveryRowWithOpaqueAlpha) {
    // With a null bitmap there is nothing to inspect; the check is that the call returns.
    fillBitmapWithText(u"nothing to write into", Color8{30, 30, 30}, Color8{127, 127, 127}, 8, nullptr);
    BitmapInfo info;
    info.SetWidth(4);
    info.SetHeight(3);
    info.SetType(BMM_FLOAT_RGBA_32);
    Bitmap* const bitmap = TheManager->Create(&info);
    fillBitmapWithText(String(), Color8{30, 30, 30}, Color8{0, 51, 255}, 8, bitmap);
    // Samples the last column, x = 3 of width 4, in each of the three rows. Color8{0, 51, 255}
    // becomes 0, 51 / 255 = 0.2 and 1, with alpha 1 added.
    for (int y = 0; y < 3; ++y) {
        BMM_Color_fl pixel;
        bitmap->GetPixels(3, y, 1, &pixel);
        EXPECT_EQ(pixel, (BMM_Color_fl{0.f, 0.2f, 1.f, 1.f})) << y;
    }
    // Bitmaps of the 3ds Max SDK are released through DeleteThis, not with delete.
    bitmap->DeleteThis();
}

} // namespace
} // namespace Tulmar::Vantor
