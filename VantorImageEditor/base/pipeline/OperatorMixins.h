#pragma once

#include "base/core/Settings.h"
#include "base/pipeline/IImageInfoProvider.h"
#include "base/pipeline/IOperator.h"

#include <array>

namespace Tulmar::Vantor::Pipeline {

/// Gives an operator the image-information provider (the load operator); the graph sets it.
template <typename Base> class ImageInfoMixin : public Base {
public:
    void setImageInfoProvider(IImageInfoProvider* provider) { mImageInfo = provider; }

protected:
    IImageInfoProvider* imageInfo() const { return mImageInfo; }

private:
    IImageInfoProvider* mImageInfo = nullptr;
};

/// Gives an operator the shared settings store; the graph sets it.
template <typename Base> class SettingsMixin : public Base {
public:
    void setSettings(Settings* settings) { mSettings = settings; }

protected:
    Property setting(const i32 id) const { return mSettings->getValue(id); }
    Settings& settings() const { return *mSettings; }

private:
    Settings* mSettings = nullptr;
};

/// An operator with N inputs (1 or 2), set by the graph and not owned. It reports the stamp, elements and windows
/// of input 0 and passes single-channel requests on to it unchanged.
template <int N, typename Base> class DependentMixin : public Base {
    static_assert(N == 1 || N == 2);

public:
    void setInput(const i32 index, IOperator* input) { mInputs[size_t(index)] = input; }
    IOperator* getInput(const i32 index) const { return mInputs[size_t(index)]; }

    i64 getStamp() override { return input().getStamp(); }
    Stack<ElementInfo> getElements() override { return input().getElements(); }
    Bucket getDisplayWindow() override { return input().getDisplayWindow(); }
    Bucket getDataWindow() override { return input().getDataWindow(); }
    OptionalMono computeMono(const String& element, const Bucket& region, const f32 zoom,
                             const ImageOperatorsFlags flags) override {
        return computeMonoWaiting(input(), element, region, zoom, flags);
    }

protected:
    IOperator& input(const i32 index = 0) const { return *mInputs[size_t(index)]; }

private:
    std::array<IOperator*, N> mInputs{};
};

} // namespace Tulmar::Vantor::Pipeline
