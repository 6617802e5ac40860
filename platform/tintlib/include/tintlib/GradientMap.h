#pragma once

#include "tintlib/UvMapper.h"
#include "tulmar/data/GroupObject.h"
#include "tulmar/math/ColorOrMap.h"
#include "vantor/scene/IMap.h"

namespace Tulmar {

/// A colour gradient through a list of stops.
///
/// The gradient parameter t in [0, 1] comes from the mapper's UV (the point's channel 0 without a mapper) by the
/// type: linear t = v; diagonal (u + v) / 2; pong 1 - |u + v - 1|; radial 1 - 2 · distance from the tile centre;
/// box 1 - 2 · the larger of |u - 1/2| and |v - 1/2|; sweep the angle around the centre over a full turn; spiral
/// the sweep plus twice the distance from the centre, wrapped; tartan the larger of two triangle waves in u and v;
/// mapped the mono value of the source map (0 without one). Radial, box and tartan are clamped to [0, 1].
///
/// Stops are ordered by position. Before the first and after the last stop the end stop's colour holds; between
/// two stops the lower stop's interpolation (with customInterpolation, else defaultInterpolation) shapes the blend:
/// ease_in s², ease_out 1 - (1 - s)², ease_in_out 3s² - 2s³, linear s, solid the lower stop alone. Without stops
/// the map is black. Colours are the stops' constants or their maps' answers; the alpha is 1.
class GradientMap : public IMap {
public:
    enum class Type : i32 {
        BOX = 0,
        DIAGONAL = 1,
        LINEAR = 2,
        MAPPED = 3,
        PONG = 4,
        RADIAL = 5,
        SPIRAL = 6,
        SWEEP = 7,
        TARTAN = 8
    };
    enum class Interpolation : i32 { EASE_IN = 0, EASE_OUT = 1, EASE_IN_OUT = 2, LINEAR = 3, SOLID = 4 };

    struct GradientStop : DataObjects::Group<GradientStop> {
        DataObjects::PropertyLocator<f32> position{*this, u"position", DataObjects::ClampToRange(0.f, 1.f)};
        DataObjects::PropertyLocator<Interpolation> interpolation{*this, u"interpolation",
                                                                  DataObjects::DefaultValue(Interpolation::LINEAR)};
        DataObjects::PropertyLocator<ColorOrMap> color{*this, u"color"};
        DataObjects::PropertyLocator<String> name{*this, u"name"};
    };

    struct Data : DataObjects::Group<Data> {
        DataObjects::PropertyLocator<EntityHolder<UvMapper>> uvMapper{*this, u"uvMapper"};
        DataObjects::PropertyLocator<Type> type{*this, u"type", DataObjects::DefaultValue(Type::LINEAR)};
        DataObjects::PropertyLocator<Interpolation> defaultInterpolation{
            *this, u"defaultInterpolation", DataObjects::DefaultValue(Interpolation::LINEAR)};
        DataObjects::PropertyLocator<bool> customInterpolation{*this, u"customInterpolation"};
        DataObjects::ListPropertyLocator<GradientStop> stops{*this, u"stops"};
        DataObjects::PropertyLocator<Optional<ColorOrMap>> sourceMap{*this, u"sourceMap"};
    };

    GradientMap();

    Data& data() { return mData; }
    const Data& data() const { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }

    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    /// The stops' maps' bumps blended like their colours; the gradient itself adds none.
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override;

    /// The gradient parameter of a UV under a type (MAPPED has no UV rule and answers 0).
    static f32 parameter(Type type, f32 u, f32 v);

private:
    struct PreparedStop {
        f32 position = 0.f;
        Interpolation interpolation = Interpolation::LINEAR;
        PreparedColorOrMap color;
    };
    /// The two stops around t and the weight of the second.
    struct Bracket {
        const PreparedStop* lower = nullptr;
        const PreparedStop* upper = nullptr;
        f32 weight = 0.f;
    };
    Bracket bracket(const IShadeContext& context, MapCache* cache) const;

    Data mData;
    mutable SharedPtr<const UvMapper> mUvMapper;
    mutable Type mType = Type::LINEAR;
    mutable Stack<PreparedStop> mStops;
    mutable Optional<PreparedColorOrMap> mSource;
};

} // namespace Tulmar
