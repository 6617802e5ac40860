/*
 * Converts settings to image attributes and back through a switch on the property type. Scalars
 * keep a typed attribute, with bool stored as i32, while arrays become one string: the item count,
 * then the items. attributeToProperty needs the wanted type from its caller, because a stored
 * string may hold a plain string or an array, and an i32 may be an int or a bool.
 * writeSettingAttribute goes another way: its arrays use the settings-file text, not the counted
 * form that readArray parses.
 */
#include "base/image/PropertyAttributes.h"

#include "base/image/ChannelImage.h"

#include "tulmar/core/Exception.h"
#include "vantor/props/ConfSerialization.h"
#include "tulmar/string/SimpleTextDeserializer.h"
#include "tulmar/string/SimpleTextSerializer.h"

namespace Tulmar::Vantor {

namespace {

// Colours and vectors have no form of their own in the serializer: each is written as its count, then its
// components (three for a colour, two for a vector).
template <typename T> void writeItem(SimpleTextSerializer& out, const T& item) {
    if constexpr (std::is_same_v<T, Rgb>) {
        out.write(item.r), out.write(item.g), out.write(item.b);
    } else if constexpr (std::is_same_v<T, Vector2>) {
        out.write(item.x), out.write(item.y);
    } else {
        out.write(item);
    }
}

// Reads the components in the order writeItem writes them; a change to one needs the same change
// to the other.
template <typename T> T readItem(SimpleTextDeserializer& in) {
    if constexpr (std::is_same_v<T, Rgb>) {
        // Red and green are read in statements of their own because C++ does not fix the order in
        // which call arguments are evaluated; three reads inside the call could swap the channels.
        const f32 r = in.read<f32>();
        const f32 g = in.read<f32>();
        return Rgb(r, g, in.read<f32>());
    } else if constexpr (std::is_same_v<T, Vector2>) {
        const f32 x = in.read<f32>();
        return Vector2(x, in.read<f32>());
    } else {
        return in.read<T>();
    }
}

template <typename T> String arrayText(const Stack<T>& items) {
    SimpleTextSerializer out;
    // The count goes first so that readArray knows how many items to expect; an empty array is
    // written as a count of 0 alone.
    out.write(items.size());
    for (const T& item : items) {
        writeItem(out, item);
    }
    return out.getResult();
}

template <typename T> Optional<Property> readArray(const String& text) {
    try {
        SimpleTextDeserializer in(text);
        const i32 count = in.read<i32>();
        // The text length caps the count before memory is reserved: a count of 1000000 in a text
        // of 20 characters is turned down here, not after a huge allocation.
        if (count < 0 || count > text.size()) {
            return {};
        }
        Stack<T> items;
        items.reserve(count);
        for (i32 i = 0; i < count; ++i) {
            items.push(readItem<T>(in));
        }
        // Text left after the last item means that the count and the items disagree, so the whole
        // value is refused rather than cut short; trailing white space is allowed.
        if (!in.text().substring(in.position()).trim().isEmpty()) {
            return {};
        }
        return Property(std::move(items));
    } catch (const Exception&) {
        // A count or item that fails to parse gives none, so the caller sees the same answer as
        // for a count out of range.
        return {};
    }
}

// The cast matches the attribute's own type, with no conversion between i32 and f32. The pointer
// refers into the attribute and must not outlive it.
template <typename T> const T* valueOf(const IAttribute& attribute) {
    const auto* typed = dynamic_cast<const Attribute<T>*>(&attribute);
    return typed ? &typed->value() : nullptr;
}

} // namespace

std::unique_ptr<IAttribute> propertyToAttribute(const String& name, const Property& value) {
    switch (value.getType()) {
    case PropertyType::INT:
        return std::make_unique<Attribute<i32>>(name, value.asInt());
    case PropertyType::FLOAT:
        return std::make_unique<Attribute<f32>>(name, value.asFloat());
    case PropertyType::BOOL:
        return std::make_unique<Attribute<i32>>(name, value.asBool() ? 1 : 0);
    case PropertyType::VEC3:
        return std::make_unique<Attribute<Rgb>>(name, value.asRgb());
    case PropertyType::STRING:
        return std::make_unique<Attribute<String>>(name, value.asString());
    case PropertyType::VEC3_ARRAY:
        return std::make_unique<Attribute<String>>(name, arrayText(value.asVec3Array()));
    case PropertyType::FLOAT_ARRAY:
        return std::make_unique<Attribute<String>>(name, arrayText(value.asFloatArray()));
    case PropertyType::VEC2_ARRAY:
        return std::make_unique<Attribute<String>>(name, arrayText(value.asVec2Array()));
    case PropertyType::INT_ARRAY:
        return std::make_unique<Attribute<String>>(name, arrayText(value.asIntArray()));
    case PropertyType::BOOL_ARRAY:
        return std::make_unique<Attribute<String>>(name, arrayText(value.asBoolArray()));
    case PropertyType::STRING_ARRAY:
        return std::make_unique<Attribute<String>>(name, arrayText(value.asStringArray()));
    case PropertyType::NONE:
        return nullptr;
    }
    return nullptr;
}

Optional<Property> attributeToProperty(const IAttribute& attribute, const PropertyType type) {
    const i32* integer = valueOf<i32>(attribute);
    const String* text = valueOf<String>(attribute);
    switch (type) {
    case PropertyType::INT:
        return integer ? Optional<Property>(Property(*integer)) : Optional<Property>();
    case PropertyType::BOOL:
        // A non-zero integer reads as true, so 2 gives true although propertyToAttribute writes a
        // bool as 0 or 1.
        return integer ? Optional<Property>(Property(*integer != 0)) : Optional<Property>();
    case PropertyType::FLOAT: {
        const f32* single = valueOf<f32>(attribute);
        return single ? Optional<Property>(Property(*single)) : Optional<Property>();
    }
    case PropertyType::VEC3: {
        const Rgb* colour = valueOf<Rgb>(attribute);
        return colour ? Optional<Property>(Property(*colour)) : Optional<Property>();
    }
    case PropertyType::STRING:
        return text ? Optional<Property>(Property(*text)) : Optional<Property>();
    case PropertyType::VEC3_ARRAY:
        return text ? readArray<Rgb>(*text) : Optional<Property>();
    case PropertyType::FLOAT_ARRAY:
        return text ? readArray<f32>(*text) : Optional<Property>();
    case PropertyType::VEC2_ARRAY:
        return text ? readArray<Vector2>(*text) : Optional<Property>();
    case PropertyType::INT_ARRAY:
        return text ? readArray<i32>(*text) : Optional<Property>();
    case PropertyType::BOOL_ARRAY:
        return text ? readArray<bool>(*text) : Optional<Property>();
    case PropertyType::STRING_ARRAY:
        return text ? readArray<String>(*text) : Optional<Property>();
    case PropertyType::NONE:
        return {};
    }
    return {};
}

void writeSettingAttribute(ChannelImage& image, const String& name, const Property& value) {
    // Arrays are finished here, which is why the switch below has no cases for them.
    if (isArrayType(value.getType())) {
        image.setAttribute(name, getConfSerialization(value));
        return;
    }
    switch (value.getType()) {
    case PropertyType::INT:
        image.setAttribute(name, value.asInt());
        return;
    case PropertyType::FLOAT:
        image.setAttribute(name, value.asFloat());
        return;
    case PropertyType::BOOL:
        image.setAttribute(name, i32(value.asBool() ? 1 : 0));
        return;
    case PropertyType::VEC3:
        image.setAttribute(name, value.asRgb());
        return;
    case PropertyType::STRING:
        image.setAttribute(name, value.asString());
        return;
    default:
        // Every setting that travels with an image has a value type; an empty value is a broken store.
        TULMAR_STOP();
    }
}

} // namespace Tulmar::Vantor
