#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/math/AffineTm.h"
#include "tulmar/math/AnimatedType.h"
#include "tulmar/math/OpaqueHandle.h"
#include "vantor/scene/Attributes.h"

#include <string_view>

namespace Tulmar::Vantor {

class IMaterialHandle;
struct ParticleSet;

/// One placement of a geometry group: transform samples over the shutter, the host node it stands for, its
/// materials (indexed by the faces' material ids) and its shading-point attributes.
class IInstance : public Object {
public:
    IInstance(AnimatedType<AffineTm> transform, OpaqueHandle node);

    const OpaqueHandle& node() const { return mNode; }

    void setTransform(AnimatedType<AffineTm> samples) { mTransform = std::move(samples); }
    const AnimatedType<AffineTm>& transform() const { return mTransform; }

    void clearMaterials() { mMaterials.clear(); }
    void addMaterial(SharedPtr<IMaterialHandle> material) { mMaterials.push(std::move(material)); }
    const Stack<SharedPtr<IMaterialHandle>>& materials() const { return mMaterials; }

    /// Replaces every attribute by the pairs (hashes[i], values[i]); stops when the counts differ.
    void setAttributes(const Stack<u64>& hashes, Stack<AttributeValue> values);
    void setAttribute(u64 hash, AttributeValue value) { mAttributes.set(hash, std::move(value)); }
    /// Looked up by the key's text, hashed as shading code does.
    const AttributeValue* getAttribute(std::string_view key) const;
    const AttributeSet& attributes() const { return mAttributes; }

    /// The particle set whose particles this instance places (null for none).
    void bindParticleSet(SharedPtr<ParticleSet> particles) { mParticles = std::move(particles); }
    const SharedPtr<ParticleSet>& particleSet() const { return mParticles; }

private:
    AnimatedType<AffineTm> mTransform;
    OpaqueHandle mNode;
    Stack<SharedPtr<IMaterialHandle>> mMaterials;
    AttributeSet mAttributes;
    SharedPtr<ParticleSet> mParticles;
};

} // namespace Tulmar::Vantor
