#pragma once

#include "vantor/scene/RenderElementParams.h"

#include <variant>

namespace Tulmar::Vantor {

/// The element-type member of RenderElementData: empty (the element produces nothing) or an element code.
using RenderElementType = std::variant<std::monostate, i32>;

/// One render element as the renderer hands it to the render core: its type, name, switches and the settings of
/// its kind.
struct RenderElementData : DataObjects::Group<RenderElementData> {
    template <typename T> using P = DataObjects::PropertyLocator<T>;

    P<RenderElementType> type{*this, u"type"};
    P<String> name{*this, u"name"};
    P<bool> antialias{*this, u"antialias", DataObjects::DefaultValue(true)};
    P<bool> denoise{*this, u"denoise"};
    P<bool> bloom{*this, u"bloom"};
    P<bool> glare{*this, u"glare"};
    P<RenderElementParams::Albedo> albedo{*this, u"albedo"};
    P<RenderElementParams::Components> components{*this, u"components"};
    P<RenderElementParams::IdInfo> idInfo{*this, u"idInfo"};
    P<RenderElementParams::LightSelect> lightSelect{*this, u"lightSelect"};
    P<RenderElementParams::Map> map{*this, u"map"};
    P<RenderElementParams::Mask> mask{*this, u"mask"};
    P<RenderElementParams::Normals> normals{*this, u"normals"};
    P<RenderElementParams::RawComponent> rawComponent{*this, u"rawComponent"};
    P<RenderElementParams::SamplingFocus> samplingFocus{*this, u"samplingFocus"};
    P<RenderElementParams::SourceColor> sourceColor{*this, u"sourceColor"};
    P<RenderElementParams::Uvws> uvws{*this, u"uvws"};
    P<RenderElementParams::Velocity> velocity{*this, u"velocity"};
    P<RenderElementParams::VirtualBeauty> virtualBeauty{*this, u"virtualBeauty"};
    P<RenderElementParams::ZDepth> zDepth{*this, u"zDepth"};

    void setElementType(const i32 code) { set(type, RenderElementType(code)); }
    /// Back to the core's default: no type, so the element produces nothing but keeps its name and switches.
    void resetElementType() { set(type, RenderElementType()); }
    Optional<i32> elementType() const;
    /// Whether the element holds light, which colour mapping applies to, rather than data (normals, depth, surface
    /// colours, masks...), which is shown and saved as it is.
    bool holdsLight() const;
};

/// Queues the delayed registrations of the fifteen element types (the fourteen `RenderElementParams` groups and
/// `RenderElementData`), in their fixed order. The core queues them when it loads; a library that registers them
/// again queues the same callbacks, which the type database accepts as the identical repeat.
void addRenderElementTypeRegistrations();

} // namespace Tulmar::Vantor
