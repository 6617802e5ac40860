#pragma once

// The standard maps: carriers whose evaluation is given per class as functions of the map's inputs.

#include "Carrier.h"

#include "maxsdk/Bitmap.h"
#include "maxsdk/BitmapManager.h"
#include "maxsdk/Curve.h"
#include "maxsdk/ShadeContext.h"
#include "maxsdk/StdMaps.h"
#include "maxsdk/TexDisplay.h"
#include "maxsdk/TexOutput.h"
#include "maxsdk/UVGen.h"
#include "maxsdk/XYZGen.h"

namespace MaxStandIn {

/// What one evaluation of a standard map reads: its block at the context's time, its coordinate
/// generators and its curve.
class MapInputs {
public:
    MapInputs(Texmap& map, IParamBlock2* block, ShadeContext& sc)
        : map(map)
        , block(block)
        , sc(sc)
        , t(sc.CurTime()) {}

    float number(ParamID id) const { return block ? block->GetFloat(id, t) : 0.f; }
    int integer(ParamID id) const { return block ? block->GetInt(id, t) : 0; }
    AColor color(ParamID id) const { return block ? AColor(block->GetColor(id, t), 1.f) : AColor(); }
    Texmap* texmap(ParamID id) const;
    /// The sub-map's colour when it is set, switched on (`on` < 0: no switch) and maps are on; else the
    /// colour parameter.
    AColor colorOrMap(ParamID color, ParamID map, ParamID on) const;
    /// The sub-map's perturbation under the same conditions; else none.
    Point3 bumpOfMap(ParamID map, ParamID on) const;
    /// The placed coordinates of the map's UV generator (reference `ref`); the context's channel 1
    /// when it has none.
    Point3 uvw(int ref) const;
    /// The placed point of the map's XYZ generator (reference `ref`); the object point without one.
    Point3 xyz(int ref) const;
    /// Curve 0 of the curve control at `ref`; null without one.
    ICurve* curve(int ref) const;

    Texmap& map;
    IParamBlock2* block;
    ShadeContext& sc;
    TimeValue t;
};

using ColorEval = AColor (*)(const MapInputs& in);
using BumpEval = Point3 (*)(const MapInputs& in);

/// The descriptor of a standard map: its table, its evaluations and where its output is (-1: none).
class MapDesc : public CarrierDesc {
public:
    MapDesc(CarrierClass info, Factory factory, ColorEval color, BumpEval bump, int outputRef)
        : CarrierDesc(std::move(info), factory)
        , color(color)
        , bump(bump)
        , outputRef(outputRef) {}

