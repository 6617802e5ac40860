// An image file list (".ifl"), read and rewritten for the slaves under its images' asset ids. Sending only records
// what would be sent, and the images it names are looked for beside the list in the harness's private folder.

#include "FuzzSupport.h"

#include "VantorMax/core/DrImageFileList.h"

#include "tulmar/core/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, const size_t size) {
    const Tulmar::Io::Path path = Tulmar::Fuzz::writeInput(data, size, "ifl");
    for (const Tulmar::Vantor::ImageFileListEntry& entry : Tulmar::Vantor::readImageFileList(path)) {
        const Tulmar::String text = entry.path.genericStr();
        Tulmar::Fuzz::touch(text.data(), size_t(text.size()) * 2);
        Tulmar::Fuzz::touchValue(entry.count);
    }
    try {
        Tulmar::Vantor::sendImageFileList(path, u"fuzz", [](const Tulmar::Io::Path& sent, const Tulmar::String& id) {
            const Tulmar::String text = sent.genericStr();
            Tulmar::Fuzz::touch(text.data(), size_t(text.size()) * 2);
            Tulmar::Fuzz::touch(id.data(), size_t(id.size()) * 2);
        });
    } catch (const Tulmar::Exception& e) {
        Tulmar::Fuzz::touch(e.message().data(), size_t(e.message().size()) * 2);
    }
    return 0;
}
