#pragma once

#include "VantorMax/settings/dialogRollouts/IRollout.h"

#include "tulmar/thread/Timer.h"

namespace Tulmar::Vantor {

/// The last rollout of the System tab: the product's name and a link to the maker's web page.
class AboutRollout final : public IRollout {
public:
    static constexpr int LINK = 2056;
    static constexpr const char16_t* WEB_PAGE = u"https://www.vantor-renderer.com";

    explicit AboutRollout(MaxSettings& settings);

private:
    void initParamsDlg() override {}
    void onControlMessage(int control, UINT message, WPARAM wparam, LPARAM lparam) override;
    /// Paints are throttled to about two a second.
    void onPaintImpl() override;

    Timer mPaintTimer{501};
};

} // namespace Tulmar::Vantor
