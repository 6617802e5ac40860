/*
 * Binds the depth of field and motion blur settings to their controls, and lets the chosen
 * aperture shape decide which of them matter. Two mechanisms work side by side: the enable pass
 * greys controls according to the effect switches and the shape, while painting shows or hides the
 * shape's controls. Both read the shape from the settings, so neither depends on a state kept in
 * this class.
 */
#include "VantorMax/settings/dialogRollouts/CameraRollout.h"

#include "VantorMax/core/RendererSettingIds.h"

#include <numbers>

namespace Tulmar::Vantor {

namespace {

// Property id of the aperture map, not a control id; its button is control 2057.
constexpr i32 BOKEH_TEXMAP = 1008;
/// Values of the aperture shape.
constexpr i32 BLADED = 1;
// This and BLADED must equal the values listed in bokehShapes(), because the stored shape is
// compared with them.
constexpr i32 CUSTOM = 2;
/// The rotation is stored in radians and shown in degrees.
constexpr f64 DEGREES = f64(f32(std::numbers::pi / 180.0));

// The list is built on the first call and shared by later ones, so the returned reference stays
// valid.
const Stack<IRollout::ComboItem>& bokehShapes() {
    static const Stack<IRollout::ComboItem> items{{0, u"Circular"}, {1, u"Bladed"}, {2, u"Custom"}};
    return items;
}

// Used twice, to create the spinners and to enable them, so a row added here follows the motion
// blur switches without further code.
constexpr SpinnerRow MOTION_BLUR_SPINNERS[] = {
    {SettingId::MB_FRAME_OFFSET, 2130, 2131,
     u"Offsets the time interval from which the motion blur effect is generated. The value is defined in frames, "
     u"with 0 meaning that the center of the interval is exactly in the current frame, -1 meaning that the entire "
     u"interval happens just before the current frame, and 1 meaning the entire interval happens just after the "
     u"current frame."},
    {SettingId::MB_SEGMENTS_TRANSFORM, 2128, 2129,
     u"Quality of the non-linear rigid (transformation) motion blur. Increasing this value increases the quality at "
     u"the expense of some rendering speed and memory usage. Setting this value too low can result in movement "
     u"stutter and/or artifacts."},
    {SettingId::MB_SEGMENTS_GEOMETRY, 2126, 2127,
     u"Quality of the non-linear non-rigid (deformation) motion blur. Increasing this value increases the quality "
     u"at the expense of rendering speed and memory usage. Setting this value too low can result in movement "
     u"stutter and/or artifacts."},
};

} // namespace

void CameraRollout::initParamsDlg() {
    addCheckBox(SettingId::DOF_USE, 2064, {});
    addSpinner(SettingId::DOF_SENSOR_WIDTH, 2059, 2060,
               u"This parameter affects the amount of the depth of field effect. Increasing this value increases the "
               u"depth of field effect size. This is useful for matching other parameters and output to various real "
               u"world cameras. \n\nTypical values are 36mm for a full-frame digital SLR and 25.1mm for an APS-C "
               u"digital SLR.");
    addMtlMapButton(BOKEH_TEXMAP, 2057, MtlMapButton::MAP,
                    u"A map inserted in this slot will be used as a custom aperture (bokeh) shape. Color textures can "
                    u"be used to fake chromatic aberration.");
    addSpinner(SettingId::DOF_BOKEH_BLADES, 2028, 2029, u"Number of blades used for the DoF bokeh shape.");
    // The factor turns the shown degrees into stored radians: 90 shown is about 1.571 stored.
    addSpinner(SettingId::DOF_BOKEH_ROTATION, 2030, 2031, u"Rotational offset of the DoF bokeh shape.", DEGREES);
    addComboBox(SettingId::DOF_BOKEH_SHAPE, 2366, bokehShapes(),
                u"Sets the aperture shape that influences the out-of-focus blur called bokeh:\n\n-Circular: circular "
                u"aperture.\n-Bladed: a polygonal aperture with a given number of sides (blades).\n-Custom: a custom "
                u"aperture shape defined by a texmap.");
    addCheckBox(SettingId::MB_USE_CAMERA, 2132,
                u"Enables motion blur due to camera movement. For a complete motion blur solution you need to enable "
                u"geometry motion blur as well.");
    addCheckBox(SettingId::MB_USE_GEOMETRY, 2133,
                u"Enables motion blur due to the movement of scene geometry. For a complete motion blur solution you "
                u"need to enable camera motion blur as well.");
    addSpinners(MOTION_BLUR_SPINNERS);
}

void CameraRollout::updateEnabledStates() {
    const bool dof = readBool(SettingId::DOF_USE);
    const i32 shape = readInt(SettingId::DOF_BOKEH_SHAPE);
    // Either kind of motion blur makes the shared spinners useful. They are greyed only when both
    // switches are off.
    const bool mb = readBool(SettingId::MB_USE_GEOMETRY) || readBool(SettingId::MB_USE_CAMERA);
    for (const SpinnerRow& row : MOTION_BLUR_SPINNERS) {
        enable(row.property, mb);
    }
    enable(SettingId::DOF_BOKEH_SHAPE, dof);
    enable(SettingId::DOF_SENSOR_WIDTH, dof);
    // With depth of field on and shape 1, blades and rotation can be edited and the map cannot.
    // Shape 2 reverses this, and shape 0 disables all three.
    enable(SettingId::DOF_BOKEH_BLADES, dof && shape == BLADED);
    enable(SettingId::DOF_BOKEH_ROTATION, dof && shape == BLADED);
    enable(BOKEH_TEXMAP, dof && shape == CUSTOM);
    refresh();
}

// Visibility depends on the shape alone and not on the depth of field switch, so with the effect
// off the controls of the chosen shape remain visible but greyed. The circular shape hides both
// groups.
void CameraRollout::onPaintImpl() {
    const i32 shape = readInt(SettingId::DOF_BOKEH_SHAPE);
    // 2028 to 2031 are the control pairs of the blades and rotation spinners. The other two ids
    // are not bound to a property in initParamsDlg, yet they must appear and vanish together with
    // the spinners.
    for (const int control : {2368, 2367, 2028, 2030, 2029, 2031}) {
        show(control, shape == BLADED);
    }
    // The map button occurs here by its control id, whereas the enable pass addresses it by its
    // property.
    show(2057, shape == CUSTOM);
}

} // namespace Tulmar::Vantor
