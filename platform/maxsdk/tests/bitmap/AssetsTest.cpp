/*
 * Checks how file names become assets and how names are resolved to full paths and shortened again
 * for storing. The asset manager gives one id to each pair of name and type, while the resolution
 * manager looks in the project folder and the search folders. Both are singletons and the project
 * folder is global too, so the fixture clears all three after each test. Tests that need files on
 * disk create them in a folder of their own.
 */
#include "BitmapTestFormat.h"

#include <maxsdk/Assets.h>
#include <maxsdk/BitmapInfo.h>
#include <maxsdk/Interface.h>
#include <maxsdk/SceneText.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace MaxSDK::AssetManagement;

namespace {

TEST(AssetIds, nullIdAndTextForm) {
    EXPECT_TRUE(kInvalidId.IsNull());
    EXPECT_EQ(kInvalidId.ToString(), MSTR(L"{00000000-0000-0000-0000-000000000000}"));
    AssetId id;
    id.Data1 = 0x1a2b3c4d;
    id.Data2 = 0x5e6f;
    id.Data3 = 0x0102;
    const std::uint8_t tail[8] = {0xa0, 0xb1, 0xc2, 0xd3, 0xe4, 0xf5, 0x06, 0x17};
    std::copy(tail, tail + 8, id.Data4);
    EXPECT_FALSE(id.IsNull());
    // Data1 to Data3 print as upper-case hex numbers with leading zeros kept, so 0x0102 gives
    // 0102. Data4 prints byte by byte, with its first two bytes in a group of their own.
    EXPECT_EQ(id.ToString(), MSTR(L"{1A2B3C4D-5E6F-0102-A0B1-C2D3E4F50617}"));
    EXPECT_EQ(AssetUser().GetId(), kInvalidId);
}

class Assets : public ::testing::Test {
protected:
    // An asset left behind would change the count that the next test expects, and a folder left
    // behind could resolve a name that should be missing.
    void TearDown() override {
        IAssetManager::GetInstance()->Reset();
        IFileResolutionManager::GetInstance()->ClearSearchFolders();
        GetCOREInterface()->SetProjectFolderDir(L"");
    }
    // testFolder asks for the running test, which is known here because the fixture is constructed
    // for each test.
    std::filesystem::path folder{BitmapTest::testFolder()};

    // Creates a one-byte file together with its parent folders. The temporary stream closes at the
    // end of its statement, so the file is complete before the path is returned.
    std::wstring touch(const std::filesystem::path& relative) {
        const std::filesystem::path path = folder / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path.string()) << "x";
        return path.wstring();
    }
};

TEST_F(Assets, oneAssetPerFileAndType) {
    IAssetManager* manager = IAssetManager::GetInstance();
    const AssetUser first = manager->GetAsset(L"maps/wood.png", kBitmapAsset);
    EXPECT_FALSE(first.GetId().IsNull());
    EXPECT_EQ(first.GetType(), kBitmapAsset);
    EXPECT_EQ(first.GetFileName(), MSTR(L"maps/wood.png"));
    EXPECT_EQ(manager->GetAsset(L"maps/wood.png", kBitmapAsset).GetId(), first.GetId());
    EXPECT_FALSE(manager->GetAsset(L"maps/wood.png", kPhotometricAsset).GetId() == first.GetId());
    EXPECT_EQ(manager->GetAsset(first.GetId()).GetFileName(), MSTR(L"maps/wood.png"));

    // With false as the last argument an unknown name is only looked up, not registered, and the
    // id is null.
    EXPECT_TRUE(manager->GetAsset(L"other.png", kBitmapAsset, false).GetId().IsNull());
    EXPECT_TRUE(manager->GetAsset(L"", kBitmapAsset).GetId().IsNull());
    EXPECT_TRUE(manager->GetAsset(kInvalidId).GetId().IsNull());
    // The two are the bitmap and the photometric asset of wood.png; the failed lookups above added
    // nothing.
    EXPECT_EQ(manager->NumAssets(), 2);
}

TEST_F(Assets, bitmapInfoNamesItsBitmapAsset) {
    BitmapInfo bi(L"maps/stone.jpg");
    const AssetUser asset = bi.GetAsset();
    EXPECT_EQ(asset.GetType(), kBitmapAsset);
    EXPECT_EQ(asset.GetFileName(), MSTR(L"maps/stone.jpg"));
    BitmapInfo other;
    other.SetAsset(asset);
    EXPECT_STREQ(other.Name(), L"maps/stone.jpg");
}

