#pragma once

#include "max.h"

#include "tulmar/core/Base.h"
#include "tulmar/core/Function.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"

#include <utility>

namespace Tulmar::Vantor {

class MaxSettings;

/// A dialog control bound to a settings property (or, for a button, to a callback). `update` shows the stored value,
/// `commit` stores the shown one, writing only what differs.
class IWidget : public Polymorphic {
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

/// A 3ds Max spinner with its edit: it shows the stored value divided by its scale.
class Spinner final : public IWidget {
public:
    Spinner(HWND dialog, int edit, int spinner, i32 property);
    ~Spinner() override;
    void setEnabled(bool on) override;
    void commit(MaxSettings& settings, TimeValue t) override;
    void update(MaxSettings& settings, TimeValue t) override;
    /// The shown value times the scale, as the store holds it.
    f64 storedValue() const;

private:
    ISpinnerControl* mSpinner;
    ICustEdit* mEdit;
    f64 mScale = 1.0;
    bool mInteger = false;
    i32 mProperty;
};

/// A 3ds Max custom edit over a String property.
class Textedit final : public IWidget {
public:
    Textedit(HWND dialog, int item, i32 property);
    ~Textedit() override;
    void setEnabled(bool on) override;
    void commit(MaxSettings& settings, TimeValue t) override;
    void update(MaxSettings& settings, TimeValue t) override;
    String text() const;
    void setText(const String& text);

private:
    ICustEdit* mEdit;
    i32 mProperty;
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

/// A drop-down list whose items stand for Int values of a property. A stored value that no item has shows no
/// selection and is kept.
class ComboBox final : public IWidget {
public:
    ComboBox(HWND dialog, int item, i32 property, Stack<std::pair<i32, String>> items);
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
};

} // namespace Tulmar::Vantor
