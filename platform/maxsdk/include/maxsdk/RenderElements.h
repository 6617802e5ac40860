#pragma once

// Render elements (extra output passes of a render), bake elements (render to texture), the
// render element manager and the name maker that keeps element names unique.

#include "maxsdk/Effects.h"
#include "maxsdk/FPValue.h"

#include <memory>
#include <set>
#include <vector>

class IRendParams;
class PBBitmap;

#define IRENDERELEMENT_INTERFACE_ID 0xeffeeffe
#define IRENDERELEMENT_CLASS_ID Class_ID(0xeffeeffe, 0)
#define BAKE_ELEMENT_INTERFACE_ID 0xeffeefff
#define BAKE_ELEMENT8_INTERFACE_ID 0x1f2203c5
#define BAKE_ELEMENT10_INTERFACE_ID 0x3b6566df

/// A render element's rollouts in the render setup dialog.
using IRenderElementParamDlg = SFXParamDlg;

/// One output pass of a render.
class IRenderElement : public SpecialFX {
public:
    SClass_ID SuperClassID() override { return RENDER_ELEMENT_CLASS_ID; }
    void* GetInterface(ULONG id) override { return id == IRENDERELEMENT_INTERFACE_ID ? this : nullptr; }
    using SpecialFX::GetInterface;

    virtual void SetEnabled(BOOL on) = 0;
    virtual BOOL IsEnabled() const = 0;
    virtual void SetFilterEnabled(BOOL on) = 0;
    virtual BOOL IsFilterEnabled() const = 0;
    virtual BOOL BlendOnMultipass() const = 0;
    virtual BOOL AtmosphereApplied() const = 0;
    virtual BOOL ShadowsApplied() const = 0;
    virtual void SetElementName(const MCHAR* name) = 0;
    virtual const MCHAR* ElementName() const = 0;
    virtual void SetPBBitmap(PBBitmap*& bitmap) const = 0;
    virtual void GetPBBitmap(PBBitmap*& bitmap) const = 0;
    /// The element's rollouts in the render setup dialog's element page; null when it has none.
    virtual IRenderElementParamDlg* CreateParamDialog(IRendParams*) { return nullptr; }
};

/// The base of the host's render elements.
class MaxRenderElement : public IRenderElement {
public:
    void SetElementName(const MCHAR* name) override { elementName = MSTR(name); }
    const MCHAR* ElementName() const override { return elementName.data(); }
    void SetEnabled(const BOOL on) override { enabled = on; }
    BOOL IsEnabled() const override { return enabled; }
    void SetFilterEnabled(const BOOL on) override { filterEnabled = on; }
    BOOL IsFilterEnabled() const override { return filterEnabled; }
    BOOL BlendOnMultipass() const override { return TRUE; }
    BOOL AtmosphereApplied() const override { return FALSE; }
    BOOL ShadowsApplied() const override { return TRUE; }
    /// Keeps a copy of `bitmap` (none for null), as an element's parameter block does.
    void SetPBBitmap(PBBitmap*& bitmap) const override;
    /// The kept copy, or null.
    void GetPBBitmap(PBBitmap*& bitmap) const override { bitmap = mPbBitmap.get(); }

    MSTR elementName;
    BOOL enabled = TRUE;
    BOOL filterEnabled = TRUE;

private:
    std::shared_ptr<PBBitmap> mPbBitmap;
};

/// A render-to-texture output of one node.
class MaxBakeElement : public MaxRenderElement {
public:
    SClass_ID SuperClassID() override { return BAKE_ELEMENT_CLASS_ID; }
    void* GetInterface(ULONG id) override {
        return id == BAKE_ELEMENT_INTERFACE_ID ? this : MaxRenderElement::GetInterface(id);
    }
    using MaxRenderElement::GetInterface;

