#pragma once

#include "tulmar/core/Stack.h"
#include "tulmar/io/Path.h"
#include "vantor/render/DrMaster.h"

namespace Tulmar::Vantor {

/// One image of an image file list ("*.ifl"), held for `count` frames.
struct ImageFileListEntry {
    Io::Path path;
    i64 count = 1;

    friend bool operator==(const ImageFileListEntry&, const ImageFileListEntry&) = default;
};

/// The images of a list, line by line: empty lines and lines starting with ";" are skipped; "name 3" holds "name"
/// for 3 frames when the text after the last blank is an integer, any other line is a name held once. Names are
/// relative to the list's folder. A list that cannot be read gives no entries.
Stack<ImageFileListEntry> readImageFileList(const Io::Path& listPath);

/// Sends every existing image of the list under its bitmap asset's id, then a rewritten list that names the images
/// by those ids, under `requestId`. The temporary rewritten list is deleted after it was sent; `send` transfers a
/// file before it returns. Throws Tulmar::Exception when the temporary list cannot be written.
void sendImageFileList(const Io::Path& listPath, const String& requestId, const IAssetHandler::Send& send);

} // namespace Tulmar::Vantor
