/*
 * Appends the parameters of four material blocks to a builder that the caller owns, with fixed
 * ids, defaults and ranges. The hair and skin blocks are built mainly through slot(), which adds a
 * value, a texmap, a switch, an amount and, when a fifth id is given, a level. The functions keep
 * no state, and the factory tests wrap the finished descriptor in a BlockMtl before converting it.
 */
#include "VantorMax/tests/materials/MaterialBlocks.h"

namespace Tulmar::Vantor::MaterialTest {

void buildHairBlock(BlockBuilder& block) {
    block.slot(true, 103, 114, 123, 132, 106)
        .slot(true, 101, 112, 121, 130, 104)
        .slot(true, 102, 113, 122, 131, 105)
        .slot(false, 107, 115, 124, 133)
        .slot(false, 108, 116, 125, 134)
        .slot(false, 109, 117, 126, 135)
        .slot(false, 110, 118, 127, 136)
        .slot(false, 111, 119, 128, 137)
        .slot(false, 141, 144, 146, 148)
        .slot(false, 142, 145, 147, 149)
        .slot(true, 150, 153, 156, 159)
        .slot(true, 151, 154, 157, 160)
        .slot(true, 152, 155, 158, 161)
        .slot(false, 162, 163, 164, 165)
        .integer(139, -1, -1, 9999)
        .number(143)
        .number(166, 0.5f)
        .number(138, 1.f, -99.f, 99.f)
        .boolean(129)
        .texmap(120);
    // slot() has no argument for a default and gave parameter 111 the value 1, so the default is
    // replaced here. This must follow the chain, because the definition exists only once the slot
    // is added.
    block.desc().GetParamDef(111).def.f = 0.0349066f;
}

void buildSkinBlock(BlockBuilder& block) {
    block.slot(true, 122, 143, 164, 185, 123).slot(true, 101, 124, 145, 166, 102).slot(false, 103, 125, 146, 167);
    // The ids of one slot lie 21 apart: colour 105 gets map 126, switch 147 and amount 168.
    for (const ParamID colour : {105, 108, 111}) {
        block.slot(true, colour, ParamID(colour + 21), ParamID(colour + 42), ParamID(colour + 63));
    }
    // A value id of 0 makes slot() add no value; the radius id goes in as the level instead, so
    // 106 becomes a float with default 1, beside map 127, switch 148 and amount 169.
    for (const ParamID radius : {106, 109, 112}) {
        block.slot(false, 0, ParamID(radius + 21), ParamID(radius + 42), ParamID(radius + 63), radius);
    }
    for (const ParamID weight : {107, 110, 113}) {
        block.slot(false, weight, ParamID(weight + 21), ParamID(weight + 42), ParamID(weight + 63));
    }
    block.slot(true, 114, 135, 156, 177, 115)
        .slot(true, 118, 139, 160, 181, 119)
        .slot(false, 116, 137, 158, 179)
        .slot(false, 120, 141, 162, 183)
        .slot(false, 117, 138, 159, 180)
        .slot(false, 121, 142, 163, 184)
        .number(104, 1.f)
        .integer(205, 0, 0, 1)
        .integer(204, -1, -1, 9999)
        .number(186, 1.f, -99.f, 99.f)
        .boolean(165)
        .texmap(144);
}

void buildShadowCatcherBlock(BlockBuilder& block) {
    // Where a default is left out, boolean() starts as true and colour() as white.
    block.integer(303, 1, 1, 3)
        .integer(310, 0, 0, 2)
        .boolean(356)
        .number(304, 1.f)
        .colour(301, Color(0.5f, 0.5f, 0.5f))
        .texmap(302)
        .colour(307)
        .texmap(354)
        .number(306, 0.f)
        .number(308, 1.52f)
        .texmap(351)
        .number(309, 0.5f)
        .texmap(352)
        .boolean(357, false)
        .boolean(358, false)
        .number(355, 1.f)
        .texmap(353)
        .boolean(312)
        .colour(313)
        .texmap(350);
}

void buildVolumeBlock(BlockBuilder& block) {
    block.colour(102, Color(0.5f, 0.5f, 0.5f))
        .texmap(206)
        .boolean(208)
        .number(101, 0.f)
        .colour(202)
        .texmap(210)
        .boolean(211)
        .number(201, 0.f)
        .colour(203, Color(0.f, 0.f, 0.f))
        .texmap(205)
        .boolean(207)
        .number(204, 0.f)
        .boolean(209, false)
        .integer(212, 0, 0, 1)
        .number(213, 1.f);
}

} // namespace Tulmar::Vantor::MaterialTest
