/*
 * Saves a core's frame buffer and statistics as a layered EXR; a failure is logged when there is a
 * logger and returned as false, and the save options are not used.
 */
#include "vantor/core/IRenderSaver.h"

#include "vantor/core/IRenderingCore.h"

namespace Tulmar::Vantor {

namespace {

class RenderSaver final : public IRenderSaver {
public:
    explicit RenderSaver(IRenderingCore& core)
        : mCore(core) {}

    bool save(const Io::Path& path, const RenderSaveOptions&) override {
        const IStatistics* statistics = mCore.getStatistics();
        Expected<void> saved = mCore.getFrameBuffer()->saveLayeredExr(path, *statistics);
        if (!saved) {
            if (const SharedPtr<ILogger> logger = mCore.getLogger()) {
                logger->logText({LogLineType::ERROR, saved.error()});
            }
            return false;
        }
        return true;
    }

private:
    // Held by reference, so the core must outlive the saver.
    IRenderingCore& mCore;
};

} // namespace

SharedPtr<IRenderSaver> IRenderSaver::create(IRenderingCore& core) {
    return makeShared<RenderSaver>(core);
}

} // namespace Tulmar::Vantor
