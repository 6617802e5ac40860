#pragma once

#include "VantorMaxShared/PluginTemplate.h"
#include "VantorMaxUtils/Common/MapHolderTexmap.h"

#include "max.h"

namespace Tulmar::Vantor {

/// The layer of the library's 2D maps that 3ds Max places with a standard UVGen (the "Coordinates" object): the
/// UVGen is reference and sub-animatable 1 beside the block, and the coordinate queries of 3ds Max are its answers.
/// A reference 1 that is no StdUVGen (or null) leaves the map without one; every query then answers what a texmap
/// without coordinates of its own answers, and map building leaves the map's UV mapper empty.
template <typename Traits> class UvGenTexmapTemplate : public TexmapTemplate<Traits> {
    using Parent = TexmapTemplate<Traits>;

public:
    /// The template chain, then a new default UVGen as reference 1.
    explicit UvGenTexmapTemplate(ClassDesc2* desc)
        : Parent(desc) {
        this->ReplaceReference(1, GetNewDefaultUVGen());
    }

    int NumRefs() override { return 2; }
    RefTargetHandle getExtraReference(int) override { return uvGen; }
    void setExtraReference(int, RefTargetHandle target) override { uvGen = dynamic_cast<StdUVGen*>(target); }
    MSTR getExtraSubAnimName(const int i) override {
        if (i != 1) {
            Detail::pluginTemplateStop(598);
        }
        return MSTR(L"UVGen");
    }

    /// A new map of the class with both references cloned into the same numbers.
    RefTargetHandle Clone(RemapDir& remap) override {
        auto* clone = new typename Traits::Class(this->descriptor);
        static_cast<MtlBase&>(*clone) = static_cast<const MtlBase&>(*this);
        for (int i = 0; i < 2; ++i) {
            if (RefTargetHandle target = this->GetReference(i)) {
                clone->ReplaceReference(i, remap.CloneRef(target), TRUE);
            }
        }
        this->BaseClone(this, clone, remap);
        return clone;
    }

    ULONG LocalRequirements(const int subMtlNum) override { return uvGen ? uvGen->Requirements(subMtlNum) : 0; }
    void LocalMappingsRequired(const int subMtlNum, BitArray& mapreq, BitArray& bumpreq) override {
        if (uvGen) {
            uvGen->MappingsRequired(subMtlNum, mapreq, bumpreq);
        }
    }
    void GetUVTransform(Matrix3& uvtrans) override {
        if (uvGen) {
            uvGen->GetUVTransform(uvtrans);
        } else {
            Parent::GetUVTransform(uvtrans);
        }
    }
    int GetTextureTiling() override { return uvGen ? uvGen->GetTextureTiling() : Parent::GetTextureTiling(); }
    void InitSlotType(const int type) override {
        Parent::InitSlotType(type);
        if (uvGen) {
            uvGen->InitSlotType(type);
        }
    }
    int GetUVWSource() override { return uvGen ? uvGen->GetUVWSource() : Parent::GetUVWSource(); }
    int GetMapChannel() override { return uvGen ? uvGen->GetMapChannel() : Parent::GetMapChannel(); }
    UVGen* GetTheUVGen() override { return uvGen; }

    /// The open material editor's coordinates rollout is pointed at this map's UVGen.
    int SetDlgThing(ParamDlg* dlg) override {
        if (dlg && dlg == uvGenDlg() && uvGen) {
            dlg->SetThing(uvGen);
            return TRUE;
        }
        return FALSE;
    }

protected:
    /// The coordinates rollout of the open material editor, one per map class (set by a class that shows it).
    static ParamDlg*& uvGenDlg() {
        static ParamDlg* dlg = nullptr;
        return dlg;
    }

    StdUVGen* uvGen = nullptr;
};

/// The base of the library's UVGen-placed maps that build their own render-core map.
template <typename MapClass>
class UvGenMapHolderTexmap : public UvGenTexmapTemplate<TexmapTraits<MapClass>>, public IMapTexmapMixin {
public:
    using UvGenTexmapTemplate<TexmapTraits<MapClass>>::UvGenTexmapTemplate;
};

} // namespace Tulmar::Vantor
