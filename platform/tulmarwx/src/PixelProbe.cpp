#include "tulmarwx/PixelProbe.h"

#include "tulmarwx/Convert.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cmath>

namespace Tulmar::Wx {

namespace {

bool holdsNan(const ProbedPixel& pixel) {
    return std::isnan(pixel.probe.r) || std::isnan(pixel.probe.g) || std::isnan(pixel.probe.b) ||
           std::isnan(pixel.alpha);
}

wxString describe(const ProbedPixel& pixel) {
    return wxString::Format("Position: %d, %d\nColor: %.4f, %.4f, %.4f\nAlpha: %.4f\nDisplay: %d, %d, %d",
                            pixel.position.x, pixel.position.y, double(pixel.probe.r), double(pixel.probe.g),
                            double(pixel.probe.b), double(pixel.alpha), toWxColour(pixel.display).Red(),
                            toWxColour(pixel.display).Green(), toWxColour(pixel.display).Blue());
}

} // namespace

PixelProbe::PixelProbe(wxWindow* parent, ProbeFunction probe, const String& nanMessage)
    : wxFrame(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
              wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR | wxBORDER_SIMPLE)
    , mProbe(std::move(probe))
    , mNanMessage(nanMessage) {
    mText = new wxStaticText(this, wxID_ANY, wxEmptyString);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(mText, 1, wxEXPAND | wxALL, 4);
    SetSizerAndFit(sizer);
}

Optional<ProbedPixel> PixelProbe::probeAt(const wxPoint& screenPosition) {
    const Optional<ProbedPixel> pixel = mProbe ? mProbe(screenPosition) : std::nullopt;
    if (!pixel) {
        mText->SetLabel(wxEmptyString);
    } else {
        mText->SetLabel(holdsNan(*pixel) ? toWxString(mNanMessage) : describe(*pixel));
    }
    Fit();
    return pixel;
}

String PixelProbe::text() const {
    return fromWxString(mText->GetLabel());
}

} // namespace Tulmar::Wx
