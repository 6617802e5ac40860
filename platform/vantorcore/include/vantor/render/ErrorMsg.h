#pragma once

#include "tulmar/core/String.h"

namespace Tulmar::Vantor::ErrorMsg {

/// The help page of a message: the help-site setting followed by the message id. Only the text is made; nothing
/// is opened or fetched.
String getFreshdeskUrl(i32 id);

/// The help-site text that `getFreshdeskUrl` starts with.
String getHelpSite();
/// Changes that text for the whole process (an installation may point at its own help copy).
void setHelpSite(const String& site);

} // namespace Tulmar::Vantor::ErrorMsg
