#pragma once

#include "VantorMax/renderElements/ElementSetup.h"
#include "VantorMax/renderElements/RenderElementClassDesc.h"

#include "max.h"

#include "tulmar/math/Bucket.h"
#include "vantor/render/FrameBuffer.h"
#include "vantor/scene/RenderElementData.h"

namespace Tulmar::Vantor {

/// Reads the group `locator` of `data`, lets `change` edit it and writes it back.
template <typename G, typename F>
void editGroup(RenderElementData& data, const DataObjects::PropertyLocator<G>& locator, F&& change) {
    G group = data.get(locator);
    change(group);
    data.set(locator, group);
}

/// The parts of every element of the plug-in that do not depend on its 3ds Max base class: naming at
/// construction, the render set-up wrapper and the copy of its output after a render.
namespace ElementCommon {
/// The class name, made unique among the element names of the current render-element manager.
MSTR uniqueElementName(const String& className);
/// Type, name and antialiasing of `data` (antialiasing forced on for the shading kinds, with error 13).
void fillCommonData(const RenderElementClassDescBase& desc, const MCHAR* name, bool filter, RenderElementData& data);
/// Copies channel `channel` of `frameBuffer` into `bitmap`; error 3 with its "Go to website" action without one.
i32 copyToBitmap(const IFrameBuffer& frameBuffer, i32 channel, const Bucket& region, PBBitmap* bitmap);
} // namespace ElementCommon

/// The element template over 3ds Max's `MaxRenderElement` (render elements) or `MaxBakeElement10` (bake
/// elements): identity from the class descriptor, one parameter block with the six common parameters, the
/// standard element accessors, persistence and cloning. An element class adds its set-up step,
/// `fillElementParams`.
template <typename Base> class GenericRenderElement : public Base {
public:
    explicit GenericRenderElement(RenderElementClassDescBase* desc)
        : mDesc(desc) {
        mDesc->MakeAutoParamBlocks(this);
        setName(ElementCommon::uniqueElementName(mDesc->className()));
    }
    ~GenericRenderElement() override = default;

    void GetClassName(MSTR& name) override { name = MSTR(mDesc->ClassName()); }
    SClass_ID SuperClassID() override { return mDesc->SuperClassID(); }
    Class_ID ClassID() override { return mDesc->ClassID(); }
    void DeleteThis() override { delete this; }
    using Base::GetInterface;

    int NumParamBlocks() override { return 1; }
    IParamBlock2* GetParamBlock(int) override { return mBlock; }
    IParamBlock2* GetParamBlockByID(BlockID) override { return mBlock; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return mBlock; }
    void SetReference(int, RefTargetHandle target) override { mBlock = static_cast<IParamBlock2*>(target); }
    int NumSubs() override { return 1; }
    Animatable* SubAnim(int) override { return mBlock; }
    MSTR SubAnimName(int) override { return MSTR(L"Parameters"); }

    /// The element name travels as the effect's name too.
    IOResult Save(ISave* isave) override {
        this->name = MSTR(ElementName());
        return SpecialFX::Save(isave);
    }
    IOResult Load(ILoad* iload) override { return SpecialFX::Load(iload); }
    RefTargetHandle Clone(RemapDir& remap) override {
        auto* const clone = static_cast<GenericRenderElement*>(mDesc->Create(FALSE));
        if (clone == nullptr) {
            return nullptr;
        }
        for (int i = 0; i < NumRefs(); ++i) {
            clone->ReplaceReference(i, remap.CloneRef(GetReference(i)));
        }
        this->BaseClone(this, clone, remap);
        return clone;
    }
    MSTR GetName() override { return MSTR(mDesc->ClassName()); }
    /// The render setup's rollouts of the element: its block's automatic rollout with the element's dialog
    /// procedure; none for an element without a rollout.
    IRenderElementParamDlg* CreateParamDialog(IRendParams* params) override {
        return mDesc->CreateParamDialogs(params, this);
    }

    void SetEnabled(const BOOL on) override { mBlock->SetValue(ElementParam::ENABLED, 0, on); }
    BOOL IsEnabled() const override { return block().GetInt(ElementParam::ENABLED, 0); }
    void SetFilterEnabled(const BOOL on) override { mBlock->SetValue(ElementParam::FILTER, 0, on); }
    BOOL IsFilterEnabled() const override { return block().GetInt(ElementParam::FILTER, 0); }
    BOOL BlendOnMultipass() const override { return TRUE; }
    BOOL AtmosphereApplied() const override { return block().GetInt(ElementParam::APPLY_ATMOSPHERE, 0); }
    BOOL ShadowsApplied() const override { return block().GetInt(ElementParam::SHADOWS, 0); }
    void SetElementName(const MCHAR* text) override { mBlock->SetValue(ElementParam::ELEMENT_NAME, 0, text); }
    const MCHAR* ElementName() const override {
        const MCHAR* text = block().GetStr(ElementParam::ELEMENT_NAME, 0);
        return text != nullptr ? text : L"";
    }
    void SetPBBitmap(PBBitmap*& bitmap) const override { block().SetValue(ElementParam::BITMAP, 0, bitmap); }
    void GetPBBitmap(PBBitmap*& bitmap) const override { bitmap = block().GetBitmap(ElementParam::BITMAP, 0); }

    /// The class's own part of the element's render set-up; the template's adds nothing.
    virtual void fillElementParams(const ElementSetup&, RenderElementData&) {}

    /// The whole set-up of the element for one render into `data`.
    void fillElementData(const ElementSetup& setup, RenderElementData& data) {
        ElementCommon::fillCommonData(*mDesc, ElementName(), IsFilterEnabled() != FALSE, data);
        fillElementParams(setup, data);
    }
    /// Copies the element's output (channel `channel` of `frameBuffer`) into its output bitmap.
    i32 copyElementToBitmap(const IFrameBuffer& frameBuffer, const i32 channel, const Bucket& region) {
        PBBitmap* bitmap = nullptr;
        GetPBBitmap(bitmap);
        return ElementCommon::copyToBitmap(frameBuffer, channel, region, bitmap);
    }

    RenderElementClassDescBase& descriptor() const { return *mDesc; }
    IParamBlock2& block() const { return *mBlock; }
    /// The render core's flag for this element, as the element handler last stored it.
    i32 elementFlag = 0;

private:
    void setName(const MSTR& text) { mBlock->SetValue(ElementParam::ELEMENT_NAME, 0, text.data()); }

    RenderElementClassDescBase* mDesc;
    IParamBlock2* mBlock = nullptr;
};

using RenderElementBase = GenericRenderElement<MaxRenderElement>;
using BakeElementBase = GenericRenderElement<MaxBakeElement10>;

/// One of the plug-in's own render or bake elements.
bool isOwnRenderElement(IRenderElement* element);
/// The plug-in's render element behind `element`, or null.
RenderElementBase* asOwnRenderElement(IRenderElement* element);
/// The plug-in's bake element behind `element`, or null.
BakeElementBase* asOwnBakeElement(IRenderElement* element);

} // namespace Tulmar::Vantor
