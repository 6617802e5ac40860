#include "VantorMax/renderElements/ElementDialogs.h"

#include "tulmar/core/DebugLogger.h"

namespace Tulmar::Vantor {

namespace {
constexpr int SOURCE_NODE_ID_BUTTON = 2097;
constexpr int MIN_Z_SPINNER = 2216;
constexpr int MAX_Z_SPINNER = 2214;
constexpr int ENVIRO_DISTANCE_SPINNER = 2220;
} // namespace

void IdDlgProc::handleInitDialog(TimeValue) {
    if (!isDevelopmentEnviro()) {
        setControlVisible(SOURCE_NODE_ID_BUTTON, false);
    }
}

void SamplingFocusDlgProc::handleInitTooltips() {
    setParamTooltip(701, u"Linear brightness multiplier of the displayed values.");
}

void ZDepthDlgProc::handlePaint(const TimeValue t) {
    IParamBlock2* const block = paramMapParamBlock();
    if (block == nullptr) {
        return;
    }
    const bool cameraRange = block->GetInt(198, t) != 0;
    const bool overrideDistance = block->GetInt(1204, t) != 0;
    setControlEnabled(MIN_Z_SPINNER, !cameraRange);
    setControlEnabled(MAX_Z_SPINNER, !cameraRange);
    setControlEnabled(ENVIRO_DISTANCE_SPINNER, overrideDistance);
}

void ZDepthDlgProc::handleInitTooltips() {
    const String text =
        u"When the override is enabled, all environment will be reported as if it was geometry at this specified "
        u"distance.";
    setParamTooltip(1203, text);
    setParamTooltip(1204, text);
}

void VelocityDlgProc::handleInitTooltips() {
    setParamTooltip(70, u"Intensity multiplier that scales the velocity globally up or down.");
    setParamTooltip(71, u"Constant offset added to the velocity pass. Some postprocessing tools require offset 0.5 to "
                        u"bring negative values to positive ones.");
    setParamTooltip(72, u"Velocity element mode. In 'Camera' mode the movement relative to screen is shown, with "
                        u"movement to right being red, and movement up being green. Both object and camera movement "
                        u"is taken into account. In 'World' mode the object movement in world space (XYZ represented "
                        u"as RGB) is shown. Camera movement is ignored in this mode.");
}

IdDlgProc& idDlgProc() {
    static IdDlgProc proc;
    return proc;
}
SamplingFocusDlgProc& samplingFocusDlgProc() {
    static SamplingFocusDlgProc proc;
    return proc;
}
ZDepthDlgProc& zDepthDlgProc() {
    static ZDepthDlgProc proc;
    return proc;
}
VelocityDlgProc& velocityDlgProc() {
    static VelocityDlgProc proc;
    return proc;
}
MaskDlgProc& maskDlgProc() {
    static MaskDlgProc proc;
    return proc;
}
TexmapReDlgProc& texmapReDlgProc() {
    static TexmapReDlgProc proc;
    return proc;
}
LightSelectDlgProc& lightSelectDlgProc() {
    static LightSelectDlgProc proc;
    return proc;
}

} // namespace Tulmar::Vantor
