#pragma once

#include "tulmar/core/Function.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/core/String.h"

#include <atomic>

namespace Tulmar::Vantor::Pipeline {

/// The callbacks through which an operator tells the editor's windows about its jobs. The window side fills the
/// slots before jobs start; an empty slot is skipped, and while `muted` is set no slot is called at all.
template <typename Base> class ProgressMixin : public Base {
public:
    template <typename Signature> using Slot = SharedPtr<Function<Signature>>;

    /// Set while the operator computes for a caller that wants no job reports.
    std::atomic<bool> muted = false;

    /// The title of the running job; an empty text when the job ends.
    Slot<void(const String&)> progressTitle;
    /// 0 at the start, fractions on the way, 1 at the end.
    Slot<void(f32)> progressValue;
    /// A new image is in place (the value is 0).
    Slot<void(i32)> imageChanged;
    /// The end of a job: empty, or a success text.
    Slot<void(const String&)> finished;
    /// A problem that does not stop the job.
    Slot<void(const String&)> warning;
    /// Texts passed on from render-core components, and the error text of a run that failed.
    Slot<void(const String&)> logMessage;

protected:
    template <typename Signature, typename... Args> void notify(const Slot<Signature>& slot, Args&&... args) {
        if (!muted.load() && slot && *slot) {
            (*slot)(std::forward<Args>(args)...);
        }
    }
    void reportTitle(const String& title) {
        mTitleShown = !title.isEmpty();
        notify(progressTitle, title);
    }
    void reportProgress(const f32 value) { notify(progressValue, value); }
    /// Takes the title down when a job ended without doing so itself.
    void endTitle() {
        if (mTitleShown) {
            reportTitle(String());
        }
    }

private:
    std::atomic<bool> mTitleShown = false;
};

} // namespace Tulmar::Vantor::Pipeline
