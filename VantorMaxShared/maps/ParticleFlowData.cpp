/*
 * Packs per-face particle records into one byte block and reads single records back from it.
 * Returned records point into the block, so they live no longer than it does.
 */
#include "VantorMaxShared/maps/ParticleFlowData.h"

#include <cstring>

namespace Tulmar::Vantor {

AttributeValue encodeParticleFaces(const Stack<ParticleFlowData>& faces) {
    const i32 count = faces.size();
    Stack<Byte> bytes;
    bytes.resize(i32(sizeof(i32)) + count * i32(sizeof(ParticleFlowData)));
    std::memcpy(bytes.data(), &count, sizeof(i32));
    if (count > 0) {
        std::memcpy(bytes.data() + sizeof(i32), faces.data(), size_t(count) * sizeof(ParticleFlowData));
    }
    return AttributeValue(AttributeType::RECORD, std::move(bytes));
}

const ParticleFlowData* particleOfFace(const void* const list, const i32 face) {
    i32 count = 0;
    std::memcpy(&count, list, sizeof(i32));
    if (face < 0 || face >= count) {
        return nullptr;
    }
    // Records follow the 4-byte count: face 2 starts at byte 4 + 2 * 12 = 28.
    return reinterpret_cast<const ParticleFlowData*>(static_cast<const Byte*>(list) + sizeof(i32)) + face;
}

} // namespace Tulmar::Vantor
