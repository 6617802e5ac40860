// The class descriptors and parameter blocks of the plug-in's render and bake elements, in publishing order, and
// the class lists the entry points publish. All are built once, on first use, and live until unload.

#include "VantorMax/core/PluginServices.h"
#include "VantorMax/renderElements/BakeElements.h"
#include "VantorMax/renderElements/ElementAccessors.h"
#include "VantorMax/renderElements/ElementBlocks.h"
#include "VantorMax/renderElements/ElementDialogs.h"
#include "VantorMax/renderElements/RenderElements.h"

#include "VantorMaxShared/DlgProcBase.h"

#include "tulmar/core/DebugLogger.h"
#include "tulmar/core/Exception.h"

#include <limits>
#include <vector>

namespace Tulmar::Vantor {

namespace {

// The open end of spinner ranges: maxZ runs from 0 to INF, enviroDistance from -INF to INF.
constexpr float INF = std::numeric_limits<float>::infinity();
constexpr DWORD V = ELEMENT_BLOCK_VERSION;
constexpr int SHARED_DIALOG = 2505;
constexpr int DENOISE_CHECK_BOX = 2413;
// The renderer's string table: render element i's block local name and rollout title, and the fixed combo texts.
constexpr StringResID RENDER_ELEMENT_LOCAL_NAMES = 3000;
// The distance to the local names leaves room for 100 elements. The last one, index 33, takes name
// 3033 and title 3133.
constexpr StringResID RENDER_ELEMENT_TITLES = 3100;
constexpr StringResID UNION_TEXT = 3200;
constexpr StringResID INTERSECTION_TEXT = 3201;
constexpr StringResID WORLD_TEXT = 3202;
constexpr StringResID CAMERA_TEXT = 3203;

using B = ElementBlockBuilder;

/// The denoise switch and the two obsolete switches of the "essential" lighting elements.
B& essential(B&& builder) {
    // The returned reference is to the caller's temporary, which lives only to the end of the full
    // expression, so build() has to follow in the same statement.
    return builder.checkBox(ElementParam::USE_DENOISE, L"useDenoise", 1, DENOISE_CHECK_BOX).obsolete(703).obsolete(704);
}

// Takes a named builder and not a temporary, so blocks that use it are first set up in a variable.
// The callers all keep the default box ids, for dialog 2384 as well as for 2510.
B& bloomGlare(B& builder, const int bloomBox = 2431, const int glareBox = 2432) {
    return builder.checkBox(ElementParam::ENABLE_BLOOM, L"enableBloom", 1, bloomBox)
        .checkBox(ElementParam::ENABLE_GLARE, L"enableGlare", 1, glareBox);
}

/// The statics of every element class: blocks first, then the descriptors, each attaching itself to its block.
struct ElementStatics {
    // Declared first so that it is destroyed last: the descriptors in the two lists below are
    // constructed with references to these blocks. Holding each block by pointer keeps its address
    // fixed when the vector grows.
    std::vector<std::unique_ptr<ParamBlockDesc2>> blocks;
    std::vector<std::unique_ptr<RenderElementClassDescBase>> renderElements;
    std::vector<std::unique_ptr<RenderElementClassDescBase>> bakeElements;

    // The position in the list picks the strings: VMasking_Mask is the ninth element, so its index
    // is 8 and it gets local name 3008 and title 3108. Inserting an element further up shifts the
    // strings of all that follow, and the string table has to shift with them.
    template <typename X>
    void render(const Class_ID& id, const MCHAR* name, const i32 type, std::unique_ptr<ParamBlockDesc2> block) {
        const auto index = StringResID(renderElements.size());
        block->local_name = RENDER_ELEMENT_LOCAL_NAMES + index;
        // A block built with dialog id 0 has no rollout and so no title to set.
        if (ParamBlockRollout* const rollout = block->GetRollout(0)) {
            rollout->titleId = RENDER_ELEMENT_TITLES + index;
        }
        // The block is stored before the descriptor is made, because the descriptor is given a
        // reference to the stored block.
        blocks.push_back(std::move(block));
        renderElements.push_back(
            std::make_unique<RenderElementClassDesc<X, 0>>(id, String(name), type, *blocks.back()));
    }
    // The second half of the class id comes from the index passed in, not from the list position:
    // index 7 gives 0x06481007. 3ds Max scenes identify plug-in objects by class id, so an index
    // has to stay with its element. Bake blocks are built without a dialog, and no local name or
    // title is set for them.
    template <typename X>
    void bake(const u32 index, const MCHAR* name, const i32 type, Stack<BakeParamRecord> records,
              std::unique_ptr<ParamBlockDesc2> block) {
        blocks.push_back(std::move(block));
        bakeElements.push_back(std::make_unique<RenderElementClassDesc<X, 1>>(
            Class_ID(0x00AEDCAD, 0x06481000 + index), String(name), type, *blocks.back(), std::move(records)));
    }

