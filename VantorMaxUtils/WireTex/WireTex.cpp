/*
 * Registers the VantorWire texture map with 3ds Max, declares its parameter block and turns the
 * block's values into the renderer's WireframeMap. The statics below are constructed in the order
 * they stand: class descriptor, dialog procedure, block descriptor and then the parameters,
 * because the later ones point at the earlier ones. A conversion reads the block at one time and
 * fills a new map, while the dialog procedure reads the same block to decide which rollout
 * controls are enabled. The two therefore have to agree on the parameter ids and on the meaning of
 * the width mode.
 */
#include "VantorMaxUtils/WireTex/WireTex.h"

#include "VantorMaxShared/ColorOrMapParams.h"
#include "VantorMaxUtils/Common/BlockParams.h"

#include "tintlib/WireframeMap.h"

#include <limits>

namespace Tulmar::Vantor {

using namespace WireTexParams;

namespace {

RegisteredClassDesc<WireTex> classDesc(WIRE_TEX_CLASS_ID, TEXMAP_CLASS_ID, u"VantorWire", String(TEXMAP_CAT_3D), {},
                                       0);
WireTexDlgProc dlgProc;

enum : StringResID {
    S_ROLLOUT = 5745,
    S_BLOCK = 5746,
    // The names without a value count on from here, so S_VERTEX_COLOR is 8207 and S_BASE_MAP is
    // 8217. A name inserted in the middle would shift the string ids of all that follow it in the
    // run.
    S_BASE_COLOR = 8206,
    S_VERTEX_COLOR,
    S_EDGE_COLOR,
    S_EDGE_WIDTH_PIXELS,
    S_EDGE_WIDTH_WORLD,
    S_WIDTH_MODE,
    S_ALL_EDGES,
    S_VERTICES_ON,
    S_EDGES_ON,
    S_VERTEX_WIDTH_PIXELS,
    S_VERTEX_WIDTH_WORLD,
    S_BASE_MAP,
    S_BASE_MAP_ON = 8439,
    S_FALLOFF = 8610,
};

// Upper bound of the world-unit widths, which depend on the scene's scale; the pixel widths stop
// at 99.
constexpr float INF = std::numeric_limits<float>::infinity();

// In the pairs of control ids given for the four widths, the second id is the one onPaint enables
// and disables, so a change here has to be made there too.
void buildBlock(ParamBlockDesc2& block) {
    block.SetVersion(WIRE_TEX_BLOCK_VERSION);
    block.SetRefNo(0);
    block.AddRollout({0, 5608, S_ROLLOUT, 0, 0, &dlgProc});
    addColorSwatch(block, BASE_COLOR, L"baseColor", S_BASE_COLOR, Color(0.5f, 0.5f, 0.5f), 5567);
    addColorSwatch(block, VERTEX_COLOR, L"vertexColor", S_VERTEX_COLOR, Color(1.f, 1.f, 1.f), 5568);
    addColorSwatch(block, EDGE_COLOR, L"edgeColor", S_EDGE_COLOR, Color(0.f, 0.f, 0.f), 5566);
    addFloatSpinner(block, EDGE_WIDTH_PIXELS, L"edgeWidthPixels", S_EDGE_WIDTH_PIXELS, 0.3f, 0.f, 99.f, {5571, 5572});
    addWorldSpinner(block, EDGE_WIDTH_WORLD, L"edgeWidthWorld", S_EDGE_WIDTH_WORLD, 1.f, 0.f, INF, {5577, 5578});
    // Buttons and values are matched by position: 5559 stores 0 for pixels and 5563 stores 1 for
    // world units.
    block.AddParam(WIDTH_MODE, L"widthMode", TYPE_INT, P_ANIMATABLE, S_WIDTH_MODE)
        .Default(0)
        .Range(0, 1)
        .BindControl(TYPE_RADIO, {5559, 5563})
        .RadioValues({0, 1});
    addCheckbox(block, ALL_EDGES, L"allEdges", S_ALL_EDGES, false, 5565);
    addCheckbox(block, EDGES_ON, L"edgesOn", S_EDGES_ON, true, 5569);
    addCheckbox(block, VERTICES_ON, L"verticesOn", S_VERTICES_ON, false, 5570);
    addFloatSpinner(block, VERTEX_WIDTH_PIXELS, L"vertexWidthPixels", S_VERTEX_WIDTH_PIXELS, 0.3f, 0.f, 99.f,
                    {5573, 5574});
    addWorldSpinner(block, VERTEX_WIDTH_WORLD, L"vertexWidthWorld", S_VERTEX_WIDTH_WORLD, 1.f, 0.f, INF,
                    {5575, 5576});
    addTexmapButton(block, BASE_MAP, L"baseMap", S_BASE_MAP, 0, 5749);
    addCheckbox(block, BASE_MAP_ON, L"baseMapOn", S_BASE_MAP_ON, true, 5950);
    addFloatSpinner(block, FALLOFF, L"falloff", S_FALLOFF, 0.f, 0.f, 1.f, {5580, 5582});
}

// With P_AUTO_CONSTRUCT 3ds Max makes the block for a new map and assigns it as the reference
// number set in buildBlock, and P_VERSION goes with the version set there.
ParamBlockDesc2 blockDesc(0, L"VantorWirePb", S_BLOCK, &classDesc, P_AUTO_CONSTRUCT | P_AUTO_UI | P_VERSION);
// The comma expression exists to run buildBlock during static initialisation. It has to stay below
// blockDesc and dlgProc, which must be constructed before the block is filled.
[[maybe_unused]] const bool blockBuilt = (buildBlock(blockDesc), true);

// Edge and vertex colours have no map parameter, so the colour alone is passed with alpha 1; the
// default edge colour becomes (0, 0, 0, 1).
ColorOrMap opaqueColor(IParamBlock2& block, const ParamID id, const TimeValue t) {
    const Point3 color = block.GetPoint3(id, t);
    return ColorOrMap(Rgb(color.x, color.y, color.z, 1.f));
}

} // namespace

WireTex::WireTex(ClassDesc2* desc)
    : MapHolderTexmap(desc) {
    // Ties the slot to the same map and switch ids that convertToIMap reads for the base layer.
    subMapTable.push(SubMapSlot{u"Base color", BASE_MAP, BASE_MAP_ON});
}

SharedPtr<IMap> WireTex::convertToIMap(const TimeValue t, ConversionContext& context) {
    auto map = makeShared<WireframeMap>();
    WireframeMap::WireframeMapData& data = map->data();
    // The base is the one layer that can hold a texture map, so its colour, map and switch are
    // passed together.
    data.set(data.baseMap, convertTexmapParam(pblock, context, t, BASE_COLOR, BASE_MAP, BASE_MAP_ON));
    data.set(data.edgeMap, opaqueColor(*pblock, EDGE_COLOR, t));
    data.set(data.verticesMap, opaqueColor(*pblock, VERTEX_COLOR, t));
    data.set(data.showEdges, pblock->GetInt(EDGES_ON, t) != 0);
    data.set(data.showVertices, pblock->GetInt(VERTICES_ON, t) != 0);
    // The block's number is cast directly, so the enumerators of WidthSpace must keep the block's
    // order: pixels first, then world units.
    data.set(data.useWorldSpace, WireframeMap::WidthSpace(getIntInRange(*pblock, WIDTH_MODE, t)));
    // Both units are handed over whatever the mode is; the choice between them is left to
    // useWorldSpace.
    data.set(data.edgeWidthWorld, pblock->GetFloat(EDGE_WIDTH_WORLD, t));
    data.set(data.edgeWidthScreen, pblock->GetFloat(EDGE_WIDTH_PIXELS, t));
    data.set(data.vertexWidthWorld, pblock->GetFloat(VERTEX_WIDTH_WORLD, t));
    data.set(data.vertexWidthScreen, pblock->GetFloat(VERTEX_WIDTH_PIXELS, t));
    data.set(data.allEdges, pblock->GetInt(ALL_EDGES, t) != 0);
    data.set(data.falloff, pblock->GetFloat(FALLOFF, t));
    return map;
}

void WireTexDlgProc::onPaint(const TimeValue t, IParamBlock2* pb, HWND) {
    if (!pb) {
        return;
    }
    // A width control is enabled when its part is shown and its unit is the chosen one. With the
    // defaults (edges on, vertices off, pixels) 5572 is enabled, while 5574, 5576 and 5578 are
    // disabled.
    const bool edges = pb->GetInt(EDGES_ON, t) != 0;
    const bool vertices = pb->GetInt(VERTICES_ON, t) != 0;
    const bool world = getIntInRange(*pb, WIDTH_MODE, t) == 1;
    setControlEnabled(5566, edges);
    setControlEnabled(5565, edges);
    setControlEnabled(5568, vertices);
    setControlEnabled(5572, edges && !world);
    setControlEnabled(5574, vertices && !world);
    setControlEnabled(5578, edges && world);
    setControlEnabled(5576, vertices && world);
}

void WireTexDlgProc::initTooltips(IParamMap2*) {
    setParamTooltip(WIDTH_MODE, u"Determines the way the thickness of edge/vertex coloring is computed.\n\n-\"World\" "
                                u"means all edges/vertices are the same width, measured in the world units.\n\n-"
                                u"\"Pixels\" means the width changes so it is always projected to the same number of "
                                u"pixels in the resulting image.");
    setParamTooltip(ALL_EDGES, u"Shows all edges, including the hidden triangle mesh edges in quad/ngon geometry.");
    setParamTooltip(FALLOFF, u"Nonzero values create a gradient between the edge/vertex color and the base color.");
}

RegisteredClassDesc<WireTex>& wireTexClassDesc() {
    return classDesc;
}

ParamBlockDesc2& wireTexBlockDesc() {
    return blockDesc;
}

} // namespace Tulmar::Vantor
