/*
 * Words the warnings of the native conversions, decides whether one is delivered, and compares
 * parameters with their defaults. The message functions know no map and leave a placeholder for
 * its name, which `reportUnsupportedParameter` fills in from the conversion context. The checks
 * build a message only once a difference is found, then pass it to that function.
 */
#include "VantorMaxShared/maps/NativeMapWarnings.h"

#include "VantorMaxShared/maps/TexmapToIMapConverter.h"

#include "tulmar/core/Exception.h"

namespace Tulmar::Vantor {

namespace {

constexpr i32 WARNING_KIND = 1;
constexpr i32 UNSUPPORTED_PARAMETER_CODE = 86;
const char16_t* const MAP_NAME_PLACEHOLDER = u"{{TEXMAP_NAME}}";

// Both comparisons are false for a NaN, where `!=` would be true. There is no tolerance: the
// smallest difference counts.
bool differs(const f32 value, const f32 defaultValue) {
    return value < defaultValue || value > defaultValue;
}

String quoted(const String& text) {
    return String(u"\"") + text + u"\"";
}

} // namespace

String unsupportedParameterMessage(const String& label) {
    return String(u"Parameter ") + quoted(label) + u" of map " + quoted(MAP_NAME_PLACEHOLDER) +
           u" is not supported. The map will be rendered as if this parameter was set to its default value.";
}

String unsupportedValueMessage(const String& current, const String& label, const String& value) {
    return String(u"The current value ") + quoted(current) + u" of parameter " + quoted(label) + u" in map " +
           quoted(MAP_NAME_PLACEHOLDER) +
           u" is not supported. The map will be rendered as if this parameter was set to value " + quoted(value) + u".";
}

String differentResultsMessage(const String& label) {
    return String(u"Parameter ") + quoted(label) + u" of map " + quoted(MAP_NAME_PLACEHOLDER) +
           u" produces different results from the native 3ds Max implementation.";
}

void reportUnsupportedParameter(const ConversionContext& context, const String& message) {
    const TexmapToIMapConverter::Options& options = context.converter->options();
    // Tested first, so that a silenced conversion does no text work.
    if (options.inMaterialEditor || !context.flag) {
        return;
    }
    // The last element of the path names the map. An empty path leaves an empty name between the
    // quotes.
    const String name = context.path.size() > 0 ? context.path.back() : String();
    const String text = message.replaceAll(MAP_NAME_PLACEHOLDER, name);
    if (options.warningCallback) {
        options.warningCallback(WARNING_KIND, UNSUPPORTED_PARAMETER_CODE, context.owner, text);
    }
}

void warnIfFloatNotDefault(IParamBlock2* pb, const TimeValue t, const ConversionContext& context, const ParamID id,
                           const f32 defaultValue, const String& label) {
    // The index test must come first, as it keeps the value of a parameter that the block lacks
    // from being read.
    if (pb->IDtoIndex(id) >= 0 && differs(pb->GetFloat(id, t), defaultValue)) {
        reportUnsupportedParameter(context, unsupportedParameterMessage(label));
    }
}

void readPropertyThroughGetter(const DataObjects::PropertyDefinition& property, const DataObjects::GroupObject& group,
                               ISerializer& out) {
    // A property with custom accessors is read through its getter, since its value need not be
    // what the group stores.
    const std::any value = property.hasCustomAccessors() ? property.customGetter()(group) : group.storedValue(property);
    // A type without a save function writes nothing.
    if (property.storedType().save) {
        property.storedType().save(out, property.name(), value);
    }
}

namespace Detail {

// Needed because `std::visit` must compile for each alternative of the default. It is reached only
// when an entry's default is `std::monostate`.
bool differsFromDefault(IParamBlock2*, TimeValue, ParamID, const std::monostate&) {
    throw Exception(u"Visiting Variant without type");
}

bool differsFromDefault(IParamBlock2* pb, const TimeValue t, const ParamID id, const int defaultValue) {
    return pb->GetInt(id, t) != defaultValue;
}

bool differsFromDefault(IParamBlock2* pb, const TimeValue t, const ParamID id, const f32 defaultValue) {
    return differs(pb->GetFloat(id, t), defaultValue);
}

// One differing channel is enough, and each is compared as a single float is.
bool differsFromDefault(IParamBlock2* pb, const TimeValue t, const ParamID id, const Color& defaultValue) {
    const Color value = pb->GetColor(id, t);
    return differs(value.r, defaultValue.r) || differs(value.g, defaultValue.g) || differs(value.b, defaultValue.b);
}

} // namespace Detail

} // namespace Tulmar::Vantor
