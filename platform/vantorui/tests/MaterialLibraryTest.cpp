#include "vantorui/BrowserFrame.h"

#include "tulmar/core/Exception.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <string>

using namespace Tulmar;
using namespace Tulmar::Vantor::MaterialLibrary;

namespace {

/// An assets folder with a catalogue the test writes.
class MaterialLibraryFixture : public testing::Test {
protected:
    MaterialLibraryFixture() {
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
        Paths::setAssetsDirectory(Io::Path::fromNative(mFolder.string()));
    }
    ~MaterialLibraryFixture() override {
        Paths::setAssetsDirectory({});
        std::filesystem::remove_all(mFolder);
    }
    void writeCatalogue(const char* xml) { std::ofstream(mFolder / "VantorMaterialLibrary.xml") << xml; }

    const std::filesystem::path mFolder = std::filesystem::temp_directory_path() / ("vantorui-material-library-" + std::to_string(::getpid()));
    Library mLibrary;
};

} // namespace

TEST_F(MaterialLibraryFixture, PathsNameTheResourceInTheAssetsFolderOrSayTheyAreUnknown) {
    const Expected<Io::Path> resource = Paths::localResourceFile();
    ASSERT_TRUE(resource);
    EXPECT_EQ(resource->nativeStr(), String::fromUtf8((mFolder / "VantorMaterialLibrary.mat").string()));

    Paths::setAssetsDirectory({});
    EXPECT_FALSE(Paths::assetsDirectory());
    ASSERT_FALSE(Paths::localResourceFile());
    EXPECT_EQ(Paths::localResourceFile().error(),
              String::fromAscii("The location of the Material Library is not known."));
}

TEST_F(MaterialLibraryFixture, LocalMaterialsComeFromTheCatalogue) {
    writeCatalogue("<materials><material name=\"Gold &amp; Copper\"/><material name=\"Glass\"/></materials>");
    mLibrary.addLocalMaterials();
    ASSERT_EQ(mLibrary.getMaterialCount(), 2);
    EXPECT_EQ(mLibrary.getMaterialName(0), String::fromAscii("Gold & Copper"));
    EXPECT_EQ(mLibrary.getMaterialName(1), String::fromAscii("Glass"));
    EXPECT_FALSE(mLibrary.getMaterialName(2));
    EXPECT_FALSE(mLibrary.getMaterialName(-1));
}

TEST_F(MaterialLibraryFixture, DamagedOrMissingCatalogueThrowsAndAddsNothing) {
    const char* damaged[] = {
        "<materials><material name=\"A\"/>",
        "<catalogue/>",
        "<materials><material name=\"A\"/><material/></materials>",
    };
    for (const char* xml : damaged) {
        writeCatalogue(xml);
        EXPECT_THROW(mLibrary.addLocalMaterials(), Exception) << xml;
        EXPECT_EQ(mLibrary.getMaterialCount(), 0) << xml;
    }
    std::filesystem::remove(mFolder / "VantorMaterialLibrary.xml");
    EXPECT_THROW(mLibrary.addLocalMaterials(), Exception);
    Paths::setAssetsDirectory({});
    EXPECT_THROW(mLibrary.addLocalMaterials(), Exception);
}

TEST_F(MaterialLibraryFixture, UsageIsCountedPerMaterial) {
    writeCatalogue("<materials><material name=\"A\"/><material name=\"B\"/></materials>");
    mLibrary.addLocalMaterials();
    EXPECT_TRUE(mLibrary.incrementMaterialUsageCount(1));
    EXPECT_TRUE(mLibrary.incrementMaterialUsageCount(1));
    EXPECT_FALSE(mLibrary.incrementMaterialUsageCount(2));
    EXPECT_EQ(mLibrary.getMaterialUsageCount(0), 0);
    EXPECT_EQ(mLibrary.getMaterialUsageCount(1), 2);
}

TEST_F(MaterialLibraryFixture, ErrorsReportedFromAnotherThreadReachTheCallback) {
    Stack<String> reports;
    mLibrary.setOnErrorCallback([&](const String& text) { reports.push(text); });
    std::thread([&] { mLibrary.reportError(String::fromAscii("Download failed.")); }).join();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0], String::fromAscii("Download failed."));

    mLibrary.setOnErrorCallback([](const String&) { throw Exception(String::fromAscii("no")); });
    std::thread([&] { mLibrary.reportError(String::fromAscii("again")); }).join();
}

TEST_F(MaterialLibraryFixture, BrowserRunsMenuActionsAndDragsOnExistingMaterials) {
    writeCatalogue("<materials><material name=\"A\"/></materials>");
    mLibrary.addLocalMaterials();
    const i32 destroyedBefore = BrowserFrame::getDestroyedCount();
    {
        BrowserFrame browser(reinterpret_cast<HWND>(0x30), mLibrary);
        EXPECT_NE(browser.getNativeHandle(), nullptr);
        browser.show(true);
        EXPECT_TRUE(browser.isShown());

        Stack<i32> chosen;
        browser.addMaterialMenuAction(String::fromAscii("Apply to selection"), [&](i32 i) { chosen.push(i); });
        ASSERT_EQ(browser.getMenuActionLabels().size(), 1);
        EXPECT_TRUE(browser.chooseMenuAction(0, 0));
        EXPECT_FALSE(browser.chooseMenuAction(0, 1));
        EXPECT_FALSE(browser.chooseMenuAction(1, 0));
        EXPECT_EQ(chosen.size(), 1);

        EXPECT_FALSE(browser.startDrag(0, WindowHandle()));
        Stack<std::pair<i32, HWND>> drags;
        browser.setOnMaterialDragStartCallback([&](i32 i, WindowHandle w) { drags.push({i, w.hwnd()}); });
        EXPECT_TRUE(browser.startDrag(0, reinterpret_cast<HWND>(0x40)));
        EXPECT_FALSE(browser.startDrag(3, WindowHandle()));
        ASSERT_EQ(drags.size(), 1);
        EXPECT_EQ(drags[0].second, reinterpret_cast<HWND>(0x40));
    }
    EXPECT_EQ(BrowserFrame::getDestroyedCount(), destroyedBefore + 1);
}
