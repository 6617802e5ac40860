/*
 * Supplies the dialog procedure of the ambient-occlusion rollout. It hands the control and
 * parameter ids of the exclude list to the shared base procedure, which does the button work, and
 * adds the tooltips itself. A single instance is used for the whole process.
 */
#include "VantorMaxUtils/AoTex/AoTexDlgProc.h"

#include "VantorMaxUtils/AoTex/AoTex.h"

namespace Tulmar::Vantor {

using namespace AoTexParams;

namespace {
// Control ids of the two list buttons; they have to match the dialog template.
constexpr int LIST_BUTTON = 5092;
constexpr int PICK_BUTTON = 6210;
} // namespace

AoTexDlgProc::AoTexDlgProc()
    : ExcludeListDlgProc(LIST_BUTTON, PICK_BUTTON, EXCLUDE_LIST, INCLUDE_MOD, true) {}

// Tooltips go by parameter id, so a text stays with its parameter when the control numbers change.
// A parameter without a call here, such as the two colours, gets no text from this method.
void AoTexDlgProc::initTooltips(IParamMap2*) {
    setParamTooltip(SAMPLES_COUNT, u"How many samples to use. Higher values will render slower, but will produce clean "
                                   u"results faster. Even low values will eventually converge to a clean image.");
    setParamTooltip(MAX_DISTANCE, u"Limits the maximum distance a ray travels before it is assumed to have left the "
                                  u"scene. Low values make it possible to use AO even in closed environments.");
    setParamTooltip(RAY_DIRECTIONALITY,
                    u"How strongly the tested rays will be concentrated around the normal. With a low value, all "
                    u"directions will be considered equally. Increasing the value causes the shader to be more "
                    u"dependent on whether the direction directly above the surface is occluded or not.");
    setParamTooltip(COLOR_SPREAD, u"Changes how rapidly the occluded color replaces the un-occluded one when "
                                  u"increasing the occlusion.");
    // The four modes are described in the order of the values 0 to 3 that AoTex::convertToIMap
    // switches on; a change to one needs the other.
    setParamTooltip(EXCLUDE_MODE,
                    u"Different ways to limit the effect.\n\n-\"None\" calculates full occlusion.\n-\"Use exclude "
                    u"list\" excludes particular selected objects.\n-\"Only the same object occludes\" calculates the "
                    u"occlusion only using the same object, completely ignoring all neighbouring objects.\n-\"Only "
                    u"other objects occlude\" is the exact opposite of the previous one.");
    setParamTooltip(DIRECTION_OFFSETS, u"Offsets the generated rays in either of the world XYZ axes. This is useful "
                                       u"e.g. when simulating wear from leaking water.");
    setParamTooltip(NORMAL_MODE,
                    u"Controls where the occlusion is sampled:\n\n-'Outside' will only consider occlusion above the "
                    u"normal (outside the object) - this typically creates occlusion by other objects nearby.\n\n-"
                    u"'Inside' will only consider occlusion below the normal (inside the object) - this typically "
                    u"creates occlusion on object edges.\n\n-'Outside + Inside' calculates both modes at once.");
}

AoTexDlgProc& aoTexDlgProc() {
    // Built on the first call, which comes from the start-up code that fills the parameter block.
    // A namespace-scope object in this file might not be constructed yet at that time.
    static AoTexDlgProc proc;
    return proc;
}

} // namespace Tulmar::Vantor
