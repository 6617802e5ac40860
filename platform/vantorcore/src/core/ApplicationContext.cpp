/*
 * Stores what identifies the host application; the folder and descriptors arrive by value and are
 * moved in, which avoids a second copy.
 */
#include "vantor/core/ApplicationContext.h"

namespace Tulmar::Vantor {

ApplicationContext::ApplicationContext(const u32 appId, Optional<i32> optionalNumber, Io::Path configFolder,
                                       Stack<PropertyDescriptor> extraDescriptors)
    : mAppId(appId)
    , mOptionalNumber(optionalNumber)
    , mConfigFolder(std::move(configFolder))
    , mExtraDescriptors(std::move(extraDescriptors)) {}

} // namespace Tulmar::Vantor
