/*
 * Tests how finished channels of the frame buffer reach the outputs of the render elements:
 * bitmaps for normal renders, files for texture baking. A test sets up its elements, builds a
 * RenderElementsHandler, fills the channels with known red values and calls `saveRenderElements`.
 * The handler must be built before the fill and before any change made on purpose, because it
 * compares the elements present when saving with those it found when it was built. File output
 * goes to a recording image format, so baked files are checked by name and colour without touching
 * the disk.
 */
#include "VantorMax/tests/renderElements/ElementsFixture.h"

#include "VantorMax/core/PluginServices.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/tests/support/TestFolder.h"

#include "vantorui/ErrorWindow.h"

namespace Tulmar::Vantor {

namespace {

/// An image format (".rec") that records each written file with the red value of its first pixel; a file name
/// holding "fail" cannot be opened.
class RecordingFormat final : public BitmapIO {
public:
    int ExtCount() override { return 1; }
    const MCHAR* Ext(int) override { return L"rec"; }
    const MCHAR* LongDesc() override { return L"Recording Format"; }
    BMMRES OpenOutput(BitmapInfo* info, Bitmap* bitmap) override {
        // The search covers the whole path and is case-sensitive, so a folder name holding "fail"
        // would be refused as well.
        if (std::wstring(info->Name()).find(L"fail") != std::wstring::npos) {
            return BMMRES_IOERROR;
        }
        return BitmapIO::OpenOutput(info, bitmap);
    }
    BMMRES Write(const int frame) override {
        BMM_Color_fl pixel;
        map->GetPixels(0, 0, 1, &pixel);
        // Red is enough to tell the channels apart, since the tests fill each one with a single
        // red value of its own.
        written().push_back({std::wstring(bi.Name()), frame, pixel.r});
        return BMMRES_SUCCESS;
    }
    struct File {
        std::wstring name;
        int frame;
        float red;
    };
    // Shared by all instances, because the format objects are made through
    // `RecordingFormatDesc::Create` and a test never holds one. The list outlives a test, so SetUp
    // empties it.
    static std::vector<File>& written() {
        static std::vector<File> files;
        return files;
    }
};

class RecordingFormatDesc final : public ClassDesc {
public:
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return new RecordingFormat(); }
    const MCHAR* ClassName() override { return L"Recording Format"; }
    SClass_ID SuperClassID() override { return BMM_IO_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(0x7e5700c2, 41500); }
    const MCHAR* Category() override { return L"Element tests"; }
};

class ElementSaveTest : public ElementsFixture {
protected:
    void SetUp() override {
        ElementsFixture::SetUp();
        // Registers the address of a member, so TearDown has to remove it before the fixture is
        // destroyed.
        GetCOREInterface()->GetDllDir().ClassDir().addClass(&mFormat);
        RecordingFormat::written().clear();
        // Same 4 by 4 size as the output bitmaps and bake outputs, so a channel is copied pixel
        // for pixel.
        frameBuffer().resize(Pixel{4, 4});
    }
    void TearDown() override {
        GetCOREInterface()->GetDllDir().ClassDir().removeClass(&mFormat);
        // The fixture owns the bitmaps it created; the elements only point to them through their
        // holders.
        for (Bitmap* bitmap : mBitmaps) {
            bitmap->DeleteThis();
        }
        ElementsFixture::TearDown();
    }

    /// An element with an output bitmap of the frame buffer's size.
    RenderElementBase* elementWithOutput(const wchar_t* className) {
        RenderElementBase* const element = newElement(renderElementIndex(className));
        BitmapInfo info;
        info.SetWidth(4);
        info.SetHeight(4);
        Bitmap* const bitmap = TheManager->Create(&info);
        mBitmaps.push_back(bitmap);
        // The block keeps its own copy of the holder; 3ds Max opens the output into that copy.
        PBBitmap holder(MSTR(L"output.rec"));
        PBBitmap* pointer = &holder;
        element->SetPBBitmap(pointer);
        // Turns `pointer` from the local holder to the block's copy. Without this call the bitmap
        // would be set on `holder`, which is gone when the function returns.
        element->GetPBBitmap(pointer);
        pointer->bm = bitmap;
        return element;
    }
    static float red(Bitmap* bitmap) {
        BMM_Color_fl pixel;
        bitmap->GetPixels(1, 1, 1, &pixel);
        return pixel.r;
    }
    Bitmap* outputOf(RenderElementBase* element) {
        PBBitmap* holder = nullptr;
        element->GetPBBitmap(holder);
        return holder != nullptr ? holder->bm : nullptr;
    }
    void fillChannel(const i32 channel, const float value) {
        for (i32 y = 0; y < 4; ++y) {
            for (i32 x = 0; x < 4; ++x) {
                frameBuffer().setPixel(channel, Pixel{x, y}, Rgb(value, 0.f, 0.f, 1.f));
            }
        }
    }

