/*
 * Checks which files the master gives a slave that asks by asset id and path. A known id leads to
 * the file the master resolved itself, whatever path came with it; otherwise the path has to be in
 * the list given to the handler, the kind of list collectSceneFiles gathers from nodes and
 * renderer. Hair files and image file lists are turned into other files before sending. The
 * fixture's request() records what is sent, and the last tests check the helpers for lists, frame
 * names and id texts.
 */
#include "VantorMax/core/MaxAssetHandler.h"
#include "VantorMax/core/DrAssets.h"
#include "VantorMax/core/DrImageFileList.h"

#include "VantorMax/tests/dr/DrFixture.h"
#include "VantorMax/tests/support/TestFolder.h"

#include <gmock/gmock.h>

namespace Tulmar::Vantor::DrTesting {
namespace {

using namespace MaxSDK::AssetManagement;
using testing::ElementsAre;
using testing::HasSubstr;

class MaxAssetHandlerTest : public DrFixture {
protected:
    void SetUp() override {
        DrFixture::SetUp();
        // The asset manager is one object for the whole process. Ids left by an earlier test would
        // otherwise still be known here.
        IAssetManager::GetInstance()->Reset();
    }

    // Registers the path and answers its asset. The file need not exist, which the tests use for
    // missing images and for hair files that exist just per frame.
    AssetUser asset(const std::string& name, const AssetType type) const {
        return IAssetManager::GetInstance()->GetAsset(MSTR(mFolder.path(name).nativeStr().toWide()), type, true);
    }

    // The text form with braces, unlike assetUserIdToString, which gives lower case without them.
    static String idOf(const AssetUser& asset) { return String(asset.GetId().ToString().data()); }

    /// What the handler sends for `request`, with the content each file had when it was sent.
    Stack<SentAsset> request(MaxAssetHandler& handler, const String& id, const Io::Path& path) {
        Stack<SentAsset> sent;
        // The content is read inside the callback because a temporary file, such as a rewritten
        // image list, is deleted by the time handleRequest returns.
        handler.handleRequest({id, path}, [&](const Io::Path& file, const String& assetId) {
            sent.push({file, assetId});
            contents.push_back(Io::readWholeFile(file).valueOr("<missing>"));
        });
        return sent;
    }

