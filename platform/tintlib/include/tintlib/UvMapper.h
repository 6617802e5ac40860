#pragma once

#include "tulmar/data/Entity.h"
#include "tulmar/data/GroupObject.h"
#include "tulmar/math/AffineTm.h"
#include "tulmar/math/Vector2.h"
#include "tulmar/math/Vector3.h"

namespace Tulmar {

class IShadeContext;

/// Turns a shading point into texture coordinates: it picks the coordinates by its mode (a mapping channel, world
/// or object space, or the environment direction), applies its UV transform and wraps U and V into the tile.
///
/// Maps share one mapper read-only between render threads. The values that computeUvw reads are a snapshot of the
/// data group taken by refresh(), which the owning map calls while it is prepared.
class UvMapper : public Entity {
public:
    enum class WrapMode : i32 { NO_TILING = 0, REPEAT = 1, MIRROR = 2, CLAMP = 3 };
    enum class EnviroMapping : i32 { SPHERICAL = 0, SCREEN = 1, DOME = 2, CROSS = 3, MIRROR_BALL = 4 };
    enum class Mode : i32 { UVW = 0, WORLD = 1, LOCAL = 2, FORCE_ENVIRO = 3 };

    struct UvMapperData : DataObjects::Group<UvMapperData> {
        DataObjects::PropertyLocator<WrapMode> wrapU{*this, u"wrapU", DataObjects::DefaultValue(WrapMode::REPEAT)};
        DataObjects::PropertyLocator<WrapMode> wrapV{*this, u"wrapV", DataObjects::DefaultValue(WrapMode::REPEAT)};
        DataObjects::PropertyLocator<EnviroMapping> enviroMode{*this, u"enviroMode"};
        DataObjects::PropertyLocator<AffineTm> uvTransform{*this, u"uvTransform"};
        DataObjects::PropertyLocator<f32> rotateEnviro{*this, u"rotateEnviro"};
        DataObjects::PropertyLocator<Mode> mode{*this, u"mode"};
        DataObjects::PropertyLocator<f32> blur{*this, u"blur", DataObjects::DefaultValue(1.f),
                                               DataObjects::ClampToRange(0.f, 100.f)};
        DataObjects::PropertyLocator<i32> uvwMapChannel{*this, u"uvwMapChannel", DataObjects::ClampToRange(0, 99)};
        DataObjects::PropertyLocator<Pos> domeOrigin{*this, u"dome_origin"};
        DataObjects::PropertyLocator<f32> domeRadius{*this, u"dome_radius", DataObjects::DefaultValue(200.f),
                                                     DataObjects::MinimumValue(0.000001f)};
        DataObjects::PropertyLocator<f32> domeCameraHeight{*this, u"dome_cameraHeight",
                                                           DataObjects::DefaultValue(20.f)};
    };

    /// What computeUvw reads, as refresh() copied it from the data group.
    struct Settings {
        WrapMode wrapU = WrapMode::REPEAT;
        WrapMode wrapV = WrapMode::REPEAT;
        EnviroMapping enviroMode = EnviroMapping::SPHERICAL;
        AffineTm uvTransform;
        f32 rotateEnviro = 0.f;
        Mode mode = Mode::UVW;
        f32 blur = 1.f;
        i32 uvwMapChannel = 0;
        Pos domeOrigin;
        f32 domeRadius = 200.f;
        f32 domeCameraHeight = 20.f;
    };

    UvMapper();

    UvMapperData& data() { return mData; }
    const UvMapperData& data() const { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }

    /// Takes a new snapshot of the data group for computeUvw. Not to be called while render threads evaluate.
    void refresh() const;
    const Settings& settings() const { return mSettings; }

    /// The texture coordinates of the shading point: an environment point (or any point in FORCE_ENVIRO mode) is
    /// mapped from its ray direction; other points take their coordinates by the mode, then the UV transform is
    /// applied and U and V are wrapped (W is left as the transform gives it).
    Pos computeUvw(const IShadeContext& context) const;
    /// The point's place on the rendered image as UV (origin lower left), kept far enough from the image border
    /// that a filter of size `blur` (in UV units) stays inside.
    Vector2 computeScreenEnviroUv(const IShadeContext& context, f32 blur) const;

    /// One coordinate wrapped into the tile by a wrap mode (NO_TILING leaves it as it is).
    static f32 wrap(f32 value, WrapMode mode);

private:
    /// The environment coordinates of a ray direction under any enviro mode but SCREEN, which needs the point.
    Pos computeEnviroUvw(const Dir& direction) const;
    Pos transformAndWrap(const Pos& uvw) const;

    UvMapperData mData;
    mutable Settings mSettings;
};

} // namespace Tulmar
