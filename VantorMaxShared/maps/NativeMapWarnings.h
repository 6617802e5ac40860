#pragma once

// The warnings of the native map conversions about 3ds Max parameters without a render-core
// counterpart, and the parameter readers that all native converters share.

#include "max.h"

#include "tulmar/core/String.h"
#include "tulmar/data/GroupObject.h"
#include "tulmar/string/SimpleTextSerializer.h"

#include <utility>
#include <variant>
#include <vector>

namespace Tulmar::Vantor {

struct ConversionContext;

/// "Parameter "label" of map … is not supported…" (the map's name is filled in on delivery).
String unsupportedParameterMessage(const String& label);
/// "The current value "current" of parameter "label" … as if … set to value "value"."
String unsupportedValueMessage(const String& current, const String& label, const String& value);
/// "Parameter "label" of map … produces different results from the native 3ds Max implementation."
String differentResultsMessage(const String& label);

/// Delivers one warning of a native conversion to the converter's warning callback (kind 1, code 86,
/// the context's owner), naming the map being converted; nothing in a material-editor conversion or
/// when the context's warnings are off.
void reportUnsupportedParameter(const ConversionContext& context, const String& message);

/// Warns when the float parameter differs from `defaultValue` at `t` (a NaN never does). A parameter
/// that the block does not have never warns, here and in the group checks.
void warnIfFloatNotDefault(IParamBlock2* pb, TimeValue t, const ConversionContext& context, ParamID id,
                           f32 defaultValue, const String& label);

/// Writes into `property` of `group` the render-core value that `table` lists for the integer
/// parameter `id`; when the table has none, leaves the property and warns with its current value.
/// Answers the 3ds Max value and whether it was found.
template <typename T>
std::pair<int, bool> convertEnumParameter(IParamBlock2* pb, TimeValue t, const ConversionContext& context, ParamID id,
                                          const String& label, const std::vector<std::pair<int, T>>& table,
                                          DataObjects::GroupObject& group,
                                          const DataObjects::PropertyLocator<T>& property);

/// Writes the value of `property` of `group` to `out` as the data-object layer saves it.
void readPropertyThroughGetter(const DataObjects::PropertyDefinition& property, const DataObjects::GroupObject& group,
                               ISerializer& out);

/// One parameter of a checked group: its name, its default (one of the instance's types; `std::monostate`
/// stands for none) and its id.
template <typename... Types> struct ParamCheckEntry {
    String name;
    std::variant<Types...> defaultValue;
    ParamID id;
};
using IntParamCheck = ParamCheckEntry<int, std::monostate>;
using IntOrFloatParamCheck = ParamCheckEntry<int, f32>;
using FloatParamCheck = ParamCheckEntry<f32, std::monostate>;
using FloatOrIntParamCheck = ParamCheckEntry<f32, int>;
using ColorOrFloatParamCheck = ParamCheckEntry<Color, f32>;

/// Warns once for the group, naming its first entry whose parameter differs from the default at
/// `t`: integers by equality, floats unordered (NaN never differs), colours on red, green and blue.
/// A default of no listed type throws ("Visiting Variant without type").
template <typename... Types>
void warnFirstNonDefault(IParamBlock2* pb, TimeValue t, const ConversionContext& context, const String& group,
                         const std::vector<ParamCheckEntry<Types...>>& entries);

namespace Detail {
/// Whether the parameter differs from the default at `t`; throws for a default without listed type.
bool differsFromDefault(IParamBlock2* pb, TimeValue t, ParamID id, const std::monostate&);
bool differsFromDefault(IParamBlock2* pb, TimeValue t, ParamID id, int defaultValue);
bool differsFromDefault(IParamBlock2* pb, TimeValue t, ParamID id, f32 defaultValue);
bool differsFromDefault(IParamBlock2* pb, TimeValue t, ParamID id, const Color& defaultValue);
} // namespace Detail

template <typename T>
std::pair<int, bool> convertEnumParameter(IParamBlock2* pb, const TimeValue t, const ConversionContext& context,
                                          const ParamID id, const String& label,
                                          const std::vector<std::pair<int, T>>& table, DataObjects::GroupObject& group,
                                          const DataObjects::PropertyLocator<T>& property) {
    const int value = pb->GetInt(id, t);
    for (const auto& [maxValue, value2] : table) {
        if (maxValue == value) {
            group.set(property, value2);
            return {value, true};
        }
    }
    SimpleTextSerializer serializer(String(u" "), VARIABLE_NAMES);
    serializer.begin();
    readPropertyThroughGetter(property.property(), group, serializer);
    serializer.end();
    reportUnsupportedParameter(context, unsupportedValueMessage(u"(unknown)", label, serializer.getResult()));
    return {value, false};
}

template <typename... Types>
void warnFirstNonDefault(IParamBlock2* pb, const TimeValue t, const ConversionContext& context, const String& group,
                         const std::vector<ParamCheckEntry<Types...>>& entries) {
    for (const ParamCheckEntry<Types...>& entry : entries) {
        if (pb->IDtoIndex(entry.id) < 0) {
            continue; // a parameter the map does not have keeps its default
        }
        const bool differs = std::visit(
            [&](const auto& defaultValue) { return Detail::differsFromDefault(pb, t, entry.id, defaultValue); },
            entry.defaultValue);
        if (differs) {
            reportUnsupportedParameter(context, unsupportedParameterMessage(group + u" (parameter " + entry.name +
                                                                            u" has non-default value)"));
            return;
        }
    }
}

} // namespace Tulmar::Vantor
