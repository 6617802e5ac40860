/*
 * Holds the process-wide list of core interfaces, with at most one entry added per ID, and finds
 * interfaces by ID, by index or through a plug-in class. Objects such as the bitmap pager register
 * in their constructor and unregister in their destructor.
 */
#include "maxsdk/CoreInterfaces.h"

#include "maxsdk/ClassDesc.h"

#include "LiveClassDescs.h"

#include <algorithm>
#include <vector>

namespace {

// Built on first use, so static objects can register before this file's own statics are
// initialised.
std::vector<FPInterface*>& coreInterfaces() {
    // Never destroyed, for the same reason as the list of class descriptors.
    static auto* interfaces = new std::vector<FPInterface*>;
    return *interfaces;
}

} // namespace

void RegisterCOREInterface(FPInterface* fpi) {
    if (!fpi) {
        return;
    }
    std::vector<FPInterface*>& interfaces = coreInterfaces();
    // The ID is read right here, so an interface registering from its constructor must already
    // have it set.
    const Interface_ID id = fpi->GetID();
    const auto same =
        std::find_if(interfaces.begin(), interfaces.end(), [&](FPInterface* listed) { return listed->GetID() == id; });
    // The newest interface with an ID takes over the old one's place, and the indices of the
    // others stay the same.
    if (same != interfaces.end()) {
        *same = fpi;
    } else {
        interfaces.push_back(fpi);
    }
}

void UnRegisterCOREInterface(FPInterface* fpi) {
    std::vector<FPInterface*>& interfaces = coreInterfaces();
    // Removal goes by pointer, not ID: an interface that was replaced can unregister later without
    // removing its successor.
    interfaces.erase(std::remove(interfaces.begin(), interfaces.end(), fpi), interfaces.end());
}

FPInterface* GetCOREInterface(const Interface_ID id) {
    for (FPInterface* fpi : coreInterfaces()) {
        if (fpi->GetID() == id) {
            return fpi;
        }
    }
    return nullptr;
}

int NumCOREInterfaces() {
    return int(coreInterfaces().size());
}

FPInterface* GetCOREInterfaceAt(const int i) {
    if (i < 0 || i >= NumCOREInterfaces()) {
        // A bad index throws, unlike a lookup by ID, which returns null.
        throw MaxSDK::Util::TabOutOfRangeException();
    }
    return coreInterfaces()[size_t(i)];
}

FPInterface* GetInterface(const SClass_ID super, const Class_ID cls, const Interface_ID id) {
    for (ClassDesc* cd : MaxStandIn::Detail::liveClassDescs()) {
        if (cd->SuperClassID() == super && cd->ClassID() == cls) {
            // The first descriptor with both class IDs decides the result, even when it lacks the
            // interface.
            return cd->GetInterface(id);
        }
    }
    return nullptr;
}
