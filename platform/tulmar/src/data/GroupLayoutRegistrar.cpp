/*
 * Directs property registrations on this thread to one layout: a new registrar becomes the active
 * one and puts the former one back when it is finalized or destroyed, so registrations can nest.
 */
#include "tulmar/data/GroupLayoutRegistrar.h"

namespace Tulmar::DataObjects {

GroupLayoutRegistrar::GroupLayoutRegistrar(GroupLayout& layout, const std::type_index groupType)
    : mLayout(layout)
    , mGroupType(groupType)
    , mPrevious(std::exchange(TypeDatabase::ThreadContext::active(), this)) {}

GroupLayoutRegistrar::~GroupLayoutRegistrar() {
    // Finalizing has already restored the former registrar; a second restore could displace one
    // activated since.
    if (!mFinalized) {
        TypeDatabase::ThreadContext::active() = mPrevious;
    }
}

// Lets a single object of the registered type be built without a definition; a nested group of
// another type is refused and looks up its own.
bool GroupLayoutRegistrar::claimScratch(const std::type_index type) {
    if (mFinalized || mScratchClaimed || type != mGroupType) {
        return false;
    }
    mScratchClaimed = true;
    return true;
}

const PropertyDefinition& GroupLayoutRegistrar::addProperty(PropertyDefinition property) {
    TULMAR_ASSERT(!mFinalized);
    return mLayout.addProperty(std::move(property));
}

void GroupLayoutRegistrar::finalizeRegistration() {
    TULMAR_ASSERT(!mFinalized && TypeDatabase::ThreadContext::active() == this);
    TypeDatabase::ThreadContext::active() = mPrevious;
    mFinalized = true;
}

} // namespace Tulmar::DataObjects
