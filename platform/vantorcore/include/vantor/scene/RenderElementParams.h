/*
 * Declares one property group per kind of render element, along with the enums and small value
 * types those properties hold. Each group passes its own type to Group, and each property is built
 * with `*this` and a text key, so it is tied to the group object that contains it. The key is a
 * separate string from the C++ member name: renaming a member leaves its key unchanged, and the
 * two match only because both are written alike. Nothing here computes an element; code that does
 * so reads these values.
 */
#pragma once

#include "tulmar/data/GroupObject.h"
#include "tulmar/math/ColorOrMap.h"
#include "tulmar/math/ExcludedNodes.h"
#include "tulmar/math/OpaqueHandle.h"
#include "tulmar/math/StaticArray.h"

namespace Tulmar {

/// A component of a material's scattering.
enum class BsdfComp : u8 { DIFFUSE = 0, TRANSLUCENCY = 1, REFLECT = 2, REFRACT = 3 };

/// A set of the four components, one flag each (empty by default: an element includes only what its set-up names).
struct BsdfCompSelector {
    StaticArray<bool, 4> flags = StaticArray<bool, 4>::filled(false);

    // The enumerator's number is the index, so REFLECT reads flags[2]. The values of BsdfComp must
    // therefore stay within 0 to 3 as long as the array has four entries.
    bool has(const BsdfComp comp) const { return flags[i32(comp)]; }
    void set(const BsdfComp comp, const bool on) { flags[i32(comp)] = on; }
    friend bool operator==(const BsdfCompSelector& a, const BsdfCompSelector& b) = default;
};

} // namespace Tulmar

