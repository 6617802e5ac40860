/*
 * Checks the plug-in's life from `Start` to `Stop` and the function interface through which the
 * host asks whether the library is installed and shows or hides the browser. Calls go through the
 * published interface, which also answers when no plug-in runs. The browser is made at the first
 * show, filled from the catalogue and kept until `Stop`. Problems appear as message boxes, over
 * the browser if there is one and otherwise over the host's window, unless the host is in quiet
 * mode.
 */
#include "MaterialLibraryFixture.h"

#include "VantorMaxUtils/MaterialLibrary/MaterialLibraryFp.h"

#include "maxsdk/CoreInterfaces.h"
#include "maxsdk/Exceptions.h"
#include "maxsdk/HostUi.h"
#include "tulmar/thread/MainThread.h"

#include <fstream>
#include <thread>

using namespace MaterialLibraryTest;

namespace {

// Reaches the published interface the way the host does, with a typed wrapper for each of its two
// functions.
class MaterialLibraryPluginTest : public MaterialLibraryFixture {
protected:
    void TearDown() override {
        // `Start` adds session paths to a global manager, so they are cleared before the next test
        // counts them.
        IPathConfigMgr::GetPathConfigMgr()->clear();
        MaterialLibraryFixture::TearDown();
    }

    static FPInterface* published() {
        return GetInterface(GUP_CLASS_ID, MATERIAL_LIBRARY_CLASS_ID, MATERIAL_LIBRARY_FP_INTERFACE_ID);
    }
    /// Function `id` of the published interface, with the show flag when given.
    static FPStatus call(const FunctionID id, FPValue& result, const Optional<bool> show = {}) {
        FPParams params;
        // Without a flag the parameter list stays empty, which is right for function 0 and is also
        // how the missing argument of function 1 is tested.
        if (show) {
            FPValue flag;
            flag.Load(TYPE_BOOL, int(*show));
            params.params.append(flag);
        }
        return published()->Invoke(id, 0, result, &params);
    }
    // Gives 0 when the request was carried out, including a hide with no browser to hide, and 1
    // when nothing could be shown.
    static int showBrowserIfPossible(const bool show) {
        FPValue result;
        EXPECT_EQ(call(1, result, show), FPS_OK);
        EXPECT_EQ(result.type, TYPE_INT);
        return result.i;
    }
    static bool isInstalled() {
        FPValue result;
        EXPECT_EQ(call(0, result), FPS_OK);
        EXPECT_EQ(result.type, TYPE_BOOL);
        return result.i != 0;
    }
    // The smallest complete installation: one material in both the resource and the catalogue.
    void install() { writeLibrary({libraryMaterial(L"Brick", L"brick-id")}, {L"Brick"}); }

    static inline const String NOT_INSTALLED =
        u"Material Library is not installed. You have to run Vantor installer again to install it. Make sure that the "
        u"library is selected for installation.";
};

// The host and its scripts find the plug-in by these ids, names and types, so a change to any of
// them breaks their calls.
TEST_F(MaterialLibraryPluginTest, TheClassAndItsInterfaceAreRegisteredAsTheHostExpects) {
    RegisteredClassDesc<Plugin>& desc = pluginClassDesc();
    EXPECT_EQ(desc.ClassID(), Class_ID(0x552e486e, 0x23a5460a));
    EXPECT_EQ(desc.SuperClassID(), SClass_ID(4320));
    EXPECT_EQ(std::wstring(desc.ClassName()), L"VantorMaterialLibrary");
    EXPECT_EQ(std::wstring(desc.Category()), L"Vantor");
    FPInterfaceDesc* fp = published()->GetDesc();
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(std::wstring(fp->internal_name.data()), L"MaterialLibraryFp");
    EXPECT_EQ(fp->description, StringResID(5052));
    EXPECT_EQ(fp->flags, 0);
    EXPECT_EQ(fp->FindFn(L"isInstalled"), 0);
    EXPECT_EQ(fp->FindFn(L"showBrowserIfPossible"), 1);
    FPFunctionDef* show = fp->GetFnDef(1);
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->result_type, TYPE_INT);
    ASSERT_EQ(show->params.Count(), 1);
    EXPECT_EQ(show->params[0]->type, TYPE_BOOL);
    EXPECT_EQ(fp->GetFnDef(0)->result_type, TYPE_BOOL);
}

