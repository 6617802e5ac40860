/*
 * Checks how the copy of the scene meant for slaves is written into the configuration folder and
 * deleted again. saveDrScene saves the open scene under a random name or, on a network server,
 * copies the current scene file, and answers an empty path on failure. removeOldDrSceneFiles takes
 * such a path and clears the copies of this instance, leaving other scene files alone.
 */
#include "VantorMax/core/DrSceneFiles.h"

#include "VantorMax/tests/dr/DrFixture.h"

#include <gmock/gmock.h>

#include <regex>

namespace Tulmar::Vantor::DrTesting {
namespace {

using testing::HasSubstr;

class DrSceneFilesTest : public DrFixture {
protected:
    static std::vector<std::string> sceneCopies() {
        std::vector<std::string> names;
        // Lists by extension and not by the name of the copies, so a test also sees whether
        // unrelated scene files survived.
        for (const Io::Path& file : Io::getFiles(getPluginConfigDir(), {u"max"})) {
            names.push_back(file.fileName().asUtf8());
        }
        return names;
    }
};

TEST_F(DrSceneFilesTest, TwoRendersWriteTwoRandomCopiesThatClosingDeletes) {
    GetCOREInterface()->SetCurFilePath(MSTR(L"/scenes/work.max"));
    const Io::Path first = saveDrScene();
    const Io::Path second = saveDrScene();

    const std::regex name("sent_scene-[0-9]{1,10}\\.max");
    EXPECT_TRUE(std::regex_match(first.fileName().asUtf8(), name)) << first.genericStr();
    EXPECT_TRUE(std::regex_match(second.fileName().asUtf8(), name)) << second.genericStr();
    EXPECT_NE(first, second);
    // Rebuilding the path from the bare file name shows that the copy lies directly in the
    // configuration folder, not in a subfolder.
    EXPECT_EQ(first, getPluginConfigDir() / Io::Path(first.fileName()));
    EXPECT_TRUE(Io::fileExists(first));
    EXPECT_TRUE(Io::fileExists(second));
    // Saving the copy neither makes it the current file nor marks the scene saved.
    EXPECT_EQ(String(GetCOREInterface()->GetCurFilePath().data()), String(u"/scenes/work.max"));

    // Just the second path is handed over, yet the first copy has to go as well.
    removeOldDrSceneFiles(second);
    EXPECT_TRUE(sceneCopies().empty());
}

TEST_F(DrSceneFilesTest, ClosingLeavesCopiesOfOtherInstancesAndOtherFiles) {
    const Io::Path ours = saveDrScene();
    // Another running 3ds Max shares the configuration folder; its slaves may still be loading its copy.
    ASSERT_TRUE(Io::rewriteWholeFile(getPluginConfigDir() / Io::Path(u"sent_scene-12345.max"), "theirs"));
    ASSERT_TRUE(Io::rewriteWholeFile(getPluginConfigDir() / Io::Path(u"library.max"), "kept"));

    removeOldDrSceneFiles(ours);
    EXPECT_THAT(sceneCopies(), testing::UnorderedElementsAre("sent_scene-12345.max", "library.max"));

    // An empty path, as a failed save gives, must not be taken as leave to delete what matches the
    // name pattern.
    removeOldDrSceneFiles(Io::Path());
    EXPECT_EQ(sceneCopies().size(), 2u);
}

TEST_F(DrSceneFilesTest, NetworkServerCopiesTheCurrentSceneFile) {
    const Io::Path current = getPluginConfigDir() / Io::Path(u"job.max");
    // This text is no saved scene, so finding it in the copy proves that the file was copied and
    // not the open scene saved.
    ASSERT_TRUE(Io::rewriteWholeFile(current, "scene bytes"));
    GetCOREInterface()->SetCurFilePath(MSTR(current.nativeStr().toWide()));
    GetCOREInterface()->SetNetServer(TRUE);

    const Io::Path copy = saveDrScene();
    EXPECT_EQ(Io::readWholeFile(copy).valueOr(""), "scene bytes");
    removeOldDrSceneFiles(copy);
    EXPECT_THAT(sceneCopies(), testing::ElementsAre("job.max"));
}

TEST_F(DrSceneFilesTest, CopyThatCannotBeWrittenIsReportedAndGivesNoPath) {
    // The source does not exist, so the copying a network server does has to fail.
    GetCOREInterface()->SetCurFilePath(MSTR(L"/nowhere/missing.max"));
    GetCOREInterface()->SetNetServer(TRUE);

    EXPECT_TRUE(saveDrScene().isEmpty());
    // A network server is quiet: the error reaches the log, not the window.
    EXPECT_THAT(mainLog(),
                HasSubstr("Cannot save temporary DR scene to: \"" + getPluginConfigDir().nativeUtf8() + "sent_scene-"));
    // The failed attempt must not leave a partial copy behind either.
    EXPECT_TRUE(Io::getFiles(getPluginConfigDir(), {u"max"}).empty());
}

} // namespace
} // namespace Tulmar::Vantor::DrTesting
