/*
 * Handles the walk over a render's reference makers that tells them the render begins, and the
 * later one that tells them it ended. Opening a walk sets the shared time that each visit passes
 * on. While the begin walk visits a maker, that maker reports its assets back to the same object
 * through the callbacks. Outside a slave the assets are collected by file name; on a slave,
 * declared files that cannot be found are swapped for local copies.
 */
#include "VantorMax/maxApi/RenderBeginEnum.h"

#include "VantorMax/core/DrAssets.h"
#include "VantorMax/core/SlaveMode.h"

#include "tulmar/io/Files.h"

namespace Tulmar::Vantor {

namespace {

using namespace MaxSDK::AssetManagement;

constexpr DWORD ENUM_FLAGS = 0x2704;
/// Assets come through accessors, so that a slave can point them at fetched copies.
constexpr DWORD SLAVE_ENUM_FLAGS = ENUM_FLAGS | FILE_ENUM_ACCESSOR_INTERFACE;
constexpr int ALPHA_FROM_IMAGE = 0;
constexpr int ALPHA_NONE = 2;

/// An image whose file has no alpha channel cannot give alpha: it renders opaque instead of transparent.
void fixBitmapAlpha(Texmap& map) {
    IParamBlock2* const block = map.GetParamBlock(0);
    if (block == nullptr) {
        return;
    }
    // Only a map that takes its alpha from the image is changed: source 0 with an image lacking
    // MAP_HAS_ALPHA becomes 2, while another source stays as the user set it.
    PBBitmap* const bitmap = block->GetBitmap(StdMapParams::bm_bitmap, 0);
    if (bitmap == nullptr || block->GetInt(StdMapParams::bm_alphaSource, 0) != ALPHA_FROM_IMAGE) {
        return;
    }
    Bitmap* image = bitmap->bm;
    // The parameter block may hold no loaded image, so the texture is asked for its own. If that
    // gives none either, the alpha source is left alone.
    if (image == nullptr) {
        if (auto* const bitmapTex = dynamic_cast<BitmapTex*>(&map)) {
            image = bitmapTex->GetBitmap(0);
        }
    }
    if (image != nullptr && (image->Flags() & MAP_HAS_ALPHA) == 0) {
        block->SetValue(StdMapParams::bm_alphaSource, 0, ALPHA_NONE);
    }
}

} // namespace

void MyEnum::begin(const TimeValue t) {
    time = t;
    BeginEnumeration(true);
}

void MyEnum::end() {
    // Without an open enumeration only the time is reset, so a repeated call does no harm.
    if (isEnumerating()) {
        EndEnumeration();
    }
    time = TIME_NegInfinity;
}

BeginEnum::BeginEnum(IRenderingCore& core, const bool inMaterialEditor)
    : mCore(core)
    , mInMaterialEditor(inMaterialEditor) {}

int BeginEnum::proc(ReferenceMaker* const maker) {
    maker->RenderBegin(time, mInMaterialEditor ? 1 : 0);
    if (auto* const map = dynamic_cast<Texmap*>(maker)) {
        // Loading precedes the alpha fix, which needs the image's flags.
        map->LoadMapFiles(time);
        if (slaveHook) {
            slaveHook(map);
        }
        if (map->ClassID() == BMTEX_CLASS_ID) {
            fixBitmapAlpha(*map);
        }
    }
    maker->EnumAuxFiles(*this, isDrSlaveRequested() ? SLAVE_ENUM_FLAGS : ENUM_FLAGS);
    return REF_ENUM_CONTINUE;
}

void BeginEnum::end() {
    MyEnum::end();
    missingAssets.clear();
}

void BeginEnum::RecordAsset(const AssetUser& asset) {
    if (asset.GetId().IsNull()) {
        return;
    }
    // A file used by several makers gets one entry, and the asset met last replaces the earlier
    // one.
    missingAssets.insert_or_assign(asset.GetFileName(), asset);
}

void BeginEnum::DeclareAsset(IAssetAccessor& accessor) {
    if (!isDrSlaveRequested()) {
        return;
    }
    const AssetUser asset = accessor.GetAsset();
    const std::wstring fileName(asset.GetFileName().data());
    MSTR resolved;
    // An unnamed asset, one that 3ds Max resolves, or one found under its plain name keeps its
    // accessor unchanged.
    if (fileName.empty() || asset.GetFullFilePath(resolved) || Io::fileExists(Io::Path(String(fileName)))) {
        return;
    }
    IDrSlave& slave = *mCore.getSlave();
    if (isHairFurStatAsset(asset)) {
        // A per-frame statistics file of the slave's own frame may be there under its numbered name.
        const Optional<DrSlaveJob> job = slave.getJob();
        if (Io::fileExists(hairFurFramePath(Io::Path(String(fileName)), job ? job->frame : 0))) {
            return;
        }
    }
    const Io::Path local = slave.requestLocalCopy(Io::Path(String(fileName)), assetUserIdToString(asset));
    const AssetUser copy =
        IAssetManager::GetInstance()->GetAsset(MSTR(local.nativeStr().toWide().c_str()), asset.GetType(), true);
    if (asset.GetType() != kBitmapAsset) {
        slave.filesChanged(*mCore.getSettings());
    }
    accessor.SetAsset(copy);
}

void BeginEnum::DeclareGroup(IAssetAccessor& accessor) {
    if (!isDrSlaveRequested()) {
        return;
    }
    if (isImageFileListAsset(accessor.GetAsset())) {
        DeclareAsset(accessor);
    }
}

int EndEnum::proc(ReferenceMaker* const maker) {
    maker->RenderEnd(time);
    return REF_ENUM_CONTINUE;
}

} // namespace Tulmar::Vantor
