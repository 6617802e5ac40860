#pragma once

#include "tulmarwx/ColorPicker.h"
#include "vantor/props/ISettings.h"

namespace Tulmar::Vantor {

/// Keeps the colour picker's colour space and value range in the system settings, so they survive a restart.
/// Without those settings the picker starts linear with byte values.
class MaxColorPickerGlobalStateAccessor final : public Wx::ColorPicker::IGlobalStateAccessor {
public:
    explicit MaxColorPickerGlobalStateAccessor(ISettings& settings)
        : mSettings(settings) {}

    void setSpace(Wx::ColorPicker::Space space) override;
    Wx::ColorPicker::Space getSpace() const override;
    void setRange(Wx::ColorPicker::Range range) override;
    Wx::ColorPicker::Range getRange() const override;

private:
    ISettings& mSettings;
};

} // namespace Tulmar::Vantor
