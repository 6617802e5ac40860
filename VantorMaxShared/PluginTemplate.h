#pragma once

#include "VantorMaxShared/MtlFilter.h"
#include "VantorMaxShared/maps/IMapTexmapMixin.h"

#include "max.h"

#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"

#include <type_traits>

namespace Tulmar::Vantor {

namespace Detail {
/// Raises the stop exception of the templates' broken invariants (an extra reference or sub-anim
/// asked of a class that has none, a template clone of a class with extra references).
[[noreturn]] void pluginTemplateStop(i32 line);
} // namespace Detail

/// Chunk in which materials and maps save their base data.
inline constexpr USHORT PLUGIN_TEMPLATE_MTLBASE_CHUNK = 4000;
/// The part (the texture-map channel) that dependents of an updated material or map are told about.
inline constexpr PartID MTL_UPDATED_PART = 4;

/// The 3ds Max plumbing every plug-in class shares: one parameter block as reference and sub-anim 0,
/// identity from its class descriptor, rollout editing through the descriptor and cloning.
///
/// `Traits` names the plug-in class (`Class`, constructed with its descriptor), the SDK base class
/// (`Base`) and the super-class id (`SUPER_CLASS_ID`). A class with references beyond the block
/// answers NumRefs with their number plus one and overrides the three extra-reference operations.
template <typename Traits> class PluginTemplate : public Traits::Base {
public:
    using Base = typename Traits::Base;

    /// The descriptor makes the parameter block, which arrives as reference 0.
    explicit PluginTemplate(ClassDesc2* desc)
        : descriptor(desc) {
        descriptor->MakeAutoParamBlocks(this);
    }

    using Base::GetInterface;

    void DeleteThis() override { delete this; }
    void GetClassName(MSTR& name) override { name = MSTR(descriptor->ClassName()); }
    SClass_ID SuperClassID() override { return Traits::SUPER_CLASS_ID; }
    Class_ID ClassID() override { return descriptor->ClassID(); }

    virtual void BeginEditParams(IObjParam* ip, const ULONG flags, Animatable* prev) {
        descriptor->BeginEditParams(ip, this, flags, prev);
    }
    virtual void EndEditParams(IObjParam* ip, const ULONG flags, Animatable* next) {
        descriptor->EndEditParams(ip, this, flags, next);
    }

    int NumSubs() override { return this->NumRefs(); }
    Animatable* SubAnim(const int i) override { return i == 0 ? pblock : getExtraReference(i); }
    MSTR SubAnimName(const int i) override { return i == 0 ? MSTR(L"Pblock") : getExtraSubAnimName(i); }
    int NumParamBlocks() override { return 1; }
    IParamBlock2* GetParamBlock(int) override { return pblock; }
    IParamBlock2* GetParamBlockByID(BlockID) override { return pblock; }

    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(const int i) override { return i == 0 ? pblock : getExtraReference(i); }
    void SetReference(const int i, RefTargetHandle target) override {
        if (i == 0) {
            pblock = dynamic_cast<IParamBlock2*>(target);
        } else {
            setExtraReference(i, target);
        }
    }

    /// A new object of the class with a clone of the block. A class with extra references clones
    /// itself: the template would lose them, so it stops.
    RefTargetHandle Clone(RemapDir& remap) override {
        if (this->NumRefs() > 1) {
            Detail::pluginTemplateStop(52);
        }
        auto* clone = new typename Traits::Class(descriptor);
        if constexpr (std::is_base_of_v<MtlBase, Base>) {
            static_cast<MtlBase&>(*clone) = static_cast<const MtlBase&>(*this);
        }
        if (this->NumRefs() >= 1 && pblock) {
            clone->ReplaceReference(0, remap.CloneRef(pblock), TRUE);
        }
        this->BaseClone(this, clone, remap);
        clone->descriptor = descriptor;
        return clone;
    }

    /// Parameters back to their defaults, rollouts updated.
    virtual void Reset() { descriptor->Reset(this, TRUE, TRUE); }

    /// Forever narrowed by the block at t.
    virtual Interval Validity(const TimeValue t) {
        Interval valid = FOREVER;
        if (pblock) {
            pblock->GetValidity(t, valid);
        }
        return valid;
    }

    // References beyond the block: a class that has them overrides all three.
    virtual RefTargetHandle getExtraReference(int) { Detail::pluginTemplateStop(52); }
    virtual void setExtraReference(int, RefTargetHandle) { Detail::pluginTemplateStop(54); }
    virtual MSTR getExtraSubAnimName(int) { Detail::pluginTemplateStop(56); }

protected:
    IParamBlock2* pblock = nullptr;
    ClassDesc2* descriptor;
};

/// One sub-map slot offered through ISubMap: its name, the block's texmap parameter and, when the
/// slot can be switched off, the integer parameter that switches it (0 when it has none).
struct SubMapSlot {
    String name;
    ParamID texmap = 0;
    ParamID enable = 0;
};

namespace Detail {
/// What materials answer differently from the SDK unless a class overrides it.
template <typename Parent> class MaterialDefaults : public Parent {
public:
    using Parent::Parent;
    BOOL GetSelfIllumColorOn(int = 0, BOOL = FALSE) override { return TRUE; }
};

template <typename Traits>
using MtlBaseParent = std::conditional_t<std::is_base_of_v<Mtl, typename Traits::Base>,
                                         MaterialDefaults<PluginTemplate<Traits>>, PluginTemplate<Traits>>;
} // namespace Detail

/// The layer of materials and maps: chunked saving, cached validity that notifies dependents once
/// per recomputation, a cached viewport texture, the sub-map slots and the browser filter.
template <typename Traits> class MtlBaseTemplate : public Detail::MtlBaseParent<Traits> {
    using Parent = Detail::MtlBaseParent<Traits>;

public:
    using Base = typename Traits::Base;
    using Parent::GetInterface;
    using Parent::Parent;

    ~MtlBaseTemplate() override { releaseTexHandle(); }

    /// The browser asks the parent for the filter of its slots.
    BaseInterface* GetInterface(const Interface_ID id) override {
        if (id == ISUBMTLMAP_BROWSERFILTER_INTERFACE_ID) {
            return &filterHolder();
        }
        return Base::GetInterface(id);
    }

    /// A change of the parameters (any part but 0) makes the cached state stale.
    RefResult NotifyRefChanged(const Interval& changeInt, RefTargetHandle target, PartID& partId,
                               const RefMessage message, const BOOL propagate) override {
        if (message == REFMSG_CHANGE && partId != 0) {
            cachedValidity = NEVER;
            texHandleValidity = NEVER;
        }
        referenceChanged(changeInt, target, partId, message, propagate);
        return REF_SUCCEED;
    }

    /// Materials and maps of the system have no node of their own in the schematic view.
    SvGraphNodeReference SvTraverseAnimGraph(IGraphObjectManager*, Animatable*, int, DWORD) override {
        return {nullptr, SVT_EXISTS};
    }

    void Update(const TimeValue t, Interval& valid) override { valid &= cachedValidityAt(t); }
    Interval Validity(const TimeValue t) override { return cachedValidityAt(t); }

    void Reset() override {
        PluginTemplate<Traits>::Reset();
        cachedValidity = NEVER;
        texHandleValidity = NEVER;
        afterReset();
    }

    DWORD_PTR GetActiveTexHandle(const TimeValue t, TexHandleMaker& maker) override {
        if (texHandle && texHandleValidity.InInterval(t)) {
            return texHandle->GetHandle();
        }
        releaseTexHandle();
        BITMAPINFO* dib = this->GetVPDisplayDIB(t, maker, texHandleValidity);
        texHandle = dib ? maker.CreateHandle(dib) : nullptr;
        return texHandle ? texHandle->GetHandle() : 0;
    }
    void ActivateTexDisplay(const BOOL on) override {
        if (!on) {
            releaseTexHandle();
        }
    }
    BITMAPINFO* GetVPDisplayDIB(TimeValue, TexHandleMaker&, Interval& valid, BOOL = FALSE, int = 0, int = 0) override {
        valid = FOREVER;
        return nullptr;
    }
    bool IsLocalOutputMeaningful(ShadeContext&) override { return true; }
    bool IsOutputMeaningful(ShadeContext&) override { return true; }

    // Sub-map slots.
    int NumSubTexmaps() override { return subMapTable.size(); }
    Texmap* GetSubTexmap(const int i) override {
        Texmap* map = nullptr;
        Interval valid = FOREVER;
        this->pblock->GetValue(subMapSlot(i).texmap, 0, map, valid);
        return map;
    }
    void SetSubTexmap(const int i, Texmap* map) override {
        this->pblock->SetValue(subMapSlot(i).texmap, 0, map);
        if (ParamBlockDesc2* desc = this->pblock->GetDesc()) {
            desc->InvalidateUI();
        }
    }
    int SubTexmapOn(const int i) override {
        const ParamID enable = subMapSlot(i).enable;
        return enable == 0 || this->pblock->GetInt(enable, 0) != 0 ? 1 : 0;
    }
    MSTR GetSubTexmapSlotName(const int i) override { return MSTR(subMapSlot(i).name.toWide()); }
    int SetDlgThing(ParamDlg*) override { return 0; }
    ReferenceTarget* GetRefTarget() override { return this; }

    /// The base data in its own chunk; the block is saved by the host as reference 0.
    IOResult Save(ISave* isave) override {
        isave->BeginChunk(PLUGIN_TEMPLATE_MTLBASE_CHUNK);
        const IOResult result = MtlBase::Save(isave);
        if (result != IO_OK) {
            return result;
        }
        isave->EndChunk();
        return IO_OK;
    }
    /// Chunks other than the base data's are skipped.
    IOResult Load(ILoad* iload) override {
        while (iload->OpenChunk() == IO_OK) {
            IOResult result = IO_OK;
            if (iload->CurChunkID() == PLUGIN_TEMPLATE_MTLBASE_CHUNK) {
                result = MtlBase::Load(iload);
            }
            iload->CloseChunk();
            if (result != IO_OK) {
                return result;
            }
        }
        return IO_OK;
    }

    ParamDlg* CreateParamDlg(HWND hwMtlEdit, IMtlParams* imp) override {
        ParamDlg* dlg = this->descriptor->CreateParamDlgs(hwMtlEdit, imp, this);
        this->descriptor->RestoreRolloutState();
        return dlg;
    }

    // Hooks for the classes.
    virtual void afterReset() {}
    /// Narrows `valid` by what the class depends on beyond its block (sub-maps, files ...).
    virtual void extraValidity(TimeValue, Interval&) {}
    virtual void referenceChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) {}

protected:
    /// Updates every sub-map at t, narrowing `valid` by each.
    void updateSubTexmaps(const TimeValue t, Interval& valid) {
        for (int i = 0; i < this->NumSubTexmaps(); ++i) {
            if (Texmap* map = this->GetSubTexmap(i)) {
                map->Update(t, valid);
            }
        }
    }

