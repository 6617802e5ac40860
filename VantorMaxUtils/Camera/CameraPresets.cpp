/*
 * Saves the camera's post-processing values to a settings file and loads them back. An adapter
 * presents the parameter block as a set of numbered properties: a sorted table leads from the
 * property id to the block's parameter, and the parameter's declared type decides how the value is
 * converted. Reading and writing apply opposite conversions, so a value survives the round trip up
 * to rounding. Both dialogs pass the same id filter to the file code and report any failure in a
 * message box.
 */
#include "VantorMaxUtils/Camera/CameraPresets.h"

#include "VantorMaxUtils/Camera/Camera.h"

#include "VantorMaxShared/ParamBlockHelpers.h"
#include "VantorMaxShared/TexmapChecks.h"

#include "tulmar/core/Exception.h"
#include "tulmarwx/FileDialogs.h"
#include "tulmarwx/MessageDialog.h"
#include "vantor/props/Conf.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Tulmar::Vantor {

namespace {

constexpr f32 RADIANS_TO_DEGREES = 57.295776f;
constexpr f32 DEGREES_TO_RADIANS = 0.017453292f;

// findEntry searches the table by bisection, so a new row has to go where its property id keeps
// the order; out of place, it or its neighbours may not be found.
struct PresetEntry {
    i32 property;
    ParamID param;
};

/// Sorted by property id.
constexpr PresetEntry ENTRIES[] = {
    {332, CAM_HIGHLIGHT_COMPRESSION},
    {333, CAM_WHITE_BALANCE},
    {339, CAM_CONTRAST},
    {340, CAM_SIMPLE_EXPOSURE},
    {344, CAM_COLOR_TINT},
    {346, CAM_FILMIC_HIGHLIGHTS},
    {347, CAM_FILMIC_SHADOWS},
    {348, CAM_SATURATION},
    {349, CAM_VIGNETTE},
    {353, CAM_BLOOM_INTENSITY},
    {354, CAM_GLARE_INTENSITY},
    {355, CAM_GLARE_STREAK_COUNT},
    {356, CAM_GLARE_ROTATION},
    {357, CAM_GLARE_STREAK_BLUR},
    {358, CAM_BLOOM_GLARE_COLOR_INTENSITY},
    {359, CAM_BLOOM_GLARE_COLOR_SHIFT},
    {360, CAM_BLOOM_GLARE_THRESHOLD},
    {366, CAM_LUT_OPACITY},
    {379, CAM_SHARPENING_AMOUNT},
    {380, CAM_SHARPENING_RADIUS},
    {382, CAM_BLURRING_RADIUS},
    {384, CAM_LUT_FILENAME},
    {387, CAM_BLOOM_GLARE_SIZE},
    {891, CAM_GREEN_MAGENTA_TINT},
};

const PresetEntry* findEntry(const i32 id) {
    const auto* const found = std::lower_bound(std::begin(ENTRIES), std::end(ENTRIES), id,
                                               [](const PresetEntry& entry, const i32 key) { return entry.property < key; });
    // lower_bound gives the first id not below the key, which may be a different one: 334 lands on
    // 339 and has to be refused.
    return found != std::end(ENTRIES) && found->property == id ? found : nullptr;
}

const PresetEntry& entryOf(const i32 id) {
    const PresetEntry* const entry = findEntry(id);
    // The ids are filtered through accepts, so this is reached when a caller asks for an id
    // without that test.
    if (entry == nullptr) {
        throw Exception(String(u"The camera has no post-processing value ") + String::fromInt(id) + u".");
    }
    return *entry;
}

Rgb powRgb(const Color& c, const f32 exponent) {
    return Rgb(std::pow(c.r, exponent), std::pow(c.g, exponent), std::pow(c.b, exponent));
}

} // namespace

bool PostParamsSettings::accepts(const i32 id) {
    return findEntry(id) != nullptr;
}

