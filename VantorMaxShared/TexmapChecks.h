#pragma once

#include "tulmar/core/Optional.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"

#include "max.h"

namespace Tulmar::Vantor {

/// 3ds Max's display gamma when its gamma correction is on, else 1.
f32 displayGamma();
/// 3ds Max's file input gamma when its gamma correction is on, else 1.
f32 fileInputGamma();

/// The system's normal map and the switch that makes it expect gamma-encoded input.
inline const Class_ID VANTOR_NORMAL_MAP_CLASS_ID(0x2870ceaa, 0xcc18437c);
inline constexpr ParamID NORMAL_MAP_ADD_GAMMA = 502;
/// The system's bitmap map.
inline const Class_ID VANTOR_BITMAP_MAP_CLASS_ID(0xabba5784, 0x65484244);

/// What the gamma check reads of the system's bitmap map; that map implements it.
class BitmapMapGammaSource {
public:
    virtual ~BitmapMapGammaSource() = default;
    /// The map's file name at `t`.
    virtual String gammaCheckFileName(TimeValue t) = 0;
    /// The gamma its image was loaded with.
    virtual f32 gammaCheckGamma() = 0;
};

/// What a bitmap map (3ds Max's or the system's) decodes: its file name and the gamma of its image.
struct BitmapMapInput {
    String fileName;
    f32 gamma = 1.f;
};
/// The input of `map` at `t` when it is a bitmap map with a bitmap; none for any other map.
Optional<BitmapMapInput> bitmapMapInput(Texmap* map, TimeValue t);

/// Whether an input image of the normal map `normalMap` is decoded with a gamma other than the one
/// the map expects (2.2 for the system's normal map with its gamma switch on at `t`, else 1): the
/// tree below the map's first sub-map is searched for a bitmap map (3ds Max's or the system's)
/// whose file is neither ".exr" nor ".hdr" and whose gamma differs by more than 1e-4.
bool isNormalMapInputGammaWrong(Texmap* normalMap, TimeValue t);

/// What the normal-map warning needs of the map conversion it happens in; the texmap converter's
/// conversion context implements it.
class MapConversionWarnings {
public:
    virtual ~MapConversionWarnings() = default;
    virtual bool warningsSuppressed() const = 0;
    virtual bool warningsEnabled() const = 0;
    /// The names of the maps being converted, the current one last.
    virtual const Stack<String>& mapNames() const = 0;
    /// Hands a message to the conversion's logger, for the object being converted.
    virtual void logMessage(i32 level, i32 kind, const String& text) = 0;
};

/// Warns (level 1, kind 22), naming the map being converted, when `isNormalMapInputGammaWrong` holds
/// and the conversion allows warnings. Nothing without a map name.
void warnNormalMapGamma(MapConversionWarnings& context, Texmap* normalMap, TimeValue t);

} // namespace Tulmar::Vantor
