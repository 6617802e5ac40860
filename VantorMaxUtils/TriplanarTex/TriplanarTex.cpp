/*
 * Defines a texture map that projects its inputs along the axes of a chosen space. Static
 * initialisation fills the parameter block, which is then the shared state: the rollout edits it,
 * loading may upgrade it, and conversion reads it at a given time into a new TriplanarMap. Load
 * queues a callback through which upgradeLoadedBlock adjusts blocks of older versions. Conversion
 * asks referenceSpace for a transform only when the space is the reference node's. The dialog
 * procedure reads the same block to decide which controls are enabled or shown.
 */
#include "VantorMaxUtils/TriplanarTex/TriplanarTex.h"

#include "VantorMaxShared/ColorOrMapParams.h"
#include "VantorMaxUtils/Common/BlockParams.h"

#include "tintlib/TriplanarMap.h"

#include <limits>

namespace Tulmar::Vantor {

using namespace TriplanarTexParams;

namespace {

RegisteredClassDesc<TriplanarTex> classDesc(TRIPLANAR_TEX_CLASS_ID, TEXMAP_CLASS_ID, u"VantorTriplanar",
                                            String(TEXMAP_CAT_3D), {}, 0);
TriplanarTexDlgProc dlgProc;

// Local names carry the internal names; their ids come from the library's own range.
enum : StringResID {
    S_ROLLOUT = 5025,
    S_BLOCK = 5026,
    S_FLIP_MAPPING_ON_BACKSIDE = 8863,
    // The names from here on count up to 42018 for S_TEXMAP_Z_ON. The UVW randomizer map uses
    // 42019 and 42020, so a name appended here would take an id already in use there.
    S_ONLY_TEXMAP_X = 42001,
    S_TEXMAP_X,
    S_TEXMAP_Y,
    S_TEXMAP_Z,
    S_BLEND,
    S_TEXMAP_BLEND,
    S_TEXMAP_BLEND_ON,
    S_SPACE,
    S_SCALE,
    S_OFFSET,
    S_ROTATION,
    S_REFERENCE_NODE,
    S_COLOR_X,
    S_COLOR_Y,
    S_COLOR_Z,
    S_TEXMAP_X_ON,
    S_TEXMAP_Y_ON,
    S_TEXMAP_Z_ON,
};

constexpr float INF = std::numeric_limits<float>::infinity();

// Adds an animatable vector without limits, zero by default. The six control ids are an edit box
// and a spinner for each of x, y and z, in that order.
void addPoint3(ParamBlockDesc2& block, const ParamID id, const MCHAR* name, const StringResID localName,
               const ControlType2 spinner, ParamDimension* dimension, std::vector<int> controls) {
    block.AddParam(id, name, TYPE_POINT3, P_ANIMATABLE, localName)
        .Default(Point3(0.f, 0.f, 0.f))
        .Range(Point3(-INF, -INF, -INF), Point3(INF, INF, INF))
        .Dimension(dimension)
        .BindControl(spinner, std::move(controls));
}

void buildBlock(ParamBlockDesc2& block) {
    block.SetVersion(TRIPLANAR_TEX_BLOCK_VERSION);
    block.SetRefNo(0);
    block.AddRollout({0, 6080, S_ROLLOUT, 0, 0, &dlgProc});
    addCheckbox(block, ONLY_TEXMAP_X, L"onlyTexmapX", S_ONLY_TEXMAP_X, true, 6374);
    // The sub-map indices 0 to 3 given to the four texmap buttons must match the order in which
    // the constructor pushes its slots: X, Y, Z, Blend.
    addTexmapButton(block, TEXMAP_X, L"texmapX", S_TEXMAP_X, 0, 6125);
    addTexmapButton(block, TEXMAP_Y, L"texmapY", S_TEXMAP_Y, 1, 6126);
    addTexmapButton(block, TEXMAP_Z, L"texmapZ", S_TEXMAP_Z, 2, 6127);
    addFloatSpinner(block, BLEND, L"blend", S_BLEND, 0.5f, 0.f, 1.f, {6128, 6131});
    addTexmapButton(block, TEXMAP_BLEND, L"texmapBlend", S_TEXMAP_BLEND, 3, 6376);
    addCheckbox(block, TEXMAP_BLEND_ON, L"texmapBlendOn", S_TEXMAP_BLEND_ON, true, 6375);
    // In each combo pair the first number is the string shown and the second the value stored. The
    // stored value is later cast straight to TriplanarMap::Space, so 0, 1 and 2 must keep their
    // meaning.
    block.AddParam(SPACE, L"space", TYPE_INT, P_ANIMATABLE, S_SPACE)
        .Default(0)
        .Range(0, 2)
        .BindControl(TYPE_INT_COMBOBOX, {6378})
        .ComboItems({{6077, 0}, {6078, 1}, {5024, 2}});
    // The scale is the side length of the texture in world units; the lower limit of 1e-6 keeps it
    // above zero.
    addWorldSpinner(block, SCALE, L"scale", S_SCALE, 100.f, 1e-6f, INF, {6129, 6132});
    addPoint3(block, OFFSET, L"offset", S_OFFSET, TYPE_SPINNER, stdWorldDim,
              {6130, 6133, 6134, 6135, 6136, 6137});
    addPoint3(block, ROTATION, L"rotation", S_ROTATION, TYPE_SPINNER, stdAngleDim,
              {6138, 6139, 6140, 6141, 6142, 6143});
    block.AddParam(REFERENCE_NODE, L"referenceNode", TYPE_INODE, 0, S_REFERENCE_NODE)
        .BindControl(TYPE_PICKNODEBUTTON, {6377});
    addColorSwatch(block, COLOR_X, L"colorX", S_COLOR_X, Color(1.f, 0.f, 0.f), 6144);
    addColorSwatch(block, COLOR_Y, L"colorY", S_COLOR_Y, Color(0.f, 1.f, 0.f), 6198);
    addColorSwatch(block, COLOR_Z, L"colorZ", S_COLOR_Z, Color(0.f, 0.f, 1.f), 6199);
    addCheckbox(block, TEXMAP_X_ON, L"texmapXOn", S_TEXMAP_X_ON, true, 6562);
    addCheckbox(block, TEXMAP_Y_ON, L"texmapYOn", S_TEXMAP_Y_ON, true, 6564);
    addCheckbox(block, TEXMAP_Z_ON, L"texmapZOn", S_TEXMAP_Z_ON, true, 6566);
    addCheckbox(block, FLIP_MAPPING_ON_BACKSIDE, L"flipMappingOnBackside", S_FLIP_MAPPING_ON_BACKSIDE, false, 6389);
    // Has no control of its own. It is kept in the block so that a map upgraded once still shows
    // the legacy switch after the scene is saved and loaded again.
    addCheckbox(block, SHOW_FLIP_MAPPING_UI, L"showFlipMappingUi", 0, false, 0, P_ANIMATABLE | P_INVISIBLE);
}

ParamBlockDesc2 blockDesc(0, L"VantorTriplanarPb", S_BLOCK, &classDesc, P_AUTO_CONSTRUCT | P_AUTO_UI | P_VERSION);
// Fills the block while this file's statics are initialised; it must stay below blockDesc,
// classDesc and dlgProc, which the filling uses.
[[maybe_unused]] const bool blockBuilt = (buildBlock(blockDesc), true);

// Carries the upgrade past the end of loading. It holds a plain reference, so the map must still
// exist when proc runs.
class TriplanarTexPostLoad : public PostLoadCallback {
public:
    explicit TriplanarTexPostLoad(TriplanarTex& map)
        : mMap(map) {}
    void proc(ILoad*) override { mMap.upgradeLoadedBlock(); }

private:
    TriplanarTex& mMap;
};

// Copies the components as they are; a change of sign is left to the caller.
Dir toDir(const Point3& p) {
    return Dir(p.x, p.y, p.z);
}

} // namespace

TriplanarTex::TriplanarTex(ClassDesc2* desc)
    : MapHolderTexmap(desc) {
    // The last member names the switch parameter of the slot. The order of the pushes sets the
    // sub-map indices used by the block's buttons.
    subMapTable.push(SubMapSlot{u"X", TEXMAP_X, TEXMAP_X_ON});
    subMapTable.push(SubMapSlot{u"Y", TEXMAP_Y, TEXMAP_Y_ON});
    subMapTable.push(SubMapSlot{u"Z", TEXMAP_Z, TEXMAP_Z_ON});
    subMapTable.push(SubMapSlot{u"Blend", TEXMAP_BLEND, TEXMAP_BLEND_ON});
}

IOResult TriplanarTex::Load(ILoad* iload) {
    // The upgrade cannot be done here, since the block's values and its loaded version can be
    // relied on only once the scene has been read.
    iload->RegisterPostLoadCallback(new TriplanarTexPostLoad(*this));
    return MapHolderTexmap::Load(iload);
}

// Runs from the post-load callback. Without post-load information the block stays as it is.
void TriplanarTex::upgradeLoadedBlock() {
    IParamBlock2PostLoadInfo* const info = postLoadInfo(pblock);
    // A block of version 20161027 is upgraded, one of 20161028 is not. The cast keeps the
    // comparison signed on both sides.
    if (info != nullptr && info->GetVersion() < int(TRIPLANAR_TEX_BLOCK_VERSION)) {
        // The default is off, which would change how old scenes render, so the old behaviour is
        // switched on explicitly, and the next line makes its checkbox visible.
        pblock->SetValue(FLIP_MAPPING_ON_BACKSIDE, 0, 1);
        pblock->SetValue(SHOW_FLIP_MAPPING_UI, 0, 1);
    }
}

AffineTm TriplanarTex::referenceSpace(const TimeValue t) {
    INode* node = nullptr;
    Interval valid = FOREVER;
    pblock->GetValue(REFERENCE_NODE, t, node, valid);
    if (!node) {
        return AffineTm();
    }
    // This transform includes the node's object offset, so the mapping follows the object itself
    // and not just the pivot.
    const Matrix3 m = node->GetObjTMAfterWSM(t);
    const Point3 x = m.GetRow(0);
    const Point3 y = m.GetRow(1);
    const Point3 z = m.GetRow(2);
    const Point3 p = m.GetTrans();
    // Max keeps the axes and the translation in the rows of its matrix, while the constructor here
    // takes them as columns. The values are therefore passed transposed, with the translation as
    // the fourth value of each row.
    const AffineTm objectToWorld(x.x, y.x, z.x, p.x, x.y, y.y, z.y, p.y, x.z, y.z, z.z, p.z);
    // For a node merely moved to (10, 0, 0), the inverse takes the world point (10, 0, 0) to the
    // origin of the mapping.
    return objectToWorld.inverse().value_or(AffineTm());
}

SharedPtr<IMap> TriplanarTex::convertToIMap(const TimeValue t, ConversionContext& context) {
    auto map = makeShared<TriplanarMap>();
    TriplanarMap::TriplanarMapData& data = map->data();
    data.set(data.uvwRotation, toDir(pblock->GetPoint3(ROTATION, t)));
    data.set(data.uvwScale, pblock->GetFloat(SCALE, t));
    data.set(data.flipMappingOnBackside, pblock->GetInt(FLIP_MAPPING_ON_BACKSIDE, t) != 0);
    // The offset is negated: (5, 0, 0) in the rollout reaches the map as (-5, 0, 0). Moving the
    // texture one way means moving the lookup coordinates the other way.
    data.set(data.uvwOffset, -toDir(pblock->GetPoint3(OFFSET, t)));
    const int space = getIntInRange(*pblock, SPACE, t);
    data.set(data.space, TriplanarMap::Space(space));
    // In local and world space the transform is left at the map's own default, and the picked node
    // is not looked at.
    if (space == TRIPLANAR_TEX_SPACE_REFERENCE_NODE) {
        data.set(data.customTransform, referenceSpace(t));
    }
    data.set(data.useOnlyMap0, pblock->GetInt(ONLY_TEXMAP_X, t) != 0);
    // Index 0 has to be the X input, because useOnlyMap0 makes that entry serve all three axes.
    StaticArray<ColorOrMap, 3> inputs;
    inputs[2] = convertTexmapParam(pblock, context, t, COLOR_Z, TEXMAP_Z, TEXMAP_Z_ON);
    inputs[1] = convertTexmapParam(pblock, context, t, COLOR_Y, TEXMAP_Y, TEXMAP_Y_ON);
    inputs[0] = convertTexmapParam(pblock, context, t, COLOR_X, TEXMAP_X, TEXMAP_X_ON);
    data.set(data.inputMaps, inputs);
    // The blend amount is passed in the same form as the inputs, so it can come from the number or
    // from a map that varies over the surface.
    data.set(data.blending, convertTexmapParam(pblock, context, t, BLEND, TEXMAP_BLEND, TEXMAP_BLEND_ON));
    return map;
}

void TriplanarTexDlgProc::onPaint(const TimeValue t, IParamBlock2* pb, HWND) {
    if (!pb) {
        return;
    }
    // The parameter means one map for all axes, so zero is the case in which Y and Z have inputs
    // of their own.
    const bool eachAxis = pb->GetInt(ONLY_TEXMAP_X, t) == 0;
    // These are the map buttons, colour swatches and switches of Y and Z. The X controls are left
    // alone because X is used in both cases.
    for (const int id : {6126, 6127, 6198, 6199, 6564, 6566}) {
        setControlEnabled(id, eachAxis);
    }
    setControlEnabled(6377, getIntInRange(*pb, SPACE, t) == TRIPLANAR_TEX_SPACE_REFERENCE_NODE);
    // Hidden, not just disabled: a new map has the flag at 0 and never shows the switch unless the
    // flag is set, as the upgrade does.
    setControlVisible(6389, pb->GetInt(SHOW_FLIP_MAPPING_UI, t) != 0);
}

// Tooltips are attached by parameter id, so they do not depend on the control ids in the block.
void TriplanarTexDlgProc::initTooltips(IParamMap2*) {
    setParamTooltip(TEXMAP_X, u"The texture to project in the X axis. If 'Use map for all axes' is checked, this is "
                              u"the texture used for X, Y, and Z.");
    setParamTooltip(TEXMAP_Y, u"The texture to project onto the object in the Y axis (only has an effect when 'Use "
                              u"map for all axes' is unchecked).");
    setParamTooltip(TEXMAP_Z, u"The texture to project onto the object in the Z axis (only has an effect when 'Use "
                              u"map for all axes' is unchecked).");
    setParamTooltip(ONLY_TEXMAP_X, u"If this is checked, the same texture is projected in the X, Y and Z axis - this "
                                   u"is the texture defined in the Map X input.");
    setParamTooltip(BLEND, u"Controls the blending between the projected maps. Higher values give a softer blend "
                           u"with a less visible seam but potential blurring, while lower values give a sharper "
                           u"transition between the maps. This value is overidden if a Blend map is used.");
    setParamTooltip(TEXMAP_BLEND, u"Maps the blending value (from 0 to 1, like the Blend parameter) so that it varies "
                                  u"across the object. Note that this map will use UV mapping from the object (unless "
                                  u"you pass it through its own Triplanar mapping node).");
    setParamTooltip(SPACE,
                    u"Specifies how to get X/Y/Z axes for mapping.\n\nLocal space will cause each object to use its "
                    u"own pivot. If an object is copied or rotated, the mapping will 'stick' to each object (stay "
                    u"locked).\n\nWorld space will use the same axes for all objects, and will disregard object "
                    u"rotation - mapping will stay locked to world coordinates and will 'flow' over the object "
                    u"surface when it is rotated.\n\nReference node is similar to Local space, only a different "
                    u"Reference node will be used to control it. Useful with helper objects.");
    setParamTooltip(REFERENCE_NODE, u"If Reference node space is selected, this is the object used to control the "
                                    u"mapping. Rotating the reference object will rotate the mapping on other "
                                    u"objects.");
    setParamTooltip(SCALE, u"Controls the scale of the mapping. The input value is the side length of the texture "
                           u"in world units - larger values will give less repeats of a texture and vice versa.");
    setParamTooltip(FLIP_MAPPING_ON_BACKSIDE,
                    u"Enables legacy behavior where the mapping on the backside of a plane will be flipped with "
                    u"respect to mapping on the frontside.\n\nThis switch is present only in VantorTriplanar maps "
                    u"created prior to Vantor 2 and is present only so that old scenes load and render the same.");
}

// Returns the one static descriptor of this file, so it should not be used from static
// initialisers of other files, which may run first.
RegisteredClassDesc<TriplanarTex>& triplanarTexClassDesc() {
    return classDesc;
}

ParamBlockDesc2& triplanarTexBlockDesc() {
    return blockDesc;
}

} // namespace Tulmar::Vantor
