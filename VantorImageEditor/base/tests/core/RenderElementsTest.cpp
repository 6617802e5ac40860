/*
 * Checks how element descriptions and settings are stored as image attributes and read back.
 * Descriptions go through setRenderElements() and addRenderElement() into one text attribute.
 * getRenderElements() parses it, or falls back to the older light mix list, and getElementInfos()
 * combines the result with the image's channels. The second suite sends Property values through
 * propertyToAttribute() and attributeToProperty(), which needs the expected type and refuses text
 * that does not fit it.
 */
#include "base/core/RenderElements.h"
#include "base/image/PropertyAttributes.h"

#include "tulmar/string/ExportString.h"

#include <gtest/gtest.h>
#include <limits>

namespace Tulmar::Vantor {
namespace {

using namespace RenderElements;

RenderElementInfo element(const i32 type, const char16_t* name, const u32 flags) {
    return RenderElementInfo(ElementTypeWrapper::elementType(type), name, Flags<RenderElementFlag>::fromBits(flags));
}

TEST(RenderElementsTest, StoredDescriptionsRoundTripAndSkipDamage) {
    ChannelImage image = ChannelImage::create({0, 0, 1, 1}, {0, 0, 1, 1}, 1.f);
    EXPECT_TRUE(getRenderElements(image).empty());
    // The comma and the quotes in the first name would split the stored list if they were not
    // escaped.
    const Stack<RenderElementInfo> elements = {element(LIGHT_SELECT_TYPE, u"Key, \"main\"", 0x31),
                                               element(LIGHT_MIX_INTERACTIVE_TYPE, u"Mix", 0),
                                               element(7, u"Diffuse", 0x1)};
    setRenderElements(image, elements);
    EXPECT_EQ(getRenderElements(image), elements);
    addRenderElement(image, element(BLOOM_GLARE_INTERACTIVE_TYPE, u"Glow", 0));
    // The lookup goes by the name of the element's type, not by the name the element was given:
    // the element found is called Glow.
    EXPECT_EQ(getRenderElement(image, u"Bloom and Glare Interactive")->name(), u"Glow");
    EXPECT_EQ(getRenderElement(image, u"LightMix Interactive")->name(), u"Mix");
    EXPECT_FALSE(getRenderElement(image, u"Missing"));

    // An entry that cannot be parsed is skipped and its neighbours survive.
    Stack<String> texts = {elements[0].serializeToString(), u"not a description", elements[2].serializeToString()};
    image.setAttribute(AttributeNames::ELEMENTS, Str::getExportStringArray(texts));
    // The older attribute does not count while ELEMENTS is present.
    image.addAttribute(AttributeNames::LIGHT_MIX_ELEMENTS, String(u"Ignored"));
    EXPECT_EQ(getRenderElements(image), (Stack<RenderElementInfo>{elements[0], elements[2]}));

    // A broken quote damages the list itself, so no entry can be separated from the next, and
    // reading throws instead of skipping.
    image.setAttribute(AttributeNames::ELEMENTS, String(u"\"unterminated"));
    EXPECT_ANY_THROW(getRenderElements(image));
}

TEST(RenderElementsTest, OlderLightMixListAndElementFlags) {
    ChannelImage image = ChannelImage::create({0, 0, 1, 1}, {0, 0, 1, 1}, 1.f);
    // Fill's channels come before Key's here, while the list below names Key first; the results
    // follow the list.
    for (const char16_t* name : {u"R", u"G", u"B", u"Fill.R", u"Fill.G", u"Fill.B", u"Key.R", u"Key.G", u"Key.B"}) {
        image.addFloatChannel(name);
    }
    image.fitChannelsToDataWindow();
    image.addAttribute(AttributeNames::LIGHT_MIX_ELEMENTS, String(u"Key, Fill"));
    // The older list holds names alone, so each becomes a light select with flag word 1.
    EXPECT_EQ(getRenderElements(image), (Stack<RenderElementInfo>{element(LIGHT_SELECT_TYPE, u"Key", 1),
                                                                  element(LIGHT_SELECT_TYPE, u"Fill", 1)}));
    EXPECT_EQ(lightSelectNames(getRenderElements(image)), (Stack<String>{u"Key", u"Fill"}));
    // Flag word 1: bit 0 set, bits 4 and 5 clear, so bloom (0x80) and glare (0x100) are off.
    EXPECT_EQ(getElementInfos(image),
              (Stack<ElementInfo>{
                  {u"Key", ElementInfo::RGB, 0x184}, {u"Fill", ElementInfo::RGB, 0x184}, {u"", ElementInfo::RGB, 0}}));

    // Stored descriptions that allow bloom and glare (bits 4 and 5) take precedence over the older list.
    setRenderElements(image, {element(LIGHT_SELECT_TYPE, u"Fill", 0x31), element(LIGHT_SELECT_TYPE, u"Key", 0x31)});
    // 0x31 has bits 0, 4 and 5 set, so the bits 0x80 and 0x100 disappear from 0x184 and 0x4
    // remains. The unnamed main element comes last in both results.
    EXPECT_EQ(getElementInfos(image),
              (Stack<ElementInfo>{
                  {u"Fill", ElementInfo::RGB, 0x4}, {u"Key", ElementInfo::RGB, 0x4}, {u"", ElementInfo::RGB, 0}}));
}

TEST(PropertyAttributesTest, SettingsSurviveTheAttributeRoundTrip) {
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    // Values that a careless text form would damage: floats without a short exact decimal, very
    // small and very large numbers, quotes, commas and backslashes, an empty string inside an
    // array and an empty array.
    const Property values[] = {
        Property(3),
        Property(0.1f),
        Property(true),
        Property(Rgb(0.1f, 0.2f, 0.3f)),
        Property(String(u"a \"lut\", path")),
        Property(Stack<Rgb>{Rgb(1, 0.5f, 1e-8f), Rgb(0, 0, 0)}),
        Property(Stack<f32>{0.1f, 1e30f, -0.f}),
        Property(Stack<Vector2>{{0.f, 0.f}, {0.25f, 1.f}}),
        Property(Stack<i32>{-1, 2}),
        Property(Stack<bool>{true, false, true}),
        Property(Stack<String>{u"", u"a b", u"\\"}),
        Property(Stack<f32>{}),
    };
    for (const Property& value : values) {
        const auto attribute = propertyToAttribute(u"vantor.x", value);
        ASSERT_NE(attribute, nullptr);
        const Optional<Property> back = attributeToProperty(*attribute, value.getType());
        ASSERT_TRUE(back) << getPropertyTypeName(value.getType()).asUtf8();
        EXPECT_EQ(*back, value) << getPropertyTypeName(value.getType()).asUtf8();
    }
    // NaN is unequal to itself, so it cannot go through the EXPECT_EQ loop above and is tested
    // with isnan.
    const auto nanArray = propertyToAttribute(u"n", Property(Stack<f32>{nan}));
    EXPECT_TRUE(std::isnan(attributeToProperty(*nanArray, PropertyType::FLOAT_ARRAY)->asFloatArray()[0]));
    // A property without a value has no attribute form.
    EXPECT_EQ(propertyToAttribute(u"n", Property()), nullptr);

    struct Refused {
        std::unique_ptr<IAttribute> attribute;
        PropertyType type;
    };
    // Array texts start with their number of items: "3 1 2" promises three and holds two, "1 1 2"
    // holds one too many, and a count of 2000000000 has to be refused, not allocated. The first
    // case has the wrong attribute type and the last an item that is no bool. Each gives an empty
    // result, not an exception.
    Refused refused[] = {
        {std::make_unique<Attribute<f32>>(u"x", 1.f), PropertyType::INT},
        {std::make_unique<Attribute<String>>(u"x", u"3 1 2"), PropertyType::FLOAT_ARRAY},
        {std::make_unique<Attribute<String>>(u"x", u"1 1 2"), PropertyType::FLOAT_ARRAY},
        {std::make_unique<Attribute<String>>(u"x", u"2000000000 1"), PropertyType::INT_ARRAY},
        {std::make_unique<Attribute<String>>(u"x", u"1 x"), PropertyType::BOOL_ARRAY},
    };
    for (const Refused& r : refused) {
        EXPECT_FALSE(attributeToProperty(*r.attribute, r.type));
    }
}

} // namespace
} // namespace Tulmar::Vantor