// Reads at time 0, so of an animated parameter the preset keeps the value at that time. The
// declared type picks the accessor and the unit; a type without a case stops in TULMAR_STOP.
Property PostParamsSettings::getProperty(const i32 id) const {
    const ParamID param = entryOf(id).param;
    switch (mBlock.GetDesc()->GetParamDef(param).type) {
    case TYPE_FLOAT:
    case TYPE_WORLD:
        return Property(mBlock.GetFloat(param, 0));
    case TYPE_INT:
        return Property(i32(mBlock.GetInt(param, 0)));
    case TYPE_BOOL:
        return Property(mBlock.GetInt(param, 0) != 0);
    case TYPE_ANGLE:
        // The block holds angles in radians and the settings hold degrees: 1.5708 is returned as
        // 90.
        return Property(mBlock.GetFloat(param, 0) * RADIANS_TO_DEGREES);
    case TYPE_RGBA: {
        // The block's colour is linear and the property is as displayed, hence the inverse gamma;
        // at 2.2, 0.218 is returned as about 0.5.
        const Rgb rgb = powRgb(mBlock.GetColor(param, 0), 1.f / displayGamma());
        return Property(rgb);
    }
    case TYPE_FILENAME:
        return Property(readPbString(&mBlock, param, 0));
    default:
        TULMAR_STOP();
    }
}

// The counterpart of getProperty: each case has to undo the conversion made there, so a change to
// one belongs in the other too. Values are set at time 0.
void PostParamsSettings::setProperty(const i32 id, const Property& value) {
    const ParamID param = entryOf(id).param;
    switch (mBlock.GetDesc()->GetParamDef(param).type) {
    case TYPE_FLOAT:
    case TYPE_WORLD:
        mBlock.SetValue(param, 0, value.asFloat());
        break;
    case TYPE_INT:
        mBlock.SetValue(param, 0, int(value.asInt()));
        break;
    case TYPE_BOOL:
        mBlock.SetValue(param, 0, value.asBool() ? 1 : 0);
        break;
    case TYPE_ANGLE:
        mBlock.SetValue(param, 0, value.asFloat() * DEGREES_TO_RADIANS);
        break;
    case TYPE_RGBA: {
        const Rgb rgb = value.asRgb();
        const f32 gamma = displayGamma();
        // Back from the displayed colour to the linear one, with the display gamma in force now; a
        // preset loaded under another gamma than it was saved with gives other linear values.
        mBlock.SetValue(param, 0, Color(std::pow(rgb.r, gamma), std::pow(rgb.g, gamma), std::pow(rgb.b, gamma)));
        break;
    }
    case TYPE_FILENAME:
        mBlock.SetValue(param, 0, value.asString().toWide().c_str());
        break;
    default:
        TULMAR_STOP();
    }
}

void savePostprocessPreset(Camera& camera) {
    HWND const parent = GetCOREInterface()->GetMAXHWnd();
    const Io::Path path = Wx::filenameSaveDlg(parent, u"Save as", {Io::FileFilter::VANTOR_SETTINGS_FILE},
                                              Wx::SAVE_CONFIRM_OVERWRITE, Io::Path(u"Postprocess.conf"));
    // An empty path means that the dialog was cancelled, which is no error.
    if (path.isEmpty()) {
        return;
    }
    try {
        const PostParamsSettings settings(*camera.GetParamBlock(0));
        Conf::save(settings, path, &PostParamsSettings::accepts);
    } catch (...) {
        Wx::showOkDialog(parent, u"Error",
                         u"There was an error when saving file: " + path.nativeStr() +
                             u".\nMake sure the target location can be written into.",
                         Wx::ICON_ERROR);
    }
}

void loadPostprocessPreset(Camera& camera) {
    HWND const parent = GetCOREInterface()->GetMAXHWnd();
    const Io::Path path =
        Wx::filenameOpenDlg(parent, u"Select file", {Io::FileFilter::VANTOR_SETTINGS_FILE}, Io::Path());
    if (path.isEmpty()) {
        return;
    }
    try {
        PostParamsSettings settings(*camera.GetParamBlock(0));
        // setProperty writes straight into the block, so whatever was set before an exception
        // stays. Ids outside the table are turned away by the filter, without which entryOf would
        // throw.
        Conf::parse(path, 0, settings, nullptr, &PostParamsSettings::accepts, nullptr);
    } catch (...) {
        Wx::showOkDialog(parent, u"Error",
                         u"There was an error parsing file: " + path.nativeStr() +
                             u".\nMake sure the file is readable and was previously created with the 'Save...' "
                             u"button.",
                         Wx::ICON_ERROR);
    }
}

} // namespace Tulmar::Vantor
