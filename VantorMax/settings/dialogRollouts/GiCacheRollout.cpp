/*
 * Builds the controls shared by the two cache rollouts and lets the user pick the cache file. Each
 * derived rollout registers its own spinners, then calls the shared initParamsDlg, and supplies
 * the file type through cacheFileFilter. The precomputation mode and the action after rendering
 * together decide whether a file is needed, which drives both the enabled states and the kind of
 * file dialog. The chosen path goes straight into the settings, not through a widget.
 */
#include "VantorMax/settings/dialogRollouts/GiCacheRollout.h"

#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/settings/MaxSettings.h"

#include "tulmarwx/FileDialogs.h"

namespace Tulmar::Vantor {

namespace {

constexpr i32 AFTER_RENDER = 1053;
constexpr i32 PRESET = 1073;
/// Values of the precomputation mode.
constexpr i32 FROM_SCRATCH = 0;
constexpr i32 LOAD = 1;

// The numbers are the stored values. Only 0 and 1 have constants, because the code below tests for
// these two and treats 2 as the remaining case, which both loads and computes.
const Stack<IRollout::ComboItem>& precomputationModes() {
    static const Stack<IRollout::ComboItem> items{
        {0, u"Calculate from scratch"}, {1, u"Load from file"}, {2, u"Try to load + append"}};
    return items;
}

const Stack<IRollout::ComboItem>& afterRenderActions() {
    static const Stack<IRollout::ComboItem> items{{0, u"Discard"}, {1, u"Save to file"}};
    return items;
}

const Stack<Radio::Item>& presets() {
    static const Stack<Radio::Item> items{
        {0, 2364,
         u"Configuration with short precomputation that works great in still frames, but might flicker in "
         u"animations."},
        {1, 2371, u"Configuration with longer precomputation that aims at eliminating flickering in animations."},
    };
    return items;
}

} // namespace

void GiCacheRollout::initParamsDlg() {
    addTextedit(SettingId::PARAM_GI_CACHE_FILE, 2362,
                u"The path to save/load the cached secondary GI solution to/from.");
    addComboBox(
        SettingId::GI_CACHE_PRECOMPUTATION, 2360, precomputationModes(),
        u"Determines how the UHD/4K cache for rendering is obtained:\n\n-Calculate from scratch: The cache will be "
        u"calculated independently for each frame in a precomputation pass.\n-Load from file: The cache will be "
        u"loaded from the specified file instead of computing it. Good for animations as it prevents "
        u"flickering.\n-Load from file + append: The cache will be first loaded from the specified file, and then "
        u"the precomputation pass will run on top of it. The loaded and computed caches will be merged. Good for "
        u"animation precomputation (when ran e.g. every 30 frames).");
    addComboBox(AFTER_RENDER, 2359, afterRenderActions(),
                u"When set to 'Save', the UHD/4K cache will be saved to the specified file after rendering, possibly "
                u"overwriting it.");
    // As the first widget without a property this button gets the key -1, and updateEnabledStates
    // looks it up by that key. A button added before it, here or in a derived rollout, would take
    // -1 instead.
    addButton(2363, [this](IRollout&, bool) { chooseCacheFile(); }, false, {});
    addRadio(PRESET, presets());
}

void GiCacheRollout::updateEnabledStates() {
    const i32 mode = readInt(SettingId::GI_CACHE_PRECOMPUTATION);
    // Mode 0 with action 0 touches no file. Mode 0 with action 1 writes one, and modes 1 and 2
    // read one whatever the action is.
    const bool needsFile = mode != FROM_SCRATCH || readInt(AFTER_RENDER) != 0;
    enable(SettingId::PARAM_GI_CACHE_FILE, needsFile);
    if (IWidget* const browse = widgetOf(-1)) {
        browse->setEnabled(needsFile);
    }
    // A cache only loaded is never saved.
    enable(AFTER_RENDER, mode != LOAD);
}

// Starts the dialog at the stored path and writes the setting only when a file was chosen; an
// empty result leaves the old path in place.
void GiCacheRollout::chooseCacheFile() {
    const TimeValue t = GetCOREInterface()->GetTime();
    const Io::Path current(settings().readProperty(SettingId::PARAM_GI_CACHE_FILE, t, nullptr, 0, false).asString());
    const HWND main = GetCOREInterface()->GetMAXHWnd();
    const Stack<Io::FileFilter> filters{cacheFileFilter()};
    // Mode 1 with action 0 opens an existing file. Mode 0 with action 1, or mode 2, asks for a
    // save name, since the file may not exist yet.
    const bool loadOnly =
        readInt(SettingId::GI_CACHE_PRECOMPUTATION) == LOAD && readInt(AFTER_RENDER) == 0;
    const Io::Path chosen = loadOnly ? Wx::filenameOpenDlg(main, u"Select file", filters, current)
                                     : Wx::filenameSaveDlg(main, u"Save as", filters, 0, current);
    if (!chosen.isEmpty()) {
        settings().writeProperty(SettingId::PARAM_GI_CACHE_FILE, Property(chosen.genericStr()), t, 0);
    }
}

// The spinner is filed under its property 329, so adding it first leaves the key -1 free for the
// browse button of the base.
void UhdCacheRollout::initParamsDlg() {
    addSpinner(329, 2357, 2358,
               u"Quality - time tradeoff for the UHD cache.\n\nLower values result in fast precomputation but can "
               u"increase bias and flickering. Higher values give more precise, flicker-free results with longer "
               u"precomputation. High values should be avoided, as they will also lower the success rate of the "
               u"cache and make it less efficient during rendering phase.");
    GiCacheRollout::initParamsDlg();
}

Io::FileFilter UhdCacheRollout::cacheFileFilter() const {
    return {u"Vantor UHD cache dump", {u"uhd"}};
}

// Both spinners carry a property, so here too the browse button of the base still gets the key -1.
void FourKCacheRollout::initParamsDlg() {
    addSpinner(386, 13807, 13808,
               u"Increasing this value will lower memory usage, but it will result in more splotchy render.");
    addSpinner(388, 2568, 2569,
               u"Increasing this parameter will increase the precomputed GI quality, while increasing the "
               u"precomputation time at the same rate.");
    GiCacheRollout::initParamsDlg();
}

Io::FileFilter FourKCacheRollout::cacheFileFilter() const {
    return {u"Vantor 4K cache dump", {u"4k"}};
}

} // namespace Tulmar::Vantor
