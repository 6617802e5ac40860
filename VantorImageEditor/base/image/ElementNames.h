#pragma once

#include "base/image/ElementInfo.h"
#include "tulmar/core/Stack.h"

#include <utility>

namespace Tulmar::Vantor::ElementNames {

inline const String BEAUTY_LAYER;
inline const String DENOISED_PREFIX = u"Denoised";
inline const String SQUARED_PREFIX = u"Sqr";
inline const String WEIGHT_CHANNEL = u"VANTOR_FB_WEIGHTS";
inline const String IMPORTANCE_CHANNEL = u"VANTOR_FB_IMPORTANCE";
inline const String LIGHT_MIX_INTERACTIVE = u"LightMix Interactive";
inline const String BLOOM_GLARE_INTERACTIVE = u"Bloom and Glare Interactive";
inline const Stack<String> RGBA_COMPONENTS = {u"R", u"G", u"B", u"A"};
inline const Stack<String> RGB_COMPONENTS = {u"R", u"G", u"B"};
/// The renderer's auxiliary passes, inputs of the denoiser that no element list shows.
inline const Stack<String> AUXILIARY_PASSES = {u"VisibleNormals", u"VisibleDiffuse", u"Hybrid", u"HairIds",
                                               u"OptixNormals"};

/// "BEAUTY" → the beauty layer, "Alpha" → "A"; other names unchanged.
String toLayerName(const String& name);
/// The inverse of `toLayerName`, for names shown to the user and used in file names.
String fromLayerName(const String& layer);
String denoisedName(const String& layer);
/// "Sqr" + the name, with "Beauty" for the beauty layer.
String squaredName(const String& layer);
bool isDenoised(const String& layer);
bool isSquared(const String& layer);
String channelName(const String& layer, const String& component);
/// (layer, component), split at the last "."; a bare R, G, B or A belongs to the beauty.
std::pair<String, String> splitChannelName(const String& channel);
Stack<String> namesOf(const Stack<ElementInfo>& elements);

} // namespace Tulmar::Vantor::ElementNames