    ElementStatics();
};

// The order of the calls fixes both the string ids given out by render() and the indices that
// renderElementClassDesc takes. Many class ids share the first half 0x65CC627C and differ only in
// the second, so a new id has to be checked as a pair. Core type 1002 is shared by eight of these
// classes, which are told apart by their element class and not by the type.
void addRenderElements(ElementStatics& s) {
    DlgProcBase* const empty = sharedEmptyDlgProc();
    s.render<DirectElement>(Class_ID(0x65CC627C, 0x68029ED1), L"VESSENTIAL_Direct", 1002,
                            essential(B(L"directPb", V, SHARED_DIALOG, empty)).build());
    s.render<IndirectElement>(Class_ID(0x65CC637C, 0x680A5ED1), L"VESSENTIAL_Indirect", 1002,
                              essential(B(L"indirectPb", V, SHARED_DIALOG, empty)).build());
    s.render<ReflectElement>(Class_ID(0x65CC657C, 0x68EEEED1), L"VESSENTIAL_Reflect", 1002,
                             essential(B(L"reflectPb", V, SHARED_DIALOG, empty)).build());
    s.render<RefractElement>(Class_ID(0x65CC677C, 0x6802FFD1), L"VESSENTIAL_Refract", 1002,
                             essential(B(L"refractPb", V, SHARED_DIALOG, empty)).build());
    s.render<TranslucencyElement>(Class_ID(0x65CC627C, 0x68A25ED1), L"VESSENTIAL_Translucency", 1002,
                                  essential(B(L"translucencyPb", V, SHARED_DIALOG, empty)).build());
    // There is no denoise switch and no dialog here, yet 703 and 704 stay as removed parameters,
    // so these two ids are taken in this block too.
    s.render<EmissionElement>(Class_ID(0x655DA27C, 0x680D5ED1), L"VESSENTIAL_Emission", 1002,
                              B(L"EmissionPb", V).obsolete(703).obsolete(704).build());
    s.render<WireColorElement>(Class_ID(0x65CC627C, 0x68025ED1), L"VMasking_WireColor", 1017,
                               B(L"wireColorPb", V).build());
    // Button ids do not follow the stored values: 2096 stores 0, then 2093, 2094 and 2095 store 1,
    // 2 and 3, and 2097 stores 4. The default 2 therefore selects button 2094.
    s.render<IdElement>(Class_ID(0x065CDEDC, 0x87525EE1), L"VMasking_ID", 1016,
                        B(L"idPb", V, 2266, &idDlgProc())
                            .radio(600, L"what", 2, 0, 4, {2096, 2093, 2094, 2095, 2097}, {0, 1, 2, 3, 4})
                            .build());

    // A named builder, because the two loops below add to it row by row before build() takes the
    // block.
    B mask(L"maskPb", V, 2267, &maskDlgProc());
    mask.radio(203, L"mode", 0, 0, 1, {2211, 2212}, {0, 1}).combo(228, L"operation", 0, 0, 1, 2201,
                                                                      {{UNION_TEXT, 0}, {INTERSECTION_TEXT, 1}});
    // Per row (mono, R, G, B): object id, its switch, material id, its switch.
    struct IdRow {
        ParamID object, objectOn, material, materialOn;
        const MCHAR *objectName, *objectOnName, *materialName, *materialOnName;
        int objectEdit, objectBox, materialEdit, materialBox;
    };
    const IdRow idRows[] = {
        {204, 205, 206, 207, L"objectMono", L"objectMonoOn", L"materialMono", L"materialMonoOn", 2198, 2200, 2192, 2194},
        {500, 510, 520, 530, L"objectR", L"objectROn", L"materialR", L"materialROn", 2208, 2210, 2202, 2204},
        {501, 511, 521, 531, L"objectG", L"objectGOn", L"materialG", L"materialGOn", 2189, 2191, 2183, 2185},
        {502, 512, 522, 532, L"objectB", L"objectBOn", L"materialB", L"materialBOn", 2180, 2182, 2174, 2176},
    };
    for (const IdRow& row : idRows) {
        // The spinner's control id is the edit field's plus one. In the R row the object edit is
        // 2208, its spinner 2209 and the check box 2210, so the dialog has to keep this numbering.
        mask.integer(row.object, row.objectName, 0, 0, 9001, row.objectEdit, row.objectEdit + 1)
            .checkBox(row.objectOn, row.objectOnName, 0, row.objectBox)
            .integer(row.material, row.materialName, 0, 0, 9999, row.materialEdit, row.materialEdit + 1)
            .checkBox(row.materialOn, row.materialOnName, 0, row.materialBox);
    }
    struct NodeRow {
        ParamID nodes, on, include;
        const MCHAR *nodesName, *onName, *includeName;
        int box;
    };
    const NodeRow nodeRows[] = {
        {208, 209, 232, L"nodesMono", L"nodesMonoOn", L"nodesMonoIncludeMod", 2197},
        {540, 550, 560, L"nodesR", L"nodesROn", L"nodesRIncludeMod", 2207},
        {541, 551, 561, L"nodesG", L"nodesGOn", L"nodesGIncludeMod", 2188},
        {542, 552, 562, L"nodesB", L"nodesBOn", L"nodesBIncludeMod", 2179},
    };
    for (const NodeRow& row : nodeRows) {
        // The list gets the accessor directly, the include mode through withAccessor, which
        // reaches the parameter added last. The on switch between them has none, so changing it
        // asks for no refresh. The include mode is passed control 0 and so has no control bound by
        // the block.
        mask.nodeTable(row.nodes, row.nodesName, &maskAccessor())
            .checkBox(row.on, row.onName, 0, row.box)
            .checkBox(row.include, row.includeName, 1, 0, 0x21)
            .withAccessor(&maskAccessor());
    }
    s.render<MaskElement>(Class_ID(0x65AD627C, 0x68853451), L"VMasking_Mask", 1017, mask.build());

    // RenderElementBase serves directly for elements whose block holds nothing beyond the common
    // parameters.
    s.render<RenderElementBase>(Class_ID(0x8566687C, 0x123137C1), L"VShading_Alpha", 1000, B(L"alphaPb", V).build());

    B components(L"componentsPb", V, 2265, empty);
    const std::pair<const MCHAR*, int> componentBoxes[] = {
        {L"addDirectDiffuse", 2075},      {L"addDirectReflect", 2076},      {L"addDirectRefract", 2077},
        {L"addDirectTranslucency", 2078}, {L"addIndirectDiffuse", 2080},    {L"addIndirectReflect", 2081},
        {L"addIndirectRefract", 2082},    {L"addIndirectTranslucency", 2083}, {L"addEmission", 2079},
        {L"addDirectVolumetrics", 2386},  {L"addIndirectVolumetrics", 2387},
    };
    // Ids are handed out in table order, from 610 for addDirectDiffuse over 618 for addEmission to
    // 620 for addIndirectVolumetrics. Scenes store values under these ids, so reordering the table
    // would give old values to other switches. A twelfth row would take 621, which useDenoise
    // holds below.
    ParamID componentId = 610;
    for (const auto& [name, box] : componentBoxes) {
        components.checkBox(componentId++, name, 1, box);
    }
    components.checkBox(621, L"useDenoise", 1, 2085).obsolete(703).obsolete(704);
    s.render<ComponentsElement>(Class_ID(0x06583736, 0x6CECEEE1), L"VShading_Components", 1002, components.build());

    // Shows the same dialog as the lighting elements but adds the denoise switch itself, since
    // essential() would also bring in 703 and 704, which this block does not have.
    s.render<ShadowElement>(Class_ID(0x65CC627C, 0x68025EA1), L"VShading_Shadows", 1003,
                            B(L"shadowsPb", V, SHARED_DIALOG, empty)
                                .checkBox(ElementParam::USE_DENOISE, L"useDenoise", 1, DENOISE_CHECK_BOX)
                                .build());

    B texmap(L"texmapElementPb", V, 2270, &texmapReDlgProc());
    // withAccessor has to stay right behind includeMode: one call later it would attach to
    // overrideBackground instead. The list and its mode then both refresh the rollout, as in the
    // mask block, while the background settings do not.
    texmap.texmap(260, L"texmap", 2221)
        .nodeTable(261, L"excludedObjects", &texmapAccessor())
        .checkBox(262, L"includeMode", 0, 0, 0x21)
        .withAccessor(&texmapAccessor())
        .checkBox(263, L"overrideBackground", 0, 2239)
        .colour(264, L"overrideBackgroundColor", 2063)
        .checkBox(ElementParam::USE_DENOISE, L"useDenoise", 1, DENOISE_CHECK_BOX);
    s.render<TexmapElement>(TEXMAP_ELEMENT_CLASS_ID, L"VTexmap", 1017, texmap.build());

    s.render<NormalsShadingElement>(Class_ID(0x65CC627C, 0x68025EA8), L"VGeometry_NormalsShading", 1007,
                                    B(L"shadingNormalPb", V).build());
    s.render<NormalsGeometryElement>(Class_ID(0x65CC627D, 0x68025EA9), L"VGeometry_NormalsGeometry", 1007,
                                     B(L"geometryNormalPb", V).build());
    s.render<RenderElementBase>(Class_ID(0x65CC627C, 0x68025EB1), L"VGeometry_NormalsDotProduct", 1008,
                                B(L"dotProductPb", V).build());
    s.render<RenderElementBase>(Class_ID(0x8543187C, 0x123557C1), L"VGeometry_WorldPosition", 1015,
                                B(L"worldPositionPb", V).build());
    // The two depth limits cannot go below 0, while enviroDistance is open in both directions. All
    // three are world distances, so they follow the scene's display units.
    s.render<ZDepthElement>(Class_ID(0x65CC627C, 0x78125EA1), L"VGeometry_ZDepth", 1014,
                            B(L"zDepthPb", V, 2272, &zDepthDlgProc())
                                .worldSpinner(200, L"minZ", 0.f, 0.f, INF, 2215, 2216)
                                .worldSpinner(201, L"maxZ", 100.f, 0.f, INF, 2213, 2214)
                                .checkBox(199, L"clipping", 1, 2339)
                                .checkBox(198, L"useCameraEnvironmentRange", 0, 2340)
                                .checkBox(1204, L"overrideEnviroDistance", 0, 2341)
                                .worldSpinner(1203, L"enviroDistance", 1000.f, -INF, INF, 2218, 2220)
                                .build());
    s.render<UvwCoordinatesElement>(Class_ID(0x65CC627C, 0x68D25E51), L"VGeometry_UvwCoords", 1012,
                                    B(L"uvwCoordsPb", V, 2271, empty)
                                        .integer(202, L"uvwChannel", 1, 1, 99, 2222, 2223)
                                        .build());
    // The buttons store 0, 2, 3, 1, 4 in the order listed, so the fourth, 2232, stores 1. Sorting
    // only one of the two lists would change what a saved choice means.
    s.render<SourceColorElement>(Class_ID(0x65CC627C, 0x68025EE1), L"VShading_SourceColor", 1001,
                                 B(L"sourceColorPb", V, 2269, empty)
                                     .radio(605, L"which", 0, 0, 4, {2228, 2230, 2231, 2232, 2229}, {0, 2, 3, 1, 4})
                                     .build());
    s.render<AlbedoElement>(Class_ID(0x85431DDC, 0x1ACDC7C1), L"VShading_Albedo", 1004,
                            B(L"albedoPb", V, 2285, empty)
                                .floatSpinner(800, L"darkThreshold", 0.f, 0.f, 1.f, 2410, 2412)
                                .floatSpinner(801, L"brightThreshold", 0.85f, 0.f, 1.f, 2514, 2515)
                                .build());
    // Paired by position like the source colour: 2167 stores 2, 2168 stores 3 and 2169 stores 1.
    s.render<RawComponentElement>(Class_ID(0x6226845C, 0xACE95EE1), L"VShading_RawComponent", 1005,
                                  B(L"rawComponentPb", V, 2268, empty)
                                      .radio(607, L"which", 0, 0, 3, {2166, 2167, 2168, 2169}, {0, 2, 3, 1})
                                      .checkBox(608, L"useDenoise", 1, 2411)
                                      .build());
    s.render<VolumetricsElement>(Class_ID(0x65CC627C, 0x06611681), L"VESSENTIAL_Volumetrics", 1002,
                                 essential(B(L"volumetricsPb", V, SHARED_DIALOG, empty)).build());
    s.render<DrDebugElement>(Class_ID(0x65CC6278, 0x68125ED1), L"VInfo_NetworkRenderDebugging", 1017,
                             B(L"drDebugPb", V).build());
    s.render<RenderElementBase>(Class_ID(0x8543197C, 0x7C4DFBCA), L"VInfo_RenderStamp", 2001,
                                B(L"renderStampPb", V).build());

    // This block and lightSelectPb carry the version 1983713, one above the others. Parameter 702
    // is kept as a removed one with flags of its own in place of the default of obsolete().
    B beauty(L"beautyPb", ELEMENT_BLOCK_VERSION_BLOOM_GLARE, 2384, empty);
    beauty.floatSpinner(700, L"beautyBlend", 0.f, 0.f, 1.f, 2401, 2402).obsolete(ElementParam::REMOVED_702, 0x40000011);
    s.render<BeautyElement>(Class_ID(0x65CC627C, 0x75FC34FD), L"VShading_Beauty", 2000,
                            bloomGlare(beauty).build());
    // The lower limit 0.001 keeps the intensity above zero.
    s.render<SamplingFocusElement>(Class_ID(0x65CC627C, 0x3B615958), L"VInfo_SamplingFocus", 2002,
                                   B(L"samplingFocusPb", V, 2503, &samplingFocusDlgProc())
                                       .floatSpinner(701, L"samplingFocusIntensity", 0.3f, 0.001f, 1000.f, 2403, 2404)
                                       .build());
    // Multiplier and offset are open in both directions, so negative values are accepted. The
    // mode's default 1 is the CAMERA_TEXT entry, the second in the list.
    s.render<VelocityElement>(VELOCITY_ELEMENT_CLASS_ID, L"VGeometry_Velocity", 1013,
                              B(L"velocityPb", V, 2504, &velocityDlgProc())
                                  .floatSpinner(70, L"multiplier", 1.f, -INF, INF, 2405, 2406)
                                  .floatSpinner(71, L"offset", 0.f, -INF, INF, 2407, 2408)
                                  .combo(72, L"mode", 1, 0, 1, 2409, {{WORLD_TEXT, 0}, {CAMERA_TEXT, 1}})
                                  .build());
    // Dialog 2510 also serves the light mix below, whose block adds the same two switches under
    // the same ids and check boxes.
    B bloomGlareBlock(L"bloomGlarePb", V, 2510, empty);
    s.render<BloomGlareElement>(Class_ID(0x8543197C, 0xDA631768), L"VShading_BloomGlare", 2003,
                                bloomGlare(bloomGlareBlock).build());

    B lightSelect(L"lightSelectPb", ELEMENT_BLOCK_VERSION_BLOOM_GLARE, 2506, &lightSelectDlgProc());
    // includedNodes has a validator but no accessor, so nodes are checked as they are picked and
    // no refresh is asked for. withAccessor ties the check for a second holder to nodeSource,
    // whose default 0 means that a new element never competes for the role. The environmentIndex
    // combo gets its range 0 to 10 here but no entries.
    lightSelect.checkBox(751, L"useDenoise", 1, 2414)
        .checkBox(752, L"addEnvironment", 0, 13806)
        .nodeTable(750, L"includedNodes", nullptr, &lightEmitterValidator(), 2436)
        .obsolete(703)
        .obsolete(704)
        .radio(753, L"nodeSource", 0, 0, 1, {13802, 13804}, {0, 1})
        .withAccessor(&nodeSourceAccessor())
        .combo(754, L"environmentIndex", 0, 0, 10, 13805, {});
    s.render<LightSelectElement>(LIGHT_SELECT_ELEMENT_CLASS_ID, L"VShading_LightSelect", 1006, lightSelect.build());

    B lightMix(L"lightMixPb", V, 2510, empty);
    s.render<LightMixElement>(LIGHT_MIX_ELEMENT_CLASS_ID, L"VShading_LightMix", 2004, bloomGlare(lightMix).build());
    // Bloom and glare are added with the ids 851 and 852 and with boxes of this dialog, not
    // through bloomGlare().
    s.render<CausticsElement>(Class_ID(0x42ABC178, 0x14F52DAB), L"VShading_Caustics", 1018,
                              B(L"causticsPb", V, 2554, empty)
                                  .checkBox(850, L"denoiseBlend", 1, 13762)
                                  .checkBox(851, L"enableBloom", 1, 13760)
                                  .checkBox(852, L"enableGlare", 1, 13758)
                                  .build());
    // This element and the next have to stay last: renderElementClassCount() answers 32 outside a
    // development environment, which leaves out the indices 32 and 33. An element added behind
    // them would change which ones are held back.
    s.render<RenderElementBase>(Class_ID(0x65CC627C, 0x68025E41), L"VGeometry_PrimitiveCoords", 1011,
                                B(L"primitiveCoordsPb", V).build());
    s.render<RenderElementBase>(Class_ID(0x65CC627C, 0x69025EA1), L"VGeometry_NormalsDiscrepancy", 1009,
                                B(L"normalsDiscrepancyPb", V).build());
}

// The literal indices 0 to 8 equal the list positions, so bakeElementClassDesc(7) is the AO
// element with class id half 0x06481007. A new element belongs at the end with the next number.
void addBakeElements(ElementStatics& s) {
    // Both helpers call build() while the temporary builder still lives and return the block
    // itself, so nothing refers to the builder afterwards.
    const auto denoise = [](B&& builder) {
        return builder.bakeParams().checkBox(ElementParam::USE_DENOISE, L"denoise", 1).build();
    };
    const auto plain = [](B&& builder) { return builder.bakeParams().build(); };
    // A bake parameter record names a block parameter by id, so a descriptor that lists
    // denoiseBakeParam() needs a block with USE_DENOISE, which the denoise helper adds. Elements
    // with an empty table offer no bake parameters.
    s.bake<BeautyBakeElement>(0, L"Vantor_Beauty", 2000, {denoiseBakeParam()}, denoise(B(L"beautyBakePb", V)));
    s.bake<DiffuseBakeElement>(1, L"Vantor_Diffuse", 1002, {denoiseBakeParam()}, denoise(B(L"diffuseBakePb", V)));
    s.bake<DiffuseColorBakeElement>(2, L"Vantor_DiffuseColor", 1001, {}, plain(B(L"diffuseColorBakePb", V)));
    s.bake<ReflectColorBakeElement>(3, L"Vantor_ReflectColor", 1001, {}, plain(B(L"reflectColorBakePb", V)));
    s.bake<RefractColorBakeElement>(4, L"Vantor_RefractColor", 1001, {}, plain(B(L"refractColorBakePb", V)));
    s.bake<TranslucencyColorBakeElement>(5, L"Vantor_TranslucencyColor", 1001, {},
                                         plain(B(L"translucencyColorBakePb", V)));
    s.bake<LightBakeElement>(6, L"Vantor_Light", 1002, {}, plain(B(L"lightBakePb", V)));
    // The order of the records is the order the bake interface counts in, from 1: the distance is
    // parameter 1 and the denoise switch parameter 2. Without edit and spinner ids, worldSpinner
    // adds the distance with its range but binds no control.
    s.bake<AoBakeElement>(7, L"Vantor_AO", 1017, {aoDistanceBakeParam(), denoiseBakeParam()},
                          B(L"aoBakePb", V)
                              .bakeParams()
                              .worldSpinner(ElementParam::AO_MAX_DISTANCE, L"maxDistance", 50.f, 0.f, INF)
                              .checkBox(ElementParam::USE_DENOISE, L"denoise", 1)
                              .build());
    s.bake<NormalMapBakeElement>(8, L"Vantor_NormalMap", 1010, {}, plain(B(L"normalMapBakePb", V)));
}

ElementStatics::ElementStatics() {
    addRenderElements(*this);
    addBakeElements(*this);
}

// Everything is built inside the first call, whichever class list is asked for first. Code run by
// the constructor must not call statics() again, since the object is still being initialised then.
ElementStatics& statics() {
    static ElementStatics instance;
    return instance;
}

} // namespace

// The limits are left as empty values, since a switch has no range to report.
const BakeParamRecord& denoiseBakeParam() {
    static const BakeParamRecord record{1, u"Apply denoising also to this render element", ElementParam::USE_DENOISE,
                                        FPValue(), FPValue()};
    return record;
}

const BakeParamRecord& aoDistanceBakeParam() {
    // A lambda builds the record because its limits have to be loaded after construction. They
    // repeat the range 0 to INF that the AO block gives maxDistance, so a change to one has to be
    // made in the other.
    static const BakeParamRecord record = [] {
        BakeParamRecord made{3, u"Max dist.", ElementParam::AO_MAX_DISTANCE, {}, {}};
        made.min.Load(TYPE_FLOAT, 0.0);
        made.max.Load(TYPE_FLOAT, double(INF));
        return made;
    }();
    return record;
}

// The wide name is made from mClassName because className has been moved from by then. This relies
// on mClassName being declared before mClassNameWide in the class, as members are initialised in
// the order of their declaration.
RenderElementClassDescBase::RenderElementClassDescBase(const Class_ID& classId, String className,
                                                       const i32 coreElementType, const SClass_ID superClassId,
                                                       ParamBlockDesc2& block, Stack<BakeParamRecord> bakeParams)
    : mClassId(classId)
    , mClassName(std::move(className))
    , mCoreElementType(coreElementType)
    , mSuperClassId(superClassId)
    , mBlock(block)
    , mBakeParams(std::move(bakeParams))
    , mClassNameWide(mClassName.toWide()) {}

i32 renderElementClassCount() {
    // Fixed numbers, so asking for the count does not build the descriptors. 34 is the number of
    // render() calls in addRenderElements, and both values have to be raised when an element is
    // added.
    return isDevelopmentEnviro() ? 34 : 32;
}

ClassDesc* renderElementClassDesc(const i32 index) {
    const auto& list = statics().renderElements;
    // Checked against the whole list and not against the published count, so 32 and 33 are
    // answered in every environment. A negative index, or one from 34 on, stops with an exception.
    if (index < 0 || index >= i32(list.size())) {
        Tulmar::Detail::throwStopException("renderElements/RenderElements", 1515);
    }
    return list[size_t(index)].get();
}

i32 bakeElementClassCount() {
    // Has to equal the number of bake() calls in addBakeElements: a larger number would lead a
    // caller that counts up to it into the stop in bakeElementClassDesc.
    return 9;
}

// The pointer returned stays owned by the statics, so the caller must not delete it.
ClassDesc* bakeElementClassDesc(const i32 index) {
    const auto& list = statics().bakeElements;
    if (index < 0 || index >= i32(list.size())) {
        Tulmar::Detail::throwStopException("renderElements/BakeElements", 426);
    }
    return list[size_t(index)].get();
}

} // namespace Tulmar::Vantor
