/*
 * Saves chosen elements as ordinary image files in a background job. save() stores the request
 * under mLock and restarts the job; run() copies the request out under the same lock, then pulls
 * each element's full-resolution pixels from the input and hands them to the writer. Problems
 * leave run() as exceptions, success goes to the finished slot. As a node of the graph it alters
 * nothing: computeColor passes requests on to the input.
 */
#include "base/pipeline/SaveSeparateOperator.h"

#include "base/image/ElementNames.h"
#include "base/pipeline/OperatorUtils.h"
#include "tulmar/string/Escape.h"

namespace Tulmar::Vantor::Pipeline {

namespace {

const String JOB_NAME = u"Pipeline_SaveSeparateOperator";

void writeWithImageLibrary(const Io::Path& path, const IImageIterator& pixels, const bool flag,
                           const ImageFormat format, const ImageSaveSettings& settings) {
    saveImage(path, pixels, flag, format, settings);
}

} // namespace

Io::Path separateFilePath(const Io::Path& path, const String& element) {
    const String text = path.genericStr();
    // Splits at the last dot: "out/a.b.png" gives the base "out/a.b" and the extension "png", so
    // the element's name lands between "out/a.b_" and ".png".
    const i32 dot = text.findLast(u".");
    String base = dot < 0 ? text : text.substring(0, dot);
    const String extension = dot < 0 ? String() : text.substring(dot + 1);
    if (!element.isEmpty()) {
        base += u"_" + Str::escapeFilename(ElementNames::fromLayerName(element));
    }
    return Io::Path(base + u"." + extension);
}

// run() calls mWriter without a check, so an empty writer is replaced here.
SaveSeparateOperator::SaveSeparateOperator(Writer writer)
    : mWriter(writer ? std::move(writer) : Writer(writeWithImageLibrary)) {}

SaveSeparateOperator::~SaveSeparateOperator() {
    // Has to be done in this destructor: run() uses members of this class, and they are destroyed
    // before the base destructors start.
    shutDown();
}

Stack<ElementInfo> SaveSeparateOperator::getSavableElements(const Filter& filter) {
    Stack<ElementInfo> savable;
    for (const ElementInfo& e : input().getElements()) {
        if (isSavableAlone(e) && (!filter || filter(e))) {
            savable.push(e);
        }
    }
    return savable;
}

void SaveSeparateOperator::save(const Stack<ElementInfo>& elements, Io::Path path, const ImageFormat format,
                                const ImageSaveSettings& settings) {
    {
        LockGuard guard(mLock);
        mElements = elements;
        mPath = std::move(path);
        mFormat = format;
        mSettings = settings;
    }
    // Restarted after the lock is released, since run() takes the same lock to copy the request.
    AsyncMixin::restart(JOB_NAME);
}

OptionalColor SaveSeparateOperator::computeColor(const String& element, const Bucket& region, const f32 zoom,
                                                 const ImageOperatorsFlags flags) {
    return computeColorWaiting(input(), element, region, zoom, flags);
}

void SaveSeparateOperator::run() {
    Stack<ElementInfo> elements;
    Io::Path path;
    ImageFormat format;
    ImageSaveSettings settings;
    {
        // The run works on its own copies, so a later save() can replace the members while files
        // are being written.
        LockGuard guard(mLock);
        elements = mElements;
        path = mPath;
        format = mFormat;
        settings = mSettings;
    }
    reportTitle(u"Saving progress");
    reportProgress(0.f);
    if (path.fileName().isEmpty() || path.extension().isEmpty()) {
        throw Exception(u"Well-formed output image path having a file extension is expected.");
    }
    if (elements.empty()) {
        throw Exception(
            u"There are not selected any render elements that can be saved. You need to select at least one.");
    }

    // Floating-point files keep linear colours; the others get what the canvas shows.
    ImageOperatorsFlags flags(ImageOperatorsFlag::WAIT_FOR_ASYNC);
    if (format == ImageFormat::EXR || format == ImageFormat::HDR) {
        flags |= ImageOperatorsFlag::SKIP_DISPLAY_GAMMA;
    }
    for (const ElementInfo& element : elements) {
        // Regions count from the data window's corner: a window from x 100 to 500 is requested as
        // 0 to 400.
        const Bucket window = input().getDataWindow();
        const Bucket region{0, 0, window.width(), window.height()};
        const OptionalColor pixels =
            region.isEmpty() ? OptionalColor() : computeColorWaiting(input(), element.name, region, 1.f, flags);
        // An empty window makes no request and ends here too, as does a single-channel element in
        // the caller's list. Files of earlier elements are already written by then.
        if (!pixels || pixels->size() != region.size() || !isColorElement(element)) {
            throwNoImageData(element.name);
        }
        const Io::Path file = elements.size() == 1 ? path : separateFilePath(path, element.name);
        const bool flag = (element.flags & ElementInfo::SEPARATE_FILE) != 0;
        if (element.kind == ElementInfo::RGBA) {
            mWriter(file, RgbaImageIterator<0>(*pixels), flag, format, settings);
        } else {
            mWriter(file, RgbImageIterator<0>(*pixels), flag, format, settings);
        }
    }
    reportProgress(1.f);
    notify(finished, savedMessage(path));
}

} // namespace Tulmar::Vantor::Pipeline
