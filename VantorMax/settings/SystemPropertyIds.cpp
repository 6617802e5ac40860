/*
 * Keeps a fixed table of setting ids and answers whether a given id is in it. Both functions read
 * the one array inside systemPropertyIds, so the list and the membership test cannot disagree. The
 * array is a compile-time constant, so calls need no set-up and no particular order.
 */
#include "VantorMax/settings/SystemPropertyIds.h"

#include "VantorMax/core/RenderHandlingIds.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/core/SystemSettingIds.h"

#include <algorithm>

namespace Tulmar::Vantor {

const std::array<i32, 26>& systemPropertyIds() {
    using namespace SystemSettingId;
    // The count is written out in the declaration, in this type and in isSystemPropertyId. An
    // extra id without a new count fails to compile, but a removed one would leave a zero as the
    // last element.
    static constexpr std::array<i32, 26> ids{TOOLTIPS_ENABLE,
                                             LANGUAGE,
                                             SettingId::RENDER_THREADS,
                                             VFB_UPDATE_INTERVAL,
                                             VFB_HISTORY_AUTOSAVE,
                                             CORE_SYSTEM_SWITCH,
                                             VFB_HISTORY_MAX_SIZE,
                                             LOCK_MAX,
                                             RenderHandlingId::MTL_EDITOR_CUSTOM,
                                             MTL_EDITOR_QUALITY,
                                             INTERACTIVE_NUM_THREADS,
                                             SettingId::INTERACTIVE_MTL_EDITOR,
                                             SettingId::FRAME_BUFFER_DIVIDER,
                                             DEVEL_ENABLE,
                                             VFB_AUTOSAVE_ENABLE,
                                             VFB_AUTOSAVE_INTERVAL,
                                             VFB_AUTOSAVE_COUNT_END,
                                             VFB_AUTOSAVE_COUNT,
                                             VFB_AUTOSAVE_FILENAME,
                                             SettingId::VFB_TYPE,
                                             VFB_TITLE,
                                             COLOR_PICKER_SPACE,
                                             COLOR_PICKER_RANGE,
                                             TELEMETRY_ENABLED,
                                             IR_SUBSAMPLING,
                                             RenderHandlingId::INTERACTIVE_DISSOLVE_WITH_PREVIOUS};
    // The array is static, so callers may keep the reference for as long as the program runs.
    return ids;
}

bool isSystemPropertyId(const i32 id) {
    const std::array<i32, 26>& ids = systemPropertyIds();
    // The search relies on no numeric sorting; an id outside the table reaches end() and gives
    // false.
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace Tulmar::Vantor