    RecordingFormatDesc mFormat;
    std::vector<Bitmap*> mBitmaps;
};

TEST_F(ElementSaveTest, EachElementGetsItsChannel) {
    RenderElementBase* const direct = elementWithOutput(L"VESSENTIAL_Direct");
    RenderElementBase* const zDepth = elementWithOutput(L"VGeometry_ZDepth");
    // The channel number is the element's place in the scene: `direct` was made first and gets
    // channel 0, `zDepth` gets channel 1.
    RenderElementsHandler handler(core(), nullptr, offlineParams());
    fillChannel(0, 0.25f);
    fillChannel(1, 0.75f);
    handler.saveRenderElements(true);
    EXPECT_NEAR(red(outputOf(direct)), 0.25f, 1e-3f);
    EXPECT_NEAR(red(outputOf(zDepth)), 0.75f, 1e-3f);
    EXPECT_TRUE(messages().empty());
}

TEST_F(ElementSaveTest, NothingIsSavedWhenTheRenderMayNotSaveOrOnlyExportsTheScene) {
    RenderElementBase* const direct = elementWithOutput(L"VESSENTIAL_Direct");
    {
        RenderElementsHandler handler(core(), nullptr, offlineParams());
        fillChannel(0, 0.5f);
        // The argument says whether this render may save at all. The bitmap then keeps the 0 it
        // started with, although the channel holds 0.5.
        handler.saveRenderElements(false);
        EXPECT_FLOAT_EQ(red(outputOf(direct)), 0.f);
    }
    settings().setProperty(SettingId::SCENE_EXPORT_PATH, Property(String(u"/tmp/scene.vscn")));
    RenderElementsHandler handler(core(), nullptr, offlineParams());
    fillChannel(0, 0.5f);
    handler.saveRenderElements(true);
    EXPECT_FLOAT_EQ(red(outputOf(direct)), 0.f);
    settings().setProperty(SettingId::SCENE_EXPORT_PATH, Property(String()));
}

TEST_F(ElementSaveTest, ChangedElementListsSaveNothingAndSayWhy) {
    RenderElementBase* const first = elementWithOutput(L"VESSENTIAL_Direct");
    RenderElementBase* const second = elementWithOutput(L"VESSENTIAL_Indirect");
    elementWithOutput(L"VESSENTIAL_Reflect");
    {
        RenderElementsHandler handler(core(), nullptr, offlineParams());
        fillChannel(0, 0.5f);
        // Changed after the handler was built, which is what counts as a change during rendering.
        // The element has index 1, and the message counts from 1, hence #2.
        second->SetEnabled(FALSE);
        handler.saveRenderElements(true);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0],
                  std::pair(5, std::string("Render element #2 changed during rendering. Changing render elements "
                                           "during rendering is not supported. No render elements will be saved.")));
        // The first element did not change, yet it is not saved either: the check covers the whole
        // list before anything is copied.
        EXPECT_FLOAT_EQ(red(outputOf(first)), 0.f);
    }
    // Restored before the next handler is built, so that its starting state is three enabled
    // elements and the removal is the only difference.
    second->SetEnabled(TRUE);
    clearMessages();
    RenderElementsHandler handler(core(), nullptr, offlineParams());
    fillChannel(0, 0.5f);
    manager().RemoveRenderElement(second);
    handler.saveRenderElements(true);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0],
              std::pair(5, std::string("There were 3 render elements before rendering, but now there are 2. "
                                       "Adding/removing render elements during rendering is not supported. No render "
                                       "elements will be saved.")));
    EXPECT_FLOAT_EQ(red(outputOf(first)), 0.f);
}

TEST_F(ElementSaveTest, ElementWithoutOutputBitmapReportsTheInternalError) {
    // Made without `elementWithOutput`, so the element has no bitmap to copy into.
    RenderElementBase* const direct = newElement(renderElementIndex(L"VESSENTIAL_Direct"));
    RenderElementsHandler handler(core(), nullptr, offlineParams());
    handler.saveRenderElements(true);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].first, 3);
    // Only the start of the text is compared; what follows "at" is left open.
    EXPECT_TRUE(messages()[0].second.starts_with(
        "Internal error: Unable to save render elements. Please report us this problem at "));
    const Stack<LogMessage> shown = Ui::getErrorWindow().getMessages();
    ASSERT_EQ(shown[0].actions.size(), 1);
    EXPECT_EQ(shown[0].actions[0].caption, String(u"Go to website"));
    // Presses the first button of the first message; the result must hold false, not be empty.
    EXPECT_EQ(Ui::getErrorWindow().pressAction(0, 0), Optional<bool>(false));
    // Called directly, the copy reports the missing bitmap by returning 0.
    EXPECT_EQ(direct->copyElementToBitmap(frameBuffer(), 0, frameBuffer().getOutputRegion()), 0);
}

