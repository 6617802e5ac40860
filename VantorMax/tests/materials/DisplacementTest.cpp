/*
 * Checks how displacement settings are gathered from materials, a vector wrapper map and a
 * modifier, and how they become the record the core receives. collectDisplacement reads a material
 * into a DisplacementSettings, applyDisplacementModifier overwrites fields of it in place, and
 * displacementData converts the result together with its map. buildNodeDisplacement puts the
 * settings into a per-node state, along with colour and visibility, that exactStateLess can order.
 * A DisplacementCache remembers the answer for each material, so the tests create a new material
 * or a new cache wherever they need a fresh reading.
 */
#include "VantorMax/parsers/DisplacementCollection.h"
#include "VantorMax/parsers/SceneParser.h"
#include "VantorMax/tests/materials/MaterialBlocks.h"
#include "VantorMax/tests/materials/MaterialFixture.h"
#include "VantorMax/tests/support/PluginCamera.h"

#include "VantorMaxUtils/DisplacementMod/DisplacementMod.h"

#include "maxsdk/StdMaps.h"
#include "maxsdk/StdMtls.h"

#include <cmath>
#include <functional>
#include <limits>

namespace Tulmar::Vantor::MaterialTest {

namespace {

using namespace StdMtlParams;

// The plug-in's materials are found by these class ids, so they must match the registered ones
// exactly. A later case changes just the last digit of this one and expects the material to be
// ignored.
const Class_ID VANTOR_MTL(0x70be6506, 0x448931dd);
const Class_ID LAYERED_MTL(0x65486584, 0x8425554e);
const Class_ID RAY_SWITCH_MTL(0x6816116a, 0xabe651de);
// Negative water levels are valid, as the case with -0.25 shows, so neither 0 nor -1 could mean
// "off". Minus infinity lies below any real level.
constexpr f32 NO_WATER = -std::numeric_limits<f32>::infinity();

/// A physical material of the plug-in that displaces by `map` between 0.5 and `maximum`.
::Mtl* displacing(Texmap* map, const f32 maximum = 2.f, const bool enabled = true) {
    ::Mtl* const material = TestSupport::newPluginMaterial(VANTOR_MTL);
    // Slot 14 holds the displacement map. Parameter 174 is the switch, and 207 and 208 are the
    // lower and upper level.
    material->SetSubTexmap(14, map);
    IParamBlock2* const pb = material->GetParamBlock(0);
    pb->SetValue(174, 0, enabled ? 1 : 0);
    pb->SetValue(207, 0, 0.5f);
    pb->SetValue(208, 0, maximum);
    return material;
}

class DisplacementTest : public MaterialFixture {};

// Each row builds a material of another kind, and its check looks at the map and levels collected
// from it. Composite materials hold several displacing children with different maxima, so the
// maximum found tells which child was chosen.
TEST_F(DisplacementTest, TheRulesByMaterialClass) {
    // One map is shared by all rows and compared by address, which shows that the collector hands
    // out the material's own map and not a copy.
    auto* const map = new HolderTexmap();
    struct Case {
        const char* name;
        std::function<::Mtl*()> make;
        std::function<void(const DisplacementSettings&)> check;
    };
    // The result of a material that does not displace: no map and both levels 0, although the
    // materials it is used for may hold a map and non-zero levels.
    const auto noDisplacement = [](const DisplacementSettings& s) {
        EXPECT_EQ(s.map, nullptr);
        EXPECT_EQ(s.minLevel, 0.f);
        EXPECT_EQ(s.maxLevel, 0.f);
    };
    const Case cases[] = {
        {"own material, water level off", [&] { return displacing(map); },
         [&](const DisplacementSettings& s) {
             EXPECT_EQ(s.map, map);
             EXPECT_FLOAT_EQ(s.minLevel, 0.5f);
             EXPECT_FLOAT_EQ(s.maxLevel, 2.f);
             EXPECT_EQ(s.waterLevel, NO_WATER);
         }},
        {"own material, negative water level",
         [&] {
             ::Mtl* const m = displacing(map);
             // Parameter 316 enables the water level and 206 holds it. A negative value must
             // arrive unchanged and not be taken for "none".
             m->GetParamBlock(0)->SetValue(316, 0, 1);
             m->GetParamBlock(0)->SetValue(206, 0, -0.25f);
             return m;
         },
         [](const DisplacementSettings& s) { EXPECT_FLOAT_EQ(s.waterLevel, -0.25f); }},
        {"own material switched off", [&] { return displacing(map, 2.f, false); }, noDisplacement},
        {"a standard material with a switched-off map",
         [&] {
             // The cast gives access to the map switch and amount of the standard material. It is
             // unchecked, so it depends on hostMaterial returning a StdMat2 for this class.
             auto* const m = static_cast<StdMat2*>(hostMaterial(DMTL_CLASS_ID));
             m->SetSubTexmap(11, map);
             m->EnableMap(11, FALSE);
             return m;
         },
         [&](const DisplacementSettings& s) {
             // Unlike a plug-in material that is switched off, a standard one still reports its
             // map, but with a maximum of 0.
             EXPECT_EQ(s.map, map);
             EXPECT_EQ(s.maxLevel, 0.f);
         }},
        {"a standard material with a map",
         [&] {
             auto* const m = static_cast<StdMat2*>(hostMaterial(DMTL_CLASS_ID));
             m->SetSubTexmap(11, map);
             m->SetTexmapAmt(11, 0.75f, 0);
             return m;
         },
         [&](const DisplacementSettings& s) {
             // The map amount serves as the upper level, so 0.75 gives 0.75. This material has no
             // water level, so it reports none.
             EXPECT_FLOAT_EQ(s.maxLevel, 0.75f);
             EXPECT_EQ(s.waterLevel, NO_WATER);
         }},
        {"a layered material takes its base only",
         [&] {
             ::Mtl* const m = TestSupport::newPluginMaterial(LAYERED_MTL);
             // The base displaces up to 3 and the layer up to 5. Expecting 3 rules out both taking
             // the larger one and adding them up.
             m->GetParamBlock(0)->SetValue(1000, 0, displacing(map, 3.f));
             m->GetParamBlock(0)->SetValue(1001, 0, displacing(map, 5.f), 0);
             return m;
         },
         [](const DisplacementSettings& s) { EXPECT_FLOAT_EQ(s.maxLevel, 3.f); }},
        {"a blend with its first material off",
         [&] {
             ::Mtl* const m = hostMaterial(MIXMAT_CLASS_ID);
             // Both children displace, but the first is disabled. The second must not step in for
             // it, so the blend as a whole has no displacement.
             m->GetParamBlock(0)->SetValue(blend_map1, 0, displacing(map));
             m->GetParamBlock(0)->SetValue(blend_map2, 0, displacing(map));
             m->GetParamBlock(0)->SetValue(blend_map1Enabled, 0, 0);
             return m;
         },
         noDisplacement},
        {"a ray switch with source 2",
         [&] {
             ::Mtl* const m = TestSupport::newPluginMaterial(RAY_SWITCH_MTL);
             // Source 2 selects the material in parameter 1602, whose maximum is 4. Taking the one
             // in 1600 would give 3.
             m->GetParamBlock(0)->SetValue(1600, 0, displacing(map, 3.f));
             m->GetParamBlock(0)->SetValue(1602, 0, displacing(map, 4.f));
             m->GetParamBlock(0)->SetValue(1604, 0, 2);
             return m;
         },
         [](const DisplacementSettings& s) { EXPECT_FLOAT_EQ(s.maxLevel, 4.f); }},
        {"3ds Max Physical, read at time 0",
         [&] {
             ::Mtl* const m = hostMaterial(PHYSICAL_MATERIAL_CLASS_ID);
             // This material keeps the map and the amount in its parameter block, under 132 and
             // 232, and not in a sub-texture slot.
             m->GetParamBlock(0)->SetValue(132, 0, map);
             m->GetParamBlock(0)->SetValue(232, 0, 1.5f);
             return m;
         },
         [&](const DisplacementSettings& s) {
             EXPECT_EQ(s.map, map);
             EXPECT_FLOAT_EQ(s.maxLevel, 1.5f);
         }},
        {"the other renderer's material, its displacement map switched on in its fourth block",
         [&] {
             ::Mtl* const m = hostMaterial(ORVO_MTL_CLASS_ID);
             m->SetSubTexmap(13, map);
             return m;
         },
         [&](const DisplacementSettings& s) {
             // No levels are set by this row, so the range is the plain one from 0 to 1.
             EXPECT_EQ(s.map, map);
             EXPECT_FLOAT_EQ(s.minLevel, 0.f);
             EXPECT_FLOAT_EQ(s.maxLevel, 1.f);
         }},
        {"the other renderer's material, its displacement map switched off",
         [&] {
             ::Mtl* const m = hostMaterial(ORVO_MTL_CLASS_ID);
             m->SetSubTexmap(13, map);
             // Blocks are counted from 0, so index 3 is the fourth one. The row before leaves
             // parameter 156 alone and does displace, so this switch must be on to begin with.
             m->GetParamBlock(3)->SetValue(156, 0, FALSE);
             return m;
         },
         noDisplacement},
        {"a class of its own with the physical block",
         [this] {
             BlockBuilder& block = newBlock();
             // The block has the same parameter numbers as the plug-in's material, but the class
             // id ends in 31de and not 31dd. A material is judged by its class, and a similar
             // block does not make it one of the plug-in's.
             block.boolean(174).texmap(154).number(207).number(208, 1.f).boolean(316, false).number(206);
             return new BlockMtl(block.desc(), Class_ID(0x70be6506, 0x448931de));
         },
         noDisplacement},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(collectDisplacement(c.make(), 160));
    }
}

// Follows one standard material from collection to the core's record, then feeds hand-made
// settings to displacementData to check the remaining fields one by one.
TEST_F(DisplacementTest, TheCoreRecordCopiesTheSettingsWithTheMaximumScaledByTheVectorScale) {
    // A standard material displacing at 50 % through the vector wrapper (scale 3, texture space).
    Texmap* const inner = hostTexmap(CHECKER_CLASS_ID);
    Texmap* const wrapper = hostTexmap(VECTOR_DISPLACEMENT_CLASS_ID);
    // Sub-texture 2 is the map that really displaces. The wrapper only says how to interpret it
    // and must not appear in the record.
    wrapper->SetSubTexmap(2, inner);
    wrapper->GetParamBlock(0)->SetValue(vdisp_scale, 0, 3.f);
    wrapper->GetParamBlock(0)->SetValue(vdisp_space, 0, 2);
    wrapper->GetParamBlock(0)->SetValue(vdisp_flag, 0, 0);
    auto* const material = static_cast<StdMat2*>(hostMaterial(DMTL_CLASS_ID));
    material->SetSubTexmap(11, wrapper);
    // The amount 0.5 and the wrapper's scale 3 have to be multiplied into a maximum of 1.5. The
    // minimum is 0 here, so this part does not show whether it is scaled.
    material->SetTexmapAmt(11, 0.5f, 0);
    INode* const node = newNode(L"Displaced");

    const DisplacementData d = displacementData(collectDisplacement(material, 0), *mConverter, node);
    // Converting the same map for the same node again has to give an equal handle, or this
    // comparison could not hold.
    EXPECT_EQ(d.get(d.map), mConverter->convert(inner, node, true)) << "the inner map, converted";
    EXPECT_FLOAT_EQ(d.get(d.minLevel), 0.f);
    EXPECT_FLOAT_EQ(d.get(d.maxLevel), 1.5f) << "the amount times the wrapper's scale";
    EXPECT_EQ(d.get(d.waterLevel), NO_WATER);
    EXPECT_EQ(d.get(d.vectorMode), 1);
    EXPECT_EQ(d.get(d.uvChannel), 1);
    EXPECT_FALSE(d.get(d.vectorFlag));
    // Nothing in the material sets these two, so they show their defaults. The settings below
    // switch off only the first, which would reveal a mix-up of the pair.
    EXPECT_TRUE(d.get(d.coreFlagA));
    EXPECT_TRUE(d.get(d.coreFlagB));
    EXPECT_FALSE(d.get(d.sizeOverride));

    // A per-node size override travels with its presence; the other fields as they stand.
    DisplacementSettings sized;
    // vectorScale is left at its default, and the maximum of 4 comes out as 4, so that default
    // must be neutral.
    sized.map = inner;
    sized.minLevel = -1.f;
    sized.maxLevel = 4.f;
    sized.waterLevel = 0.25f;
    sized.coreFlagA = false;
    sized.vectorMode = 2;
    sized.uvChannel = 3;
    // The override has a flag of its own, so the value counts only when the flag is set. In the
    // record both merge into one optional number, which stays empty without the flag.
    sized.hasSizeOverride = true;
    sized.sizeType = 1;
    sized.size = 0.75f;
    const DisplacementData s = displacementData(sized, *mConverter, node);
    EXPECT_FLOAT_EQ(s.get(s.minLevel), -1.f);
    EXPECT_FLOAT_EQ(s.get(s.maxLevel), 4.f);
    EXPECT_FLOAT_EQ(s.get(s.waterLevel), 0.25f);
    EXPECT_FALSE(s.get(s.coreFlagA));
    EXPECT_TRUE(s.get(s.coreFlagB));
    EXPECT_EQ(s.get(s.vectorMode), 2);
    EXPECT_EQ(s.get(s.uvChannel), 3);
    EXPECT_EQ(s.get(s.sizeOverride), Optional<f32>(0.75f));

    // Without a map the record is the default one, whatever the levels say.
    DisplacementSettings unmapped = sized;
    unmapped.map = nullptr;
    const DisplacementData none = displacementData(unmapped, *mConverter, node);
    EXPECT_FALSE(none.get(none.map));
    // Compared with a default-made record and not with a fixed number, so the test stays right if
    // that default changes.
    const DisplacementData defaults;
    EXPECT_FLOAT_EQ(none.get(none.maxLevel), defaults.get(defaults.maxLevel));
    EXPECT_FALSE(none.get(none.sizeOverride));
}

// Calls unwrapDisplacementMap on its own. It writes into the settings it is given, so each call
// gets a fresh object and cannot profit from an earlier one.
TEST_F(DisplacementTest, TheVectorWrapper) {
    Texmap* const wrapper = hostTexmap(VECTOR_DISPLACEMENT_CLASS_ID);
    ASSERT_NE(wrapper, nullptr);
    // A wrapper with nothing inside gives no map and mode 0. The wrapper itself must not be
    // returned as the map.
    DisplacementSettings empty;
    unwrapDisplacementMap(wrapper, 0, empty);
    EXPECT_EQ(empty.map, nullptr);
    EXPECT_EQ(empty.vectorMode, 0);

    auto* const inner = new HolderTexmap();
    wrapper->SetSubTexmap(2, inner);
    // Space 2 becomes vector mode 1, which needs a UV channel. The inner map offers none, so
    // channel 1 is assumed.
    wrapper->GetParamBlock(0)->SetValue(vdisp_space, 0, 2);
    wrapper->GetParamBlock(0)->SetValue(vdisp_scale, 0, 3.f);
    DisplacementSettings inUv;
    unwrapDisplacementMap(wrapper, 0, inUv);
    EXPECT_EQ(inUv.map, inner);
    EXPECT_EQ(inUv.vectorMode, 1);
    EXPECT_EQ(inUv.uvChannel, 1) << "no UV generator";
    // The scale is only recorded here. It is multiplied into the maximum later, when
    // displacementData makes the record.
    EXPECT_FLOAT_EQ(inUv.vectorScale, 3.f);

    // Space 0 becomes mode 2, which does not use texture space, and the channel is therefore -1.
    wrapper->GetParamBlock(0)->SetValue(vdisp_space, 0, 0);
    DisplacementSettings other;
    unwrapDisplacementMap(wrapper, 0, other);
    EXPECT_EQ(other.vectorMode, 2);
    EXPECT_EQ(other.uvChannel, -1);
}

// Reads a material through the cache, changes it and reads again, then applies a modifier to the
// settings obtained. The order matters: the first read has to come before the change.
TEST_F(DisplacementTest, TheModifierWinsOverTheMaterialAndTheCacheKeepsTheFirstAnswer) {
    auto* const map = new HolderTexmap();
    ::Mtl* const material = displacing(map);
    DisplacementCache cache;
    const DisplacementSettings first = cache.get(material, 0);
    // The material now says 9, but the cache still answers with the 2 it saw first. A caller who
    // wants changed values needs a new cache.
    material->GetParamBlock(0)->SetValue(208, 0, 9.f);
    EXPECT_FLOAT_EQ(cache.get(material, 4800).maxLevel, first.maxLevel) << "whatever the later time";

    Modifier* const modifier = TestSupport::newPluginModifier(DisplacementMod::CLASS_ID);
    ASSERT_NE(modifier, nullptr);
    IParamBlock2* const pb = modifier->GetParamBlock(0);
    // With source 0 the modifier brings no map of its own and replaces only the levels, the water
    // level and the size.
    pb->SetValue(DISPLACEMENT_MAP_SOURCE, 0, 0);
    pb->SetValue(DISPLACEMENT_LEVEL_MIN, 0, -1.f);
    pb->SetValue(DISPLACEMENT_LEVEL_MAX, 0, 4.f);
    pb->SetValue(DISPLACEMENT_USE_WATER_LEVEL, 0, 1);
    pb->SetValue(DISPLACEMENT_WATER_LEVEL, 0, 0.3f);
    pb->SetValue(DISPLACEMENT_OVERRIDE_SIZE, 0, 1);
    pb->SetValue(DISPLACEMENT_SIZE_TYPE, 0, 1);
    pb->SetValue(DISPLACEMENT_WORLD_SIZE, 0, 2.5f);
    // The modifier changes its argument in place, so a copy is passed and the cached answer stays
    // as it was.
    DisplacementSettings settings = first;
    applyDisplacementModifier(*modifier, 0, settings);
    EXPECT_EQ(settings.map, map) << "map source 0 keeps the material's map";
    EXPECT_FLOAT_EQ(settings.minLevel, -1.f);
    EXPECT_FLOAT_EQ(settings.maxLevel, 4.f);
    EXPECT_FLOAT_EQ(settings.waterLevel, 0.3f);
    EXPECT_TRUE(settings.hasSizeOverride);
    EXPECT_EQ(settings.sizeType, 1);
    EXPECT_FLOAT_EQ(settings.size, 2.5f);
}

// Checks when two nodes may share a state and when they must not. Two states count as the same if
// neither orders before the other.
TEST_F(DisplacementTest, NodeKeys) {
    DisplacementCache cache;
    // Wire colours are stored as 0xbbggrr, so 0x0000ff is red and 0xff0000 is blue.
    INode* const red = newNode(L"Red", 0x0000ff);
    INode* const blue = newNode(L"Blue", 0xff0000);
    const MtlState a = buildNodeDisplacement(red, nullptr, nullptr, NONE, 0, cache);
    const MtlState b = buildNodeDisplacement(blue, nullptr, nullptr, NONE, 0, cache);
    EXPECT_TRUE(exactStateLess(a, b) || exactStateLess(b, a)) << "nodes without material differ";

    ::Mtl* const shared = hostMaterial(DMTL_CLASS_ID);
    // With a shared material the wire colour must not enter the state, or nodes that look alike
    // would be kept apart.
    const MtlState c = buildNodeDisplacement(red, shared, shared, NONE, 0, cache);
    const MtlState d = buildNodeDisplacement(blue, shared, shared, NONE, 0, cache);
    EXPECT_FALSE(exactStateLess(c, d) || exactStateLess(d, c)) << "one material, whatever the wire colours";

    auto* const map = new HolderTexmap();
    // The displacing material is passed third while the second argument is null, so the
    // displacement comes from the third. A maximum of 0 alone does not make it flat, as the
    // surface still moves by the minimum of 0.5.
    const MtlState flat = buildNodeDisplacement(red, nullptr, displacing(map, 0.f), NONE, 0, cache);
    EXPECT_EQ(flat.displacement.map, map) << "a minimum of 0.5 keeps the map";
    ::Mtl* const none = displacing(map, 0.0000005f);
    // Both levels are now within a millionth of 0, on either side. That counts as no displacement,
    // and the map is dropped.
    none->GetParamBlock(0)->SetValue(207, 0, -0.0000005f);
    EXPECT_EQ(buildNodeDisplacement(red, nullptr, none, NONE, 0, cache).displacement.map, nullptr);

    // Switching off secondary visibility and shadows must leave direct visibility on. The node's
    // own visibility of 0.25 is carried as a number beside the flags and does not hide it.
    blue->SetSecondaryVisibility(FALSE);
    blue->SetCastShadows(FALSE);
    blue->SetVisibility(0, 0.25f);
    const MtlState hidden = buildNodeDisplacement(blue, shared, shared, NONE, 0, cache);
    EXPECT_FALSE(hidden.visibility.reflect);
    EXPECT_FALSE(hidden.visibility.refract);
    EXPECT_FALSE(hidden.visibility.gi);
    EXPECT_TRUE(hidden.visibility.direct);
    EXPECT_FLOAT_EQ(hidden.visibility.nodeVisibility, 0.25f);
    // An explicit colour is passed where the other calls give NONE, and it must reach the state
    // unchanged.
    const MtlState coloured = buildNodeDisplacement(red, nullptr, nullptr, Rgb(1.f, 0.f, 0.f, 1.f), 0, cache);
    EXPECT_EQ(coloured.colour, Rgb(1.f, 0.f, 0.f, 1.f));
}

} // namespace

} // namespace Tulmar::Vantor::MaterialTest
