// The conversion of the 3ds Max Bitmap map into the shading library's texture map.

#include "VantorMaxShared/ColorOrMapParams.h"
#include "VantorMaxShared/maps/NativeMapFrame.h"
#include "VantorMaxShared/maps/NativeMapWarnings.h"

#include "maxsdk/StdMaps.h"
#include "tintlib/TextureMap.h"

namespace Tulmar::Vantor {

namespace {

constexpr int BITMAP_UVGEN_REF = 0;
constexpr int BITMAP_OUTPUT_REF = 2;

// Pairs each number from 0 to count - 1 with the enumerator of the same value: a count of 3 gives
// 0, 1 and 2. It fits only enums whose values are numbered like the 3ds Max parameter, so
// reordering such an enum would silently change the conversion.
template <typename E> std::vector<std::pair<int, E>> identityTable(const int count) {
    std::vector<std::pair<int, E>> table;
    for (int i = 0; i < count; ++i) {
        table.emplace_back(i, E(i));
    }
    return table;
}

/// Whether a switch is on; a switch stored as a number is on when it is not 0.
bool switchOn(IParamBlock2* pb, const ParamID id, const TimeValue t) {
    return pb->GetParameterType(id) == TYPE_FLOAT ? pb->GetFloat(id, t) != 0.f : pb->GetInt(id, t) != 0;
}

} // namespace

// Parts that the map lacks are skipped: without a parameter block only the image source, the UV
// mapper, the bump strength and the output wrapping are dealt with. Settings that have no
// counterpart are reported through the context, and the conversion goes on.
SharedPtr<IMap> convertBitmapMap(Texmap* texmap, const TimeValue t, ConversionContext& context) {
    using namespace StdMapParams;
    SharedPtr<TextureMap> map = makeShared<TextureMap>();
    TextureMap::TextureMapData& data = map->data();
    data.set(data.imageSource, TextureMap::ImageSource::FILE);
    IParamBlock2* pb = texmap->GetParamBlock(0);
    if (pb) {
        const MCHAR* file = pb->GetStr(bm_filename, t);
        // A first value from the file name parameter; the path of the bitmap parameter replaces it
        // below when there is one. A null name becomes an empty path.
        data.set(data.imageFile, Io::Path(file ? String(std::wstring(file)) : String()));
    }
    if (auto* uvGen = dynamic_cast<StdUVGen*>(getReference(texmap, BITMAP_UVGEN_REF))) {
        data.set(data.uvMapper, EntityHolder<const UvMapper>(convertUvGen(*uvGen, t)));
    }
    if (pb) {
        if (PBBitmap* bitmap = pb->GetBitmap(bm_bitmap, t)) {
            data.set(data.imageFile, Io::Path(String(std::wstring(bitmap->bi.GetAsset().GetFullFilePath().data()))));
            // Gamma is known only from the bitmap parameter; without it the map keeps its default.
            data.set(data.gamma, Optional<f32>(bitmap->bi.GetEffectiveGamma()));
            // The bitmap and its storage may both be absent, so each is checked before its flags
            // are read. The message is limited to images that have alpha, as the setting makes no
            // difference to others.
            if (bitmap->bm && bitmap->bm->Storage() && (bitmap->bm->Storage()->GetFlags() & MAP_HAS_ALPHA) &&
                pb->GetInt(bm_premultAlpha, t) == 0) {
                reportUnsupportedParameter(context,
                                           unsupportedValueMessage(u"Disabled", u"Premultiplied Alpha", u"Enabled"));
            }
        }
        const auto [mode, modeFound] =
            convertEnumParameter(pb, t, context, bm_crop_place, u"Cropping/Placement",
                                 identityTable<TextureMap::Transformation>(2), data, data.transformationMode);
        // With an unrecognised mode the rectangle and its switch stay at their defaults, since the
        // numbers below have no meaning without the mode.
        if (modeFound) {
            data.set(data.transformationEnabled, pb->GetInt(bm_apply, t) != 0);
            // Jitter is looked at only in mode 1; in mode 0 a switch left on raises no message.
            if (mode == 1 && switchOn(pb, bm_jitter, t)) {
                reportUnsupportedParameter(context,
                                           unsupportedValueMessage(u"Enabled", u"Jitter Placement", u"Disabled"));
            }
            const f32 u = pb->GetFloat(bm_clipu, t);
            const f32 v = pb->GetFloat(bm_clipv, t);
            const f32 w = pb->GetFloat(bm_clipw, t);
            const f32 h = pb->GetFloat(bm_cliph, t);
            // The parameters measure v from the top edge, the texture map from the bottom, so v is
            // flipped and the corners change roles. For example, u = 0.1, v = 0.2, w = 0.5, h =
            // 0.3 gives the lower left (0.1, 0.5) and the upper right (0.6, 0.8).
            data.set(data.transformationLowerLeft, Vector2(u, 1.f - (v + h)));
            data.set(data.transformationUpperRight, Vector2(u + w, 1.f - v));
        }
        const auto [filtering, filteringFound] =
            convertEnumParameter(pb, t, context, bm_filtering, u"Filtering",
                                 identityTable<TextureMap::InterpolationMode>(3), data, data.interpolation);
        // Filtering 1 is converted like the others, but its look differs, so the user is told.
        if (filteringFound && filtering == 1) {
            reportUnsupportedParameter(context, differentResultsMessage(u"Filtering"));
        }
        convertEnumParameter(pb, t, context, bm_monoOutput, u"Mono Channel Output",
                             identityTable<TextureMap::MonoOutput>(2), data, data.monoOutput);
        convertEnumParameter(pb, t, context, bm_rgbOutput, u"RGB Channel Output",
                             identityTable<TextureMap::RgbOutput>(2), data, data.rgbOutput);
        convertEnumParameter(pb, t, context, bm_alphaSource, u"Alpha Source", identityTable<TextureMap::AlphaSource>(3),
                             data, data.alphaSource);
    }
    data.set(data.bumpStrength, 0.01f);
    // The result may be a wrapper around the map, so from here on the result is what gets prepared
    // and returned.
    const SharedPtr<IMap> result = wrapWithTextureOutput(map, texmap, BITMAP_OUTPUT_REF, t, false);
    // Prepared once here, so that render threads find it ready.
    PreparedColorOrMap prepared;
    // The black colour is mere filler for the pair, and the local pair itself is dropped on
    // return.
    prepareColorOrMap(prepared, ColorOrMap(Rgb(0.f, 0.f, 0.f), result, true));
    return result;
}

} // namespace Tulmar::Vantor