    TestFolder mFolder;
    // A folder the scene has no assets in, for paths the master must not serve.
    TestFolder mElsewhere;
    // Grows over the requests of a test, so its indices match those of the sent files just for the
    // first request.
    std::vector<std::string> contents;
};

TEST_F(MaxAssetHandlerTest, KnownAssetIdSendsTheFileTheMasterResolved) {
    mFolder.write("wood.png", "pixels");
    const AssetUser wood = asset("wood.png", kBitmapAsset);
    // The list of scene files is empty, so the id alone has to lead to the file.
    MaxAssetHandler handler(0, {});

    // The slave's path plays no part: the master sends its own file under the id asked for.
    const Stack<SentAsset> sent = request(handler, idOf(wood), mElsewhere.path("wood.png"));
    EXPECT_THAT(sent, ElementsAre(SentAsset{mFolder.path("wood.png"), idOf(wood)}));
}

TEST_F(MaxAssetHandlerTest, ArbitraryReadableFileIsRefusedAndLogged) {
    mElsewhere.write("secret.txt", "private");
    // This is the name secret.stat would turn into at frame 0. Both files exist, so an empty
    // answer is a refusal and not a failed read.
    mElsewhere.write("secret0000.stat", "private");
    // A valid id whose own frame file is missing: hair0000.stat was not written to mFolder. The
    // handler must not make up for that with the folder the slave named.
    const AssetUser hair = asset("hair.stat", kAnimationAsset);
    MaxAssetHandler handler(0, {mFolder.path("listed.vdb")});
    struct Case {
        const char* what;
        String id;
        Io::Path path;
    };
    const Case cases[] = {
        {"an id that is no GUID", u"texture", mElsewhere.path("secret.txt")},
        {"the GUID of no asset", u"{0000ABCD-0000-0000-0000-000000000001}", mElsewhere.path("secret.txt")},
        {"a path beside which a slave wants hair files", idOf(hair), mElsewhere.path("secret.stat")},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(request(handler, c.id, c.path).empty()) << c.what;
    }
    EXPECT_THAT(mainLog(),
                HasSubstr("DR asset request \"texture\" for \"" + mElsewhere.path("secret.txt").nativeUtf8() +
                          "\" refused: the file is not an asset of this scene."));
    EXPECT_THAT(mainLog(), HasSubstr("refused: no file of this scene has that asset id."));
}

TEST_F(MaxAssetHandlerTest, FileOfTheMastersOwnEnumerationIsServedByPath) {
    mFolder.write("smoke.vdb", "grid");
    MaxAssetHandler handler(0, {mFolder.path("smoke.vdb")});
    // The id is no GUID, so the path decides. It matches the listed file despite the extra "./"
    // and is sent back under the id the slave used.
    EXPECT_THAT(request(handler, u"volume", mFolder.path("./smoke.vdb")),
                ElementsAre(SentAsset{mFolder.path("./smoke.vdb"), u"volume"}));
}

/// A new object of the materials area's class `id`.
template <typename T> T* createMtlAreaObject(const SClass_ID superClass, const Class_ID id) {
    for (ClassDesc* const cd : MaxStandIn::mtlAreaClasses()) {
        if (cd->SuperClassID() == superClass && cd->ClassID() == id) {
            return static_cast<T*>(cd->Create(FALSE));
        }
    }
    return nullptr;
}

TEST_F(MaxAssetHandlerTest, SceneEnumerationListsTheResolvedFilesOfNodesAndRenderer) {
    mFolder.write("wood.png", "pixels");
    mFolder.write("sky.hdr", "pixels");
    BitmapTex* const wood = createMtlAreaObject<BitmapTex>(TEXMAP_CLASS_ID, BMTEX_CLASS_ID);
    BitmapTex* const sky = createMtlAreaObject<BitmapTex>(TEXMAP_CLASS_ID, BMTEX_CLASS_ID);
    BitmapTex* const lost = createMtlAreaObject<BitmapTex>(TEXMAP_CLASS_ID, BMTEX_CLASS_ID);
    Mtl* const material = createMtlAreaObject<Mtl>(MATERIAL_CLASS_ID, DMTL_CLASS_ID);
    ASSERT_TRUE(wood && sky && lost && material);
    wood->SetMapName(mFolder.path("wood.png").nativeStr().toWide().c_str());
    sky->SetMapName(mFolder.path("sky.hdr").nativeStr().toWide().c_str());
    lost->SetMapName(L"/nowhere/lost.png");
    material->SetSubTexmap(0, wood);
    material->SetSubTexmap(1, lost);
    INode* const parent = GetCOREInterface()->CreateObjectNode(nullptr);
    INode* const child = GetCOREInterface()->CreateObjectNode(nullptr);
    // The material goes on the child and not on a node right below the root, so the search has to
    // walk down the tree to find wood.png.
    parent->AttachChild(child);
    child->SetMtl(material);

    // Files that cannot be found on the master are no files it could send.
    EXPECT_THAT(MaxAssetHandler::collectSceneFiles(GetCOREInterface()->GetRootNode(), sky),
                testing::UnorderedElementsAre(mFolder.path("wood.png"), mFolder.path("sky.hdr")));
    // No node or material holds this map, so the test has to delete it.
    sky->DeleteThis();
}

TEST_F(MaxAssetHandlerTest, HairFileSendsTheFileOfTheRenderedFrame) {
    // The frame number is put before the extension with four digits: hair.stat at frame 7 is
    // hair0007.stat.
    mFolder.write("hair0007.stat", "frame 7");
    const AssetUser hair = asset("hair.stat", kAnimationAsset);
    MaxAssetHandler atFrame7(7, {});
    EXPECT_THAT(request(atFrame7, idOf(hair), mFolder.path("hair.stat")),
                ElementsAre(SentAsset{mFolder.path("hair0007.stat"), idOf(hair)}));

    MaxAssetHandler atFrame8(8, {});
    // No file was written for frame 8. The id is known, so this is reported to the user by the
    // name of the frame's file, where a refused request just goes to the log.
    EXPECT_TRUE(request(atFrame8, idOf(hair), mFolder.path("hair.stat")).empty());
    EXPECT_THAT(messages(), ElementsAre("38: Hair&Fur animation file '" + mFolder.path("hair0008.stat").nativeUtf8() +
                                        "' cannot be located. Make sure the path to the file is correct and it is "
                                        "accessible for reading."));
}

TEST_F(MaxAssetHandlerTest, ImageFileListIsSentAsItsImagesAndAListOfTheirIds) {
    mFolder.write("a.png", "A");
    mFolder.write("b.png", "B");
    // Mixes both kinds of line ends, a comment, an empty line, an entry without a count and one
    // whose image does not exist.
    mFolder.write("anim.ifl", "a.png 3\r\n; a comment\n\nb.png\nmissing.png\n");
    const AssetUser list = asset("anim.ifl", kBitmapAsset);
    MaxAssetHandler handler(0, {});

    const Stack<SentAsset> sent = request(handler, idOf(list), mFolder.path("anim.ifl"));
    // Asking again for the same file and type answers the id the handler used, so the expected ids
    // can be fetched after the request.
    const String a = assetUserIdToString(asset("a.png", kBitmapAsset));
    const String b = assetUserIdToString(asset("b.png", kBitmapAsset));
    const String missing = assetUserIdToString(asset("missing.png", kBitmapAsset));
    // Two images and then the list. The missing image is not sent, though it keeps its line in the
    // list.
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0], (SentAsset{mFolder.path("a.png"), a}));
    EXPECT_EQ(sent[1], (SentAsset{mFolder.path("b.png"), b}));
    EXPECT_EQ(sent[2].id, idOf(list));
    EXPECT_EQ(sent[2].path.extension(), String(u"ifl"));
    // An image's name is replaced by its id and its extension kept. The count is written out even
    // where the source had none, as 1, and comments and empty lines are gone.
    EXPECT_EQ(contents[2], (a + u".png 3\n" + b + u".png 1\n" + missing + u".png 1\n").asUtf8());
    // Sending is synchronous, so the temporary list can go at once.
    EXPECT_FALSE(Io::fileExists(sent[2].path));
}

