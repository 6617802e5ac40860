/*
 * Stores the colour picker's space and range as integer system settings and casts them back to the
 * enums when read. Nothing is cached here: each getter reads the settings again.
 */
#include "VantorMax/core/ColorPickerStateAccessor.h"

#include "VantorMax/core/SystemSettingIds.h"
#include "VantorMax/core/SystemSettingsFile.h"

namespace Tulmar::Vantor {

namespace {
i32 readInt(const ISettings& settings, const i32 id) {
    const Optional<Property> value = readSystemSetting(settings, id);
    // The type test comes before asInt(), so a missing setting or one of another type reads as 0,
    // and both getters then answer the enum value 0.
    return value && value->getType() == PropertyType::INT ? value->asInt() : 0;
}
} // namespace

void MaxColorPickerGlobalStateAccessor::setSpace(const Wx::ColorPicker::Space space) {
    writeSystemSetting(mSettings, SystemSettingId::COLOR_PICKER_SPACE, Property(i32(space)));
}

Wx::ColorPicker::Space MaxColorPickerGlobalStateAccessor::getSpace() const {
    return Wx::ColorPicker::Space(readInt(mSettings, SystemSettingId::COLOR_PICKER_SPACE));
}

void MaxColorPickerGlobalStateAccessor::setRange(const Wx::ColorPicker::Range range) {
    writeSystemSetting(mSettings, SystemSettingId::COLOR_PICKER_RANGE, Property(i32(range)));
}

Wx::ColorPicker::Range MaxColorPickerGlobalStateAccessor::getRange() const {
    return Wx::ColorPicker::Range(readInt(mSettings, SystemSettingId::COLOR_PICKER_RANGE));
}

} // namespace Tulmar::Vantor
