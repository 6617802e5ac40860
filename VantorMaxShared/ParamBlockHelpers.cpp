/*
 * Reads parameter blocks by id or internal name and turns the results into the library's own
 * types. The functions taking a block accept null and answer with -1, false or an empty result.
 */
#include "VantorMaxShared/ParamBlockHelpers.h"

#include "VantorMaxShared/SceneHelpers.h"

#include "tulmar/string/Format.h"

namespace Tulmar::Vantor {

ParamID paramIdByName(IParamBlock2* block, const String& internalName) {
    if (!block) {
        return ParamID(-1);
    }
    // Kept in a local because the pointer passed on must stay valid during the lookup.
    const std::wstring name = internalName.toWide();
    return block->IndextoID(block->GetDesc()->NameToIndex(name.c_str()));
}

bool hasParameter(IParamBlock2* block, const ParamID id) {
    return block && block->IDtoIndex(id) != -1;
}

String classIdText(const Class_ID& id) {
    return Str::toHexadecimal(id.PartA(), true) + String(u" ") + Str::toHexadecimal(id.PartB(), true);
}

String readPbString(IParamBlock2* block, const ParamID id, const TimeValue t, const i32 tab) {
    const MCHAR* text = nullptr;
    Interval valid = FOREVER;
    // The order matters: text is only meaningful after GetValue has run. A failed read and a null
    // string both end as an empty string, so callers cannot tell them apart.
    if (!block || !block->GetValue(id, t, text, valid, tab) || !text) {
        return {};
    }
    return String(text);
}

ExcludedNodes readNodeTabParam(IParamBlock2* block, const ParamID nodeTableId, const ParamID includeFlagId) {
    ExcludedNodes list;
    if (!block) {
        return list;
    }
    list.include = block->GetInt(includeFlagId, 0) != 0;
    for (int i = 0; i < block->Count(nodeTableId); ++i) {
        auto* node = dynamic_cast<INode*>(block->GetReferenceTarget(nodeTableId, 0, i));
        enumerateNodeTree(
            node,
            [&](INode* member, i32) {
                // Stores the handle of the node realNode returns, not of the visited member
                // itself.
                list.nodes.push(OpaqueHandle::of(realNode(member)));
                return true;
            },
            0);
    }
    return list;
}

} // namespace Tulmar::Vantor