TEST_F(MaterialLibraryPluginTest, StartAddsAnExistingAssetsFolderAndSkipsAMissingOne) {
    ASSERT_NE(startPlugin(), nullptr);
    EXPECT_EQ(Plugin::running(), plugin);
    ASSERT_EQ(IPathConfigMgr::GetPathConfigMgr()->sessionPaths().size(), 1u);
    EXPECT_EQ(std::wstring(IPathConfigMgr::GetPathConfigMgr()->sessionPaths()[0].data()), assets.wstring());
    plugin->Stop();
    EXPECT_EQ(Plugin::running(), nullptr);
    // `Stop` only ends the work; the object must still be deleted. The member is then cleared so
    // that `TearDown` does not use it again.
    plugin->DeleteThis();
    plugin = nullptr;

    // Without this the path added by the first start would still be listed, and the check for an
    // empty list would fail.
    IPathConfigMgr::GetPathConfigMgr()->clear();
    // The folder is known but does not exist. That is no reason to refuse: the plug-in starts
    // silently and just adds no path.
    Paths::setAssetsDirectory(Io::Path::fromNative((assets / "missing").string()));
    ASSERT_NE(startPlugin(), nullptr);
    EXPECT_TRUE(IPathConfigMgr::GetPathConfigMgr()->sessionPaths().empty());
    EXPECT_TRUE(messages().empty());
}

// Unlike a folder that is missing on disk, an unknown location makes `Start` fail, and
// `startPlugin` then returns null.
TEST_F(MaterialLibraryPluginTest, StartWithoutAnAssetsFolderTellsWhyAndUnloads) {
    Paths::setAssetsDirectory({});
    answerOk();
    EXPECT_EQ(startPlugin(), nullptr);
    EXPECT_EQ(Plugin::running(), nullptr);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0].title, u"Vantor Material Library");
    EXPECT_EQ(messages()[0].icon, 1);
    EXPECT_EQ(messages()[0].text,
              u"The Material Library cannot be properly initialized. This is probably because of corrupted Windows "
              u"registry. Please, contact Vantor Renderer Helpdesk with the following information: The location of "
              u"the Material Library is not known.");
    // Nothing runs, so the interface shows nothing.
    EXPECT_EQ(showBrowserIfPossible(true), 1);
    // Still the one box from `Start`: asking for the browser with no plug-in running returns 1
    // without a second message.
    EXPECT_EQ(messages().size(), 1);
}

// No plug-in is started, so the answer depends on the files alone. Both must exist.
TEST_F(MaterialLibraryPluginTest, InstalledNeedsTheResourceAndItsCatalogue) {
    struct Case {
        bool resource;
        bool catalogue;
        bool installed;
    };
    for (const Case c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, false},
                         Case{true, true, true}}) {
        // Both files are removed first, so that no case inherits a file from the one before.
        std::filesystem::remove(resourcePath());
        std::filesystem::remove(assets / "VantorMaterialLibrary.xml");
        if (c.resource) {
            // One letter is enough: only the file's existence is checked, not whether it can be
            // loaded.
            std::ofstream(resourcePath()) << "x";
        }
        if (c.catalogue) {
            writeCatalogue({});
        }
        EXPECT_EQ(isInstalled(), c.installed) << c.resource << c.catalogue;
    }
    Paths::setAssetsDirectory({});
    EXPECT_FALSE(isInstalled());
}

// Follows one browser from before its first show to `Stop`. Hiding keeps the frame, so the next
// show can use it again without reading the catalogue a second time.
TEST_F(MaterialLibraryPluginTest, TheBrowserIsMadeOnceWithItsMenuAndDragAndReusedUntilStop) {
    install();
    ASSERT_NE(startPlugin(), nullptr);
    EXPECT_EQ(showBrowserIfPossible(false), 0);
    EXPECT_EQ(plugin->getBrowserFrame(), nullptr) << "hiding before the first show makes nothing";

    EXPECT_EQ(showBrowserIfPossible(true), 0);
    BrowserFrame* browser = plugin->getBrowserFrame();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->isShown());
    EXPECT_EQ(browser->getLibrary().getMaterialCount(), 1);
    EXPECT_EQ(showBrowserIfPossible(true), 0);
    EXPECT_EQ(plugin->getBrowserFrame(), browser);
    EXPECT_EQ(browser->getMenuActionLabels(), (Stack<String>{u"Assign to selected objects", u"Select in scene"}));
    EXPECT_EQ(browser->getLibrary().getMaterialCount(), 1) << "the catalogue is filled once";
    EXPECT_EQ(showBrowserIfPossible(false), 0);
    EXPECT_FALSE(browser->isShown());
    EXPECT_TRUE(messages().empty());

    // The counter is shared by all browsers of the program, so only its growth is compared.
    const i32 destroyed = BrowserFrame::getDestroyedCount();
    // `TearDown` calls `Stop` again on this plug-in, so a second call must do no harm.
    plugin->Stop();
    EXPECT_EQ(BrowserFrame::getDestroyedCount(), destroyed + 1);
    EXPECT_EQ(plugin->getBrowserFrame(), nullptr);
    EXPECT_EQ(showBrowserIfPossible(true), 1) << "a stopped plug-in shows nothing";
    EXPECT_TRUE(messages().empty());
}

