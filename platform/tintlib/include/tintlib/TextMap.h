#pragma once

#include <utility>

#include "tulmar/data/GroupObject.h"
#include "tulmar/io/Bitmap.h"
#include "tulmar/math/Rgb.h"
#include "tulmar/math/Vector2.h"
#include "vantor/scene/IMap.h"

namespace Tulmar {

/// A map that shows a text over a background, in image space: one line in the base library's stroke font from the
/// top left corner, its capitals `fontSize` pixels high, half of that away from the image's edges; the map answers
/// the text colour on the strokes at the shading point's image position and the background elsewhere.
class TextMap : public IMap {
public:
    struct TextMapData : DataObjects::Group<TextMapData> {
        DataObjects::PropertyLocator<String> text{*this, u"text", DataObjects::DefaultValue(String(u"TextMap"))};
        DataObjects::PropertyLocator<Rgb> textColor{*this, u"textColor",
                                                    DataObjects::DefaultValue(Rgb(1.f, 1.f, 1.f, 1.f))};
        DataObjects::PropertyLocator<Rgb> backgroundColor{*this, u"backgroundColor"};
        DataObjects::PropertyLocator<i32> fontSize{*this, u"fontSize", DataObjects::DefaultValue(12)};
    };

    TextMapData& data() { return mData; }
    const TextMapData& data() const { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }

    /// An RGB image of the given size (no pixels when either side is not positive), row 0 at the top.
    BitmapImpl<Rgb> fill(i32 width, i32 height) const;

    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override;

private:
    /// Whether the stroke text covers the pixel position (x right, y down from the top left corner).
    bool covers(const Vector2& position) const;

    TextMapData mData;
    mutable Rgb mBackground;
    mutable Rgb mTextColor;
    /// The text's strokes in font units (capital height 1, y up from the baseline), and the capital height in pixels.
    mutable Stack<std::pair<Vector2, Vector2>> mSegments;
    mutable f32 mSize = 12.f;
};

} // namespace Tulmar
