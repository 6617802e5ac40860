/*
 * Adds the channels of a multi-part file's later parts to an image that already holds the first
 * part's. The file is opened a second time through the multi-part interface, the later parts are
 * tested against the first part's window, and then they are decoded one after the other. Failures
 * are thrown to the caller, and the image may by then have gained channels from some of the parts.
 */
#include "base/image/ExrParts.h"

#include "base/image/ExrStreams.h"
#include "tulmar/core/Exception.h"

#include <OpenEXR/ImfChannelList.h>
#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfInputPart.h>
#include <OpenEXR/ImfMultiPartInputFile.h>
#include <OpenEXR/ImfPartType.h>
#include <OpenEXR/ImfThreading.h>
#include <OpenEXR/ImfVersion.h>

namespace Tulmar::Vantor {

namespace {

// An unnamed part is shown by its index, which counts from 0: the file's second part reads "number
// 1".
String partName(const Imf::Header& header, const i32 index) {
    return header.hasName() ? String::fromUtf8(header.name()).quoted() : u"number " + String::fromInt(index);
}

/// The names of the parts that cannot join the first one, separated by commas; empty when all can.
String refusedParts(const Imf::MultiPartInputFile& file, const Imath::Box2i& window) {
    String names;
    for (i32 part = 1; part < file.parts(); ++part) {
        const Imf::Header& header = file.header(part);
        // A part without a type attribute counts as flat; type() is asked just when the attribute
        // exists, as it throws otherwise.
        const bool deep = header.hasType() && Imf::isDeepData(header.type());
        if (deep || header.dataWindow() != window) {
            names += (names.isEmpty() ? u"" : u", ") + partName(header, part);
        }
    }
    return names;
}

/// Sizes a channel for every pixel of the part's channel list that the editor reads and points the part's frame
/// buffer at it; HALF samples are widened to float by OpenEXR.
Imf::FrameBuffer addChannels(const Imf::Header& header, const Imath::Box2i& window, ChannelImage& image) {
    const i64 width = i64(window.max.x) - window.min.x + 1;
    const i64 height = i64(window.max.y) - window.min.y + 1;
    // refusedParts has already made sure that the part's own window equals this one, so the first
    // part's origin and stride suit it. A window 50 wide that starts at (-5, 2) gives 50 × 2 - 5 =
    // 95 values.
    const ptrdiff_t origin = ptrdiff_t(width * window.min.y + window.min.x);
    Imf::FrameBuffer frameBuffer;
    for (auto it = header.channels().begin(); it != header.channels().end(); ++it) {
        const Imf::PixelType type = it.channel().type;
        if (type != Imf::UINT && type != Imf::HALF && type != Imf::FLOAT) {
            continue;
        }
        const String name = String::fromUtf8(it.name());
        // The image already holds the first part's channels, so a later part that stores another
        // channel R is refused; part names are not used to tell the two apart.
        if (image.channels().contains(name)) {
            throw Exception(u"File stores duplicate channels.");
        }
        std::unique_ptr<IChannel> channel;
        char* base;
        if (type == Imf::UINT) {
            auto typed = std::make_unique<UIntChannel>(name);
            typed->resize(u32(width), u32(height));
            base = reinterpret_cast<char*>(typed->data() - origin);
            channel = std::move(typed);
        } else {
            auto typed = std::make_unique<FloatChannel>(name);
            typed->resize(u32(width), u32(height));
            base = reinterpret_cast<char*>(typed->data() - origin);
            channel = std::move(typed);
        }
        frameBuffer.insert(
            it.name(), Imf::Slice(type == Imf::UINT ? Imf::UINT : Imf::FLOAT, base, 4, size_t(4 * width), 1, 1, 0.0));
        image.addChannel(*channel);
    }
    return frameBuffer;
}

} // namespace

void readFurtherExrParts(const Io::Path& path, const i32 version, const Imath::Box2i& window, ChannelImage& image) {
    if (!Imf::isMultiPart(version)) {
        return;
    }
    Io::FileInputStream stream(path);
    ExrIStreamAdapter adapter(path.nativeUtf8(), stream);
    Imf::MultiPartInputFile file(adapter, Imf::globalThreadCount());
    // The multi-part flag may be set on a file with a single part, which leaves nothing to add.
    if (file.parts() < 2) {
        return;
    }
    // Tested for the later parts together before a channel is added, so one message names those
    // that do not fit and the image is still unchanged.
    const String refused = refusedParts(file, window);
    if (!refused.isEmpty()) {
        throw Exception(u"File stores parts that cannot be opened together with its first part.\n\nThese parts hold "
                        u"deep pixels or a data window other than the first part's: " +
                        refused + u".");
    }
    for (i32 part = 1; part < file.parts(); ++part) {
        const Imf::FrameBuffer frameBuffer = addChannels(file.header(part), window, image);
        Imf::InputPart input(file, part);
        input.setFrameBuffer(frameBuffer);
        input.readPixels(window.min.y, window.max.y);
    }
}

} // namespace Tulmar::Vantor
