#pragma once

#include "VantorMaxShared/MtlContainer.h"

#include "max.h"

namespace Tulmar::Vantor {

/// The parameters of "SelectMtlPb".
namespace SelectMtlParam {
enum : ParamID {
    mtlCount = 311,
    materials = 312,
    selected = 313,
};
} // namespace SelectMtlParam

inline constexpr int SELECT_MTL_MAX_COUNT = 100;

class SelectMtl;

struct SelectMtlTraits {
    using Class = SelectMtl;
    using Base = ::Mtl;
    static constexpr SClass_ID SUPER_CLASS_ID = MATERIAL_CLASS_ID;
};

/// The select material "VantorSelectMtl": a list of up to 100 materials of which only the selected
/// one is used. The renderer follows the selected entry; here the list is offered as sub-materials
/// and the selected one's colours are shown.
class SelectMtl : public MtlContainer<SelectMtlTraits> {
public:
    using MtlContainer::MtlContainer;

    /// `mtlCount` at t, clamped to 1 .. 100.
    int count(TimeValue t);
    /// `selected` at t, clamped into the list.
    int selectedIndex(TimeValue t);
    /// The selected entry at t; null when it is empty.
    ::Mtl* selectedMtl(TimeValue t);

    /// Stores a `selected` outside the list as the entry it stands for, then updates that entry.
    void Update(TimeValue t, Interval& valid) override;
    int NumSubMtls() override;
    /// Entry i of the list, whatever the count.
    ::Mtl* GetSubMtl(int i) override;
    void SetSubMtl(int i, ::Mtl* mtl) override;
    ::Mtl* getShownSubMtl() override;
    MSTR getSubMtlSlotName(int i) override;
};

} // namespace Tulmar::Vantor
