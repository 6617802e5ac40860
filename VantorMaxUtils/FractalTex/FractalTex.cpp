/*
 * Makes a 2D fractal available as a 3ds Max texture map. The parameter block and the UVGen hold
 * the settings, and convertToIMap turns both into a new render-core map at a given time. The
 * viewport image takes the same path: it converts the map, removes the placement, evaluates the
 * result pixel by pixel and hands the bitmap to Max. The descriptors are namespace-scope objects
 * that depend on their order here: the class descriptor first, then the block that points to it,
 * then the call that fills the block.
 */
#include "VantorMaxUtils/FractalTex/FractalTex.h"

#include "VantorMaxShared/ColorOrMapParams.h"
#include "VantorMaxShared/TexmapEval.h"
#include "VantorMaxShared/UvwContext.h"
#include "VantorMaxShared/maps/IMapHolders.h"
#include "VantorMaxShared/maps/TexmapToIMapConverter.h"
#include "VantorMaxShared/maps/contexts/MaxToVantorShadeContext.h"
#include "VantorMaxUtils/Common/BlockParams.h"
#include "VantorMaxUtils/Common/PreviewRenderer.h"

#include "tintlib/FractalMap.h"
#include "tintlib/PreparedInputs.h"
#include "vantor/scene/MapCache.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Tulmar::Vantor {

using namespace FractalTexParams;

namespace {

RegisteredClassDesc<FractalTex> classDesc(FRACTAL_TEX_CLASS_ID, TEXMAP_CLASS_ID, u"VantorFractal2D",
                                          String(TEXMAP_CAT_2D), {}, CLASS_DESC_DEVELOPMENT_ONLY);

enum : StringResID {
    S_ROLLOUT = 5649,
    S_BLOCK = 5650,
    // Numbered on from here to S_UV_GEN = 8154, so the order of these enumerators has to match the
    // string table.
    S_TYPE = 8146,
    S_ITERATIONS,
    S_POWER,
    S_MANDELRECT_S,
    S_MANDELRECT_R,
    S_MANDELRECT_F,
    S_JULIA_REAL,
    S_JULIA_IMAGINARY,
    S_UV_GEN,
};

void buildBlock(ParamBlockDesc2& block) {
    block.SetVersion(FRACTAL_TEX_BLOCK_VERSION);
    block.SetRefNo(0);
    block.AddRollout({0, 5075, S_ROLLOUT, 0, 0, nullptr});
    // The map itself holds the UVGen as its reference 1, and P_OWNERS_REF makes the block only
    // refer to it. The number must differ from the block's own reference, 0.
    block.AddParam(UV_GEN, L"uvGen", TYPE_REFTARG, P_OWNERS_REF, S_UV_GEN).RefNo(1);
    // The stored value is cast to FractalMap::Type in convertToIMap, so the item values 0..2 must
    // keep agreeing with that enum; the order of the string ids has no meaning for it.
    block.AddParam(TYPE, L"type", TYPE_INT, P_ANIMATABLE, S_TYPE)
        .Default(0)
        .Range(0, 2)
        .BindControl(TYPE_INT_COMBOBOX, {5186})
        .ComboItems({{5654, 0}, {5655, 1}, {5653, 2}});
    block.AddParam(ITERATIONS, L"iterations", TYPE_INT, P_ANIMATABLE, S_ITERATIONS)
        .Default(100)
        .Range(1, 999)
        .BindControl(TYPE_SPINNER, {5184, 5185});
    addFloatSpinner(block, POWER, L"power", S_POWER, 2.f, -99.f, 99.f, {5298, 5300});
    addFloatSpinner(block, MANDELRECT_S, L"mandelrectS", S_MANDELRECT_S, 2.f, -99.f, 99.f, {5305, 5306});
    addFloatSpinner(block, MANDELRECT_R, L"mandelrectR", S_MANDELRECT_R, 0.5f, 0.001f, 1.f, {5303, 5304});
    addFloatSpinner(block, MANDELRECT_F, L"mandelrectF", S_MANDELRECT_F, 1.f, 0.1f, 10.f, {5301, 5302});
    addFloatSpinner(block, JULIA_REAL, L"juliaRealConstant", S_JULIA_REAL, -0.74543f, -2.f, 2.f, {5199, 5200});
    addFloatSpinner(block, JULIA_IMAGINARY, L"juliaImaginaryConstant", S_JULIA_IMAGINARY, -0.11301f, -2.f, 2.f,
                    {5197, 5198});
}

ParamBlockDesc2 blockDesc(0, L"VantorFractalMapPb", S_BLOCK, &classDesc, P_AUTO_CONSTRUCT | P_AUTO_UI | P_VERSION);
// The bool exists only so that its initialiser fills the block during static initialisation, after
// the block has been constructed.
[[maybe_unused]] const bool blockBuilt = (buildBlock(blockDesc), true);

} // namespace

ParamDlg* FractalTex::CreateParamDlg(HWND hwMtlEdit, IMtlParams* imp) {
    IAutoMParamDlg* const dlg = descriptor->CreateParamDlgs(hwMtlEdit, imp, this);
    descriptor->RestoreRolloutState();
    // Without the block's dialog there is nothing to attach the coordinates to, so the UVGen's
    // rollout is not created either.
    if (dlg && uvGen) {
        ParamDlg* const coordinates = uvGen->CreateParamDlg(hwMtlEdit, imp);
        uvGenDlg() = coordinates;
        if (coordinates) {
            // Joins the coordinates to the block's dialog, so that the editor deals with the one
            // dialog returned here.
            dlg->AddDlg(coordinates);
        }
        // Repeated because the coordinates rollout did not exist yet at the first call.
        descriptor->RestoreRolloutState();
    }
    return dlg;
}

