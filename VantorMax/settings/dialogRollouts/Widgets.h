#pragma once

#include "max.h"

#include "VantorMaxShared/PickModeButton.h"

#include "tulmar/core/Base.h"
#include "tulmar/core/CallbackLifetime.h"
#include "tulmar/core/Function.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"

#include <functional>
#include <memory>
#include <utility>

namespace Tulmar::Vantor {

class IRollout;
class MaxSettings;

/// A dialog control bound to a settings property (or, for a button, to a callback). `update` shows the stored value,
/// `commit` stores the shown one, writing only what differs. Registrations that must end with the widget (its
/// tooltip translations) are held by its callbacks-owner part.
class IWidget : public Polymorphic, public CallbacksOwner {
public:
    virtual void setEnabled(bool) {}
    virtual void commit(MaxSettings&, TimeValue) {}
    virtual void update(MaxSettings&, TimeValue) {}
    virtual void onMessage(UINT, WPARAM, LPARAM) {}
};

class CheckBox final : public IWidget {
public:
    CheckBox(HWND dialog, int item, i32 property);
    void setEnabled(bool on) override;
    void commit(MaxSettings& settings, TimeValue t) override;
    void update(MaxSettings& settings, TimeValue t) override;
    bool isChecked() const;

private:
    HWND mDialog;
    int mItem;
    i32 mProperty;
};

/// A 3ds Max spinner with its edit: it shows the stored value divided by its scale. A `step` of -1 leaves the
/// click step to the spinner's automatic scaling.
class Spinner final : public IWidget {
public:
    Spinner(HWND dialog, int edit, int spinner, i32 property, f64 scale = 1.0, bool worldUnits = false,
            f32 step = -1.f);
    ~Spinner() override;
    void setEnabled(bool on) override;
    void commit(MaxSettings& settings, TimeValue t) override;
    void update(MaxSettings& settings, TimeValue t) override;
    /// The shown value times the scale, as the store holds it.
    f64 storedValue() const;
    /// Narrows the range, clamping the current value.
    void setLimits(f32 minimum, f32 maximum);

private:
    ISpinnerControl* mSpinner;
    ICustEdit* mEdit;
    f64 mScale = 1.0;
    bool mInteger = false;
    i32 mProperty;
};

/// A 3ds Max custom edit over a String property. While the edit has the keyboard focus only Enter stores the text;
/// otherwise every commit does.
class Textedit final : public IWidget {
public:
    Textedit(HWND dialog, int item, i32 property, MaxSettings& settings);
    ~Textedit() override;
    void setEnabled(bool on) override;
    void commit(MaxSettings& settings, TimeValue t) override;
    void update(MaxSettings& settings, TimeValue t) override;
    /// Enter in the edit (WM_CUSTEDIT_ENTER) stores the text at the scene's current time.
    void onMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    String text() const;
    void setText(const String& text);

private:
    /// Stores the shown text at `t` when it differs from the stored one.
    void writeText(MaxSettings& settings, TimeValue t);

    ICustEdit* mEdit;
    i32 mProperty;
    MaxSettings& mSettings;
};

/// A 3ds Max custom button that runs its callback when clicked.
class NonRolloutButton final : public IWidget {
public:
    NonRolloutButton(HWND dialog, int item, Function<void()> callback);
    ~NonRolloutButton() override;
    void setEnabled(bool on) override;
    void onMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    ICustButton* mButton;
    Function<void()> mCallback;
};

/// A drop-down list whose items stand for Int values of a property. A stored value that no item has is kept and
/// shows no selection, or the first item when `firstForUnknown` (the rollouts' lists).
class ComboBox final : public IWidget {
public:
    ComboBox(HWND dialog, int item, i32 property, Stack<std::pair<i32, String>> items, bool firstForUnknown = false);
    void setEnabled(bool on) override;
    void commit(MaxSettings& settings, TimeValue t) override;
    void update(MaxSettings& settings, TimeValue t) override;
    /// Empty without a selection.
    String getSelectedString() const;
    Optional<i32> getSelectedData() const;
    /// Selects the first item with this text; no selection when none has it.
    void selectString(const String& text);

private:
    int selection() const;
    void select(int index);

