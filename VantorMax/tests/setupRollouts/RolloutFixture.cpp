/*
 * Hosts one rollout at a time in a real dialog window and plays the user's part on its controls.
 * SetUp prepares the module handle, custom controls and dialog script that openPanel and later
 * clicks rely on, and TearDown undoes them. Tests then either change a property with set() and
 * look at the controls, or hand a table to expectWiring, which drives the controls and looks at
 * the store.
 */
#include "VantorMax/tests/setupRollouts/RolloutFixture.h"

#include <utility>

namespace Tulmar::Vantor::SettingsTest {

void RolloutFixture::SetUp() {
    SettingsFixture::SetUp();
    mModule = moduleInstance;
    // Dialog templates and custom controls are looked up through this global, so it must be
    // replaced before InitCustomControls and any openPanel; the old value is kept for TearDown.
    moduleInstance = WinApi::getMyModuleHandle();
    InitCustomControls(moduleInstance);
    mScript = std::make_unique<Wx::ScopedDialogScript>();
}

void RolloutFixture::TearDown() {
    // The panel goes first, while the module handle and dialog script it was opened with are still
    // in place.
    closePanel();
    mScript.reset();
    TranslationTable::getInstance().switchLanguage(u"English");
    moduleInstance = mModule;
    SettingsFixture::TearDown();
}

void RolloutFixture::closePanel() {
    if (mPanel != nullptr) {
        // The window holds a raw pointer to the rollout, so it is destroyed before the rollout is
        // freed. mPanel is already null while the destroy messages run.
        DestroyWindow(std::exchange(mPanel, nullptr));
    }
    mRollout.reset();
}

void RolloutFixture::openPanel(std::unique_ptr<IRollout> rollout) {
    closePanel();
    mRollout = std::move(rollout);
    mPanel = CreateDialogParamW(moduleInstance, MAKEINTRESOURCEW(mRollout->templateId()),
                                MaxStandIn::commandPanelRollup()->GetHwnd(), IRollout::dialogProc,
                                LPARAM(mRollout.get()));
    ASSERT_NE(mPanel, nullptr) << "template " << mRollout->templateId();
    mRollout->refresh();
}

bool RolloutFixture::enabled(const int control) const {
    const HWND window = item(control);
    // Custom controls keep their own enabled flag; for ordinary windows there is no such state and
    // Windows is asked.
    if (const MaxStandIn::CustomControlState* const state = MaxStandIn::customControlState(window)) {
        return state->enabled;
    }
    return IsWindowEnabled(window) != FALSE;
}

void RolloutFixture::set(const i32 property, const Property& value) {
    store().writeProperty(property, value, 0, 0);
    // What the dialog does when a property changes: its control shows it, then the enable rules run.
    if (mRollout == nullptr) {
        return;
    }
    if (IWidget* const widget = mRollout->widgetOf(property)) {
        widget->update(store(), 0);
    }
    mRollout->requestEnabledUpdate();
}

// A failed ASSERT leaves only this function, so expectWiring still compares the properties
// afterwards.
void RolloutFixture::drive(const ControlRow& row) {
    switch (row.kind) {
    case Kind::CHECK:
    case Kind::RADIO:
        SendMessageW(item(row.control), BM_CLICK, 0, 0);
        break;
    case Kind::SPIN:
        ASSERT_TRUE(MaxStandIn::dragSpinner(item(row.control), {row.input}));
        break;
    case Kind::COMBO:
        ASSERT_TRUE(WinApiStandIn_chooseComboBoxItem(item(row.control), int(row.input)));
        break;
    case Kind::SWATCH:
        ASSERT_TRUE(MaxStandIn::pickSwatchColor(item(row.control), AColor(row.input, row.input, row.input, 1.f)));
        break;
    case Kind::EDIT:
        // Typing puts the keyboard focus in the edit; Enter comes while it is still there.
        SetFocus(item(row.control));
        ASSERT_TRUE(MaxStandIn::enterEditText(item(row.control), row.text));
        break;
    }
}

void RolloutFixture::expectWiring(const std::vector<ControlRow>& rows) {
    for (const ControlRow& row : rows) {
        // Taken anew for each row, so changes made by earlier rows are not counted against this
        // one.
        std::vector<Property> before;
        for (const ControlRow& other : rows) {
            before.push_back(store().getProperty(other.property));
        }
        // A check box without an expected value toggles its property.
        const Property expected =
            row.expected.isEmpty() ? Property(!store().getProperty(row.property).asBool()) : row.expected;
        drive(row);
        EXPECT_EQ(store().getProperty(row.property), expected) << "control " << row.control;
        for (size_t i = 0; i < rows.size(); ++i) {
            // Rows that share the driven property, such as two radio items, are expected to change
            // with it.
            if (rows[i].property != row.property) {
                EXPECT_EQ(store().getProperty(rows[i].property), before[i])
                    << "control " << row.control << " changed property " << rows[i].property;
            }
        }
    }
}

} // namespace Tulmar::Vantor::SettingsTest
