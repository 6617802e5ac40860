// The 3ds Max 2014 build of the colour picker: the host's older forms of its interfaces reach the current ones.

#include "VantorMaxUtils/ColorPicker/ColorPicker.h"
#include "VantorMaxUtils/ColorPicker/PickerInstance.h"

#include "maxsdk/Gamma.h"
#include "tulmarwx/ColorPicker.h"
#include "tulmarwx/DialogScript.h"
#include "tulmarwx/EventLoop.h"

#include <gtest/gtest.h>

#include <memory>

static_assert(VANTOR_MAX_VERSION == 2014, "this program tests the 2014 layout");

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

class WxEnvironment : public testing::Environment {
public:
    void SetUp() override {
        mSession = std::make_unique<LibWx::WxSession>();
        // GoogleTest runs no tests after a fatal failure in an environment's set-up, so none of
        // them meets a missing wx session.
        ASSERT_TRUE(mSession->isStarted()) << "wx did not start; run the tests under xvfb-run";
    }
    // Ends the session after the last test instead of leaving it to static destruction.
    void TearDown() override { mSession.reset(); }

private:
    std::unique_ptr<LibWx::WxSession> mSession;
};

// Registered during static initialisation, before the tests run. GoogleTest takes ownership of the
// environment, so nothing here deletes it; the variable exists only for its initialiser.
[[maybe_unused]] testing::Environment* const environment = testing::AddGlobalTestEnvironment(new WxEnvironment);

// Counts the calls by overload, which shows whether an older form reported a packed or a float
// colour.
class Callback : public HSVCallback {
public:
    void ColorChanged(DWORD, BOOL) override { ++packed; }
    void ColorChanged(const AColor&, BOOL) override { ++floats; }
    void BeingDestroyed(IPoint2) override { ++destroyed; }
    int packed = 0;
    int floats = 0;
    int destroyed = 0;
};

class ColorPicker2014Test : public testing::Test {
protected:
    void SetUp() override {
        gammaMgr.Enable(FALSE);
        picker = static_cast<ColPick*>(colorPickerClassDesc().Create(FALSE));
    }
    void TearDown() override {
        picker->DeleteThis();
        // Handled after the release, so that deferred window deletions finish within the test that
        // caused them.
        LibWx::processAllPendingEvents();
        gammaMgr.ResetDefaults();
    }

    ColPick* picker = nullptr;
    Wx::ScopedDialogScript script;
    // A non-const array converts to a plain MCHAR pointer, which a string literal does not.
    MCHAR name[8] = L"Old";
};

TEST_F(ColorPicker2014Test, TheOlderModalFormsReachTheCurrentOnes) {
    Callback callback;
    DWORD packed = 0x336699;
    // Queued before the modal call, because that call returns only once its dialog has ended.
    Wx::ColorPickerScript::push(Wx::ColorPickerAnswer{{Rgb(1.f, 0.f, 0.f, 1.f)}, false, true});
    EXPECT_EQ(picker->ModalColorPicker(nullptr, &packed, nullptr, &callback, name), 1);
    // The result comes back through the pointer and overwrites 0x336699; pure red packs to
    // 0x0000ff, red being the low byte.
    EXPECT_EQ(packed, DWORD(0x0000ff));
    EXPECT_EQ(Wx::ColorPickerScript::shown().back().title, u"Vantor Color Picker: Old");

    AColor color(0.f, 0.f, 0.f, 1.f);
    // A green of 2.0 would not survive packing into bytes, so getting it back unchanged shows that
    // the colour stayed float all the way.
    Wx::ColorPickerScript::push(Wx::ColorPickerAnswer{{Rgb(0.f, 2.f, 0.f, 1.f)}, false, true});
    EXPECT_EQ(picker->ModalColorPicker(nullptr, &color, nullptr, &callback, name), 1);
    EXPECT_EQ(color, AColor(0.f, 2.f, 0.f, 1.f));
    EXPECT_EQ(Wx::ColorPickerScript::shown().back().format, Wx::ColorPicker::ColorFormat::FLOAT);
    // One notification of each kind after the two calls: neither form also reports through the
    // other overload.
    EXPECT_EQ(callback.packed, 1);
    EXPECT_EQ(callback.floats, 1);
}

TEST_F(ColorPicker2014Test, TheOlderModelessFormsAreNeverObjectColours) {
    Callback callback;
    ::ColorPicker* packed = picker->CreateColorPicker(nullptr, DWORD(0), nullptr, &callback, name);
    ::ColorPicker* floating = picker->CreateColorPicker(nullptr, AColor(0.f, 0.f, 0.f, 1.f), nullptr, &callback, name);
    // The older signatures have no object-colour argument, so both overloads have to end in the
    // ordinary colour dialog.
    for (::ColorPicker* each : {packed, floating}) {
        EXPECT_EQ(static_cast<PickerInstance*>(each)->window().dialogType(), Wx::ColorPicker::DialogType::COLOR);
    }
    EXPECT_EQ(static_cast<PickerInstance*>(floating)->window().colorFormat(), Wx::ColorPicker::ColorFormat::FLOAT);

    // The picker's own older forms retarget it as the current ones do.
    floating->SetNewColor(AColor(0.5f, 0.f, 0.f, 1.f), name);
    EXPECT_EQ(static_cast<PickerInstance*>(floating)->window().getReferenceColor(), Rgb(0.5f, 0.f, 0.f, 1.f));
    Callback installed;
    packed->InstallNewCB(DWORD(0x00ff00), &installed, name);
    // InstallNewCB replaces the current colour together with the callback.
    EXPECT_EQ(packed->GetAColor(), AColor(DWORD(0x00ff00)));
    packed->Destroy();
    floating->Destroy();
    // Each callback hears of one end: the packed picker was handed over to the new callback, which
    // leaves only the floating one to the first.
    EXPECT_EQ(installed.destroyed, 1);
    EXPECT_EQ(callback.destroyed, 1);
}

} // namespace
