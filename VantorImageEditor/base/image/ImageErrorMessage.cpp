/*
 * Turns a raw failure text into the sentence shown to the user, rewriting it in steps that each
 * work on the previous one's result.
 */
#include "base/image/ImageErrorMessage.h"

namespace Tulmar::Vantor {

String imageErrorMessage(const String& text, const Io::Path& path) {
    String message = text.isEmpty() ? String(u"Unknown error has occurred.") : text;
    if (!path.isEmpty()) {
        const String native = path.nativeStr();
        // Both spellings of the path are unified before the contains test, or a text naming the
        // file in generic form would still get the prefix.
        message = message.replaceAll(path.genericStr(), native);
        message = message.replaceAll(u"'" + native + u"'", u"\"" + native + u"\"");
        if (!message.contains(native)) {
            message = u"Cannot operate with image file \"" + native + u"\". " + message;
        }
    }
    message = message.replaceAll(u"File is not an image file.", u"File is not a supported image file.").trim();
    if (!message.endsWith(u".")) {
        message += u'.';
    }
    return message;
}

} // namespace Tulmar::Vantor
