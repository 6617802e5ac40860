#pragma once

// The standard materials: carriers with sub-material slots (single parameters or one table).

#include "Carrier.h"

#include "maxsdk/ShadeContext.h"
#include "maxsdk/StdMtls.h"

namespace MaxStandIn {

/// How a material class holds its sub-materials and which colour it shows.
struct MtlLayout {
    /// Single sub-material parameters with their switches (-1: none).
    std::vector<CarrierSubMap> subMtls;
    /// A material table parameter instead (-1: none) and its names table (-1: none).
    ParamID subMtlTable = -1;
    ParamID subMtlNames = -1;
    /// The colour parameter GetDiffuse answers (-1: the first sub-material's diffuse colour).
    ParamID diffuse = -1;
};

class MtlDesc : public CarrierDesc {
public:
    MtlDesc(CarrierClass info, Factory factory, MtlLayout layout)
        : CarrierDesc(std::move(info), factory)
        , layout(std::move(layout)) {}
    const MtlLayout layout;
};

/// A standard material over the SDK class `Base` (Mtl or MultiMtl).
template <typename Base> class StandardMtl : public CarrierObject<Base> {
public:
    explicit StandardMtl(CarrierDesc& desc)
        : CarrierObject<Base>(desc)
        , mLayout(static_cast<MtlDesc&>(desc).layout) {}

    int NumSubMtls() override {
        if (mLayout.subMtlTable >= 0) {
            return this->block() ? this->block()->Count(mLayout.subMtlTable) : 0;
        }
        return int(mLayout.subMtls.size());
    }
    Mtl* GetSubMtl(int i) override {
        IParamBlock2* pb = this->block();
        if (!pb || i < 0 || i >= NumSubMtls()) {
            return nullptr;
        }
        return dynamic_cast<Mtl*>(mLayout.subMtlTable >= 0 ? pb->GetReferenceTarget(mLayout.subMtlTable, 0, i)
                                                           : pb->GetReferenceTarget(mLayout.subMtls[size_t(i)].map));
    }
    void SetSubMtl(int i, Mtl* mtl) override {
        IParamBlock2* pb = this->block();
        if (!pb || i < 0 || i >= NumSubMtls()) {
            return;
        }
        if (mLayout.subMtlTable >= 0) {
            pb->SetValue(mLayout.subMtlTable, 0, static_cast<ReferenceTarget*>(mtl), i);
        } else {
            pb->SetValue(mLayout.subMtls[size_t(i)].map, 0, static_cast<ReferenceTarget*>(mtl));
        }
    }
    MSTR GetSubMtlSlotName(int i) override {
        if (i < 0 || i >= NumSubMtls()) {
            return MSTR();
        }
        if (mLayout.subMtlTable >= 0) {
            return mLayout.subMtlNames >= 0 && this->block() ? MSTR(this->block()->GetStr(mLayout.subMtlNames, 0, i))
                                                             : MSTR();
        }
        return MSTR(mLayout.subMtls[size_t(i)].name);
    }
    /// Whether sub-material i is switched on.
    bool subMtlOn(int i) {
        return mLayout.subMtlTable < 0 && i >= 0 && i < NumSubMtls()
                   ? carrierSubMapOn(this->block(), mLayout.subMtls[size_t(i)], 0) != 0
                   : true;
    }

    Color GetDiffuse(int mtlNum = 0, BOOL backFace = FALSE) override {
        if (IParamBlock2* pb = this->block(); pb && mLayout.diffuse >= 0) {
            return base_type(pb->GetParameterType(mLayout.diffuse)) == TYPE_FRGBA
                       ? Color(pb->GetAColor(mLayout.diffuse))
                       : pb->GetColor(mLayout.diffuse);
        }
        for (int i = 0; i < NumSubMtls(); ++i) {
            if (Mtl* sub = GetSubMtl(i); sub && subMtlOn(i)) {
                return sub->GetDiffuse(mtlNum, backFace);
            }
        }
        return Mtl::GetDiffuse(mtlNum, backFace);
    }
    Color GetAmbient(int mtlNum = 0, BOOL backFace = FALSE) override { return GetDiffuse(mtlNum, backFace); }

    /// Materials with sub-materials shade with their first one that is on.
    void Shade(ShadeContext& sc) override {
        for (int i = 0; i < NumSubMtls(); ++i) {
            if (Mtl* sub = GetSubMtl(i); sub && subMtlOn(i)) {
                sub->Shade(sc);
                return;
            }
        }
        Mtl::Shade(sc);
    }

    Interval Validity(TimeValue t) override {
        Interval valid = CarrierObject<Base>::Validity(t);
        for (int i = 0; i < NumSubMtls(); ++i) {
            if (Mtl* sub = GetSubMtl(i)) {
                valid &= sub->Validity(t);
            }
        }
        return valid;
    }

    /// Requirements of the material and its sub-materials.
    ULONG Requirements(int subMtlNum) override {
        ULONG requirements = MtlBase::Requirements(subMtlNum);
        for (int i = 0; i < NumSubMtls(); ++i) {
            if (Mtl* sub = GetSubMtl(i)) {
                requirements |= sub->Requirements(subMtlNum);
            }
        }
        return requirements;
    }

protected:
    const MtlLayout& mLayout;
};

} // namespace MaxStandIn
