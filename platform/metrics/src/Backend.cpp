/*
 * Joins two backends into one that passes every record on to both.
 */
#include "metrics/Backend.h"

namespace Tulmar::Telemetry {

namespace {

class CombinedBackend final : public Backend {
public:
    CombinedBackend(SharedPtr<Backend> first, SharedPtr<Backend> second)
        : mFirst(std::move(first))
        , mSecond(std::move(second)) {}

    // The first backend is served before the second; if it throws, the second gets nothing.
    // Neither may be null.
    void send(const Record& record) override {
        mFirst->send(record);
        mSecond->send(record);
    }

private:
    SharedPtr<Backend> mFirst;
    SharedPtr<Backend> mSecond;
};

} // namespace

SharedPtr<Backend> Backend::combine(SharedPtr<Backend> first, SharedPtr<Backend> second) {
    return makeShared<CombinedBackend>(std::move(first), std::move(second));
}

} // namespace Tulmar::Telemetry
