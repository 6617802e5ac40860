#pragma once

#include "tulmar/data/GroupObject.h"
#include "tulmar/math/ColorOrMap.h"
#include "tulmar/math/Curve.h"
#include "vantor/scene/IMap.h"

namespace Tulmar {

/// A blend of a near and a far side by how a shading point faces a direction. This library computes the falloff
/// value (evalFalloff); the map's data, preparation, side blend and registration are the plug-in's, which defines
/// the evaluation and preparation members declared here.
class MaxFalloffMap : public IMap {
public:
    enum class Type : i32 {
        TOWARDS_AWAY = 0,
        PERPENDICULAR_PARALLEL = 1,
        FRESNEL = 2,
        SHADOW_LIGHT = 3,
        DISTANCE_BLEND = 4,
    };
    enum class Direction : i32 {
        CAMERA_Z = 0,
        CAMERA_X = 1,
        CAMERA_Y = 2,
        OBJECT = 3,
        LOCAL_X = 4,
        LOCAL_Y = 5,
        LOCAL_Z = 6,
        WORLD_X = 7,
        WORLD_Y = 8,
        WORLD_Z = 9,
    };

    struct Data : DataObjects::Group<Data> {
        DataObjects::PropertyLocator<ColorOrMap> nearMap{*this, u"near_map"};
        DataObjects::PropertyLocator<Rgb> nearColor{*this, u"near_color"};
        DataObjects::PropertyLocator<f32> nearAmount{*this, u"near_amount", DataObjects::DefaultValue(1.f)};
        DataObjects::PropertyLocator<ColorOrMap> farMap{*this, u"far_map",
                                                        DataObjects::DefaultValue(ColorOrMap(Rgb(1.f, 1.f, 1.f)))};
        DataObjects::PropertyLocator<Rgb> farColor{*this, u"far_color", DataObjects::DefaultValue(Rgb(1.f, 1.f, 1.f))};
        DataObjects::PropertyLocator<f32> farAmount{*this, u"far_amount", DataObjects::DefaultValue(1.f)};
        DataObjects::PropertyLocator<Type> type{*this, u"type"};
        DataObjects::PropertyLocator<Direction> direction{*this, u"direction"};
        DataObjects::PropertyLocator<Pos> objectPosition{*this, u"objectPosition"};
        DataObjects::PropertyLocator<f32> nearDistance{*this, u"nearDistance"};
        DataObjects::PropertyLocator<f32> farDistance{*this, u"farDistance", DataObjects::DefaultValue(1.f)};
        DataObjects::PropertyLocator<bool> extrapolationOn{*this, u"extrapolationOn"};
        DataObjects::PropertyLocator<bool> fresnelIorOn{*this, u"fresnel_iorOn", DataObjects::DefaultValue(true)};
        DataObjects::PropertyLocator<f32> fresnelIor{*this, u"fresnel_ior", DataObjects::DefaultValue(1.6f)};
        DataObjects::PropertyLocator<Curve> mixingCurve{*this, u"mixingCurve"};
    };

    Data& data() { return mData; }
    const Data& data() const { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }

    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override;

    /// How far the point is from the near (0) to the far side (1), from the prepared settings. With n the shading
    /// normal and D the prepared direction (the view ray for CAMERA_Z, the camera's or object's axes, the world
    /// axes, or for OBJECT the way from the point to the object position), c = dot(n, D):
    /// - TOWARDS_AWAY: (1 + c) / 2, so a normal facing the camera gives 0;
    /// - PERPENDICULAR_PARALLEL: 1 - |c|;
    /// - FRESNEL: the dielectric reflectance at |c| for the prepared IOR (the material's, ior(), when the switch is
    ///   off);
    /// - SHADOW_LIGHT: max(0, -c), the lighting of a light shining along D (no renderer lights are consulted);
    /// - DISTANCE_BLEND: (distance from the ray origin - near) / (far - near), clamped to [0, 1] unless the
    ///   extrapolation switch is on; 0 when near equals far.
    /// Other values are clamped to [0, 1].
    f32 evalFalloff(const IShadeContext& context) const;

private:
    Dir direction(const IShadeContext& context) const;

    Data mData;
    // Prepared state, filled by prepareForRendering.
    mutable Curve mMixingCurve;
    mutable Pos mObjectPosition;
    mutable Type mType = Type::TOWARDS_AWAY;
    mutable Direction mDirection = Direction::CAMERA_Z;
    mutable f32 mNearDistance = 0.f;
    mutable f32 mFarDistance = 0.f;
    mutable bool mIorOn = false;
    mutable f32 mIor = 1.f;
    mutable bool mExtrapolationOn = false;
    mutable PreparedColorOrMap mNear;
    mutable Rgb mNearColor;
    mutable f32 mNearAmount = 0.f;
    mutable PreparedColorOrMap mFar;
    mutable Rgb mFarColor;
    mutable f32 mFarAmount = 0.f;
};

} // namespace Tulmar
