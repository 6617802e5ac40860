/*
 * Registers the native map classes with the base library and creates their instances. Registration
 * runs during static initialisation and may be requested again without effect; the groups and
 * enumerations are handed over as callbacks that the type database runs later. The same factories
 * serve the registration and the converters, so a map made through either starts with the same UV
 * mapper and defaults.
 */
#include "VantorMaxShared/maps/NativeMapFrame.h"

#include "tulmar/data/GroupRegistration.h"

#include <mutex>

namespace Tulmar::Vantor {

namespace {

// True for classes derived from `T` too, as it rests on a dynamic cast.
template <typename T> bool isA(const Entity& entity) {
    return dynamic_cast<const T*>(&entity) != nullptr;
}

// Ties the class to its type test and to a factory that hands the new map out as a plain entity.
// `make` is captured by value because the registered function outlives this call.
template <typename T, typename Make> void registerMapClass(Make make) {
    Entity::registerClass(typeid(T), isA<T>, [make] { return EntityHolder<Entity>(make()); });
}

// The plug-in's own maps are known from its start, whichever of its functions runs first.
const bool REGISTERED = [] {
    // Runs while the module's static objects are initialised, so nothing here may depend on
    // dynamically initialised objects of other source files.
    registerNativeMapClasses();
    return true;
}();

} // namespace

void registerNativeMapClasses() {
    using namespace DataObjects;
    static std::once_flag once;
    // A concurrent caller waits until the first has finished, so on return the registration is
    // complete for each of them.
    std::call_once(once, [] {
        addDelayedGroupRegistration<ColorMathMap::ColorMathMapData>();
        registerMapClass<ColorMathMap>(makeSharedColorMathMap);
        addDelayedGroupRegistration<CheckerMap::CheckerMapData>();
        registerMapClass<CheckerMap>(makeSharedCheckerMap);
        // Spelled out instead of using `addDelayedGroupRegistration`, because the group's
        // enumerations have to be registered in the same callback, ahead of the group whose
        // properties use them.
        TypeDatabase::instance().addDelayedRegistrationCallback(
            typeid(MaxFalloffMap::Data),
            [] {
                using T = MaxFalloffMap::Type;
                using D = MaxFalloffMap::Direction;
                // An enumerator added to the type or direction needs its name here as well.
                autoRegisterExtendedEnum<T>({{u"towards_away", T::TOWARDS_AWAY},
                                             {u"perpendicular_parallel", T::PERPENDICULAR_PARALLEL},
                                             {u"fresnel", T::FRESNEL},
                                             {u"shadow_light", T::SHADOW_LIGHT},
                                             {u"distance_blend", T::DISTANCE_BLEND}});
                autoRegisterExtendedEnum<D>({{u"camera_z", D::CAMERA_Z},
                                             {u"camera_x", D::CAMERA_X},
                                             {u"camera_y", D::CAMERA_Y},
                                             {u"object", D::OBJECT},
                                             {u"local_x", D::LOCAL_X},
                                             {u"local_y", D::LOCAL_Y},
                                             {u"local_z", D::LOCAL_Z},
                                             {u"world_x", D::WORLD_X},
                                             {u"world_y", D::WORLD_Y},
                                             {u"world_z", D::WORLD_Z}});
                return registerNativeGroup<MaxFalloffMap::Data>();
            },
            RegistrationKind::GROUP_TYPE);
        registerMapClass<MaxFalloffMap>(makeSharedFalloffMap);
        TypeDatabase::instance().addDelayedRegistrationCallback(
            typeid(NoiseMap::Data),
            [] {
                // These names are upper case, unlike those of the falloff map. The texts are the
                // registered names, so keep their spelling.
                autoRegisterExtendedEnum<NoiseMap::Type>(
                    {{u"REGULAR", NoiseMap::Type::REGULAR}, {u"FRACTAL", NoiseMap::Type::FRACTAL}});
                return registerNativeGroup<NoiseMap::Data>();
            },
            RegistrationKind::GROUP_TYPE);
        registerMapClass<NoiseMap>(makeSharedNoiseMap);
        TypeDatabase::instance().addDelayedRegistrationCallback(
            typeid(CellularMap::Data),
            [] {
                autoRegisterExtendedEnum<CellularMap::CellShape>(
                    {{u"CIRCULAR", CellularMap::CellShape::CIRCULAR}, {u"CHIPS", CellularMap::CellShape::CHIPS}});
                return registerNativeGroup<CellularMap::Data>();
            },
            RegistrationKind::GROUP_TYPE);
        registerMapClass<CellularMap>(makeSharedCellularMap);
        addDelayedGroupRegistration<ParticleAgeSubstituteMap::Data>();
        registerMapClass<ParticleAgeSubstituteMap>(makeSharedParticleAgeMap);
    });
}

SharedPtr<ColorMathMap> makeSharedColorMathMap() {
    return makeShared<ColorMathMap>();
}

SharedPtr<CheckerMap> makeSharedCheckerMap() {
    SharedPtr<CheckerMap> map = makeShared<CheckerMap>();
    // The checker map gets a mapper of its own, left in the default mode, unlike the noise and
    // cellular maps.
    map->data().set(map->data().uvMapper, EntityHolder<UvMapper>(makeShared<UvMapper>()));
    return map;
}

bool isCheckerMap(const Entity& entity) {
    return isA<CheckerMap>(entity);
}

namespace {

/// A new UV mapper of local coordinates.
EntityHolder<UvMapper> localMapper() {
    // Made anew on each call, so that changing the mapper of one map does not affect another.
    SharedPtr<UvMapper> mapper = makeShared<UvMapper>();
    mapper->data().set(mapper->data().mode, UvMapper::Mode::LOCAL);
    return EntityHolder<UvMapper>(mapper);
}

} // namespace

SharedPtr<NoiseMap> makeSharedNoiseMap() {
    SharedPtr<NoiseMap> map = makeShared<NoiseMap>();
    map->data().set(map->data().uvMapper, localMapper());
    return map;
}

bool isNoiseMap(const Entity& entity) {
    return isA<NoiseMap>(entity);
}

SharedPtr<CellularMap> makeSharedCellularMap() {
    SharedPtr<CellularMap> map = makeShared<CellularMap>();
    map->data().set(map->data().uvMapper, localMapper());
    return map;
}

bool isCellularMap(const Entity& entity) {
    return isA<CellularMap>(entity);
}

// Sets no UV mapper, since the falloff blend itself has no texture coordinates to place.
SharedPtr<MaxFalloffMap> makeSharedFalloffMap() {
    return makeShared<MaxFalloffMap>();
}

bool isFalloffMap(const Entity& entity) {
    return isA<MaxFalloffMap>(entity);
}

SharedPtr<ParticleAgeSubstituteMap> makeSharedParticleAgeMap() {
    return makeShared<ParticleAgeSubstituteMap>();
}

SharedPtr<NormalMap> makeSharedNormalMap() {
    return makeShared<NormalMap>();
}

void refreshUvMapper(const UvMapper* mapper) {
    // Lets callers pass a map's mapper without testing whether it has one.
    if (mapper) {
        mapper->refresh();
    }
}

// `to` needs at least as many points as `from`, and neighbouring points of `from` must differ,
// because their distance is the divisor. With three points they must ascend for the choice of
// segment to hold.
f32 readRemappedFloatParam(IParamBlock2* pb, const ParamID id, const TimeValue t, const std::vector<f32>& from,
                           const std::vector<f32>& to) {
    const f32 v = pb->GetFloat(id, t);
    // Picks the segment's lower point. With `from` {0, 0.5, 1} and `to` {0, 10, 100}, a value of
    // 0.25 uses the lower segment and gives 0.25 · 10 / 0.5 = 5, while 0.75 uses the upper one and
    // gives 10 + 0.25 · 90 / 0.5 = 55.
    const size_t i = from.size() == 3 && v >= from[1] ? 1 : 0;
    const size_t j = i + 1;
    // Nothing is clamped: in the same example 1.5 continues the upper segment to 10 + 1 · 90 / 0.5
    // = 190.
    return to[i] + (v - from[i]) * (to[j] - to[i]) / (from[j] - from[i]);
}

} // namespace Tulmar::Vantor
