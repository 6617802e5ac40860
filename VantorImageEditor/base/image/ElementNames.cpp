/*
 * Translates between displayed names, layer names and channel names. An empty layer name stands
 * for the beauty, whose channels carry no layer prefix, so several functions handle it apart.
 */
#include "base/image/ElementNames.h"

namespace Tulmar::Vantor::ElementNames {

String toLayerName(const String& name) {
    if (name == u"BEAUTY") {
        return BEAUTY_LAYER;
    }
    return name == u"Alpha" ? String(u"A") : name;
}

String fromLayerName(const String& layer) {
    if (layer.isEmpty()) {
        return u"BEAUTY";
    }
    return layer == u"A" ? String(u"Alpha") : layer;
}

// The beauty's empty name yields the bare prefix, which isDenoised still accepts.
String denoisedName(const String& layer) {
    return DENOISED_PREFIX + layer;
}

String squaredName(const String& layer) {
    return SQUARED_PREFIX + (layer.isEmpty() ? String(u"Beauty") : layer);
}

bool isDenoised(const String& layer) {
    return layer.startsWith(DENOISED_PREFIX);
}

bool isSquared(const String& layer) {
    return layer.startsWith(SQUARED_PREFIX);
}

String channelName(const String& layer, const String& component) {
    if (layer.isEmpty()) {
        return component;
    }
    return component.isEmpty() ? layer : layer + u"." + component;
}

std::pair<String, String> splitChannelName(const String& channel) {
    // Layer names may contain dots themselves: "a.b.R" gives "a.b" and "R".
    const i32 dot = channel.findLast(u".");
    if (dot >= 0) {
        return {channel.substring(0, dot), channel.substring(dot + 1)};
    }
    // Without a dot, "R" is a beauty component, while "Z" becomes a layer with an empty component,
    // which channelName joins back to "Z".
    if (RGBA_COMPONENTS.contains(channel)) {
        return {BEAUTY_LAYER, channel};
    }
    return {channel, String()};
}

Stack<String> namesOf(const Stack<ElementInfo>& elements) {
    Stack<String> names;
    for (const ElementInfo& element : elements) {
        names.push(element.name);
    }
    return names;
}

} // namespace Tulmar::Vantor::ElementNames
