/*
 * Shows the loaded image in a window and keeps its title and status bar in step with the load.
 * Load callbacks pass through toGuiThread, which queues them for the GUI thread; there onLoaded
 * sets the title and refreshImage computes the bitmap that paint draws later. The queued calls
 * share mLink, whose frame pointer the destructor clears.
 */
#include "app/EditorFrame.h"

#include "base/core/EditorStartup.h"
#include "tulmar/io/ImageIo.h"

#include <wx/dcbuffer.h>
#include <wx/image.h>

namespace Tulmar::Vantor::Wx {

namespace {

wxString toWx(const String& text) {
    return wxString::FromUTF8(text.asUtf8());
}

wxBitmap toBitmap(const Pipeline::ColorBitmap& pixels) {
    // The false leaves the new buffer uncleared, as the loop below fills it.
    wxImage image(pixels.width(), pixels.height(), false);
    unsigned char* rgb = image.GetData();
    for (const Rgb& pixel : pixels.pixels()) {
        *rgb++ = toEightBit(pixel.r);
        *rgb++ = toEightBit(pixel.g);
        *rgb++ = toEightBit(pixel.b);
    }
    return wxBitmap(image);
}

} // namespace

template <typename T> SharedPtr<Function<void(T)>> EditorFrame::toGuiThread(void (EditorFrame::*handler)(T)) {
    return makeShared<Function<void(T)>>([link = mLink, handler](T value) {
        // The destructor takes the same mutex, so the frame cannot go between this check and the
        // post.
        std::lock_guard guard(link->mutex);
        if (link->frame) {
            // With T = const String& the decayed copy is a String of its own; the caller's
            // reference may be gone when the queue runs.
            link->frame->CallAfter([link, handler, copy = std::decay_t<T>(value)] {
                if (link->frame) {
                    (link->frame->*handler)(copy);
                }
            });
        }
    });
}

EditorFrame::EditorFrame(Pipeline::OperatorGraph& graph)
    : wxFrame(nullptr, wxID_ANY, toWx(APPLICATION_TITLE), wxDefaultPosition, wxSize(960, 640))
    , mGraph(graph)
    , mLink(std::make_shared<Link>()) {
    mLink->frame = this;
    CreateStatusBar();
    mCanvas = new wxPanel(this);
    // The wxAutoBufferedPaintDC in paint() needs this style.
    mCanvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
    mCanvas->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { paint(); });
    // The end of a load, not the image change: the load operator tells of the change before it puts the image and
    // its paths in place.
    mGraph.load.finished = toGuiThread(&EditorFrame::onLoaded);
    mGraph.load.logMessage = toGuiThread(&EditorFrame::onLogMessage);
}

EditorFrame::~EditorFrame() {
    std::lock_guard guard(mLink->mutex);
    mLink->frame = nullptr;
}

void EditorFrame::refreshImage() {
    const Stack<ElementInfo> elements = mGraph.zoom.getElements();
    if (elements.empty()) {
        return;
    }
    // The element with an empty name wins wherever it stands: "diffuse", "" gives "", while
    // "diffuse", "depth" gives "diffuse".
    const bool hasBeauty =
        std::any_of(elements.begin(), elements.end(), [](const ElementInfo& e) { return e.name.isEmpty(); });
    const String element = hasBeauty ? String() : elements[0].name;
    const Bucket window = mGraph.zoom.getDataWindow();
    const Pipeline::OptionalColor shown = Pipeline::computeColorWaiting(
        mGraph.zoom, element, {0, 0, window.width(), window.height()}, 1.f, ImageOperatorsFlag::MULTITHREADED);
    // Without a result the previous bitmap stays on the canvas.
    if (shown) {
        mBitmap = toBitmap(*shown);
        mCanvas->Refresh();
    }
}

void EditorFrame::onLoaded(const String&) {
    const Stack<Io::Path> paths = mGraph.load.getInputPaths();
    SetTitle(toWx(paths.size() == 1 ? APPLICATION_TITLE + u" - " + paths[0].fileName() : APPLICATION_TITLE));
    refreshImage();
}

void EditorFrame::onLogMessage(const String& text) {
    mLastError = text;
    SetStatusText(toWx(text));
}

void EditorFrame::paint() {
    wxAutoBufferedPaintDC dc(mCanvas);
    dc.SetBackground(*wxGREY_BRUSH);
    dc.Clear();
    if (mBitmap.IsOk()) {
        dc.DrawBitmap(mBitmap, 0, 0);
    }
}

} // namespace Tulmar::Vantor::Wx
