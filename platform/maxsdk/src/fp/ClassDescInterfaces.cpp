/*
 * Keeps the list of living class descriptors and, for each descriptor, the interfaces published on
 * it. Construction and destruction of a ClassDesc maintain the list, which GetInterface in
 * CoreInterfaces.cpp searches. Interfaces are held as plain pointers and not owned.
 */
#include "maxsdk/ClassDesc.h"
#include "maxsdk/FunctionPublishing.h"

#include "LiveClassDescs.h"
#include "NameCompare.h"

#include <algorithm>

namespace MaxStandIn::Detail {

std::vector<ClassDesc*>& liveClassDescs() {
    // Never destroyed: plug-in descriptors are static objects that may outlive this library's statics.
    static auto* descs = new std::vector<ClassDesc*>;
    return *descs;
}

} // namespace MaxStandIn::Detail

ClassDesc::ClassDesc() {
    MaxStandIn::Detail::liveClassDescs().push_back(this);
}

ClassDesc::~ClassDesc() {
    std::vector<ClassDesc*>& descs = MaxStandIn::Detail::liveClassDescs();
    descs.erase(std::remove(descs.begin(), descs.end(), this), descs.end());
    // Interfaces that outlive their class descriptor must not reach back into it.
    for (FPInterface* fpi : mInterfaces) {
        FPInterfaceDesc* desc = fpi->GetDesc();
        // An interface whose descriptor names another owner keeps that link. Clearing cd also
        // stops ~FPInterfaceDesc from calling removeInterface on a destroyed object.
        if (desc && desc->cd == this) {
            desc->cd = nullptr;
        }
    }
}

FPInterface* ClassDesc::GetInterface(const Interface_ID id) {
    for (FPInterface* fpi : mInterfaces) {
        if (fpi->GetID() == id) {
            return fpi;
        }
    }
    return nullptr;
}

FPInterface* ClassDesc::GetInterface(const MCHAR* name) {
    for (FPInterface* fpi : mInterfaces) {
        const FPInterfaceDesc* desc = fpi->GetDesc();
        // Interfaces without a descriptor have no name and are passed over.
        if (desc && MaxStandIn::Detail::sameNameIgnoringCase(desc->internal_name.str(), name)) {
            return fpi;
        }
    }
    return nullptr;
}

void ClassDesc::AddInterface(FPInterface* fpi) {
    // Duplicates are ignored, so LoadDescriptor may run again with the same owner. It also lets
    // removeInterface stop at its first match.
    if (fpi && std::find(mInterfaces.begin(), mInterfaces.end(), fpi) == mInterfaces.end()) {
        mInterfaces.Append(1, &fpi);
    }
}

void ClassDesc::removeInterface(FPInterface* fpi) {
    for (int k = 0; k < mInterfaces.Count(); ++k) {
        if (mInterfaces[k] == fpi) {
            mInterfaces.Delete(k, 1);
            return;
        }
    }
}
