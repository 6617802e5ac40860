#pragma once

#include "tulmar/core/AutoPtr.h"
#include "tulmar/core/Base.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/math/StaticArray.h"
#include "vantor/props/ISettings.h"

#include <wx/dialog.h>

namespace Tulmar::Vantor {

/// The aperture shape of bloom and glare: the lens-effect settings 402 to 435 (blades, grating, occlusion,
/// scratches and dust), by id.
class ApertureParams {
public:
    static constexpr i32 FIRST_ID = 402;
    static constexpr i32 LAST_ID = 435;

    /// Stops on an id outside [FIRST_ID, LAST_ID].
    const Property& get(i32 id) const;
    void set(i32 id, Property value);

    friend bool operator==(const ApertureParams& a, const ApertureParams& b) = default;

private:
    StaticArray<Property, LAST_ID - FIRST_ID + 1> mValues{};
};

namespace LensEffectsParams {
ApertureParams loadApertureFromSettings(const ISettings& settings);
/// All or nothing: when the store refuses one value, the values already written are put back and the store's
/// exception is rethrown.
void saveApertureToSettings(const ApertureParams& params, ISettings& settings);
} // namespace LensEffectsParams

/// What the aperture dialog tells its owner.
class IApertureDialogCallbacks : public Polymorphic {
public:
    /// The user changed the aperture.
    virtual void saveAperture(const ApertureParams& params) = 0;
    /// An aperture to offer as the reset target; none by default.
    virtual Optional<ApertureParams> getResetAperture() const = 0;
    /// The dialog was closed by the user.
    virtual void onDialogClosed() = 0;
};

/// The aperture editor ("Aperture Editor"), a dialog window of `parent` that its owner places: one row per
/// aperture setting (a check box for a switch, a number field within the setting's range for a number). Every change
/// in a row is handed to the callbacks at once as the whole new aperture; the close box hides the dialog and tells
/// them. Showing and raising are also recorded; `edit`, `reset` and `userClose` do what the rows, a reset and the
/// close box do.
class ApertureDialog : public wxDialog {
public:
    ApertureDialog(wxWindow* parent, const String& title, const ApertureParams& params,
                   SharedPtr<IApertureDialogCallbacks> callbacks);

    void setData(const ApertureParams& params);
    const ApertureParams& data() const { return mParams; }
    bool Show(bool show = true) override;
    void Raise() override;
    bool isShown() const { return mShown; }
    const String& title() const { return mTitle; }

    void edit(const ApertureParams& params);
    /// Back to what the owner offers as the reset target; nothing when it offers none.
    void reset();
    void userClose();

private:
    void createRows();
    /// Shows `mParams` in the rows, without reporting.
    void showParams();

    String mTitle;
    ApertureParams mParams;
    SharedPtr<IApertureDialogCallbacks> mCallbacks;
    bool mShown = false;
    /// The row control of each setting, by id - FIRST_ID.
    StaticArray<wxWindow*, ApertureParams::LAST_ID - ApertureParams::FIRST_ID + 1> mControls{};
};

/// Holds the frame-buffer window's aperture dialog while it is open.
class VfbApertureController : public Noncopyable {
public:
    explicit VfbApertureController(AutoPtr<ApertureDialog> dialog)
        : mDialog(std::move(dialog)) {}

    bool hasDialog() const { return mDialog.get() != nullptr; }
    ApertureDialog* dialog() const { return mDialog.get(); }

private:
    AutoPtr<ApertureDialog> mDialog;
};

} // namespace Tulmar::Vantor
