#include "VantorMaxShared/maps/substitutions/MaxMapSubstitutionContext.h"

#include "VantorMaxShared/maps/TexmapToIMapConverter.h"
#include "VantorMaxShared/maps/substitutions/ForwardingNodeWrapper.h"
#include "VantorMaxShared/maps/substitutions/SubstitutionTex.h"

#include "tulmar/thread/MainThread.h"

#include <cassert>

namespace Tulmar::Vantor {

namespace {

Texmap* visitedValue(const std::map<Texmap*, Texmap*>& visited, Texmap* map) {
    const auto found = visited.find(map);
    return found == visited.end() ? nullptr : found->second;
}

} // namespace

Texmap* MaxMapSubstitutionContext::substitute(Texmap* texmap, ConversionContext& context) {
    assert(isMainThread() || !isMainThreadBound());
    if (const auto found = mSubstitutions.find(texmap); found != mSubstitutions.end()) {
        return found->second;
    }
    const NativeMapConverter convert = findNativeConverter(mDispatch, texmap->ClassID());
    if (!convert) {
        return nullptr;
    }
    Texmap* substitution = new SubstitutionTex(texmap, convert(texmap, mDispatch.time, context));
    mSubstitutions.emplace(texmap, substitution);
    return substitution;
}

Texmap* MaxMapSubstitutionContext::copyWithSubstitutions(Texmap* texmap, ConversionContext& context) {
    assert(isMainThread() || !isMainThreadBound());
    if (!texmap) {
        return nullptr;
    }
    if (Texmap* known = visitedValue(mVisited, texmap)) {
        return known;
    }
    auto* copy = dynamic_cast<Texmap*>(CloneRefHierarchy(texmap));
    if (!copy) {
        return nullptr;
    }
    // The copy is the converter's own business: nothing of it belongs on the undo stack.
    const SuspendAll suspend(theHold.IsSuspended() ? FALSE : TRUE);
    Texmap* result = substituteInCopy(copy, context);
    // A replaced root leaves the cloned root outside the result. MaybeAutoDelete spares it while
    // the substitution still references it as its original.
    if (result != copy) {
        copy->MaybeAutoDelete();
    }
    return result;
}

Texmap* MaxMapSubstitutionContext::substituteInCopy(Texmap* map, ConversionContext& context) {
    if (!map) {
        return nullptr;
    }
    Texmap* substitution = substitute(map, context);
    Texmap* result = substitution ? substitution : map;
    // Recorded before the children are visited, so that a map shared by several slots, or reached
    // again below itself, resolves to the same result instead of being processed twice or
    // recursing without end.
    mVisited.emplace(map, result);
    wrapNodeParameters(result, mDispatch.time);
    for (int i = 0; i < result->NumSubTexmaps(); ++i) {
        Texmap* sub = result->GetSubTexmap(i);
        Texmap* replacement = visitedValue(mVisited, sub);
        if (!replacement) {
            context.path.push(texmapName(sub));
            replacement = substituteInCopy(sub, context);
            context.path.pop();
        }
        // For an empty slot both pointers are null, so nothing is set.
        if (replacement != sub) {
            result->SetSubTexmap(i, replacement);
        }
    }
    return result;
}

} // namespace Tulmar::Vantor