    Stack<SubMapSlot> subMapTable;
    Interval cachedValidity = NEVER;
    Interval texHandleValidity = NEVER;
    TexHandle* texHandle = nullptr;

private:
    /// Raises the SDK's Tab range exception for an index outside the table.
    const SubMapSlot& subMapSlot(const int i) const {
        if (i < 0 || i >= subMapTable.size()) {
            throw MaxSDK::Util::TabOutOfRangeException();
        }
        return subMapTable[i];
    }
    /// The cached validity, recomputed (and the dependents told) when it does not hold at t.
    Interval cachedValidityAt(const TimeValue t) {
        if (!cachedValidity.InInterval(t)) {
            cachedValidity = PluginTemplate<Traits>::Validity(t);
            extraValidity(t, cachedValidity);
            if (t < cachedValidity.Start()) {
                cachedValidity.SetStart(t);
            }
            if (t > cachedValidity.End()) {
                cachedValidity.SetEnd(t);
            }
            this->NotifyDependents(FOREVER, MTL_UPDATED_PART, REFMSG_MTL_UPDATED, NOTIFY_ALL, TRUE);
        }
        return cachedValidity;
    }
    void releaseTexHandle() {
        if (texHandle) {
            texHandle->DeleteThis();
            texHandle = nullptr;
        }
    }
};

