#pragma once

#include "base/core/Settings.h"
#include "tulmar/core/Stack.h"

class wxWindow;

namespace Tulmar::Vantor::Wx {

class ModalMessages;

/// What the settings-file commands need of the main frame. Nothing is owned.
struct SettingsFileContext {
    /// The file dialogs' owner.
    wxWindow* owner = nullptr;
    /// Frozen while a read file reaches the live settings, so the image repaints once.
    wxWindow* canvas = nullptr;
    Settings* settings = nullptr;
    ModalMessages* messages = nullptr;
    Function<bool()> imageLoaded;
    /// Puts the listed settings back to the loaded image's values.
    Function<void(const Stack<i32>& ids)> applyImageSettings;
};

/// Asks for a file and writes the listed settings (and no other) to it.
void saveSettingsFile(const SettingsFileContext& context, const Stack<i32>& ids, const String& title);
/// Asks for a file and takes the listed settings from it. The file is read completely first, so one that fails
/// half-way changes nothing.
void loadSettingsFile(const SettingsFileContext& context, const Stack<i32>& ids, const String& title);
/// After a confirmation, every post-processing setting gets the loaded image's value; without an image it does
/// nothing.
void resetPostSettings(const SettingsFileContext& context);

} // namespace Tulmar::Vantor::Wx
