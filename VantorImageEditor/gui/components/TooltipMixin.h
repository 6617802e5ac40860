#pragma once

#include "tulmar/core/Optional.h"
#include "tulmarwx/Decorations.h"

#include <utility>

namespace Tulmar::Vantor::Wx {

/// A wx window with one tooltip, made on the first `setTooltip` and given the new text on later ones.
template <typename TBase> class TooltipMixin : public TBase {
public:
    template <typename... TArgs>
    explicit TooltipMixin(TArgs&&... args)
        : TBase(std::forward<TArgs>(args)...) {}

    void setTooltip(const String& text) {
        if (mTooltip) {
            mTooltip->setText(text);
        } else {
            mTooltip.emplace(this, text);
        }
    }

private:
    Optional<Tulmar::Wx::Tooltip> mTooltip;
};

} // namespace Tulmar::Vantor::Wx
