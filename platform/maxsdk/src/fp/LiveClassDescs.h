#pragma once

#include <vector>

class ClassDesc;

namespace MaxStandIn::Detail {

/// Every class descriptor that exists, in construction order.
std::vector<ClassDesc*>& liveClassDescs();

} // namespace MaxStandIn::Detail
