#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/String.h"
#include "tulmar/io/Path.h"
#include "vantor/props/Property.h"

namespace Tulmar::Vantor {

class MaxSettings;
class VantorRendParamDlg;

/// Overrides a property for as long as it lives: the value at time 0 is saved, the new one written, and the saved
/// one written back at the end.
class SettingsGuard : public Noncopyable {
public:
    SettingsGuard(MaxSettings& settings, i32 property, const Property& value);
    ~SettingsGuard();

private:
    MaxSettings& mSettings;
    i32 mProperty;
    Property mSaved;
};

/// A tooltip made safe for a JSON string: backslashes doubled, the user's folder name and the 3ds Max version
/// masked, XML characters escaped, line breaks written as \n and \r and every other control character, and the
/// double quote, as \u escapes.
String jsonSafeText(const String& text);

/// The development tool that describes the render setup dialog: "data-3dsmax.json" in `folder` lists the four tabs
/// with their exported rollouts and each control's place and tooltip; "img/3dsmax/ui-<id>.png" is each captured
/// rollout's picture. Each captured rollout is opened for its capture and rolled up again unless sticky.
/// Throws Tulmar::Exception when a file cannot be written.
void exportSettingsJson(VantorRendParamDlg& dialog, const Io::Path& folder);

} // namespace Tulmar::Vantor
