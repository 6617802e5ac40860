#pragma once

#include "base/image/ChannelImage.h"
#include "base/pipeline/AsyncMixin.h"
#include "base/pipeline/OperatorMixins.h"
#include "base/pipeline/ProgressMixin.h"
#include "base/pipeline/VxrImageBuilder.h"
#include "tulmar/io/Path.h"
#include "tulmar/thread/Locks.h"

namespace Tulmar::Vantor::Pipeline {

/// What the two layered EXR savers share. Input 0 is the load operator, input 1 the denoise operator; the loaded
/// image passes through unchanged. A save run reports its start, refuses a path without a file name, assembles the
/// image in its own way and ends by writing the settings and the file.
class VxrSaverBase : public DependentMixin<2, SettingsMixin<ImageInfoMixin<AsyncMixin<ProgressMixin<IOperator>>>>> {
public:
    using Saver = Function<Expected<void>(const ChannelImage& image, const Io::Path& path)>;

    OptionalColor computeColor(const String& element, const Bucket& region, f32 zoom,
                               ImageOperatorsFlags flags) override;

protected:
    /// Without a saver, the layered EXR writer.
    explicit VxrSaverBase(Saver saver);

    /// Stores the output path under the request lock, with what `store` adds, and requests a run.
    void request(Io::Path path, const Function<void()>& store = {});
    /// The output path stored last, copied under the request lock together with what `copy` takes, after which the
    /// windows are told that saving starts; throws for a path without a file name.
    Io::Path beginRun(const Function<void()>& copy = {});
    /// Writes the settings into the image, saves it to `path` and tells the windows; throws the saver's error.
    void finishRun(VxrImageBuilder& builder, const Io::Path& path);

    /// Guards the request: the path here, and what a saver adds to it.
    SimpleLock mRequestLock;

private:
    Io::Path mPath;
    Saver mSaver;
};

} // namespace Tulmar::Vantor::Pipeline
