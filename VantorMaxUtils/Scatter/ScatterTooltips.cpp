/*
 * Puts help texts on the controls of whichever scatter rollout is being set up. Two constant
 * tables hold the English texts, one keyed by parameter id and one by dialog control id, and
 * applyParamTooltips runs through both on each call, keeping the rows that belong to the given
 * rollout. Texts that speak of a random transform carry a placeholder, which transformTooltip
 * fills with the localised word for translation, rotation or scale. The parameter block and map
 * have to be in place before the call, otherwise nothing is set.
 */
#include "VantorMaxUtils/Scatter/ScatterTooltips.h"

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/scatter/ScatterParams.h"

#include "tulmar/string/EnumSerializer.h"
#include "tulmar/win/TranslationTable.h"

namespace Tulmar::Scatter {

namespace {

// The English tooltip texts; the translation table localises them.
struct ParamTooltip {
    // A row takes effect only if the block knows this id and binds it to a control; otherwise it
    // is passed over without notice.
    ParamID id;
    // Selects the path in applyParamTooltips: -1 marks a text that is handed on as it stands,
    // while 0, 1 and 2 are cast to TransformKind and name the word that replaces "{TRANSFORM}". A
    // text with the placeholder therefore needs a kind of 0 or more.
    i32 kind;
    // Points to a string literal, so the table owns nothing and the pointer stays valid while the
    // module is loaded. For rows with a kind, the text is also the key of the translation lookup,
    // placeholder included, so a changed wording needs a matching change in the translations.
    const char16_t* text;
};
// The order of the rows has no effect, as each is tested on its own against the rollout. Rows may
// share a text: the three step parameters have the same wording and differ just in kind, so one
// translation serves translation, rotation and scale. A new parameter gets its tooltip by a row
// here alone, since the rollout is read from the parameter's definition and not stored in the
// table.
const ParamTooltip PARAM_TOOLTIPS[] = {
    {SP_LEGACY, -1,
     u"Makes the Scatter preserve backward compatibility so that scenes saved in previous Vantor versions render identically in the current Vantor version. This option is hidden in newly created scenes."},
    {SP_SCATTER_TYPE, -1,
     u"Choose between scattering along splines, on geometry surfaces, or in the volumes of the object's bounding box."},
    {SP_COUNT, -1,
     u"Limits the maximum number of scattered instances. Note that there is always another mode-dependent parameter (spacing, density, or count) which determines how many instances to scatter. This parameter is intended as a constant value \"safety measure\" to prevent crashes/freezes from scattering too many instances, e.g. when setting the density too high."},
    {SP_SEED, -1,
     u"Determines the particular random distribution used. Changing the value makes random permutations of the scattered objects."},
    {SP_TEMPORAL_CONSISTENCY, -1,
     u"When enabled, instances get scattered in the selected 'Rest pose frame' and stick to the surface even if it deforms in other frames. When disabled, instances get scattered in each frame from scratch, which may lead to instances popping in and out.\n\nIf it is combined with the 'Avoid collision' option, non-colliding instances in the 'Rest pose frame' are still allowed to collide in other frames."},
    {SP_REST_POSE_FRAME, -1,
     u"Selects a frame with which instance scattering in other frames shall be consistent."},
    {SP_COLLISION_DETECT, -1,
     u"When enabled, instances that would collide with others will be discarded, resulting in no overlaps between instances. Note that when using this feature, the real number of created instances may be lower than the number specified in the settings."},
    {SP_COLLISION_STRICTNESS, -1,
     u"This value is a multiplier for enlarging/shrinking the bounding boxes used to detect and remove collisions of scattered objects. Use lower values to achieve higher density of scattered objects at the cost of some minor collisions. Use higher values to keep scattered objects further apart from each other."},
    {SP_PREVIZ_TYPE, -1,
     u"Selects how to display scattered instances in the viewport. Affects viewport performance."},
    {SP_DISPLAY_COUNT, -1,
     u"Maximum number of scattered instances to display in the viewport. When this limit gets exceeded, some scattered instances will be randomly selected to be hidden."},
    {SP_ICON_SIZE, -1,
     u"Set the display size of this Scatter object's gizmo."},
    {SP_POINT_CLOUD_FRACTION, -1,
     u"Percentage of points to display when Point cloud representation is selected in the 'Previz type' selection."},
    {SP_USE_ORIGINAL_WIRE_COLORS, -1,
     u"Selects whether to use wire colors of original instanced objects when displaying their instances as dots, point clouds, or wire boxes in the viewport."},
    {SP_AUTOMATIC_UPDATES, -1,
     u"When disabled, scattering will not be recomputed if any of the distribute-on/instanced objects change.\n\nThe scattering will be always recomputed if parameters of the Scatter object itself change, regardless of this option."},
    {SP_SPLINE_SPACING, -1,
     u"Sets spacing between scattered instances measured in world units."},
    {SP_SPLINE_JITTER, -1,
     u"Randomly jitters every instance along the spline. The value means how much of the 'Spacing' (half on each side) can be used to jitter around original position of each instance, e.g. 200% means every instance jitters by up to the entire 'Spacing' on the left, and entire 'Spacing' on the right."},
    {SP_SPLINE_OFFSET, -1,
     u"Moves all scattered instances along the spline. The value means by how much of the 'Spacing' the instances shall move, e.g. 100% moves the first instance by entire 'Spacing' so that it appears instead of the second one, the second one instead of the third one, etc."},
    {SP_SURFACE_TYPE, -1,
     u"Selecting 'Random' will scatter randomly on all mesh and closed spline distribution objects.\n\nSelecting 'UV map' will use UVW mapping to scatter the instances in regular patterns."},
    {SP_SURFACE_COUNT, -1,
     u"Defines an exact number of instances to scatter - either overall, or per an area in the case of scattering defined by density ('Per square'). The number is always limited by the 'Max. limit'."},
    {SP_INSTANCES_USE_DENSITY, -1,
     u"When enabled, the number of instances to scatter is defined by density ('Count' per square having the given edge length). The number of instances is always limited by the 'Max. limit'."},
    {SP_DENSITY_SQUARE_SIZE, -1,
     u"Edge length of the square defining an area for computing scattering density ('Count', 'Per square'). The length is measured in world units."},
    {SP_DENSITY_MAP, -1,
     u"Allows controlling instance density by a grayscale map. White areas get scattered with maximum density, black areas get scattered with zero density."},
    {SP_GRID_TYPE, -1,
     u"Choose which pattern to use for scattering:\n- 'Grid': rectangular grid\n- 'Running grid': rectangular grid with every other row offset by half of the grid spacing.\n- 'Hex grid': Hexagonal point arrangement."},
    {SP_UV_PLANAR_MAP, -1,
     u"If enabled, a simple planar UVW mapping will be applied to the distribution object and used instead of pre-existing UVW channels."},
    {SP_UV_LOCK, -1,
     u"Locks the V coordinate for 'Spacing', 'Jitter', and 'Offset' to the same value as the U coordinate."},
    {SP_UV_SCALE_U, -1,
     u"Scales the pattern in UV space - 100% spacing makes the pattern occupy the whole 0-1 UV space; with 50% spacing the pattern gets repeated 2 times in both U and V, etc."},
    {SP_UV_SCALE_V, -1,
     u"Scales the pattern in UV space - 100% spacing makes the pattern occupy the whole 0-1 UV space; with 50% spacing the pattern gets repeated 2 times in both U and V, etc."},
    {SP_UV_JITTER_X, -1,
     u"Randomly jitters each instance in the U or V axis, with 0% being entirely deterministic placement (no jitter) and 100% being entirely random placement."},
    {SP_UV_JITTER_Y, -1,
     u"Randomly jitters each instance in the U or V axis, with 0% being entirely deterministic placement (no jitter) and 100% being entirely random placement."},
    {SP_UV_OFFSET_U, -1,
     u"Offsets the pattern in UV space. Each 100% added or subtracted moves the pattern by one entire repetition - which means that e.g. 0% and 100% offsets yields the same result."},
    {SP_UV_OFFSET_V, -1,
     u"Offsets the pattern in UV space. Each 100% added or subtracted moves the pattern by one entire repetition - which means that e.g. 0% and 100% offsets yields the same result."},
    {SP_VOLUME_COUNT, -1,
     u"Defines an exact number of instances to scatter - either overall, or per a volume in the case of scattering defined by density ('Per cube'). The number is always limited by the 'Max. limit'."},
    {SP_INSTANCES_USE_DENSITY_VOLUME, -1,
     u"When enabled, the number of instances to scatter is defined by density ('Count' per cube having the given edge length). The number of instances is always limited by the 'Max. limit'."},
    {SP_VOLUME_CUBE_SIZE, -1,
     u"Edge length of the cube defining a volume for computing scattering density ('Count', 'Per cube'). The length is measured in world units."},
    {SP_TRANSLATE_STEP_UNITS, 0,
     u"When nonzero, switches the random {TRANSFORM} from a continuous to a discrete one, with steps specified by this parameter value. The 'From' and 'To' will still be used as bounds.\n\nThis effect is used only for axes selected on right."},
    {SP_ROTATION_STEP_DEGREES, 1,
     u"When nonzero, switches the random {TRANSFORM} from a continuous to a discrete one, with steps specified by this parameter value. The 'From' and 'To' will still be used as bounds.\n\nThis effect is used only for axes selected on right."},
    {SP_SCALE_STEP_PERCENT, 2,
     u"When nonzero, switches the random {TRANSFORM} from a continuous to a discrete one, with steps specified by this parameter value. The 'From' and 'To' will still be used as bounds.\n\nThis effect is used only for axes selected on right."},
    {SP_ALIGN_NORMAL_Z, -1,
     u"Controls alignment of instances to surface normals. It blends the surface normal (value of 0) with +Z when the value is above 0, or with -Z when the value is below 0."},
    {SP_UNIFORM_SCALING, -1,
     u"When enabled, instances get scaled in all axes using the values for the X axis. When disabled, each axis uses independent values."},
    {SP_SCALE_MAP, 2,
     u"This map controls the {TRANSFORM} of the instanced objects. Red channel affects {TRANSFORM} in the X axis, green channel in the Y axis, and blue channel in the Z axis.\n\nIn case of a grayscale map, the {TRANSFORM} will be controlled proportionally in all axes."},
    {SP_SCALE_MAP_MODE, 2,
     u"Decides how the 'Map' is interpreted to control the {TRANSFORM}. RGB maps can be used to control {TRANSFORM} in specific axes. Grayscale maps will control {TRANSFORM} proportionally in all axes.\n\n'Map fixed' - Black areas of the map represent the 'From' values. White areas represent the 'To' values. Map areas with shades between black and white represent the values between 'From' and 'To'. No randomization occurs.\n\n'Random amount' - No randomization will occur in black areas of the map. Full randomization will occur in white areas of the map. 'From' and 'To' values specify the lowest and highest {TRANSFORM} allowed for the randomization.\n\n'Legacy' - 'From' and 'To' values decide about the overall randomization and are then multiplied by the values of the 'Map'. This means that Black areas of the map will be always interpreted as zero {TRANSFORM}."},
    {SP_SCALE_MAP_X, 2,
     u"When enabled, final {TRANSFORM} gets affected by the 'Map' for the particular axis."},
    {SP_SCALE_MAP_Y, 2,
     u"When enabled, final {TRANSFORM} gets affected by the 'Map' for the particular axis."},
    {SP_SCALE_MAP_Z, 2,
     u"When enabled, final {TRANSFORM} gets affected by the 'Map' for the particular axis."},
};

// For controls reached by their dialog id and not through a parameter. There is no kind here, so a
// placeholder in such a text would be shown unreplaced.
struct ControlTooltip {
    // The id is looked up in the dialog's window at run time, so it has to match the dialog
    // resource.
    int id;
    const char16_t* text;
};
// These rows name no rollout either; a row applies wherever the dialog has a control with its id.
// 25179 and 25178 repeat one text, as do 25049 and 25048, because every control needs a row of its
// own to show the tooltip. Both copies have to be edited together, or the paired controls will say
// different things.
const ControlTooltip CONTROL_TOOLTIPS[] = {
    {25046, u"Replicates this scatter with 3ds Max instances. This is usable only for small number of objects."},
    {25073, u"Shows lister allowing to inspect and control all scatter objects in the scene."},
    {25095, u"Forces recomputation of the scattering."},
    {25179, u"Available only in Random Surface scattering or Bounding Box scattering. In either case, if the scattering is defined just by the 'Count' option, it works as a relative weight factor determining how many instances get scattered for the currently selected distribute-on object.\n\nAlternatively, in case of scattering instances to reach some density defined by 'Count' and 'Per square/cube' options, it works as a density factor (multiplier) affecting the final density there."},
    {25178, u"Available only in Random Surface scattering or Bounding Box scattering. In either case, if the scattering is defined just by the 'Count' option, it works as a relative weight factor determining how many instances get scattered for the currently selected distribute-on object.\n\nAlternatively, in case of scattering instances to reach some density defined by 'Count' and 'Per square/cube' options, it works as a density factor (multiplier) affecting the final density there."},
    {25049, u"Available only if there is more than one instanced object. Sets the frequency of the currently selected instanced object relative to others."},
    {25048, u"Available only if there is more than one instanced object. Sets the frequency of the currently selected instanced object relative to others."},
};

const EnumSerializer& transformNames() {
    // Built once, on the first call. The numbers have to equal the values of TransformKind, which
    // are also those in the kind column of PARAM_TOOLTIPS; a renumbering in one place alone would
    // put the wrong word into the texts.
    static const EnumSerializer names{{0, u"translation"}, {1, u"rotation"}, {2, u"scale"}};
    return names;
}

} // namespace

String transformTooltip(const String& englishText, const TransformKind kind) {
    const TranslationTable& table = TranslationTable::getInstance();
    // The word is translated by itself, so "translation", "rotation" and "scale" each need an
    // entry in the translation table besides the full texts.
    const String name = table.getLocalized(transformNames().toText(kind));
    // The lookup comes first and the replacement second. With kind ROTATION the key still reads
    // "switches the random {TRANSFORM} from a continuous", and only the translated result gets the
    // word for rotation, at the place the translation chose. Replacing first would change the key
    // and call for a separate translation per kind. A translation has to keep "{TRANSFORM}" letter
    // for letter, or the word is not inserted.
    return table.getLocalized(englishText).replaceAll(u"{TRANSFORM}", name);
}

// Meant for one rollout at a time: `proc` supplies the block, the map and the window, and
// `controls` receives the tooltips that are not tied to a parameter. The parameter pass goes
// through `proc` itself and the control pass through `controls`, so the two do not depend on each
// other's results.
void applyParamTooltips(Vantor::DlgProcBase& proc, ControlTooltips& controls) {
    IParamBlock2* pb = proc.paramMapParamBlock();
    IParamMap2* map = proc.paramMap();
    // Without a block or a map there is no way to tell which parameters are shown. The return also
    // skips the control tooltips, and `controls` is then not attached.
    if (!pb || !map) {
        return;
    }
    ParamBlockDesc2* desc = pb->GetDesc();
    for (const ParamTooltip& tooltip : PARAM_TOOLTIPS) {
        // Three reasons to skip a row, tested in an order that matters. The id is checked first so
        // that GetParamDef is asked only about parameters the block has. Next, the parameter has
        // to belong to this rollout: one defined with map_id 4 is passed over while the map's id
        // is 2. Last, a parameter without control ids has nothing on the panel to carry a tooltip.
        if (desc->IDtoIndex(tooltip.id) < 0 || desc->GetParamDef(tooltip.id).map_id != map->GetMapID() ||
            desc->GetParamDef(tooltip.id).ctrl_IDs.empty()) {
            continue;
        }
        // Any negative kind counts as plain text; the cast to TransformKind below is reached only
        // with 0 or more, and the table holds nothing above 2.
        if (tooltip.kind < 0) {
            proc.setParamTooltip(tooltip.id, tooltip.text);
        } else {
            // The composed text is a temporary String that ends with this statement, unlike the
            // literal handed over in the other branch, so the two setters are not interchangeable.
            proc.setParamTooltipText(tooltip.id, transformTooltip(tooltip.text, TransformKind(tooltip.kind)));
        }
    }
    // Has to come before the loop, because addTooltip is given just a control id and no window.
    controls.attach(proc.windowHandle(), Vantor::moduleInstance);
    for (const ControlTooltip& tooltip : CONTROL_TOOLTIPS) {
        // GetDlgItem returns null for an id the dialog lacks, and this is what sorts the shared
        // table by rollout. Without the test, every rollout would try to add tooltips for the
        // buttons of the others.
        if (GetDlgItem(proc.windowHandle(), tooltip.id)) {
            controls.addTooltip(tooltip.id, TranslationTable::getInstance().getLocalized(tooltip.text));
        }
    }
}

} // namespace Tulmar::Scatter
