/*
 * Tests the parameter groups of render elements, the data object that nests them, and the text
 * form of an element's info. Groups are read and written through their own members, as in
 * depth.get(depth.minDepth), and set returns whether the value was accepted. The info tests send
 * records through serializeToString and deserialize, then give the parser damaged lines.
 */
#include "vantor/scene/RenderElementData.h"
#include "vantor/scene/RenderElementInfo.h"

#include "tulmar/data/TypeDatabase.h"

#include <gtest/gtest.h>

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace Tulmar::Vantor::RenderElementParams;

namespace {

TEST(RenderElementParamsTest, FreshGroupsHoldTheirDefaults) {
    const ZDepth depth;
    EXPECT_EQ(depth.get(depth.minDepth), 0.f);
    EXPECT_EQ(depth.get(depth.maxDepth), 100.f);
    EXPECT_TRUE(depth.get(depth.clamp));
    EXPECT_FALSE(depth.get(depth.overrideEnviroDistance));
    const LightSelect select;
    EXPECT_TRUE(select.get(select.includedNodes).empty());
    EXPECT_TRUE(select.get(select.includedEnvironments).empty());
    EXPECT_FALSE(select.get(select.includeRest));
    const Components components;
    // An element includes only the components its set-up names: the sets start empty.
    for (const BsdfComp comp : {BsdfComp::DIFFUSE, BsdfComp::TRANSLUCENCY, BsdfComp::REFLECT, BsdfComp::REFRACT}) {
        EXPECT_FALSE(components.get(components.directIncluded).has(comp));
        EXPECT_FALSE(components.get(components.indirectIncluded).has(comp));
    }
    const Mask mask;
    EXPECT_EQ(mask.get(mask.mode), Mask::Mode::MONO);
    EXPECT_EQ(mask.get(mask.channels)[2].objectId, NONE);
    EXPECT_EQ(depth.definition()->name(), String(u"Tulmar::Vantor::RenderElementParams::ZDepth"));
}

TEST(RenderElementParamsTest, UvwChannelIsRaisedToZero) {
    Uvws uvws;
    uvws.set(uvws.channel, 2);
    EXPECT_EQ(uvws.get(uvws.channel), 2);
    // An out-of-range channel counts as accepted: set returns true and stores 0 in place of -3.
    // Unknown enumeration values are treated differently and refused.
    EXPECT_TRUE(uvws.set(uvws.channel, -3));
    EXPECT_EQ(uvws.get(uvws.channel), 0);
}

TEST(RenderElementParamsTest, EnumerationsKeepTheirStorageAndRefuseUnknownValues) {
    // Checked while compiling, so a change of either enumeration's storage size breaks the build.
    static_assert(sizeof(BsdfComp) == 1 && sizeof(IdType) == 4);
    RawComponent raw;
    EXPECT_EQ(raw.get(raw.type), BsdfComp::DIFFUSE);
    EXPECT_TRUE(raw.set(raw.type, BsdfComp::REFLECT));
    EXPECT_FALSE(raw.set(raw.type, BsdfComp(9)));
    // The refused value 9 must leave the earlier REFLECT in place.
    EXPECT_EQ(raw.get(raw.type), BsdfComp::REFLECT);
}

TEST(RenderElementDataTest, TypeResetKeepsNameAndSwitches) {
    RenderElementData data;
    EXPECT_EQ(data.elementType(), NONE);
    data.setElementType(1019);
    data.set(data.name, String(u"Mask"));
    EXPECT_EQ(data.elementType(), 1019);

    // The group is taken out into a local variable, changed there and stored back with data.set.
    RenderElementParams::Mask mask = data.get(data.mask);
    mask.set(mask.mode, Mask::Mode::RGB);
    data.set(data.mask, mask);
    EXPECT_EQ(data.get(data.mask).get(mask.mode), Mask::Mode::RGB);

    data.resetElementType();
    EXPECT_EQ(data.elementType(), NONE);
    EXPECT_EQ(data.get(data.name), String(u"Mask"));
    EXPECT_TRUE(data.get(data.antialias));
}

TEST(RenderElementInfoTest, TextRoundTripsNameFlagsAndType) {
    // The names hold what could confuse the parser: quotes, a backslash, a comma, or nothing at
    // all. The numbers include all 32 flag bits and a negative id.
    const RenderElementInfo infos[] = {
        {ElementTypeWrapper::elementType(1006), u"LightSelect", RenderElementFlag::BIT_0},
        {ElementTypeWrapper::elementType(2004), u"LightMix \"Interactive\" \\ x", Flags<RenderElementFlag>()},
        {ElementTypeWrapper(), u"", Flags<RenderElementFlag>::fromBits(0xffffffffu)},
        {ElementTypeWrapper(3, -7), u"Velocity, fast", RenderElementFlag::BIT_5},
    };
    for (const RenderElementInfo& info : infos) {
        const Expected<RenderElementInfo> back = RenderElementInfo::deserialize(info.serializeToString());
        ASSERT_TRUE(back) << info.serializeToString() << ": " << back.error();
        EXPECT_EQ(*back, info) << info.serializeToString();
    }
    // Both parts count in a comparison, so equal ids under different first numbers are different
    // types. The one-argument elementType uses 1 as the first number.
    EXPECT_NE(ElementTypeWrapper(1, 5), ElementTypeWrapper(2, 5));
    EXPECT_EQ(ElementTypeWrapper::elementType(2003), ElementTypeWrapper(1, 2003));
}

TEST(RenderElementInfoTest, DamagedTextIsRefused) {
    // Measured against the form "Name",1,1,1006, the lines have a field too few or too many, a
    // number that is malformed or out of range, an open quote, or trailing text. The flags value
    // 4294967296 is one more than 32 bits can hold.
    const char16_t* damaged[] = {
        u"",
        u"\"Name\",1,1",
        u"\"Name\",1,1,1006,5",
        u"\"Name\",x,1,1006",
        u"\"Name\",4294967296,1,1006",
        u"\"Name\",1,4,1006",
        u"\"Name\",1,-1,1006",
        u"\"Name\",1,0,3",
        u"\"Name\",1,1,99999999999",
        u"\"Name,1,1,1006",
        u"\"Name\",1,1,1006 trailing",
    };
    for (const char16_t* text : damaged) {
        const Expected<RenderElementInfo> result = RenderElementInfo::deserialize(text);
        EXPECT_FALSE(result) << String(text);
        // EXPECT_FALSE does not end the test, so the error is read only when there is one.
        if (!result) {
            EXPECT_FALSE(result.error().isEmpty());
        }
    }
}

} // namespace
