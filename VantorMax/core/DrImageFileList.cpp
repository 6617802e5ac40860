/*
 * Reads an image file list and sends it with its images under asset ids instead of file names.
 * parseLine() makes one entry of each line that readImageFileList() keeps, and sendImageFileList()
 * turns the entries into transfers and a rewritten list.
 */
#include "VantorMax/core/DrImageFileList.h"

#include "VantorMax/core/DrAssets.h"

#include "max.h"

#include "tulmar/core/Exception.h"
#include "tulmar/io/Files.h"
#include "tulmar/io/StandardPaths.h"

namespace Tulmar::Vantor {

namespace {

ImageFileListEntry parseLine(const String& line, const Io::Path& folder) {
    const i32 blank = line.findLast(u" ");
    // "my sky.tga 12" gives "my sky.tga" for 12 frames; in "my sky.tga" the text after the blank
    // is no integer, so the whole line is the name, held once.
    if (blank > 0) {
        if (const Optional<i64> count = line.substring(blank + 1).toInt()) {
            return {folder / Io::Path(line.substring(0, blank)), *count};
        }
    }
    return {folder / Io::Path(line), 1};
}

} // namespace

Stack<ImageFileListEntry> readImageFileList(const Io::Path& listPath) {
    Stack<ImageFileListEntry> entries;
    const Expected<std::string> content = Io::readWholeFile(listPath);
    if (!content) {
        return entries;
    }
    const Io::Path folder = listPath.parentDirectory();
    for (String line : String::fromUtf8(*content).split(u"\n")) {
        // Splitting at "\n" leaves the "\r" of Windows line ends, which would otherwise become
        // part of the count or the name.
        if (line.endsWith(u"\r")) {
            line = line.substring(0, line.size() - 1);
        }
        if (!line.isEmpty() && !line.startsWith(u";")) {
            entries.push(parseLine(line, folder));
        }
    }
    return entries;
}

void sendImageFileList(const Io::Path& listPath, const String& requestId, const IAssetHandler::Send& send) {
    using namespace MaxSDK::AssetManagement;
    std::string rewritten;
    for (const ImageFileListEntry& entry : readImageFileList(listPath)) {
        const AssetUser asset =
            IAssetManager::GetInstance()->GetAsset(MSTR(entry.path.nativeStr().toWide()), kBitmapAsset, true);
        const String id = assetUserIdToString(asset);
        // A missing image is not sent but keeps its line in the list, so the frames of the entries
        // after it do not shift.
        if (Io::fileExists(entry.path)) {
            send(entry.path, id);
        }
        // With the id "ab12", the entry "sky.tga 3" becomes "ab12.tga 3".
        rewritten += (id + u"." + entry.path.extension() + u" " + String::fromInt(entry.count) + u"\n").asUtf8();
    }
    const Optional<Io::Path> temporary = Io::StandardPaths::temporary();
    if (!temporary) {
        throw Exception(u"No temporary folder for the image file list " + listPath.genericStr().quoted() + u".");
    }
    const Io::Path list = Io::createRandomNamedFile(*temporary, u"ifl");
    if (const Expected<void> written = Io::rewriteWholeFile(list, rewritten); !written) {
        (void)Io::deletePath(list);
        throw Exception(written.error());
    }
    send(list, requestId);
    (void)Io::deletePath(list);
}

} // namespace Tulmar::Vantor
