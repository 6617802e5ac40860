#pragma once

#include "tulmar/core/AutoPtr.h"
#include "tulmar/core/Base.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/core/String.h"
#include "tulmar/math/ColorCurve.h"
#include "tulmar/win/WindowHandle.h"

namespace Tulmar::Wx {
class ICurvePanelCallbacks;
}

namespace Tulmar::Vantor {

/// An open curve editor.
class ICurveController : public Polymorphic {
public:
    virtual bool isShown() const = 0;
    virtual void close() = 0;
    virtual void setColorCurve(const ColorCurve& curve) = 0;
    /// Whether the edited map has an input (its histogram can be shown).
    virtual void setInputAvailable(bool available) = 0;
    virtual void refresh() = 0;
};

/// The editor as this build has it: it records each call and keeps what it was given.
class RecordedCurveDialog final : public ICurveController {
public:
    RecordedCurveDialog(String title, const ColorCurve& curve, SharedPtr<Wx::ICurvePanelCallbacks> callbacks);
    ~RecordedCurveDialog() override;

    bool isShown() const override { return mShown; }
    void close() override;
    void setColorCurve(const ColorCurve& curve) override;
    void setInputAvailable(bool available) override;
    void refresh() override;

    const String& title() const { return mTitle; }
    const ColorCurve& colorCurve() const { return mCurve; }
    bool inputAvailable() const { return mInputAvailable; }
    const SharedPtr<Wx::ICurvePanelCallbacks>& callbacks() const { return mCallbacks; }

private:
    String mTitle;
    ColorCurve mCurve;
    SharedPtr<Wx::ICurvePanelCallbacks> mCallbacks;
    bool mShown = true;
    bool mInputAvailable = false;
};

/// Opens a curve editor over `curve`; the caller owns it, and the edits go to `callbacks`.
AutoPtr<ICurveController> openCurveDialog(const String& title, const ColorCurve& curve, WindowHandle parent,
                                          SharedPtr<Wx::ICurvePanelCallbacks> callbacks);

} // namespace Tulmar::Vantor
