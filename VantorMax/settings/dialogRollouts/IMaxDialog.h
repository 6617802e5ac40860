#pragma once

#include "VantorMax/settings/dialogRollouts/Widgets.h"

#include "VantorMaxShared/scatter/ControlTooltips.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Tulmar::Vantor {

/// Where a dialog class's window was when it closed last; reused at its next opening.
struct DialogPlacement {
    i32 x = 0;
    i32 y = 0;
    bool valid = false;
};

/// The base of the plug-in's own Win32 dialogs: it runs the dialog template `resourceId` of the plug-in module,
/// modal or modeless, and binds its items to properties of the renderer's settings through widgets it owns.
class IMaxDialog : public Polymorphic {
public:
    IMaxDialog(HWND owner, i32 modeless, i32 resourceId, MaxSettings& settings, DialogPlacement& placement);
    ~IMaxDialog() override;

    /// A modal dialog returns once it closed, with the result given to `close`.
    INT_PTR show();
    /// Hides a modeless dialog; ends a modal one with `result`.
    void close(INT_PTR result);
    HWND window() const { return mWindow; }
    /// Whether a widget of the dialog is bound to the property.
    bool bindsProperty(i32 property) const { return mByProperty.count(property) != 0; }

    void setControlEnabled(int item, bool enable);
    void setPropertyEnabled(i32 property, bool enable);
    void enableTooltips(bool on);
    /// Sets every tooltip again from its English text, translated to the current language.
    void relocalizeTooltips();

protected:
    virtual void onClose() = 0;
    virtual void createControls() = 0;
    virtual void onCommand(WPARAM wparam, LPARAM lparam) = 0;
    virtual void updateControls() = 0;

    NonRolloutButton& addButton(int item, Function<void()> callback, const String& tooltip);
    CheckBox& addCheckBox(i32 property, int item, const String& tooltip);
    Spinner& addSpinner(i32 property, int edit, int spinner, const String& tooltip);
    ComboBox& addComboBox(i32 property, int item, Stack<std::pair<i32, String>> items, const String& tooltip);
    /// The items' values are their positions.
    ComboBox& addComboBox(i32 property, int item, const Stack<String>& texts, const String& tooltip);
    Textedit& addTextEdit(i32 property, int item, const String& tooltip);

    /// Every property-bound widget, except those of `except`, shows its stored value / stores its shown one.
    void loadBound(const std::set<i32>& except);
    void storeBound(const std::set<i32>& except);
    MaxSettings& settings() { return mSettings; }

private:
    static INT_PTR CALLBACK dialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    INT_PTR handle(UINT message, WPARAM wparam, LPARAM lparam);
    template <typename W>
    W& bind(std::unique_ptr<W> widget, i32 property, std::vector<int> items, const String& tooltip);

    HWND mOwner;
    i32 mModeless;
    i32 mResourceId;
    DialogPlacement& mPlacement;
    std::vector<std::unique_ptr<IWidget>> mWidgets;
    std::multimap<i32, IWidget*> mByProperty;
    std::map<int, IWidget*> mByItem;
    Scatter::ControlTooltips mTooltips;
    std::map<int, String> mTooltipTexts;
    bool mTooltipsOn = true;
    MaxSettings& mSettings;
    HWND mWindow = nullptr;
};

} // namespace Tulmar::Vantor