    HWND mWindow;
    i32 mProperty;
    Stack<std::pair<i32, String>> mItems;
    bool mFirstForUnknown;
};

/// A 3ds Max colour swatch over an Rgb property (an entry of it, for a list). Alpha is not stored: a change of
/// alpha alone writes nothing.
class Colorswatch final : public IWidget {
public:
    Colorswatch(HWND dialog, int item, i32 property, const String& title, i32 tableIndex = 0);
    ~Colorswatch() override;
    void setEnabled(bool on) override;
    void commit(MaxSettings& settings, TimeValue t) override;
    void update(MaxSettings& settings, TimeValue t) override;

private:
    IColorSwatch* mSwatch;
    i32 mProperty;
    i32 mTableIndex;
};

/// A multi-line Windows edit over a String property. While it has the focus 3ds Max's keyboard shortcuts are off
/// and nothing is stored.
class Textarea final : public IWidget {
public:
    Textarea(HWND dialog, int item, i32 property);
    void setEnabled(bool on) override;
    void commit(MaxSettings& settings, TimeValue t) override;
    void update(MaxSettings& settings, TimeValue t) override;
    void onMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    /// The whole text, however long.
    String text() const;

private:
    HWND mEdit;
    i32 mProperty;
    bool mEditing = false;
};

/// A check button that picks scene nodes straight into a node-list parameter of the scene block; it stores
/// nothing itself. Disabling it ends a running pick.
class PickFromSceneButton final : public IWidget {
public:
    PickFromSceneButton(HWND dialog, int item, IParamBlock2* block, i32 nodeListProperty);
    void setEnabled(bool on) override;
    void onMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    PickModeButton mPicker;
};

/// A rollout's custom button; a left click runs the action with `true`, a right click (when the button notifies
/// them) with `false`.
class Button final : public IWidget {
public:
    using Action = std::function<void(IRollout&, bool leftClick)>;
    Button(HWND dialog, int item, IRollout& rollout, Action action, bool notifyRightClicks);
    ~Button() override;
    void setEnabled(bool on) override;
    void setText(const String& text);
    void onMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    ICustButton* mButton;
    IRollout& mRollout;
    Action mAction;
};

/// Shows or hides a window, touching it only when its visibility differs.
void setWindowShown(HWND window, bool shown);

/// A custom button showing a material or map parameter of the settings ("None" without one). A click opens the
/// material/map browser; a material or map of the button's kind can also be dropped on it. Either way the dialog's
/// command for the button then writes it.
class MtlMapButton final : public IWidget {
public:
    enum Kind : i32 { MATERIAL = 0, MAP = 1 };
    MtlMapButton(HWND dialog, int item, i32 property, Kind kind, i32 tableIndex = 0);
    ~MtlMapButton() override;
    void setEnabled(bool on) override;
    void commit(MaxSettings& settings, TimeValue t) override;
    void update(MaxSettings& settings, TimeValue t) override;
    void onMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    class DragAndDrop;

    std::unique_ptr<DragAndDrop> mDragAndDrop;
    i32 mProperty;
    i32 mTableIndex;
};

/// Radio buttons standing for Int values of a property; with none checked the group stands for -1.
class Radio final : public IWidget {
public:
    struct Item {
        i32 value;
        int control;
        String tooltip;
    };
    Radio(HWND dialog, Stack<Item> items, i32 property);
    void setEnabled(bool on) override;
    void commit(MaxSettings& settings, TimeValue t) override;
    void update(MaxSettings& settings, TimeValue t) override;

private:
    HWND mDialog;
    Stack<Item> mItems;
    i32 mProperty;
};

/// A duration in milliseconds over up to three spinners (hours, minutes, seconds); an absent spinner's share goes
/// to the next smaller one that is present. It writes at every commit.
class TimeSpinner final : public IWidget {
public:
    /// A pair whose edit id is 0 is absent.
    struct Pair {
        int edit = 0;
        int spinner = 0;
    };
    TimeSpinner(HWND dialog, Pair hours, Pair minutes, Pair seconds, i32 property);
    ~TimeSpinner() override;
    void setEnabled(bool on) override;
    void commit(MaxSettings& settings, TimeValue t) override;
    void update(MaxSettings& settings, TimeValue t) override;

private:
    void show(i32 milliseconds);

    ISpinnerControl* mSeconds = nullptr;
    ISpinnerControl* mMinutes = nullptr;
    ISpinnerControl* mHours = nullptr;
    i32 mProperty;
};

} // namespace Tulmar::Vantor
