#pragma once

#include "VantorMax/renderElements/GenericRenderElement.h"

namespace Tulmar::Vantor {

/// The bake interface of 3ds Max over the element's parameter block and its table of bake parameters, which the
/// render-to-texture tools list, read and write. The table comes from the descriptor at creation and is not saved.
class VantorBakeElement : public BakeElementBase {
public:
    explicit VantorBakeElement(RenderElementClassDescBase* desc);

    void SetOutputSz(int x, int y) override;
    void GetOutputSz(int& x, int& y) const override;
    void SetFileName(const MCHAR* name) override;
    const MCHAR* GetFileName() const override;
    void SetFileType(const MCHAR* type) override;
    const MCHAR* GetFileType() const override;
    void SetFileNameUnique(BOOL on) override;
    BOOL IsFileNameUnique() const override;
    void SetRenderBitmap(Bitmap* bitmap) override { mRenderBitmap = bitmap; }
    Bitmap* GetRenderBitmap() const override { return mRenderBitmap; }
    void SetLightApplied(BOOL on) override;
    BOOL IsLightApplied() const override;
    void SetShadowApplied(BOOL on) override;
    BOOL IsShadowApplied() const override { return ShadowsApplied(); }
    void SetAtmosphereApplied(BOOL on) override;
    BOOL IsAtmosphereApplied() const override { return AtmosphereApplied(); }

    // The bake parameters, by index from 1 (the base FindParamByName answers) to GetNParams(). An index outside
    // gives an empty name, type 0, an empty value and a set that changes nothing.
    int GetNParams() const override { return mParams.size(); }
    const MCHAR* GetParamName(int i) override;
    int FindParamByName(const MCHAR* name) override;
    int GetParamType(int i) override;
    /// Not offered: the parameters are read and written through the FPValue forms. Stops.
    int GetParamValue(int i) override;
    void SetParamValue(int i, int value) override;
    FPValue GetParamFPValue(int i) override;
    void SetParamFPValue(int i, FPValue value) override;
    FPValue GetParamFPValueMin(int i) override;
    FPValue GetParamFPValueMax(int i) override;
    void SetBackgroundColor(AColor color) override;
    /// Alpha always 1.
    AColor GetBackgroundColor() override;

private:
    /// The record at 1-based `i`; null outside the table.
    const BakeParamRecord* record(int i) const;

    Bitmap* mRenderBitmap = nullptr;
    Stack<BakeParamRecord> mParams;
    std::wstring mNameBuffer;
};

/// The beauty bake element: the denoise switch becomes the virtual beauty's denoise amount.
class BeautyBakeElement final : public VantorBakeElement {
public:
    using VantorBakeElement::VantorBakeElement;
    void fillElementParams(const ElementSetup& setup, RenderElementData& data) override;
};

/// Diffuse lighting, direct and indirect.
class DiffuseBakeElement final : public VantorBakeElement {
public:
    using VantorBakeElement::VantorBakeElement;
    void fillElementParams(const ElementSetup& setup, RenderElementData& data) override;
};

/// One source colour of the materials (`TYPE`: the render core's `SourceColorType`).
template <i32 TYPE> class SourceColorBakeElement final : public VantorBakeElement {
public:
    using VantorBakeElement::VantorBakeElement;
    void fillElementParams(const ElementSetup& setup, RenderElementData& data) override;
};
using DiffuseColorBakeElement = SourceColorBakeElement<0>;
using ReflectColorBakeElement = SourceColorBakeElement<2>;
using RefractColorBakeElement = SourceColorBakeElement<3>;
using TranslucencyColorBakeElement = SourceColorBakeElement<1>;

/// The emitted light.
class LightBakeElement final : public VantorBakeElement {
public:
    using VantorBakeElement::VantorBakeElement;
    void fillElementParams(const ElementSetup& setup, RenderElementData& data) override;
};

/// Ambient occlusion through a new shading-library AO map.
class AoBakeElement final : public VantorBakeElement {
public:
    using VantorBakeElement::VantorBakeElement;
    void fillElementParams(const ElementSetup& setup, RenderElementData& data) override;
};

/// The normal map: type, name and antialiasing only.
class NormalMapBakeElement final : public VantorBakeElement {
public:
    using VantorBakeElement::VantorBakeElement;
};

} // namespace Tulmar::Vantor
