#pragma once

#include "base/image/ChannelImage.h"
#include "base/image/ElementNames.h"

#include <map>

namespace Tulmar::Vantor::Pipeline::Testing {

/// A small image description: each element (layer) with its components, every value of a component the same.
struct ImageSpec {
    Bucket displayWindow{0, 0, 2, 2};
    Bucket dataWindow{0, 0, 2, 2};
    f32 gamma = 1.f;
    /// Layer → component → value; component "" names a bare single channel (such as "VANTOR_FB_WEIGHTS").
    std::map<String, std::map<String, f32>> layers;
};

inline ChannelImage makeImage(const ImageSpec& spec) {
    ChannelImage image = ChannelImage::create(spec.displayWindow, spec.dataWindow, spec.gamma);
    for (const auto& [layer, components] : spec.layers) {
        for (const auto& [component, value] : components) {
            image.addFloatChannel(component.isEmpty() ? layer : ElementNames::channelName(layer, component));
        }
    }
    image.fitChannelsToDataWindow();
    for (const auto& [layer, components] : spec.layers) {
        for (const auto& [component, value] : components) {
            FloatChannel& channel =
                image.getFloatChannel(component.isEmpty() ? layer : ElementNames::channelName(layer, component));
            std::fill_n(channel.data(), channel.getValueCount(), value);
        }
    }
    return image;
}

inline std::map<String, f32> rgb(const f32 r, const f32 g, const f32 b) {
    return {{u"R", r}, {u"G", g}, {u"B", b}};
}

inline std::map<String, f32> rgba(const f32 r, const f32 g, const f32 b, const f32 a) {
    return {{u"R", r}, {u"G", g}, {u"B", b}, {u"A", a}};
}

} // namespace Tulmar::Vantor::Pipeline::Testing
