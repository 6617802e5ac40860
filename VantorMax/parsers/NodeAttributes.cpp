/*
 * Writes a node's attributes onto its scene instance and computes the persistent id that is one of
 * them. For an entry that is an instance, the wire colour and source node come from the instance
 * record, while the G-buffer id and user properties come from the node itself. The fixed keys go
 * out in one batch through setAttributes, then the user properties follow one by one.
 */
#include "VantorMax/parsers/NodeAttributes.h"
#include "VantorMax/parsers/UserProperties.h"

#include "VantorMaxShared/maps/AttributeKeys.h"

#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"
#include "vantor/scene/Attributes.h"

namespace Tulmar::Vantor {

namespace {

/// The hash over the eight bytes of the 64-bit value -1, which stands for "no instance".
constexpr u64 NO_INSTANCE_HASH = 0xe008b097f7a7f16aull;

/// The hash over a name's UTF-16 units, low byte first.
u64 hashName(INode* node) {
    const String name(node->GetName());
    u64 h = hashAttributeKey(std::string_view());
    for (const char16_t unit : name.units()) {
        // Splitting by shifts keeps the hash independent of the machine's byte order: unit 0x0141
        // gives the bytes 0x41 and 0x01.
        const char bytes[2] = {char(unit & 0xff), char(unit >> 8)};
        h = continueAttributeKeyHash(h, std::string_view(bytes, 2));
    }
    return h;
}

u64 hashValue(const i64 value) {
    char bytes[8];
    for (i32 i = 0; i < 8; ++i) {
        // Low byte first as well, so the value 258 starts with the bytes 2 and 1, followed by six
        // zeros.
        bytes[i] = char((u64(value) >> (8 * i)) & 0xff);
    }
    return hashAttributeKey(std::string_view(bytes, 8));
}

/// The user-property lines that give a value, in text order.
void writeUserProperties(INode* node, IInstance& instance) {
    MSTR buffer;
    node->GetUserPropBuffer(buffer);
    for (const UserProperty& property : parseUserProperties(buffer.data())) {
        instance.setAttribute(userPropertyKey(property.name), AttributeValue::of(AttributeType::COLOR, property.value));
    }
}

} // namespace

// Built from names and numbers, not pointers, so it can repeat between sessions. Renaming the node
// or its source changes it, and two plain nodes of the same name get the same id.
u64 persistentId(const ParsedNode& entry) {
    u64 h = hashName(entry.node);
    INode* const source = entry.instance ? entry.instance->sourceNode : entry.node;
    if (source != nullptr && source != entry.node) {
        // The shift keeps equal names from cancelling out: a different source node with the same
        // name would otherwise XOR the hash to zero.
        h ^= hashName(source) << 2;
    }
    if (entry.instance) {
        // The instance's own persistent id is preferred; its index, which depends on its place in
        // the scatter, is the fallback.
        h ^= hashValue(i64(entry.instance->persistentId.value_or(entry.instance->instanceIndex)));
    } else {
        h ^= NO_INSTANCE_HASH;
    }
    return h;
}

void writeNodeAttributes(const ParsedNode& entry, IInstance& instance) {
    // Every node writes these keys: hashed once, at compile time.
    static constexpr u64 WIRE_COLOR = hashAttributeKey(AttributeKeys::WIRE_COLOR);
    static constexpr u64 SOURCE_NODE = hashAttributeKey(AttributeKeys::SOURCE_NODE);
    static constexpr u64 GBUFFER_ID = hashAttributeKey(AttributeKeys::GBUFFER_ID);
    static constexpr u64 SCATTER_ID = hashAttributeKey(AttributeKeys::SCATTER_ID);
    static constexpr u64 SCATTER_DATA = hashAttributeKey(AttributeKeys::SCATTER_DATA);
    static constexpr u64 PERSISTENT_ID = hashAttributeKey(AttributeKeys::PERSISTENT_ID);
    // Room for the six keys below, so neither stack grows while being filled. Raise it when adding
    // a key.
    constexpr i32 MOST_KEYS = 6;
    INode* const node = entry.node;
    Stack<u64> hashes;
    Stack<AttributeValue> values;
    hashes.reserve(MOST_KEYS);
    values.reserve(MOST_KEYS);
    // Hashes and values are matched by position, so they must be pushed together, as here.
    const auto add = [&](const u64 hash, AttributeValue value) {
        hashes.push(hash);
        values.push(std::move(value));
    };
    const Rgb wire = entry.instance ? entry.instance->wireColor : wireColorToRgb(node->GetWireColor());
    add(WIRE_COLOR, AttributeValue::of(AttributeType::COLOR, wire));
    INode* const source = entry.instance ? entry.instance->sourceNode : node;
    add(SOURCE_NODE, AttributeValue::of(AttributeType::UINT64, source));
    add(GBUFFER_ID, AttributeValue::of(AttributeType::UINT32, u32(node->GetGBufID())));
    if (entry.instance) {
        add(SCATTER_ID, AttributeValue::of(AttributeType::INT32, entry.instance->instanceIndex));
        if (entry.instance->instanceData) {
            add(SCATTER_DATA, AttributeValue::of(AttributeType::HANDLE, *entry.instance->instanceData));
        }
    }
    add(PERSISTENT_ID, AttributeValue::of(AttributeType::UINT64, persistentId(entry)));
    instance.setAttributes(hashes, std::move(values));
    writeUserProperties(node, instance);
}

} // namespace Tulmar::Vantor
