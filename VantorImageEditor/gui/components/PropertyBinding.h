#pragma once

#include "base/core/Settings.h"
#include "gui/components/PassToMainThreadMixin.h"
#include "tulmar/core/CallbackLifetime.h"

#include <utility>

namespace Tulmar::Vantor::Wx {

/// A control bound to one property of the settings store: it writes the user's changes into the store and follows
/// every change of the property, whoever makes it and on whatever thread, on the GUI thread. The store outlives the
/// control and is not owned.
template <typename TControl> class PropertyBinding : public PassToMainThreadMixin<TControl>, public CallbacksOwner {
public:
    /// The store forgets the control's callback before anything else of the control goes.
    ~PropertyBinding() override { releaseAll(); }

    Settings* settings() const { return mSettings; }
    i32 propertyId() const { return mPropertyId; }

protected:
    template <typename... TArgs>
    PropertyBinding(Settings* settings, const i32 propertyId, TArgs&&... controlArgs)
        : PassToMainThreadMixin<TControl>(std::forward<TArgs>(controlArgs)...)
        , mSettings(settings)
        , mPropertyId(propertyId) {}

    /// Registers `apply` for the property's changes; it runs on the GUI thread, handed over in call order.
    void follow(Settings::Callback apply) {
        mOnPropertyChanged = this->passToMainThread(std::move(apply));
        addCallback(CallbackLifetime(mSettings->addCallback(mPropertyId, mOnPropertyChanged)));
    }
    /// Hands the stored value over as a change, so that even the first display comes through the event queue.
    void postStoredValue() { mOnPropertyChanged(mPropertyId, mSettings->getValue(mPropertyId)); }
    void store(const Property& value) { mSettings->setValue(mPropertyId, value); }
    void repaint() {
        this->Refresh(true);
        this->Update();
    }

private:
    Settings* mSettings;
    i32 mPropertyId;
    Settings::Callback mOnPropertyChanged;
};

} // namespace Tulmar::Vantor::Wx