void FractalTex::Reset() {
    UvGenMapHolderTexmap::Reset();
    if (uvGen) {
        uvGen->Reset();
    }
}

SharedPtr<IMap> FractalTex::convertToIMap(const TimeValue t, ConversionContext&) {
    Interval valid = FOREVER;
    if (uvGen) {
        // Brings the UVGen to time t before convertUvGen reads it below. The interval is only
        // needed for the call and is dropped afterwards.
        uvGen->Update(t, valid);
    }
    auto map = makeShared<FractalMap>();
    FractalMap::FractalMapData& data = map->data();
    // A stored type goes through the range helper before the cast, while the other parameters are
    // read as they are.
    data.set(data.type, FractalMap::Type(getIntInRange(*pblock, TYPE, t)));
    data.set(data.iterations, pblock->GetInt(ITERATIONS, t));
    data.set(data.mandelbrotPower, pblock->GetFloat(POWER, t));
    data.set(data.mandelrectF, pblock->GetFloat(MANDELRECT_F, t));
    data.set(data.mandelrectS, pblock->GetFloat(MANDELRECT_S, t));
    data.set(data.mandelrectR, pblock->GetFloat(MANDELRECT_R, t));
    data.set(data.juliaConstant, Vector2(pblock->GetFloat(JULIA_REAL, t), pblock->GetFloat(JULIA_IMAGINARY, t)));
    // Without a UVGen the map keeps the mapper it was created with.
    if (uvGen) {
        data.set(data.uvMapper, EntityHolder<UvMapper>(convertUvGen(*uvGen, t)));
    }
    return map;
}

BITMAPINFO* FractalTex::GetVPDisplayDIB(const TimeValue t, TexHandleMaker& maker, Interval& valid, BOOL,
                                        const int forceW, const int forceH) {
    valid = FOREVER;
    // Starts from FOREVER and passes the interval on, so that Max can tell how long the image
    // stays usable.
    updateTexmapTree(this, t, valid);
    // A larger size asked for by the maker wins; a smaller one is raised to 1024.
    const int side = std::max(maker.Size(), 1024);
    const PreviewBitmap bitmap = makePreviewBitmap(L"VantorFractalTemp", side);
    if (!bitmap) {
        return nullptr;
    }

    TexmapToIMapConverter converter(TexmapToIMapConverter::Options{});
    // Needed only to satisfy the signature, since convertToIMap ignores its context.
    ConversionContext context(&converter, nullptr, {}, false);
    const SharedPtr<IMap> built = convertToIMap(t, context);
    // The cast relies on convertToIMap creating a FractalMap; returning another map type there
    // would break it.
    auto* const fractal = static_cast<FractalMap*>(built.get());
    // One unit square of the fractal, whatever the placement.
    if (const EntityHolder<UvMapper> mapper = fractal->data().get(fractal->data().uvMapper); mapper.get()) {
        mapper->data().set(mapper->data().uvTransform, AffineTm());
        fractal->data().set(fractal->data().uvMapper, mapper);
    }
    PreparedColorOrMap prepared;
    prepareColorOrMap(prepared, ColorOrMap(Rgb(0.f, 0.f, 0.f, 0.f), built, true));

    // Clamping comes first because a value outside WORD's range has no defined conversion. The
    // fraction is cut off: 0.5 gives 32767.
    const auto toWord = [](const f32 c) { return WORD(std::clamp(c, 0.f, 1.f) * 65535.f); };
    // One row, overwritten for each line of the bitmap.
    std::vector<BMM_Color_64> pixels(static_cast<size_t>(side));
    UvwContext uvw(t);
    MapCache cache;
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) {
            // Samples pixel centres, with v running upwards while rows run downwards. At side
            // 1024, pixel (0, 0) gets u = 0.5 / 1024 ≈ 0.0005 and v ≈ 0.9995, the top left corner
            // of the unit square.
            uvw.setUvw(Point3((float(j) + 0.5f) / float(side), 1.f - (float(i) + 0.5f) / float(side), 0.f));
            const MaxToVantorShadeContext point(uvw);
            const RgbAlpha c = Tulmar::Detail::evalColor(prepared, point, &cache);
            pixels[size_t(j)] = BMM_Color_64{toWord(c.color.r), toWord(c.color.g), toWord(c.color.b), toWord(c.alpha)};
        }
        bitmap->PutPixels(0, i, side, pixels.data());
    }
    // The UVGen's symmetry flags carry its tiling and mirroring to the viewport, as the pixels
    // themselves show a single unit square.
    return maker.BitmapToDIB(bitmap.get(), uvGen ? uvGen->SymFlags() : 0, 0, forceW, forceH);
}

RegisteredClassDesc<FractalTex>& fractalTexClassDesc() {
    return classDesc;
}

ParamBlockDesc2& fractalTexBlockDesc() {
    return blockDesc;
}

} // namespace Tulmar::Vantor
