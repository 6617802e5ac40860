#pragma once

#include "max.h"

#include <utility>

namespace Tulmar::Vantor {

class SunObject;

/// What the renderer asks of the sky map it finds in the environment: the sun the sky follows at a time, so that the
/// sun is rendered with the sky's turbidity. Both parts are null when the sky follows no sun.
class SkyTexParserInterface {
public:
    virtual ~SkyTexParserInterface() = default;
    virtual std::pair<INode*, SunObject*> getSun(TimeValue t) = 0;
};

} // namespace Tulmar::Vantor
