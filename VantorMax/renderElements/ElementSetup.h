#pragma once

#include "max.h"

#include "VantorMax/parsers/MtlParamReader.h"
#include "VantorMax/renderElements/ParamReaders.h"

#include "tulmar/core/Types.h"

namespace Tulmar::Vantor {

struct ConversionContext;

/// What the render hands each element's set-up: the frame time and camera of the render, its kind and the
/// renderer's scene block and the scene export's conversion context.
struct ElementSetup {
    TimeValue time = 0;
    /// The node the render looks through; null for renders without a camera.
    INode* camera = nullptr;
    bool interactive = false;
    /// The render fills its velocity element: the render's velocity flag (an enabled velocity element, an offline
    /// render without motion blur of its own).
    bool velocityPass = false;
    /// The renderer's scene parameter block; null when the renderer has none.
    IParamBlock2* rendererBlock = nullptr;
    /// Null when the render converts no texture maps.
    ConversionContext* context = nullptr;
};

/// Element parameter ids the element classes share.
namespace ElementParam {
constexpr ParamID ENABLED = 100;
constexpr ParamID FILTER = 101;
constexpr ParamID ELEMENT_NAME = 102;
constexpr ParamID BITMAP = 103;
constexpr ParamID SHADOWS = 105;
constexpr ParamID APPLY_ATMOSPHERE = 106;
constexpr ParamID USE_DENOISE = 563;
constexpr ParamID REMOVED_702 = 702;
constexpr ParamID ENABLE_BLOOM = 703;
constexpr ParamID ENABLE_GLARE = 704;
// Bake elements.
constexpr ParamID FILENAME = 51;
constexpr ParamID FILENAME_UNIQUE = 52;
constexpr ParamID FILE_TYPE = 53;
constexpr ParamID LIGHT_APPLIED = 54;
constexpr ParamID OUTPUT_SIZE_X = 55;
constexpr ParamID OUTPUT_SIZE_Y = 56;
constexpr ParamID TARGET_MAP_SLOT = 57;
constexpr ParamID BACKGROUND_COLOR = 58;
constexpr ParamID AUTO_SIZE = 59;
constexpr ParamID AO_MAX_DISTANCE = 20;
} // namespace ElementParam

} // namespace Tulmar::Vantor
