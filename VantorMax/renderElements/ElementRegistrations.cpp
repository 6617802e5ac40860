// What the element sources register with the base library when the plug-in library loads: the element types the
// render core reads from the element records, and the shading-library maps the elements create.

#include "VantorMax/core/RendererServices.h"
#include "VantorMax/renderElements/RenderElementsHandler.h"

#include "VantorMaxShared/maps/DebugMapRegistration.h"

#include "tintlib/AoMap.h"
#include "tintlib/ConstantColorMap.h"
#include "tulmar/data/Entity.h"
#include "vantor/scene/RenderElementData.h"

namespace Tulmar::Vantor {

namespace {

struct ShadingMapClassNames {
    String aoMap;
    String constantColorMap;
    String debugMap;
};

const bool TYPES_QUEUED = [] {
    addRenderElementTypeRegistrations();
    return true;
}();

[[maybe_unused]] const ShadingMapClassNames SHADING_MAP_CLASSES{
    Entity::registerClass<AoMap>(), Entity::registerClass<ConstantColorMap>(), registerDebugMapClass()};

} // namespace

std::unique_ptr<IRenderElementsHandler> createElementsHandler(IRenderingCore& core, ISceneParser& parser,
                                                              RenderParams& params) {
    return std::make_unique<RenderElementsHandler>(core, parser.conversionContext(), params);
}

} // namespace Tulmar::Vantor