/// The settings of each kind of render element, shared by the renderer and the image editor.
namespace Tulmar::Vantor::RenderElementParams {

using DataObjects::DefaultValue;
using DataObjects::Group;
using DataObjects::ListPropertyLocator;
using DataObjects::MinimumValue;
using DataObjects::PropertyLocator;

enum class IdType : i32 { PRIMITIVE = 0, GEOMETRY_GROUP = 1, INSTANCE = 2, MATERIAL = 3, SOURCE_NODE = 4 };
// The first four numbers agree with BsdfComp, but OPACITY (4) has no counterpart there: cast to a
// BsdfComp, it would index past the four flags of a BsdfCompSelector.
enum class SourceColorType : i32 { DIFFUSE = 0, TRANSLUCENCY = 1, REFLECT = 2, REFRACT = 3, OPACITY = 4 };
enum class VelocityMode : i32 { WORLD = 0, CAMERA = 1 };

struct Albedo : Group<Albedo> {
    PropertyLocator<f32> lowThreshold{*this, u"lowThreshold", DefaultValue(0.f)};
    PropertyLocator<f32> highThreshold{*this, u"highThreshold", DefaultValue(0.85f)};
};

struct Components : Group<Components> {
    // The two selectors are independent, so a component can be included for direct light and left
    // out for indirect light.
    PropertyLocator<BsdfCompSelector> directIncluded{*this, u"directIncluded"};
    PropertyLocator<BsdfCompSelector> indirectIncluded{*this, u"indirectIncluded"};
    PropertyLocator<bool> emissionIncluded{*this, u"emissionIncluded", DefaultValue(false)};
    PropertyLocator<bool> volumetricDirectIncluded{*this, u"volumetricDirectIncluded", DefaultValue(false)};
    PropertyLocator<bool> volumetricIndirectIncluded{*this, u"volumetricIndirectIncluded", DefaultValue(false)};
};

struct IdInfo : Group<IdInfo> {
    PropertyLocator<IdType> type{*this, u"type", DefaultValue(IdType::PRIMITIVE)};
};

struct LightSelect : Group<LightSelect> {
    ListPropertyLocator<OpaqueHandle> includedNodes{*this, u"includedNodes"};
    ListPropertyLocator<OpaqueHandle> includedEnvironments{*this, u"includedEnvironments"};
    PropertyLocator<bool> includeRest{*this, u"includeRest", DefaultValue(false)};
};

struct Map : Group<Map> {
    PropertyLocator<ColorOrMap> map{*this, u"map"};
    PropertyLocator<ExcludedNodes> excluded{*this, u"excluded"};
    PropertyLocator<bool> overrideBackground{*this, u"overrideBackground", DefaultValue(false)};
    // The colour is kept apart from its switch, so black is a usable override and does not mean
    // that there is none.
    PropertyLocator<Rgb> overrideBackgroundColor{*this, u"overrideBackgroundColor", DefaultValue(Rgb(0.f, 0.f, 0.f))};
    PropertyLocator<bool> propagate{*this, u"propagate", DefaultValue(false)};
};

struct Mask : Group<Mask> {
    enum class Mode : i32 { MONO = 0, RGB = 1 };
    /// What selects the points of one channel; each criterion applies only when present.
    struct Channel {
        Optional<ExcludedNodes> nodes;
        // Being optional, an id of 0 is a real criterion, distinct from having no criterion.
        Optional<i32> materialId;
        Optional<i32> objectId;
        /// 0 union, 1 intersection of the present criteria.
        i32 operation = 0;
        // Compares the operation too, so two channels without criteria still differ if one has
        // operation 0 and the other 1.
        friend bool operator==(const Channel& a, const Channel& b) = default;
    };
    // The array holds three channels whatever the mode is; changing the mode does not discard what
    // they were set to.
    PropertyLocator<StaticArray<Channel, 3>> channels{*this, u"channels"};
    PropertyLocator<Mode> mode{*this, u"mode", DefaultValue(Mode::MONO)};
};

struct Normals : Group<Normals> {
    PropertyLocator<bool> shading{*this, u"shading", DefaultValue(true)};
};

struct RawComponent : Group<RawComponent> {
    PropertyLocator<BsdfComp> type{*this, u"type", DefaultValue(BsdfComp::DIFFUSE)};
};

struct SamplingFocus : Group<SamplingFocus> {
    PropertyLocator<bool> relativeOutput{*this, u"relativeOutput", DefaultValue(true)};
    PropertyLocator<f32> multiplier{*this, u"multiplier", DefaultValue(1.f)};
};

struct SourceColor : Group<SourceColor> {
    PropertyLocator<SourceColorType> type{*this, u"type", DefaultValue(SourceColorType::DIFFUSE)};
};

struct Uvws : Group<Uvws> {
    // Only a lower bound is declared, so code that uses the index must allow for one higher than
    // the channels a mesh has.
    PropertyLocator<i32> channel{*this, u"channel", DefaultValue(0), MinimumValue(0)};
};

struct Velocity : Group<Velocity> {
    PropertyLocator<VelocityMode> mode{*this, u"mode", DefaultValue(VelocityMode::WORLD)};
    // With a multiplier of 1 and an offset of 0, the defaults are neutral for a scale and a shift.
    PropertyLocator<f32> multiplier{*this, u"multiplier", DefaultValue(1.f)};
    PropertyLocator<f32> offset{*this, u"offset", DefaultValue(0.f)};
};

struct VirtualBeauty : Group<VirtualBeauty> {
    PropertyLocator<f32> denoiseAmount{*this, u"denoiseAmount", DefaultValue(1.f)};
};

struct ZDepth : Group<ZDepth> {
    PropertyLocator<f32> minDepth{*this, u"minDepth", DefaultValue(0.f)};
    PropertyLocator<f32> maxDepth{*this, u"maxDepth", DefaultValue(100.f)};
    PropertyLocator<bool> clamp{*this, u"clamp", DefaultValue(true)};
    PropertyLocator<bool> overrideEnviroDistance{*this, u"overrideEnviroDistance", DefaultValue(false)};
    // The default of 0 is an ordinary distance; whether an override is wanted is told by
    // overrideEnviroDistance alone.
    PropertyLocator<f32> enviroDistance{*this, u"enviroDistance", DefaultValue(0.f)};
};

} // namespace Tulmar::Vantor::RenderElementParams
