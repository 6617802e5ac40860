#pragma once

#include "base/pipeline/AsyncMixin.h"
#include "base/pipeline/OperatorMixins.h"
#include "base/pipeline/ProgressMixin.h"
#include "tulmar/io/ImageIo.h"
#include "tulmar/thread/Locks.h"

namespace Tulmar::Vantor::Pipeline {

/// Writes, on its own thread, what the display shows (its input is the display end of the graph) into ordinary
/// image files, one per chosen element, at full resolution.
class SaveSeparateOperator : public DependentMixin<1, AsyncMixin<ProgressMixin<IOperator>>> {
public:
    using Writer = Function<void(const Io::Path& path, const IImageIterator& pixels, bool flag, ImageFormat format,
                                 const ImageSaveSettings& settings)>;
    using Filter = Function<bool(const ElementInfo& element)>;

    /// Without a writer, the base library's image writer.
    explicit SaveSeparateOperator(Writer writer = {});
    ~SaveSeparateOperator() override;

    /// The input's colour elements that are not hidden and that `filter` (when set) accepts.
    Stack<ElementInfo> getSavableElements(const Filter& filter = {});
    /// Starts writing `elements` (one file each when there are several) in `format`; the result arrives through
    /// the callbacks.
    void save(const Stack<ElementInfo>& elements, Io::Path path, ImageFormat format, const ImageSaveSettings& settings);

    OptionalColor computeColor(const String& element, const Bucket& region, f32 zoom,
                               ImageOperatorsFlags flags) override;

protected:
    void run() override;

private:
    SimpleLock mLock;
    Stack<ElementInfo> mElements;
    Io::Path mPath;
    ImageFormat mFormat = ImageFormat::PNG;
    ImageSaveSettings mSettings;
    Writer mWriter;
};

/// The file of one element when several are saved to `path`: "_" and the element's escaped external name before
/// the extension; the beauty keeps the plain name.
Io::Path separateFilePath(const Io::Path& path, const String& element);

} // namespace Tulmar::Vantor::Pipeline
