#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/core/Stack.h"

#include <windows.h>

namespace Tulmar::Vantor {

/// What the light-mix setup dialog asks of the application. `mode` groups the lights (0 by instance, 1 by group,
/// 2 one group per light); `flags` bit 0 includes hidden lights, bit 1 denoises the elements.
class ILightMixSetup : public Object {
public:
    virtual bool hasLightSelectElements() = 0;
    virtual i32 getElementCount(i32 mode, i32 flags) = 0;
    virtual i64 getMemoryPerElement(i32 flags) = 0;
    virtual void apply(i32 mode, i32 flags) = 0;
};

/// The user's answer to one light-mix setup dialog.
struct LightMixDialogAnswer {
    i32 mode = 0;
    i32 flags = 0;
    /// False closes the dialog without applying.
    bool accept = true;
};

/// What one dialog showed and did.
struct LightMixDialogRecord {
    HWND parent = nullptr;
    bool hadLightSelectElements = false;
    i32 elementCount = 0;
    i64 memoryPerElement = 0;
    bool applied = false;
};

/// Shows the light-mix setup dialog modally: it asks the setup whether light-select elements exist and what the
/// chosen grouping costs, then applies it when the user accepts. The user's answer comes from the queue of
/// answers; with none queued the dialog is cancelled.
void launchLightMixSetupDialog(SharedPtr<ILightMixSetup> setup, HWND parent);

namespace LightMixDialogScript {
void queueAnswer(const LightMixDialogAnswer& answer);
/// The dialogs shown so far, oldest first.
Stack<LightMixDialogRecord> getRecords();
/// Forgets the queued answers and the records.
void reset();
} // namespace LightMixDialogScript

} // namespace Tulmar::Vantor
