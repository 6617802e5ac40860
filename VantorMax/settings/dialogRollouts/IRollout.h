#pragma once

#include "VantorMax/settings/dialogRollouts/Widgets.h"

#include "VantorMaxShared/scatter/ControlTooltips.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Tulmar::Vantor {

class IMaxDialog;

/// One page of the render setup dialog: a dialog template shown as a rollup panel whose controls are bound to
/// render-core properties. A control writes its property the moment it reports a change; there is no apply step.
/// The widgets are made at the first paint (or an explicit `refresh`), so a rollout that stays rolled up costs only
/// its empty panel. Main thread only.
class IRollout : public Polymorphic, public Noncopyable {
public:
    /// Bits of `flags`, the rollout table's.
    enum Flags : int {
        /// Left out of the settings export.
        NOT_EXPORTED = 1,
        EXPERIMENTAL = 2,
        /// Exported as always open.
        STICKY = 4,
    };

    struct ComboItem {
        i32 data;
        String text;
    };

    IRollout(MaxSettings& settings, int templateId, int rolloutId, int tabIndex, const String& title, int flags);
    ~IRollout() override;

    /// The module whose templates the panels are made from.
    static HINSTANCE pluginModule();
    /// The procedure of every rollout's panel; the creation parameter is the `IRollout`.
    static INT_PTR CALLBACK dialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    /// Makes the widgets (once) and runs the paint work, without showing the panel.
    void refresh();
    void requestEnabledUpdate();
    void setTooltip(const String& text, int control);
    /// Silences or restores every tooltip of the rollout through its delays.
    void setTooltipsEnabled(bool enabled);

    /// The widget bound to a property id, or null.
    IWidget* widgetOf(i32 property) const;
    bool isInitialized() const { return mInitialized; }
    HWND window() const { return mWindow; }
    int templateId() const { return mTemplateId; }
    int rolloutId() const { return mRolloutId; }
    int tabIndex() const { return mTabIndex; }
    const String& title() const { return mTitle; }
    int flags() const { return mFlags; }
    const Scatter::ControlTooltips& tooltips() const { return mTooltips; }
    const std::set<IMaxDialog*>& dependentDialogs() const { return mDependentDialogs; }

protected:
    /// After the control's widget handled the message.
    virtual void onControlMessage(int control, UINT message, WPARAM wparam, LPARAM lparam);
    /// Enables and disables widgets from the values of other properties.
    virtual void updateEnabledStates() {}
    /// At every paint.
    virtual void onPaintImpl() {}
    /// Makes the rollout's widgets through the adding operations.
    virtual void initParamsDlg() = 0;

    // Every tooltip may be empty.
    Button& addButton(int control, Button::Action action, bool notifyRightClicks, const String& tooltip);
    CheckBox& addCheckBox(i32 property, int control, const String& tooltip);
    Colorswatch& addColorswatch(i32 property, int control, const String& pickerTitle, const String& tooltip);
    ComboBox& addComboBox(i32 property, int control, const Stack<ComboItem>& items, const String& tooltip);
    /// Each item's tooltip goes to its own control.
    /// The button fills the node list of the scene block; it is filed under a free negative id.
    PickFromSceneButton& addPickFromSceneButton(int control, i32 nodeListProperty, const String& tooltip);
    Radio& addRadio(i32 property, Stack<Radio::Item> items);
    Spinner& addSpinner(i32 property, int edit, int spinner, const String& tooltip, f64 scale = 1.0,
                        bool worldUnits = false, f32 step = -1.f);
    Textarea& addTextarea(i32 property, int control);
    Textedit& addTextedit(i32 property, int control, const String& tooltip);
    TimeSpinner& addTimeSpinner(i32 property, TimeSpinner::Pair hours, TimeSpinner::Pair minutes,
                                TimeSpinner::Pair seconds, const String& tooltip);
    void addDependentDialog(IMaxDialog* dialog);
    /// Shows the stored value at once and files the widget under its ids (a widget needing no property under the
    /// first free negative id); a non-empty tooltip follows every load of the translation table.
    void registerWidget(std::unique_ptr<IWidget> widget, const std::vector<i32>& properties,
                        const std::vector<int>& controls, const String& tooltip);

    MaxSettings& settings() { return mSettings; }

private:
    template <typename W>
    W& add(std::unique_ptr<W> widget, std::vector<i32> properties, const std::vector<int>& controls,
           const String& tooltip);
    INT_PTR handle(UINT message, WPARAM wparam, LPARAM lparam);
    /// The control's widget handles the message and stores its value; the rollout hears of it in any case.
    void dispatch(int control, bool toWidget, UINT message, WPARAM wparam, LPARAM lparam);
    void initialize();
    /// Shows the tooltip on the control now and after every load of the translation table, for as long as the
    /// widget lives; an empty tooltip is none.
    void followTranslation(IWidget& widget, const String& tooltip, int control);

    bool mInitialized = false;
    bool mTooltipsEnabled = false;
    int mFlags;
    MaxSettings& mSettings;
    HWND mWindow = nullptr;
    int mTemplateId;
    int mRolloutId;
    String mTitle;
    int mTabIndex;
    Scatter::ControlTooltips mTooltips;
    std::vector<std::unique_ptr<IWidget>> mWidgets;
    std::map<i32, IWidget*> mByProperty;
    std::map<int, IWidget*> mByControl;
    std::set<IMaxDialog*> mDependentDialogs;
};

} // namespace Tulmar::Vantor
