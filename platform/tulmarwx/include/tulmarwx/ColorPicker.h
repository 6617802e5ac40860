#pragma once

#include "tulmar/core/Function.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"
#include "tulmar/math/Rgb.h"

#include <wx/dialog.h>

class wxSpinCtrlDouble;
class wxChoice;

namespace Tulmar::Wx {

/// The colour picker window: three channel fields, the colour beside the reference colour, and OK and Cancel. The
/// owner follows it through eight hooks. Every way the window ends (OK, Cancel, the close box) calls the closing hook
/// once; after `ShowModal` returns and after `Destroy` the window is being destroyed and calls no hook any more.
/// When the picker script holds an answer, `ShowModal` plays it instead of showing the window.
class ColorPicker : public wxDialog {
public:
    /// 1: the colour of a scene object rather than a free colour.
    enum class DialogType : i32 { COLOR = 0, OBJECT_COLOR = 1 };
    /// 0: channels are limited to 0..1; 1: floating-point channels may exceed 1.
    enum class ColorFormat : i32 { BYTE = 0, FLOAT = 1 };
    /// How the channel fields show the colour: as it is (sRGB) or converted to linear values.
    enum class Space : i32 { LINEAR = 0, SRGB = 1 };
    /// The scale of the channel fields: 0..255, 0..1 or 0..100.
    enum class Range : i32 { BYTE = 0, UNIT = 1, PERCENT = 2 };

    /// Keeps the space and range that all pickers share, for example in the user's settings.
    class IGlobalStateAccessor {
    public:
        virtual ~IGlobalStateAccessor() = default;
        virtual Space getSpace() const = 0;
        virtual void setSpace(Space space) = 0;
        virtual Range getRange() const = 0;
        virtual void setRange(Range range) = 0;
    };
    /// Installs the accessor (null: the pickers keep the state in the process, starting with sRGB and 0..255). The
    /// accessor must outlive every picker window, or be uninstalled first.
    static void setGlobalStateAccessor(IGlobalStateAccessor* accessor);

    ColorPicker(wxWindow* parent, const String& title, const wxPoint& position, const Rgb& color, DialogType type,
                ColorFormat format);
    ~ColorPicker() override;

    /// The colour shown, changed without calling a hook.
    void setColor(const Rgb& color);
    const Rgb& getColor() const { return mColor; }
    void setReferenceColor(const Rgb& color);
    const Rgb& getReferenceColor() const { return mReference; }
    DialogType dialogType() const { return mType; }
    ColorFormat colorFormat() const { return mFormat; }

    void setChangingHook(Function<void(const Rgb&)> hook) { mChanging = std::move(hook); }
    void setAcceptHook(Function<void(const Rgb&)> hook) { mAccept = std::move(hook); }
    void setCancelHook(Function<void()> hook) { mCancel = std::move(hook); }
    void setButtonDownHook(Function<void()> hook) { mButtonDown = std::move(hook); }
    void setButtonUpHook(Function<void()> hook) { mButtonUp = std::move(hook); }
    void setClosingHook(Function<void()> hook) { mClosing = std::move(hook); }
    void setAcceleratorsOffHook(Function<void()> hook) { mAcceleratorsOff = std::move(hook); }
    void setAcceleratorsOnHook(Function<void()> hook) { mAcceleratorsOn = std::move(hook); }

    /// What the user's actions do; the window's controls call these.
    void changeColorByUser(const Rgb& color);
    void pressButton(bool down);
    void pressOk();
    void pressCancel();
    void closeByUser();

    /// Ends with wxID_OK or wxID_CANCEL, then destroys the window (it stays readable until wx deletes it).
    int ShowModal() override;
    /// Destroys the window without calling a hook.
    bool Destroy() override;

private:
    void buildWindow();
    void showColorInFields();
    Rgb colorFromFields() const;
    void finish(int result);
    void disarm();

    Rgb mColor;
    Rgb mReference;
    DialogType mType;
    ColorFormat mFormat;
    bool mArmed = true;
    bool mScriptedModal = false;
    wxSpinCtrlDouble* mFields[3] = {};
    wxChoice* mSpaceChoice = nullptr;
    wxChoice* mRangeChoice = nullptr;
    wxWindow* mSwatch = nullptr;

    Function<void(const Rgb&)> mChanging;
    Function<void(const Rgb&)> mAccept;
    Function<void()> mCancel;
    Function<void()> mButtonDown;
    Function<void()> mButtonUp;
    Function<void()> mClosing;
    Function<void()> mAcceleratorsOff;
    Function<void()> mAcceleratorsOn;
};

/// What a picker showed when it ran its modal loop.
struct ColorPickerRecord {
    String title;
    Rgb color;
    Rgb referenceColor;
    ColorPicker::DialogType type = ColorPicker::DialogType::COLOR;
    ColorPicker::ColorFormat format = ColorPicker::ColorFormat::BYTE;
};

/// A scripted user of one modal picker: the colours chosen in order (as one drag between button down and up when
/// `asDrag`), then OK or Cancel.
struct ColorPickerAnswer {
    Stack<Rgb> changes;
    bool asDrag = false;
    bool accept = true;
};

/// The picker's answer seam, beside the dialog script: a modal picker with an answer waiting plays it without a
/// window. Without one the real window runs, unless the dialog script requires answers (then it throws
/// std::logic_error). Safe to use from any thread.
class ColorPickerScript {
public:
    static void push(ColorPickerAnswer answer);
    static Optional<ColorPickerAnswer> take();
    static Stack<ColorPickerRecord> shown();
    static void clear();
};

} // namespace Tulmar::Wx
