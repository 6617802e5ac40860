/*
 * Resolves the stored count and selection to one valid list entry, which Update, the shown
 * sub-material and the slot names all go through.
 */
#include "VantorMaxUtils/SelectMtl/SelectMtl.h"

#include <algorithm>
#include <string>

namespace Tulmar::Vantor {

using namespace SelectMtlParam;

namespace {
TimeValue now() {
    return GetCOREInterface()->GetTime();
}
} // namespace

int SelectMtl::count(const TimeValue t) {
    return std::clamp(pblock->GetInt(mtlCount, t), 1, SELECT_MTL_MAX_COUNT);
}

int SelectMtl::selectedIndex(const TimeValue t) {
    // As count is at least 1, the upper bound is never negative: with 3 entries, 7 gives 2 and -1
    // gives 0.
    return std::max(std::min(pblock->GetInt(selected, t), count(t) - 1), 0);
}

::Mtl* SelectMtl::selectedMtl(const TimeValue t) {
    return dynamic_cast<::Mtl*>(pblock->GetReferenceTarget(materials, t, selectedIndex(t)));
}

void SelectMtl::Update(const TimeValue t, Interval& valid) {
    const int index = selectedIndex(t);
    // Written only when it differs, because SetValue notifies dependents even during an update.
    if (pblock->GetInt(selected, t) != index) {
        pblock->SetValue(selected, t, index);
    }
    if (::Mtl* mtl = selectedMtl(t)) {
        mtl->Update(t, valid);
    }
}

int SelectMtl::NumSubMtls() {
    return count(now());
}

::Mtl* SelectMtl::GetSubMtl(const int i) {
    return dynamic_cast<::Mtl*>(pblock->GetReferenceTarget(materials, 0, i));
}

void SelectMtl::SetSubMtl(const int i, ::Mtl* mtl) {
    pblock->SetValue(materials, 0, mtl, i);
    refreshUi();
}

::Mtl* SelectMtl::getShownSubMtl() {
    return selectedMtl(now());
}

MSTR SelectMtl::getSubMtlSlotName(const int i) {
    MSTR name = MSTR(L"Material ") + MSTR(std::to_wstring(i).c_str());
    // Slot numbers start at 0, like `selected`.
    if (i == selectedIndex(now())) {
        name += MSTR(L" (selected)");
    }
    return name;
}

} // namespace Tulmar::Vantor
