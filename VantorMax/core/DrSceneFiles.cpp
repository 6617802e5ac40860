/*
 * Saves scene copies for the slaves and later deletes those this process wrote. saveDrScene()
 * records each written path in a set shared through writtenCopies(), and removeOldDrSceneFiles()
 * deletes only files it finds there; the mutex guards the set in both.
 */
#include "VantorMax/core/DrSceneFiles.h"

#include "VantorMax/core/LogFunctions.h"
#include "VantorMax/core/PluginConfigDir.h"

#include "max.h"

#include "tulmar/core/System.h"
#include "tulmar/io/Files.h"
#include "vantor/render/MessageIds.h"

#include <mutex>
#include <set>

namespace Tulmar::Vantor {

namespace {

const String SCENE_COPY_PREFIX = u"sent_scene";

/// The scene copies this process wrote and has not deleted yet.
struct WrittenCopies {
    std::mutex mutex;
    std::set<Io::Path> paths;
};

WrittenCopies& writtenCopies() {
    static WrittenCopies copies;
    return copies;
}

bool writeSceneCopy(const Io::Path& path) {
    Interface* const max = GetCOREInterface();
    if (max->IsNetServer()) {
        // Copies the file on disk, so the result holds the scene as it was last saved.
        return bool(Io::copyFile(Io::Path(String(max->GetCurFilePath().data())), path));
    }
    return max->SaveToFile(path.nativeStr().toWide().c_str(), FALSE, FALSE) != FALSE;
}

} // namespace

Io::Path saveDrScene() {
    u32 number = 0;
    secureRandom(&number, sizeof(number));
    Io::Path path = getPluginConfigDir() / Io::Path(SCENE_COPY_PREFIX + u"-" + String::fromUInt(number) + u".max");
    if (!writeSceneCopy(path)) {
        logError(MessageId::MESSAGE_6,
                 String(u"Cannot save temporary DR scene to: \"") + path.nativeStr() + String(u"\"."));
        return {};
    }
    WrittenCopies& copies = writtenCopies();
    std::lock_guard guard(copies.mutex);
    // Recorded only after a successful write, and normalized as in the lookup, so that two
    // spellings of one path compare equal.
    copies.paths.insert(path.normalized());
    return path;
}

void removeOldDrSceneFiles(const Io::Path& scenePath) {
    if (scenePath.isEmpty()) {
        return;
    }
    WrittenCopies& copies = writtenCopies();
    std::lock_guard guard(copies.mutex);
    for (const Io::Path& file : Io::getFiles(scenePath.parentDirectory(), {u"max"})) {
        // The prefix filters out other scenes first; erase() then both tests that the copy is this
        // process's own and takes it off the record.
        if (file.fileName().startsWith(SCENE_COPY_PREFIX) && copies.paths.erase(file.normalized()) > 0) {
            (void)Io::deletePath(file);
        }
    }
}

} // namespace Tulmar::Vantor
