/*
 * Replaces the nodes held by the parameters of certain map classes with wrappers that keep those
 * nodes referenced. A sorted table, built once, leads from a class id to a parameter block and its
 * node parameters; wrapNodeParameters finds the map's class by binary search and rewrites the
 * entries in place. Building the table and searching it must use the same ordering, before.
 */
#include "VantorMaxShared/maps/substitutions/ForwardingNodeWrapper.h"

#include <algorithm>
#include <vector>

namespace Tulmar::Vantor {

ForwardingNodeWrapper::ForwardingNodeWrapper(INode* node)
    : INodeTransformed(node, Matrix3(), 0) {
    mNode.SetRef(node);
}

ForwardingNodeWrapper::~ForwardingNodeWrapper() {
    mNode.SetRef(nullptr);
}

namespace {

/// The node parameters of one map class: those of its block `blockId`.
struct NodeParameters {
    Class_ID id;
    BlockID blockId;
    std::vector<ParamID> params;
};

bool before(const Class_ID& a, const Class_ID& b) {
    return a.PartA() != b.PartA() ? a.PartA() < b.PartA() : a.PartB() < b.PartB();
}

/// The known map classes with node parameters, in ascending order of their class ids.
const std::vector<NodeParameters>& nodeParameterTable() {
    // The initialization of a local static runs once even when several threads arrive together;
    // afterwards the table is only read.
    static const std::vector<NodeParameters> table = [] {
        const NodeParameters entries[] = {
            {Class_ID(0xad8723a3, 0xcccec0d7), 0, {101}},   {Class_ID(0xcaca4382, 0x1928372d), 0, {608}},
            {Class_ID(0x26ea4249, 0x404b4b59), 0, {14}},    {Class_ID(0xff299530, 0x030c4bde), 0, {112}},
            {Class_ID(0x330ebc1e, 0x50cf90f7), 1, {22}},    {Class_ID(0x5b823d4f, 0x3908364a), 0, {0, 13}},
            {Class_ID(0x3d8b586d, 0x31b655be), 0, {1}},     {Class_ID(0x60ec7a41, 0x0a20dc7e), 0, {1}},
            {Class_ID(0x13ed2d16, 0x6c303d50), 0, {9, 45}}, {Class_ID(0x724a4566, 0x501e75c1), 0, {0, 14}},
            {Class_ID(0x59577962, 0x4cab7ac1), 0, {109}},
        };
        std::vector<NodeParameters> sorted;
        for (const NodeParameters& entry : entries) {
            const auto at =
                std::lower_bound(sorted.begin(), sorted.end(), entry.id,
                                 [](const NodeParameters& e, const Class_ID& id) { return before(e.id, id); });
            // lower_bound gives the first entry not less than the id, so an equal id there is a
            // duplicate and the earlier entry wins. Otherwise, inserting at this position keeps
            // the vector sorted.
            if (at == sorted.end() || at->id != entry.id) {
                sorted.insert(at, entry);
            }
        }
        return sorted;
    }();
    return table;
}

void wrapEntry(IParamBlock2* block, const ParamID id, const TimeValue t, const int entry) {
    ReferenceTarget* target = block->GetReferenceTarget(id, t, entry);
    // The cast yields null for an empty entry as well as for a target that is not a node, and both
    // stay as they are. A wrapper is itself a node, so a second pass over the same block would
    // wrap it again.
    if (auto* node = dynamic_cast<INode*>(target)) {
        block->SetValue(id, t, new ForwardingNodeWrapper(node), entry);
    }
}

} // namespace

void wrapNodeParameters(Texmap* map, const TimeValue t) {
    const std::vector<NodeParameters>& table = nodeParameterTable();
    const Class_ID id = map->ClassID();
    const auto found = std::lower_bound(table.begin(), table.end(), id,
                                        [](const NodeParameters& e, const Class_ID& c) { return before(e.id, c); });
    // The search can also stop at the next larger id, hence the test for equality.
    if (found == table.end() || found->id != id) {
        return;
    }
    IParamBlock2* block = map->GetParamBlockByID(found->blockId);
    if (!block) {
        return;
    }
    for (const ParamID param : found->params) {
        switch (block->GetParameterType(param)) {
        case TYPE_INODE_TAB:
            for (int entry = 0; entry < block->Count(param); ++entry) {
                wrapEntry(block, param, t, entry);
            }
            break;
        case TYPE_INODE:
            wrapEntry(block, param, t, 0);
            break;
        default:
            break;
        }
    }
}

void buildSubstitutionTable() {
    nodeParameterTable();
}

} // namespace Tulmar::Vantor
