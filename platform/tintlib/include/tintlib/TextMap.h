#pragma once

#include "tulmar/data/GroupObject.h"
#include "tulmar/io/Bitmap.h"
#include "tulmar/math/Rgb.h"
#include "vantor/scene/IMap.h"

namespace Tulmar {

/// A map that shows a text over a background. This stand-in draws no glyphs: the map and its images are the
/// background colour everywhere, which is what a preview needs to tell the user's image apart.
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
    TextMapData mData;
    mutable Rgb mBackground;
};

} // namespace Tulmar