    const ColorEval color;
    const BumpEval bump;
    const int outputRef;
};

/// A standard map over the SDK map class `Base` (Texmap, or BitmapTex for the bitmap map).
template <typename Base> class StandardMap : public CarrierObject<Base> {
public:
    explicit StandardMap(CarrierDesc& desc)
        : CarrierObject<Base>(desc)
        , mMapDesc(static_cast<MapDesc&>(desc)) {}

    AColor EvalColor(ShadeContext& sc) override {
        const MapInputs in(*this, this->block(), sc);
        const AColor c = mMapDesc.color ? mMapDesc.color(in) : AColor(0.f, 0.f, 0.f, 1.f);
        TextureOutput* out = output();
        return out ? out->Filter(c) : c;
    }
    Point3 EvalNormalPerturb(ShadeContext& sc) override {
        const MapInputs in(*this, this->block(), sc);
        const Point3 d = mMapDesc.bump ? mMapDesc.bump(in) : Point3(0.f, 0.f, 0.f);
        TextureOutput* out = output();
        return out ? out->Filter(d) : d;
    }

    BOOL SupportTexDisplay() override { return TRUE; }
    /// The map rendered over its tile at the maker's size (or the forced one), as colour or as its
    /// mono value; `valid` is narrowed to the map's validity.
    BITMAPINFO* GetVPDisplayDIB(TimeValue t, TexHandleMaker& maker, Interval& valid, BOOL mono = FALSE, int forceW = 0,
                                int forceH = 0) override {
        valid &= this->Validity(t);
        BitmapInfo info;
        info.SetWidth(forceW > 0 ? forceW : maker.Size());
        info.SetHeight(forceH > 0 ? forceH : maker.Size());
        info.SetType(BMM_FLOAT_RGBA_32);
        Bitmap* image = TheManager ? TheManager->Create(&info) : nullptr;
        if (!image) {
            return nullptr;
        }
        this->RenderBitmap(t, image);
        if (mono) {
            std::vector<BMM_Color_fl> row(size_t(image->Width()));
            for (int y = 0; y < image->Height(); ++y) {
                image->GetPixels(0, y, image->Width(), row.data());
                for (BMM_Color_fl& pixel : row) {
                    const float grey = (pixel.r + pixel.g + pixel.b) * (1.f / 3.f);
                    pixel = BMM_Color_fl{grey, grey, grey, pixel.a};
                }
                image->PutPixels(0, y, image->Width(), row.data());
            }
        }
        BITMAPINFO* dib = maker.BitmapToDIB(image, 0, 0, TRUE, TRUE);
        image->DeleteThis();
        return dib;
    }

    UVGen* GetTheUVGen() override { return findPart<UVGen>(); }
    XYZGen* GetTheXYZGen() override { return findPart<XYZGen>(); }
    void GetUVTransform(Matrix3& uvtrans) override {
        if (UVGen* gen = GetTheUVGen()) {
            gen->GetUVTransform(uvtrans);
        } else {
            uvtrans.IdentityMatrix();
        }
    }
    int GetTextureTiling() override {
        UVGen* gen = GetTheUVGen();
        return gen ? gen->GetTextureTiling() : U_WRAP | V_WRAP;
    }
    int GetUVWSource() override {
        UVGen* gen = GetTheUVGen();
        return gen ? gen->GetUVWSource() : UVWSRC_EXPLICIT;
    }
    int GetMapChannel() override {
        UVGen* gen = GetTheUVGen();
        return gen ? gen->GetMapChannel() : 1;
    }
    void InitSlotType(int type) override {
        Base::InitSlotType(type);
        if (auto* gen = dynamic_cast<StdUVGen*>(GetTheUVGen())) {
            gen->InitSlotType(type);
        }
    }
    /// The coordinate generators' needs, as the map's own.
    ULONG LocalRequirements(int subMtlNum) override {
        ULONG requirements = 0;
        for (int i = 0; i < this->NumRefs(); ++i) {
            if (auto* gen = dynamic_cast<MtlBase*>(this->GetReference(i)); gen && isGenerator(gen)) {
                requirements |= gen->LocalRequirements(subMtlNum);
            }
        }
        return requirements;
    }
    void LocalMappingsRequired(int subMtlNum, BitArray& mapreq, BitArray& bumpreq) override {
        for (int i = 0; i < this->NumRefs(); ++i) {
            if (auto* gen = dynamic_cast<MtlBase*>(this->GetReference(i)); gen && isGenerator(gen)) {
                gen->LocalMappingsRequired(subMtlNum, mapreq, bumpreq);
            }
        }
    }

private:
    static bool isGenerator(MtlBase* part) { return dynamic_cast<UVGen*>(part) || dynamic_cast<XYZGen*>(part); }
    template <typename Part> Part* findPart() {
        for (int i = 0; i < this->NumRefs(); ++i) {
            if (auto* part = dynamic_cast<Part*>(this->GetReference(i))) {
                return part;
            }
        }
        return nullptr;
    }
    TextureOutput* output() {
        return mMapDesc.outputRef >= 0 ? dynamic_cast<TextureOutput*>(this->GetReference(mMapDesc.outputRef)) : nullptr;
    }

    MapDesc& mMapDesc;
};

/// The descriptor of the bitmap map.
MapDesc& bitmapMapDesc();

} // namespace MaxStandIn
