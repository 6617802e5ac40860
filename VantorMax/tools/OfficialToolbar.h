#pragma once

#include "VantorMax/tools/MaxToolbar.h"

namespace Tulmar::Vantor {

/// The layout versions of the renderer's toolbar: version 0 is empty, 20200619 holds the buttons of the actions 0 to
/// 14 in id order.
class VantorToolbarLayoutVersioning final : public IToolbarLayoutVersioning {
public:
    static constexpr i32 FIRST_VERSION = 0;
    static constexpr i32 CURRENT_VERSION = 20200619;

    i32 getFirstVersion() const override { return FIRST_VERSION; }
    i32 getCurrentVersion() const override { return CURRENT_VERSION; }
    void describeChanges(i32 fromVersion, i32 toVersion, IJournal& journal) const override;
};

/// Keeps the toolbar's layout version in the plug-in's UI states and its layout in the plug-in configuration folder.
class VantorToolbarSaveCallbacks final : public IToolbarSaveCallbacks {
public:
    Optional<i32> loadSavedVersion() override;
    void saveVersion(i32 version) override;
    Io::Path getLayoutDirectory() override;
};

/// The renderer's registered toolbar; null before registration and after unregistration.
SharedPtr<MaxToolbar> officialToolbar();

} // namespace Tulmar::Vantor
