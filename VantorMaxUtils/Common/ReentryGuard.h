#pragma once

namespace Tulmar::Vantor {

/// Sets a flag for its lifetime; `entered` is false when the flag was set already (a nested call), and then the
/// flag is left to its owner.
class ReentryGuard {
public:
    explicit ReentryGuard(bool& flag)
        : mFlag(flag)
        , mEntered(!flag) {
        mFlag = true;
    }
    ReentryGuard(const ReentryGuard&) = delete;
    ReentryGuard& operator=(const ReentryGuard&) = delete;
    ~ReentryGuard() {
        if (mEntered) {
            mFlag = false;
        }
    }
    bool entered() const { return mEntered; }

private:
    bool& mFlag;
    bool mEntered;
};

} // namespace Tulmar::Vantor
