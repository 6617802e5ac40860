/*
 * Plays a modal dialog without a window: it takes a scripted answer from a queue, asks the setup
 * for its figures, applies the choice if accepted and records the outcome. Answers and records
 * share one process-wide state behind one mutex, and an answer must be queued before the launch
 * that is to use it.
 */
#include "vantorui/LightMixSetup.h"

#include <mutex>

namespace Tulmar::Vantor {

namespace {

struct Script {
    std::mutex mutex;
    Stack<LightMixDialogAnswer> answers;
    Stack<LightMixDialogRecord> records;
};

Script& script() {
    static Script instance;
    return instance;
}

Optional<LightMixDialogAnswer> takeAnswer() {
    std::lock_guard lock(script().mutex);
    if (script().answers.empty()) {
        return {};
    }
    LightMixDialogAnswer answer = script().answers[0];
    script().answers.removeAt(0);
    return answer;
}

} // namespace

void launchLightMixSetupDialog(SharedPtr<ILightMixSetup> setup, HWND parent) {
    if (!setup) {
        return;
    }
    // Without a queued answer the figures are still asked for, with mode 0 and flags 0. `accept`
    // is spelled out as false because the struct's default is true.
    const LightMixDialogAnswer answer = takeAnswer().value_or(LightMixDialogAnswer{0, 0, false});
    LightMixDialogRecord record;
    record.parent = parent;
    record.hadLightSelectElements = setup->hasLightSelectElements();
    record.elementCount = setup->getElementCount(answer.mode, answer.flags);
    record.memoryPerElement = setup->getMemoryPerElement(answer.flags);
    if (answer.accept) {
        setup->apply(answer.mode, answer.flags);
        record.applied = true;
    }
    // Locked only now, so the setup's methods run without the mutex and may use the script
    // functions themselves.
    std::lock_guard lock(script().mutex);
    script().records.push(record);
}

void LightMixDialogScript::queueAnswer(const LightMixDialogAnswer& answer) {
    std::lock_guard lock(script().mutex);
    script().answers.push(answer);
}

Stack<LightMixDialogRecord> LightMixDialogScript::getRecords() {
    std::lock_guard lock(script().mutex);
    return script().records;
}

void LightMixDialogScript::reset() {
    std::lock_guard lock(script().mutex);
    script().answers.clear();
    script().records.clear();
}

} // namespace Tulmar::Vantor