/// Tells 3ds Max that the system's material or map may be evaluated from several render threads at
/// once (the 2014 SDK has no such declaration).
inline void declareThreadSafe([[maybe_unused]] MtlBase& object) {
#if !defined(VANTOR_MAX_VERSION) || VANTOR_MAX_VERSION >= 2015
    if (auto* threadSafe = static_cast<MaxSDK::TexmapThreadSafe*>(object.GetInterface(TEXMAP_THREAD_SAFE_INTERFACE))) {
        threadSafe->SetThreadSafe(2, true);
        threadSafe->SetThreadSafe(1, true);
    }
#endif
}

/// Texture maps: identity UV transform, wrapping in u and v. A map class that is also an
/// `IMapTexmapMixin` is updated and evaluated through it: its update keeps its render-core map,
/// and 3ds Max's evaluations evaluate that map. Other classes evaluate themselves (mono as the mean
/// of the colour, no bump unless they say otherwise).
template <typename Traits> class TexmapTemplate : public MtlBaseTemplate<Traits> {
    static constexpr bool holdsMap() { return std::is_base_of_v<IMapTexmapMixin, typename Traits::Class>; }
    IMapTexmapMixin& mapHolder() { return *static_cast<typename Traits::Class*>(this); }

public:
    explicit TexmapTemplate(ClassDesc2* desc)
        : MtlBaseTemplate<Traits>(desc) {
        declareThreadSafe(*this);
    }

    void Update(const TimeValue t, Interval& valid) override {
        MtlBaseTemplate<Traits>::Update(t, valid);
        if constexpr (holdsMap()) {
            mapHolder().updateImpl(*this, t, valid);
        }
    }
    AColor EvalColor(ShadeContext& sc) override {
        if constexpr (holdsMap()) {
            return mapHolder().evalColor(sc);
        } else {
            return AColor(0.f, 0.f, 0.f, 1.f);
        }
    }
    float EvalMono(ShadeContext& sc) override {
        if constexpr (holdsMap()) {
            return mapHolder().evalMono(sc);
        } else {
            const AColor c = this->EvalColor(sc);
            return (c.r + c.g + c.b) * 0.33333334f;
        }
    }
    Point3 EvalNormalPerturb(ShadeContext& sc) override {
        if constexpr (holdsMap()) {
            return mapHolder().evalNormalPerturb(sc);
        } else {
            return Point3(0.f, 0.f, 0.f);
        }
    }
    void GetUVTransform(Matrix3& uvtrans) override {
        uvtrans.IdentityMatrix();
    }
    int GetTextureTiling() override {
        return U_WRAP | V_WRAP;
    }
};

} // namespace Tulmar::Vantor
