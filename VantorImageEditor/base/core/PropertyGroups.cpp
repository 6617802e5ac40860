/*
 * Holds fixed lists of property ids in one function-local instance that `build` fills and the
 * accessors return by reference. The two combined lists are copies made from the smaller ones, so
 * a new id belongs in a basic list, before the copying steps.
 */
#include "base/core/PropertyGroups.h"

#include <mutex>

namespace Tulmar::Vantor::PropertyGroups {

namespace {

struct Groups {
    Stack<i32> denoise, lightMix, bloomGlare, toneMapping, sharpenBlur, postProcess, all;
};

Groups& groups() {
    static Groups instance;
    return instance;
}

void append(Stack<i32>& to, const Stack<i32>& from) {
    for (const i32 id : from) {
        to.push(id);
    }
}

} // namespace

void build() {
    static std::once_flag once;
    // Threads that arrive during the first call wait here until the lists are complete.
    std::call_once(once, [] {
        Groups& g = groups();
        g.denoise = {989, 993, 996, 997};
        g.lightMix = {362, 363, 381};
        g.bloomGlare = {353, 354, 355, 356, 357, 358, 359, 360, 368, 387, 400};
        // Adds 35 consecutive ids to the 11 above, 46 in all.
        for (i32 id = 401; id <= 435; ++id) {
            g.bloomGlare.push(id);
        }
        // 330, the display gamma, last: a file that stores it shows as it did where it was made.
        g.toneMapping = {331, 332, 333, 339, 340, 341, 342, 343, 344, 345, 346, 347, 348, 349, 350,
                         364, 366, 367, 369, 370, 371, 372, 373, 374, 375, 376, 377, 384, 891, 330};
        g.sharpenBlur = {379, 380, 382, 383};
        for (const Stack<i32>* part : {&g.denoise, &g.bloomGlare, &g.toneMapping, &g.sharpenBlur}) {
            append(g.postProcess, *part);
        }
        // `postProcess` must be complete here: its 4 + 46 + 30 + 4 = 84 ids and the 3 of
        // `lightMix` make 87.
        append(g.all, g.postProcess);
        append(g.all, g.lightMix);
    });
}

const Stack<i32>& denoise() {
    return groups().denoise;
}
const Stack<i32>& lightMix() {
    return groups().lightMix;
}
const Stack<i32>& bloomGlare() {
    return groups().bloomGlare;
}
const Stack<i32>& toneMapping() {
    return groups().toneMapping;
}
const Stack<i32>& sharpenBlur() {
    return groups().sharpenBlur;
}
const Stack<i32>& postProcess() {
    return groups().postProcess;
}
const Stack<i32>& all() {
    return groups().all;
}

} // namespace Tulmar::Vantor::PropertyGroups