TEST_F(MaterialLibraryPluginTest, WithoutTheLibraryTheUserIsToldItIsNotInstalled) {
    // The catalogue is left out. The plug-in starts all the same, and the gap is noticed only when
    // the browser is asked for.
    std::ofstream(resourcePath()) << "x";
    ASSERT_NE(startPlugin(), nullptr);
    answerOk();
    EXPECT_EQ(showBrowserIfPossible(true), 1);
    EXPECT_EQ(plugin->getBrowserFrame(), nullptr);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0].text, NOT_INSTALLED);
    // No browser was made, so the box belongs to the host's main window.
    EXPECT_EQ(messages()[0].parent, GetCOREInterface()->GetMAXHWnd());
}

TEST_F(MaterialLibraryPluginTest, ACatalogueThatFailsToLoadIsReportedOverTheBrowserThatStaysOpen) {
    std::ofstream(resourcePath()) << "x";
    // Both files exist, so the installation check passes; the nameless material is found only
    // while the catalogue is read. By then the browser is open, which is why the call returns 0
    // and the box lies over it.
    std::ofstream(assets / "VantorMaterialLibrary.xml") << "<materials><material/></materials>";
    ASSERT_NE(startPlugin(), nullptr);
    answerOk();
    EXPECT_EQ(showBrowserIfPossible(true), 0);
    ASSERT_NE(plugin->getBrowserFrame(), nullptr);
    EXPECT_TRUE(plugin->getBrowserFrame()->isShown());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0].text,
              u"Material Library has failed to load.\nA material of the material catalogue has no name.");
    EXPECT_EQ(messages()[0].parent, plugin->getBrowserFrame()->getNativeHandle());
}

TEST_F(MaterialLibraryPluginTest, DispatchAnswersTwoFunctionsAndRefusesAMissingArgument) {
    install();
    ASSERT_NE(startPlugin(), nullptr);
    FPValue result;
    // The value 77 is a marker: if it is still there, the unknown function wrote no result.
    result.Load(TYPE_INT, 77);
    EXPECT_EQ(call(2, result), FPS_NO_SUCH_FUNCTION);
    EXPECT_EQ(result.i, 77) << "an unknown function leaves the result alone";
    try {
        // Function 1 reads its flag from an empty list, and the SDK array throws. The exception
        // passes through to the caller before any browser is made.
        call(1, result);
        ADD_FAILURE() << "no exception";
    } catch (const MaxSDK::Util::OutOfRangeException& error) {
        EXPECT_EQ(std::wstring(error.GetMessage()),
                  L"Argument index out of bounds, passed into a MaxSDK::Array::operator[]");
    }
    EXPECT_EQ(plugin->getBrowserFrame(), nullptr);
    // The failed call leaves nothing half done, so both functions still work afterwards.
    EXPECT_TRUE(isInstalled());
    EXPECT_EQ(showBrowserIfPossible(true), 0);
}

// Covers three sources of messages in turn: a start without a folder, a show without an installed
// library, and a direct error report. The return values stay the same as with messages on.
TEST_F(MaterialLibraryPluginTest, QuietModeSuppressesEveryMessage) {
    GetCOREInterface()->SetQuietMode(TRUE);
    // Any box would fail the test: the dialog script holds no answer.
    EXPECT_NO_THROW({
        Paths::setAssetsDirectory({});
        EXPECT_EQ(startPlugin(), nullptr);
        Paths::setAssetsDirectory(Io::Path::fromNative(assets.string()));
        ASSERT_NE(startPlugin(), nullptr);
        EXPECT_EQ(showBrowserIfPossible(true), 1);
        showMaterialLibraryError(nullptr, u"anything");
    });
    EXPECT_TRUE(messages().empty());
}

TEST_F(MaterialLibraryPluginTest, AReportFromAnotherThreadIsShownOnTheMainThreadOverTheBrowser) {
    install();
    // Makes the test's thread the main thread, whose queue `pumpMainThread` empties below.
    MainThreadBinding binding;
    ASSERT_NE(startPlugin(), nullptr);
    BrowserFrame& browser = openBrowser();
    // Joining at once ensures that the report is queued before the next line looks for messages.
    std::thread([&browser] { browser.getLibrary().reportError(u"Thumbnails cannot be read."); }).join();
    EXPECT_TRUE(messages().empty()) << "nothing is shown on the reporting thread";
    answerOk();
    // The pump returns how many queued calls it ran, here the one report.
    EXPECT_EQ(pumpMainThread(), 1);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0].text, u"Thumbnails cannot be read.");
    EXPECT_EQ(messages()[0].parent, browser.getNativeHandle());

    // A report that reaches the main thread after Stop is dropped.
    std::thread([&browser] { browser.getLibrary().reportError(u"Late."); }).join();
    // `Stop` destroys the browser while the report is still queued. The pump still runs that call
    // and returns 1, but the call must notice that the browser is gone and show nothing.
    plugin->Stop();
    EXPECT_EQ(pumpMainThread(), 1);
    EXPECT_EQ(messages().size(), 1);
}

} // namespace
