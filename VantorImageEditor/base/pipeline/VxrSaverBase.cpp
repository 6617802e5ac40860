/*
 * Carries the request and the start and end of a run for both layered EXR savers. request() stores
 * the path and restarts the job; the derived run() calls beginRun(), fills a builder and passes it
 * to finishRun(). Errors leave as exceptions, so the value 1 and the finished text are sent only
 * after a successful save.
 */
#include "base/pipeline/VxrSaverBase.h"

#include "base/core/PropertyGroups.h"
#include "base/image/ExrSaver.h"
#include "base/pipeline/OperatorUtils.h"

namespace Tulmar::Vantor::Pipeline {

namespace {

const String JOB_NAME = u"Pipeline_SaveVxrOperator";

Expected<void> saveExr(const ChannelImage& image, const Io::Path& path) {
    return ExrSaver().save(image, path);
}

} // namespace

VxrSaverBase::VxrSaverBase(Saver saver)
    : mSaver(saver ? std::move(saver) : Saver(saveExr)) {}

OptionalColor VxrSaverBase::computeColor(const String& element, const Bucket& region, const f32 zoom,
                                         const ImageOperatorsFlags flags) {
    return computeColorWaiting(input(), element, region, zoom, flags);
}

void VxrSaverBase::request(Io::Path path, const Function<void()>& store) {
    {
        LockGuard guard(mRequestLock);
        mPath = std::move(path);
        // Runs with the lock held, so the path and the saver's own fields change as one request.
        if (store) {
            store();
        }
    }
    // Outside the lock, which the run itself takes in beginRun().
    AsyncMixin::restart(JOB_NAME);
}

Io::Path VxrSaverBase::beginRun(const Function<void()>& copy) {
    Io::Path path;
    {
        LockGuard guard(mRequestLock);
        path = mPath;
        if (copy) {
            copy();
        }
    }
    reportTitle(u"Saving progress");
    reportProgress(0.f);
    if (path.fileName().isEmpty()) {
        throw Exception(u"Well-formed output image path is expected.");
    }
    return path;
}

void VxrSaverBase::finishRun(VxrImageBuilder& builder, const Io::Path& path) {
    builder.writeSettings(settings(), PropertyGroups::all());
    // The saver returns its error as a value; it is thrown below so that it leaves the run like
    // the other failures.
    const Expected<void> saved = mSaver(builder.image(), path);
    if (!saved) {
        throw Exception(saved.error());
    }
    reportProgress(1.f);
    notify(finished, savedMessage(path));
}

} // namespace Tulmar::Vantor::Pipeline
