#pragma once

// A floating 3ds Max toolbar of action buttons that keeps its layout in a ".cuix" file of its own: 3ds Max does not
// save it with its own layout. The layout is read at system start-up, brought up to the current layout version
// and written at system shutdown.

#include "VantorMax/tools/ToolbarLayoutVersioning.h"

#include "tulmar/core/SharedPtr.h"
#include "tulmar/core/String.h"

#include "max.h"

#include <memory>

namespace Tulmar {

class MaxToolbar : public EnableSharedFromThis<MaxToolbar> {
public:
    /// The live part of the toolbar, made at system start-up.
    class Impl {
    public:
        virtual ~Impl() = default;
        /// The CUI frame's window; null without one.
        virtual HWND getFrameWindow() = 0;
        virtual void placeFloating() = 0;
    };

    /// What the toolbar is made of; the versioning and the save callbacks move into the implementation.
    struct Parameters {
        String name;
        i32 actionTableId = 0;
        std::unique_ptr<IToolbarLayoutVersioning> versioning;
        std::unique_ptr<IToolbarSaveCallbacks> saveCallbacks;
    };

    /// The toolbar `name` of the actions of the table `actionTableId`, made at the next system start-up.
    static SharedPtr<MaxToolbar> create(const String& name, i32 actionTableId,
                                        std::unique_ptr<IToolbarLayoutVersioning> versioning,
                                        std::unique_ptr<IToolbarSaveCallbacks> saveCallbacks);
    ~MaxToolbar();
    MaxToolbar(const MaxToolbar&) = delete;
    MaxToolbar& operator=(const MaxToolbar&) = delete;

    /// Null before the system start-up and in network render server mode.
    Impl* getImpl() const { return mImpl.get(); }

private:
    explicit MaxToolbar(Parameters parameters);
    static void onToolbarSystemStartup(void* param, NotifyInfo* info);

    std::unique_ptr<Impl> mImpl;
    Parameters mParameters;
};

/// The layout file of the toolbar `name` in `directory`: the name without blanks, file-name safe, with ".cuix".
Io::Path toolbarLayoutFile(const Io::Path& directory, const String& name);

/// Whether the layout file holds, for the last window named `name`, exactly the macro buttons `baseline` of the
/// table `actionTableId` in this order. A missing or unreadable file gives false.
bool readCuixLayoutMatches(const Io::Path& path, const String& name, const Stack<i32>& baseline, i32 actionTableId);

/// The offset (dx, dy), each in -127 ... 127, by which a new toolbar `name` floats away from its default place, so
/// that toolbars of different names do not cover each other.
std::pair<i32, i32> floatingOffset(const String& name);

} // namespace Tulmar
