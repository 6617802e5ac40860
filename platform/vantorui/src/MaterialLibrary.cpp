/*
 * Reads the local material names from an XML catalogue beside the resource file and keeps them as
 * an indexed list with use counts. The assets directory is process-wide state that must be set
 * before materials are loaded; the path functions build on it and pass its absence on as an error.
 * Loading turns such errors into exceptions before the list is touched. Materials are only
 * appended, so an index stays valid while the library lives.
 */
#include "vantorui/MaterialLibrary.h"

#include "tulmar/core/Exception.h"
#include "tulmar/io/Files.h"
#include "tulmar/string/XmlReaderNode.h"

namespace Tulmar::Vantor::MaterialLibrary {

namespace {

struct PathState {
    std::mutex mutex;
    Optional<Io::Path> assets;
};

PathState& pathState() {
    static PathState instance;
    return instance;
}

// The error text of a failing step becomes the text of the exception. One material without a name
// rejects the whole catalogue, while a materials element without children gives an empty list.
Stack<String> readCatalogue() {
    const Expected<Io::Path> resource = Paths::localResourceFile();
    if (!resource) {
        throw Exception(resource.error());
    }
    // VantorMaterialLibrary.mat becomes VantorMaterialLibrary.xml in the same folder.
    const Io::Path catalogue = resource->changeExtension(String::fromAscii("xml"));
    const Expected<std::string> bytes = Io::readWholeFile(catalogue);
    if (!bytes) {
        throw Exception(bytes.error());
    }
    const Expected<String> text = String::fromUtf8Strict(*bytes);
    if (!text) {
        throw Exception(text.error());
    }
    const Expected<XmlReaderNode> document = XmlReaderNode::parse(*text);
    if (!document) {
        throw Exception(document.error());
    }
    const XmlReaderNode* root = document->child(String::fromAscii("materials"));
    if (!root) {
        throw Exception(String::fromAscii("The material catalogue has no materials element."));
    }
    Stack<String> names;
    for (const XmlReaderNode* material : root->enumerateChildren(String::fromAscii("material"))) {
        const Optional<String> name = material->attribute(String::fromAscii("name"));
        if (!name) {
            throw Exception(String::fromAscii("A material of the material catalogue has no name."));
        }
        names.push(*name);
    }
    return names;
}

} // namespace

void Paths::setAssetsDirectory(Optional<Io::Path> directory) {
    std::lock_guard lock(pathState().mutex);
    pathState().assets = std::move(directory);
}

Expected<Io::Path> Paths::assetsDirectory() {
    std::lock_guard lock(pathState().mutex);
    if (!pathState().assets) {
        return Unexpected(String::fromAscii("The location of the Material Library is not known."));
    }
    return *pathState().assets;
}

Expected<Io::Path> Paths::localResourceFile() {
    const Expected<Io::Path> assets = assetsDirectory();
    if (!assets) {
        return assets;
    }
    return *assets / Io::Path(String::fromAscii("VantorMaterialLibrary.mat"));
}

void Library::setOnErrorCallback(Function<void(const String&)> callback) {
    std::lock_guard lock(mMutex);
    mOnError = std::move(callback);
}

// The callback is copied and called outside the lock, so it may use this library or even replace
// itself. A report already under way can still reach the callback that was just replaced.
void Library::reportError(const String& message) {
    Function<void(const String&)> callback;
    {
        std::lock_guard lock(mMutex);
        callback = mOnError;
    }
    if (!callback) {
        return;
    }
    // Reports come from the library's own threads, where a failure has nowhere to go.
    try {
        callback(message);
    } catch (...) {
    }
}

// The file is read before the lock is taken, so readers of the list don't wait for it. Names
// aren't compared with those already listed: loading a catalogue of three materials twice gives
// six entries.
void Library::addLocalMaterials() {
    const Stack<String> names = readCatalogue();
    std::lock_guard lock(mMutex);
    for (const String& name : names) {
        mMaterials.push(Material{name, 0});
    }
}

i32 Library::getMaterialCount() const {
    std::lock_guard lock(mMutex);
    return mMaterials.size();
}

Optional<String> Library::getMaterialName(i32 index) const {
    std::lock_guard lock(mMutex);
    if (index < 0 || index >= mMaterials.size()) {
        return {};
    }
    return mMaterials[index].name;
}

bool Library::incrementMaterialUsageCount(i32 index) {
    std::lock_guard lock(mMutex);
    if (index < 0 || index >= mMaterials.size()) {
        return false;
    }
    ++mMaterials[index].uses;
    return true;
}

// An unknown index gives 0, the same as a material not yet used.
i32 Library::getMaterialUsageCount(i32 index) const {
    std::lock_guard lock(mMutex);
    return index >= 0 && index < mMaterials.size() ? mMaterials[index].uses : 0;
}

} // namespace Tulmar::Vantor::MaterialLibrary