TEST(ImageFileListTest, LinesGiveNamesAndHoldCounts) {
    TestFolder folder;
    // The last word is a hold count just if it is a number, so "x" stays part of the name and the
    // count is 1. Blanks inside or before a name are kept, a negative count is passed on, and an
    // absolute path is not joined to the list's folder.
    folder.write("list.ifl", "one.png 3\nfile with blanks.png 12\nnot counted.png x\n;skipped.png\n/abs/two.png -2\n"
                             " lead.png\n");
    EXPECT_THAT(readImageFileList(folder.path("list.ifl")),
                ElementsAre(ImageFileListEntry{folder.path("one.png"), 3},
                            ImageFileListEntry{folder.path("file with blanks.png"), 12},
                            ImageFileListEntry{folder.path("not counted.png x"), 1},
                            ImageFileListEntry{Io::Path(u"/abs/two.png"), -2},
                            ImageFileListEntry{folder.path(" lead.png"), 1}));
    // A list that cannot be read gives no entries.
    EXPECT_TRUE(readImageFileList(folder.path("absent.ifl")).empty());
}

TEST(DrAssetsTest, FrameFilesAndIdTexts) {
    EXPECT_EQ(hairFurFramePath(Io::Path(u"/hair/hair.stat"), 7), Io::Path(u"/hair/hair0007.stat"));
    // Four digits are a minimum, so 12345 is not cut. The extension comes out in lower case while
    // the name keeps its case.
    EXPECT_EQ(hairFurFramePath(Io::Path(u"/hair/Fur.STAT"), 12345), Io::Path(u"/hair/Fur12345.stat"));

    IAssetManager::GetInstance()->Reset();
    const AssetUser stat = IAssetManager::GetInstance()->GetAsset(MSTR(L"/x/h.STAT"), kAnimationAsset, true);
    const AssetUser ifl = IAssetManager::GetInstance()->GetAsset(MSTR(L"/x/l.Ifl"), kBitmapAsset, true);
    const AssetUser statBitmap = IAssetManager::GetInstance()->GetAsset(MSTR(L"/x/h.stat"), kBitmapAsset, true);
    // The case of the extension does not matter, but the asset type does: the same kind of file
    // registered as a bitmap is no hair file.
    EXPECT_TRUE(isHairFurStatAsset(stat));
    EXPECT_FALSE(isHairFurStatAsset(statBitmap));
    EXPECT_TRUE(isImageFileListAsset(ifl));
    EXPECT_FALSE(isImageFileListAsset(stat));

    const String braced(stat.GetId().ToString().data());
    // Skips the opening brace and takes the 36 characters of the GUID, which leaves the closing
    // brace out too.
    EXPECT_EQ(assetUserIdToString(stat), braced.substring(1, 36).toLower());
    EXPECT_FALSE(assetUserIdToString(stat).contains(u"{"));
}

} // namespace
} // namespace Tulmar::Vantor::DrTesting
