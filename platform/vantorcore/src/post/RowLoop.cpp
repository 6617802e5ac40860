/*
 * Calls a function for each row index from 0 to rows - 1, in order on the calling thread or, with
 * MULTITHREADED set, through a scheduler.
 */
#include "vantor/post/RowLoop.h"

#include "tulmar/thread/ParallelFor.h"

namespace Tulmar::Vantor::Detail {

void forEachRow(const ImageOperatorsFlags flags, const i32 rows, const Function<void(i32 y)>& row,
                Scheduler* scheduler) {
    if (!flags.has(ImageOperatorsFlag::MULTITHREADED)) {
        for (i32 y = 0; y < rows; ++y) {
            row(y);
        }
        return;
    }
    // A null scheduler selects the shared high-priority one.
    Scheduler& target = scheduler ? *scheduler : Scheduler::highPriorityInstance();
    parallelFor(target, 0, rows, 1, 4, true, [&row](const i32 y) { row(y); });
}

} // namespace Tulmar::Vantor::Detail