    virtual void SetOutputSz(int xSize, int ySize) = 0;
    virtual void GetOutputSz(int& xSize, int& ySize) const = 0;
    virtual void SetFileName(const MCHAR* name) = 0;
    virtual const MCHAR* GetFileName() const = 0;
    virtual void SetFileType(const MCHAR* type) = 0;
    virtual const MCHAR* GetFileType() const = 0;
    virtual void SetFileNameUnique(BOOL on) = 0;
    virtual BOOL IsFileNameUnique() const = 0;
    virtual void SetRenderBitmap(Bitmap* bitmap) = 0;
    virtual Bitmap* GetRenderBitmap() const = 0;
    virtual void SetLightApplied(BOOL on) = 0;
    virtual BOOL IsLightApplied() const = 0;
    virtual void SetShadowApplied(BOOL on) = 0;
    virtual BOOL IsShadowApplied() const = 0;
    virtual void SetAtmosphereApplied(BOOL on) = 0;
    virtual BOOL IsAtmosphereApplied() const = 0;
    /// The extra parameters the render-to-texture tools list, by index 1..GetNParams().
    virtual int GetNParams() const = 0;
    virtual const MCHAR* GetParamName(int i) = 0;
    /// 1..GetNParams(); 0 when no parameter has the name. Not every host version's table has it, so
    /// it has a body: the first parameter whose GetParamName equals `name`.
    virtual int FindParamByName(const MCHAR* name);
    /// 1 boolean, 2 integer, 3 float; 0 outside the parameters.
    virtual int GetParamType(int i) = 0;
    virtual int GetParamValue(int i) = 0;
    virtual void SetParamValue(int i, int value) = 0;
};

class MaxBakeElement8 : public MaxBakeElement {
public:
    void* GetInterface(ULONG id) override {
        return id == BAKE_ELEMENT8_INTERFACE_ID ? this : MaxBakeElement::GetInterface(id);
    }
    using MaxBakeElement::GetInterface;
    virtual FPValue GetParamFPValue(int i) = 0;
    virtual void SetParamFPValue(int i, FPValue value) = 0;
    virtual FPValue GetParamFPValueMin(int i) = 0;
    virtual FPValue GetParamFPValueMax(int i) = 0;
};

class MaxBakeElement10 : public MaxBakeElement8 {
public:
    void* GetInterface(ULONG id) override {
        return id == BAKE_ELEMENT10_INTERFACE_ID ? this : MaxBakeElement8::GetInterface(id);
    }
    using MaxBakeElement8::GetInterface;
    virtual void SetBackgroundColor(AColor color) = 0;
    virtual AColor GetBackgroundColor() = 0;
};

/// The render elements of the scene's renders.
class IRenderElementMgr {
public:
    IRenderElementMgr() = default;
    IRenderElementMgr(const IRenderElementMgr&) = delete;
    IRenderElementMgr& operator=(const IRenderElementMgr&) = delete;
    /// Deletes the elements it holds.
    virtual ~IRenderElementMgr();

    /// Takes `element` over; FALSE for null or one already held.
    virtual BOOL AddRenderElement(IRenderElement* element);
    /// Deletes the element; FALSE when it is not held.
    virtual BOOL RemoveRenderElement(IRenderElement* element);
    virtual void RemoveAllRenderElements();
    virtual int NumRenderElements() { return int(mElements.size()); }
    /// Null outside the list.
    virtual IRenderElement* GetRenderElement(int i);
    virtual void SetElementsActive(BOOL on) { mActive = on; }
    virtual BOOL GetElementsActive() const { return mActive; }
    virtual void SetDisplayElements(BOOL on) { mDisplay = on; }
    virtual BOOL GetDisplayElements() const { return mDisplay; }

private:
    std::vector<IRenderElement*> mElements;
    BOOL mActive = TRUE;
    BOOL mDisplay = TRUE;
};

/// The production render's element manager (the host keeps one); never null. The host empties it
/// (RemoveAllRenderElements) when it releases the scene.
IRenderElementMgr* GetCurRenderElementMgr();

/// Keeps a set of names and makes new names unique against it.
///
/// The rule (the one node names follow): a free name stays as it is; a taken one loses its
/// trailing digits and gets the smallest number from 001 up, at least three digits wide, that
/// makes it free ("Beauty" -> "Beauty001", "Beauty001" -> "Beauty002").
class NameMaker {
public:
    virtual ~NameMaker() = default;
    virtual void AddName(const MSTR& name) { mNames.insert(name.str()); }
    virtual BOOL NameExists(const MSTR& name) { return mNames.count(name.str()) ? TRUE : FALSE; }
    /// Changes `name` to a free name (leaving a free one as it is) and adds it.
    virtual void MakeUniqueName(MSTR& name);
    virtual int Count() const { return int(mNames.size()); }
    virtual void DeleteThis() { delete this; }

private:
    std::set<std::wstring> mNames;
};

/// A new name maker; with `initFromScene` it starts with the names of the scene's nodes.
NameMaker* NewNameMaker(BOOL initFromScene = TRUE);