// Adds baking to the save fixture: outputs are files named by the test, and the recording format
// keeps what was written.
class BakeSaveTest : public ElementSaveTest {
protected:
    /// A baked node with AO bake elements writing to `files`.
    void bake(const std::vector<std::wstring>& files) {
        INode* const node = GetCOREInterface()->CreateObjectNode(new StdLight(OMNI_LIGHT));
        auto* const bake = static_cast<INodeBakeProperties*>(node->GetInterface(NODE_BAKE_PROPERTIES_INTERFACE));
        for (const std::wstring& file : files) {
            VantorBakeElement* const element = newBakeElement(7);
            element->SetOutputSz(4, 4);
            element->SetFileName(file.c_str());
            bake->AddBakeElement(element);
        }
        // A reference to the fixture's own parameters, so the bake settings stay in force for the
        // rest of the test. They must be set before the handler is built from them.
        RenderParams& params = offlineParams();
        params.bakeNode = node;
        params.width = 4;
        params.height = 4;
        RenderElementsHandler handler(core(), nullptr, params);
        for (i32 i = 0; i < i32(files.size()); ++i) {
            // Each file gets its own red, 0.1 times its position from 1: the second file has i = 1
            // and so 0.2, which the test of the names checks.
            fillChannel(i, 0.1f * float(i + 1));
        }
        handler.saveRenderElements(true);
    }
    std::vector<std::wstring> writtenNames() const {
        std::vector<std::wstring> names;
        for (const RecordingFormat::File& file : RecordingFormat::written()) {
            names.push_back(file.name);
        }
        return names;
    }
};

TEST_F(BakeSaveTest, AbsoluteNamesStayAndBareNamesGoIntoTheScriptsFolder) {
    FPValue folder;
    folder.Load(TYPE_STRING, L"/bake/out");
    MaxStandIn::setScriptResult(L"RTT_Data.FileOutput_FilePath", folder);
    bake({L"/abs/one.rec", L"two.rec"});
    // "two.rec" has no folder and is joined to the script's "/bake/out", while the absolute name
    // is kept as given.
    EXPECT_EQ(writtenNames(), (std::vector<std::wstring>{L"/abs/one.rec", L"/bake/out/two.rec"}));
    ASSERT_EQ(RecordingFormat::written().size(), 2u);
    EXPECT_EQ(RecordingFormat::written()[0].frame, -2000000);
    EXPECT_NEAR(RecordingFormat::written()[1].red, 0.2f, 1e-6f);
}

TEST_F(BakeSaveTest, FailedScriptTakesTheFolderFromTheIniFile) {
    TestFolder config;
    // The first of two equal keys wins, and the value is all that follows the first equals sign up
    // to the line end: the leading space and the second "=" are kept, the carriage return is not.
    config.write("BakeTexture.ini", "[Settings]\r\nFileOutput_FilePath= /from ini=x\r\nFileOutput_FilePath=/later\r\n");
    GetCOREInterface()->SetDir(APP_PLUGCFG_DIR, config.root().wstring().c_str());
    MaxStandIn::setScriptFailure(L"RTT_Data.FileOutput_FilePath");
    EXPECT_EQ(bakeOutputDirectory().nativeStr(), String(u" /from ini=x"));
    FPValue number;
    // A script that succeeds but returns something other than a string is treated like a failed
    // one, so the ini file is used again.
    number.Load(TYPE_INT, 3);
    MaxStandIn::setScriptResult(L"RTT_Data.FileOutput_FilePath", number);
    EXPECT_EQ(bakeOutputDirectory().nativeStr(), String(u" /from ini=x"));
    // The file is read anew on each call: with the key gone, the earlier folder is not remembered
    // and the result is empty.
    config.write("BakeTexture.ini", "[Settings]\n");
    EXPECT_TRUE(bakeOutputDirectory().isEmpty());
}

TEST_F(BakeSaveTest, FileThatCannotBeWrittenIsReportedAndTheNextIsStillWritten) {
    // The failing file comes first on purpose, so that the second one shows that saving goes on
    // after an error.
    bake({L"/abs/fail.rec", L"/abs/ok.rec"});
    EXPECT_EQ(writtenNames(), (std::vector<std::wstring>{L"/abs/ok.rec"}));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], std::pair(54, std::string("Render element 'Vantor_AO' cannot be saved to file "
                                                       "'/abs/fail.rec'. The Output Path in General Settings may be "
                                                       "missing/incorrect.")));
}

TEST_F(BakeSaveTest, SceneExportSavesNoBakeOutput) {
    // Must be set before `bake`, which builds the handler and saves in one go.
    settings().setProperty(SettingId::SCENE_EXPORT_PATH, Property(String(u"/tmp/scene.vscn")));
    bake({L"/abs/one.rec"});
    EXPECT_TRUE(writtenNames().empty());
    settings().setProperty(SettingId::SCENE_EXPORT_PATH, Property(String()));
}

} // namespace

} // namespace Tulmar::Vantor