TEST_F(Assets, fileNamesResolveAgainstProjectAndSearchFolders) {
    // c.png lies directly in search1 but under maps in search2, so the cases can tell whether the
    // folder order or the relative path is decisive.
    const std::wstring absolute = touch("abs/a.png");
    touch("project/maps/b.png");
    touch("search1/c.png");
    touch("search2/maps/c.png");
    GetCOREInterface()->SetProjectFolderDir((folder / "project").wstring().c_str());
    IFileResolutionManager* resolver = IFileResolutionManager::GetInstance();
    resolver->AddSearchFolder((folder / "search1").wstring().c_str());
    resolver->AddSearchFolder((folder / "search2").wstring().c_str());

    struct Case {
        std::wstring name;
        std::wstring expected;
    };
    const Case cases[] = {
        {absolute, absolute},
        {L"maps/b.png", (folder / "project/maps/b.png").wstring()},
        // The relative path is tried in every folder before the bare file name.
        {L"maps/c.png", (folder / "search2/maps/c.png").wstring()},
        {L"c.png", (folder / "search1/c.png").wstring()},
        // A moved absolute path is found by its file name.
        {(folder / "gone/c.png").wstring(), (folder / "search1/c.png").wstring()},
        {L"missing.png", L""},
        {L"", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolver->GetFullFilePath(c.name.c_str(), kBitmapAsset).str(), c.expected) << "name " << c.name;
    }

    const AssetUser missing = IAssetManager::GetInstance()->GetAsset(L"missing.png", kBitmapAsset);
    // The text put in beforehand shows that a failed lookup clears the result instead of leaving
    // an old path in it.
    MSTR path(L"stale");
    EXPECT_FALSE(missing.GetFullFilePath(path));
    EXPECT_TRUE(path.isNull());
}

TEST_F(Assets, storedFormIsRelativeInsideTheProject) {
    GetCOREInterface()->SetProjectFolderDir((folder / "project").wstring().c_str());
    IFileResolutionManager* resolver = IFileResolutionManager::GetInstance();
    // None of these files exist, so the stored form depends on the text of the path alone: the
    // project folder is cut off the front, a path outside it stays absolute, and a relative one
    // stays as it is.
    EXPECT_EQ(resolver->GetStoredFilePath((folder / "project/maps/b.png").wstring().c_str()).str(), L"maps/b.png");
    EXPECT_EQ(resolver->GetStoredFilePath((folder / "elsewhere/b.png").wstring().c_str()).str(),
              (folder / "elsewhere/b.png").wstring());
    EXPECT_EQ(resolver->GetStoredFilePath(L"rel/b.png").str(), L"rel/b.png");
}

TEST_F(Assets, NamesOutsideAsciiResolveAndKeepTheirStoredForm) {
    // A project in a folder named "ünïcødé" (UTF-8 on disk).
    const std::filesystem::path project = folder / std::filesystem::path(u8"ünïcødé");
    std::filesystem::create_directories(project / "maps");
    std::ofstream((project / std::filesystem::path(u8"maps/wöod.png")).string()) << "x";
    // The accented part of the expected path is spelled with character escapes, so it does not
    // pass through the wide conversion of std::filesystem.
    const std::wstring projectName = L"/" + std::wstring(L"\u00fcn\u00efc\u00f8d\u00e9");
    const std::wstring projectPath = MaxStandIn::fromUtf8(folder.string()) + projectName;
    GetCOREInterface()->SetProjectFolderDir(projectPath.c_str());
    IFileResolutionManager* resolver = IFileResolutionManager::GetInstance();
    const std::wstring full = projectPath + L"/maps/w\u00f6od.png";
    // The relative name, the absolute name and the stored form must agree on the same wide
    // characters, although the folder was created from UTF-8 text.
    EXPECT_EQ(resolver->GetFullFilePath(L"maps/w\u00f6od.png", kBitmapAsset).str(), full);
    EXPECT_EQ(resolver->GetFullFilePath(full.c_str(), kBitmapAsset).str(), full);
    EXPECT_EQ(resolver->GetStoredFilePath(full.c_str()).str(), L"maps/w\u00f6od.png");
}

} // namespace
