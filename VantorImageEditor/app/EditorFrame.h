#pragma once

#include "base/pipeline/OperatorGraph.h"

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <memory>
#include <mutex>

namespace Tulmar::Vantor::Wx {

/// The editor's window as far as this program goes: it shows the displayed image (the display end of the graph) at
/// full size and names the opened file in its title. The full main frame with its panels replaces it.
class EditorFrame : public wxFrame {
public:
    explicit EditorFrame(Pipeline::OperatorGraph& graph);
    ~EditorFrame() override;

    /// Asks the display for the shown element again and repaints.
    void refreshImage();
    /// The size of the image shown; (0, 0) before one is loaded.
    Pixel shownSize() const {
        return {mBitmap.IsOk() ? mBitmap.GetWidth() : 0, mBitmap.IsOk() ? mBitmap.GetHeight() : 0};
    }
    /// The last failure the load reported, empty when none.
    const String& lastError() const { return mLastError; }

private:
    /// Reaches the window from the operators' threads until the window goes.
    struct Link {
        std::mutex mutex;
        EditorFrame* frame = nullptr;
    };
    /// A callback slot that re-posts its call to the GUI thread, where `handler` runs while the window lives.
    template <typename T> SharedPtr<Function<void(T)>> toGuiThread(void (EditorFrame::*handler)(T));

    void onLoaded(const String&);
    void onLogMessage(const String& text);
    void paint();

    Pipeline::OperatorGraph& mGraph;
    std::shared_ptr<Link> mLink;
    wxPanel* mCanvas = nullptr;
    wxBitmap mBitmap;
    String mLastError;
};

} // namespace Tulmar::Vantor::Wx
