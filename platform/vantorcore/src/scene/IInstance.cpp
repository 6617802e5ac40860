/*
 * Places geometry with an animated transform and carries attributes that are stored by hash and
 * looked up by name.
 */
#include "vantor/scene/IInstance.h"

#include "tulmar/core/Exception.h"
#include "vantor/scene/AttributeKey.h"
#include "vantor/scene/MaterialHandle.h"
#include "vantor/scene/Primitives.h"

namespace Tulmar::Vantor {

IInstance::IInstance(AnimatedType<AffineTm> transform, OpaqueHandle node)
    : mTransform(std::move(transform))
    , mNode(node) {}

// Replaces the whole attribute set, pairing hashes[i] with values[i]. If a hash occurs twice, the
// later value wins.
void IInstance::setAttributes(const Stack<u64>& hashes, Stack<AttributeValue> values) {
    TULMAR_ASSERT(hashes.size() == values.size());
    mAttributes.clear();
    for (i32 i = 0; i < hashes.size(); ++i) {
        mAttributes.set(hashes[i], std::move(values[i]));
    }
}

// Returns null when the attribute is absent.
const AttributeValue* IInstance::getAttribute(const std::string_view key) const {
    return mAttributes.get(hashCoreAttributeKey(key));
}

} // namespace Tulmar::Vantor
