/*
 * Evaluates a bitmap texture and keeps track of who owns its image. The shading path is
 * evalBitmap, which reads the parameters through MapInputs, lets imagePoint turn the texture
 * coordinate into an image position, samples one pixel and then settles its alpha. BitmapMap
 * handles the file name, the loading, the asset listing and the cloning. The image pointer lives
 * in the block's bm_bitmap holder, while mLoaded remembers whether the map loaded that image
 * itself and so has to delete it. Evaluation loads nothing: LoadMapFiles or SetBitmap must have
 * supplied an image first.
 */
#include "StandardMap.h"

#include "maxsdk/Assets.h"
#include "maxsdk/Bitmap.h"
#include "maxsdk/BitmapManager.h"

#include <algorithm>
#include <cmath>

using namespace StdMapParams;

BaseInterface* BitmapTex::GetInterface(const Interface_ID id) {
    return id == BITMAPTEX_INTERFACE ? static_cast<BaseInterface*>(this) : Texmap::GetInterface(id);
}

namespace MaxStandIn {

namespace {

// Alpha sources (bm_alphaSource) and outputs.
constexpr int ALPHA_FILE = 0;
constexpr int ALPHA_RGB = 1;
constexpr int ALPHA_NONE = 2;
constexpr int MONO_ALPHA = 1;
constexpr int RGB_ALPHA = 1;

/// Where (u, v) falls in the image: (0, 0) is its top-left corner, (1, 1) its bottom-right one, v
/// up in the map's coordinates. False when the point lies outside the placed image.
bool imagePoint(const MapInputs& in, const Point3& uvw, float& x, float& y) {
    // Image rows run downwards while v runs upwards, so (0.25, 0.75) becomes x 0.25, y 0.25.
    x = uvw.x;
    y = 1.f - uvw.y;
    if (!in.integer(bm_apply)) {
        return x >= 0.f && x <= 1.f && y >= 0.f && y <= 1.f;
    }
    const float cu = in.number(bm_clipu);
    const float cv = in.number(bm_clipv);
    const float cw = in.number(bm_clipw);
    const float ch = in.number(bm_cliph);
    // Cropping stretches the clip rectangle over the whole tile: with clipu 0.25 and clipw 0.5, x
    // = 0.5 reads the image at 0.25 + 0.5 * 0.5 = 0.5, and x = 1 at 0.75. Coordinates beyond the
    // tile are clamped to its edge, so this branch never reports a point as outside.
    if (in.integer(bm_crop_place) == 0) {
        x = cu + std::clamp(x, 0.f, 1.f) * cw;
        y = cv + std::clamp(y, 0.f, 1.f) * ch;
        return true;
    }
    // Placing shrinks the whole image into the clip rectangle: with clipu 0.25 and clipw 0.5, x =
    // 0.375 reads the image at 0.25, and x = 0.1 is outside. An empty rectangle is rejected here
    // because its sides are the divisors below.
    if (cw <= 0.f || ch <= 0.f || x < cu || x > cu + cw || y < cv || y > cv + ch) {
        return false;
    }
    x = (x - cu) / cw;
    y = (y - cv) / ch;
    return true;
}

/// The bitmap map: samples the nearest pixel of its image (linear values), placed by its UV generator
/// and its crop or place rectangle; alpha from the file, from the RGB intensity or opaque.
AColor evalBitmap(const MapInputs& in) {
    PBBitmap* holder = in.block ? in.block->GetBitmap(bm_bitmap, in.t) : nullptr;
    Bitmap* bm = holder ? holder->bm : nullptr;
    // A map with no usable image is opaque black, unlike a point outside the placed image, which
    // is fully transparent.
    if (!bm || bm->Width() <= 0 || bm->Height() <= 0) {
        return AColor(0.f, 0.f, 0.f, 1.f);
    }
    float x = 0.f;
    float y = 0.f;
    if (!imagePoint(in, in.uvw(BMTEX_UVGEN_REF), x, y)) {
        return AColor(0.f, 0.f, 0.f, 0.f);
    }
    // The upper clamp matters at the far edge: x = 1 in an image 256 wide gives 256, which is
    // brought back to the last column, 255.
    const int px = std::clamp(int(std::floor(x * float(bm->Width()))), 0, bm->Width() - 1);
    const int py = std::clamp(int(std::floor(y * float(bm->Height()))), 0, bm->Height() - 1);
    BMM_Color_fl pixel;
    if (!bm->GetLinearPixels(px, py, 1, &pixel)) {
        return AColor(0.f, 0.f, 0.f, 0.f);
    }
    AColor c(pixel.r, pixel.g, pixel.b, bm->HasAlpha() ? pixel.a : 1.f);
    switch (in.integer(bm_alphaSource)) {
    // The intensity is the plain mean, so (0.3, 0.6, 0.9) gets alpha 0.6. The colour itself is not
    // multiplied by it.
    case ALPHA_RGB:
        c.a = (c.r + c.g + c.b) * (1.f / 3.f);
        break;
    case ALPHA_NONE:
        c.a = 1.f;
        break;
    // Takes ALPHA_FILE and any unlisted value. Colour not marked as premultiplied is multiplied
    // here: (0.8, 0.4, 0.2) with alpha 0.5 becomes (0.4, 0.2, 0.1). Without a file alpha the
    // factor is 1 and nothing changes.
    default:
        if (!in.integer(bm_premultAlpha)) {
            c = AColor(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
        }
        break;
    }
    // Comes after the switch so that the grey shows the alpha chosen there, not the one read from
    // the file.
    if (in.integer(bm_rgbOutput) == RGB_ALPHA) {
        c = AColor(c.a, c.a, c.a, c.a);
    }
    return c;
}

class BitmapMap : public StandardMap<BitmapTex> {
public:
    using StandardMap::StandardMap;
    // The body runs before the base class's members are destroyed, so releaseLoaded can still
    // reach the reference slots through block().
    ~BitmapMap() override { releaseLoaded(); }

    float EvalMono(ShadeContext& sc) override {
        const AColor c = EvalColor(sc);
        // Without a block the result falls back to the mean of the three channels.
        return block() && block()->GetInt(bm_monoOutput, sc.CurTime()) == MONO_ALPHA ? c.a
                                                                                     : (c.r + c.g + c.b) * (1.f / 3.f);
    }

    Bitmap* GetBitmap(const TimeValue t) override {
        PBBitmap* holder = block() ? block()->GetBitmap(bm_bitmap, t) : nullptr;
        return holder ? holder->bm : nullptr;
    }
    const MCHAR* GetMapName() override { return block() ? block()->GetStr(bm_filename) : L""; }
    void SetMapName(const MCHAR* name) override {
        if (!block()) {
            return;
        }
        // Must precede the new values: the holder still points to the old image here, so
        // releaseLoaded can clear that pointer before deleting the image. The new file is not
        // loaded until LoadMapFiles is called.
        releaseLoaded();
        block()->SetValue(bm_filename, 0, name);
        const PBBitmap file(MSTR(name ? name : L""));
        block()->SetValue(bm_bitmap, 0, &file);
    }
    void SetBitmap(Bitmap* bm) override {
        if (!block()) {
            return;
        }
        // The image pointer needs a holder to live in, so one is made from the current file name
        // when the block has none.
        if (!block()->GetBitmap(bm_bitmap)) {
            const PBBitmap file{MSTR(GetMapName())};
            block()->SetValue(bm_bitmap, 0, &file);
        }
        if (PBBitmap* holder = block()->GetBitmap(bm_bitmap)) {
            releaseLoaded();
            holder->bm = bm;
        }
    }

    /// Loads the named file through the bitmap manager unless an image is there; 0 when it fails.
    int LoadMapFiles(const TimeValue t) override {
        if (GetBitmap(t)) {
            return 1;
        }
        const MSTR name(GetMapName());
        // A map that names no file has nothing to load, which counts as success. A map without a
        // block also ends here, since its name is empty.
        if (name.Length() == 0) {
            return 1;
        }
        BitmapInfo info(name.data());
        Bitmap* loaded = TheManager ? TheManager->Load(&info) : nullptr;
        if (!loaded) {
            return 0;
        }
        SetBitmap(loaded);
        // Must follow SetBitmap, which calls releaseLoaded: with mLoaded already set, the image
        // just loaded would be deleted at once.
        mLoaded = loaded;
        return 1;
    }

    /// Records the map's file (once per enumeration under FILE_ENUM_CHECK_AWORK1), then what it
    /// refers to.
    void EnumAuxFiles(AssetEnumCallback& callback, const DWORD flags) override {
        if ((flags & FILE_ENUM_CHECK_AWORK1) && TestAFlag(A_WORK1)) {
            return;
        }
        const MSTR name(GetMapName());
        if (name.Length() > 0) {
            const auto asset = MaxSDK::AssetManagement::IAssetManager::GetInstance()->GetAsset(
                name, MaxSDK::AssetManagement::kBitmapAsset);
            // With FILE_ENUM_MISSING_ONLY, a file whose full path can be found is left out.
            if (!(flags & FILE_ENUM_MISSING_ONLY) || asset.GetFullFilePath().Length() == 0) {
                callback.RecordAsset(asset);
            }
        }
        StandardMap::EnumAuxFiles(callback, flags);
    }

    RefTargetHandle Clone(RemapDir& remap) override {
        // The cast needs the base clone to come from this class's own factory, makeBitmapMap.
        auto* copy = static_cast<BitmapMap*>(StandardMap::Clone(remap));
        // An image the map loaded itself stays its own; the clone loads its own copy when asked.
        if (GetBitmap(0) != mLoaded) {
            // The clone shares this pointer without owning it: its mLoaded stays null, so its
            // destructor leaves the image alone.
            copy->SetBitmap(GetBitmap(0));
        }
        return copy;
    }

private:
    /// Frees an image the map loaded itself (one handed to SetBitmap stays its owner's).
    void releaseLoaded() {
        if (!mLoaded) {
            return;
        }
        Bitmap* loaded = mLoaded;
        mLoaded = nullptr;
        // The holder may have been given another image since, so its pointer is cleared only if it
        // is still the one about to be deleted.
        if (block() && block()->GetBitmap(bm_bitmap) && block()->GetBitmap(bm_bitmap)->bm == loaded) {
            block()->GetBitmap(bm_bitmap)->bm = nullptr;
        }
        loaded->DeleteThis();
    }

    // Set only by LoadMapFiles; null while the map has no image of its own to delete.
    Bitmap* mLoaded = nullptr;
};

MtlBase* makeBitmapMap(CarrierDesc& desc) {
    return new BitmapMap(desc);
}

} // namespace

MapDesc& bitmapMapDesc() {
    // The order of the reference list fixes the reference numbers: generator 0, block 1, output 2.
    // The BMTEX_ constants used for lookups must agree with it. The clip defaults 0, 0, 1, 1 cover
    // the whole image.
    static MapDesc desc({L"Bitmap",
                         TEXMAP_CLASS_ID,
                         BMTEX_CLASS_ID,
                         TEXMAP_CAT_2D,
                         {CarrierRef::UVGen, CarrierRef::Block, CarrierRef::Output},
                         {
                             {bm_clipu, L"clipu", TYPE_FLOAT},
                             {bm_clipv, L"clipv", TYPE_FLOAT},
                             {bm_clipw, L"clipw", TYPE_FLOAT, 1.f},
                             {bm_cliph, L"cliph", TYPE_FLOAT, 1.f},
                             {bm_jitter, L"jitter", TYPE_FLOAT, 1.f},
                             {bm_apply, L"apply", TYPE_BOOL},
                             {bm_crop_place, L"cropPlace", TYPE_INT},
                             {bm_filtering, L"filtering", TYPE_INT},
                             {bm_monoOutput, L"monoOutput", TYPE_INT},
                             {bm_rgbOutput, L"rgbOutput", TYPE_INT},
                             {bm_alphaSource, L"alphaSource", TYPE_INT},
                             {bm_premultAlpha, L"preMultAlpha", TYPE_BOOL, 1.f},
                             {bm_bitmap, L"bitmap", TYPE_BITMAP},
                             {bm_filename, L"fileName", TYPE_FILENAME, L""},
                         },
                         {}},
                        makeBitmapMap, evalBitmap, nullptr, BMTEX_TEXOUT_REF);
    return desc;
}

} // namespace MaxStandIn
