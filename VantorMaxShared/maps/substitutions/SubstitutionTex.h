#pragma once

#include "VantorMaxShared/maps/IMapHolder.h"

#include "max.h"

#include "tulmar/core/SharedPtr.h"
#include "vantor/scene/IMap.h"

namespace Tulmar::Vantor {

/// The 3ds Max map that stands, in a converter's private copy of a map tree, for a map that was
/// converted natively: 3ds Max evaluates it through the render-core map. It lives only inside such
/// copies, never in the scene or the material editor, so asking it for its parameter blocks, a
/// clone, a reset or a dialog is a broken invariant and stops.
class SubstitutionTex final : public Texmap, public IMapHolder {
public:
    /// Stands for `map` (kept referenced) with its native map `nativeMap`, which may be empty.
    SubstitutionTex(Texmap* map, SharedPtr<IMap> nativeMap);
    ~SubstitutionTex() override;

    void GetClassName(MSTR& name) override { name = MSTR(L"SubstitutionTex"); }
    Class_ID ClassID() override;
    int NumParamBlocks() override;
    RefTargetHandle Clone(RemapDir& remap) override;
    void Update(TimeValue t, Interval& valid) override;
    void Reset() override;
    Interval Validity(TimeValue) override { return FOREVER; }
    ParamDlg* CreateParamDlg(HWND, IMtlParams*) override;

    /// The native map's colour, mono value or bump on the render-core point of `sc` (or on the
    /// reverse context over `sc` when it has none); without a map its constant value.
    AColor EvalColor(ShadeContext& sc) override;
    float EvalMono(ShadeContext& sc) override;
    Point3 EvalNormalPerturb(ShadeContext& sc) override;

    /// A new reference to the native map, whatever the time and context.
    SharedPtr<IMap> getMap(TimeValue t, ConversionContext& context) override;

    /// The map this one stands for.
    Texmap* original() const;

private:
    SingleRefMaker mOriginal;
    SharedPtr<IMap> mNativeMap;
    PreparedColorOrMap mEvaluation;
};

inline const Class_ID SUBSTITUTION_TEX_CLASS_ID(0x7a0254bf, 0x65c10ed9);

} // namespace Tulmar::Vantor
