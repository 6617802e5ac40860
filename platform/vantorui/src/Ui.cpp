/*
 * Holds the application context between startup and shutdown and logs both calls, all under one
 * mutex in a process-wide state.
 */
#include "vantorui/Ui.h"

#include <mutex>

namespace Tulmar::Vantor::Ui {

namespace {

struct LibraryState {
    std::mutex mutex;
    SharedPtr<ApplicationContext> context;
    Stack<String> calls;
};

LibraryState& state() {
    static LibraryState instance;
    return instance;
}

} // namespace

void startup(SharedPtr<ApplicationContext> context) {
    std::lock_guard lock(state().mutex);
    state().context = std::move(context);
    state().calls.push(String::fromAscii("startup"));
}

// Releases only the reference held here; a caller that fetched the context earlier keeps it alive.
// The call is logged even when no startup came before.
void shutdown() {
    std::lock_guard lock(state().mutex);
    state().context.reset();
    state().calls.push(String::fromAscii("shutdown"));
}

SharedPtr<ApplicationContext> getApplicationContext() {
    std::lock_guard lock(state().mutex);
    return state().context;
}

Stack<String> getRecordedCalls() {
    std::lock_guard lock(state().mutex);
    return state().calls;
}

void clearRecordedCalls() {
    std::lock_guard lock(state().mutex);
    state().calls.clear();
}

} // namespace Tulmar::Vantor::Ui
