/*
 * Implements the bitmap texmap for 3ds Max: its parameter block, the links between parameters,
 * image loading, previews and conversion to a render-core TextureMap. A changed file or file name
 * only marks a reload as pending; the next conversion loads the image and caches the map. Later
 * conversions build a new map from the block and take over the cached image. Load state is shared
 * between threads under mBuildLock, while updates of the UVW generator and the dialog after a
 * build are queued for the main thread.
 */
#include "VantorMaxUtils/BitmapTex/BitmapTex.h"

#include "VantorMaxShared/MacroRecorderSuspension.h"

#include "VantorMaxShared/BitmapTexReloadController.h"
#include "VantorMaxShared/ParamBlockHelpers.h"
#include "VantorMaxShared/PerWorkerStorage.h"
#include "VantorMaxShared/UvwContext.h"
#include "VantorMaxShared/maps/IMapHolders.h"
#include "VantorMaxShared/maps/TexmapToIMapConverter.h"
#include "VantorMaxShared/maps/contexts/MaxToVantorShadeContext.h"
#include "VantorMaxUtils/BitmapTex/BitmapFileWatch.h"
#include "VantorMaxUtils/BitmapTex/BitmapTexDlgProc.h"
#include "VantorMaxUtils/Common/BlockParams.h"

#include "maxsdk/Assets.h"
#include "maxsdk/Bitmap.h"
#include "maxsdk/BitmapManager.h"
#include "maxsdk/MtlEditor.h"
#include "maxsdk/TexDisplay.h"
#include "maxsdk/TexOutput.h"
#include "maxsdk/UVGen.h"

#include "tintlib/UvMapper.h"
#include "tulmar/data/GroupRegistration.h"
#include "tulmar/thread/MainThread.h"
#include "tulmar/thread/ParallelFor.h"
#include "tulmar/thread/Scheduler.h"
#include "vantor/scene/MapCache.h"

#include <algorithm>

#include <numbers>

namespace Tulmar::Vantor {

using namespace BitmapTexParams;

namespace {

constexpr float TWO_PI = 2.f * std::numbers::pi_v<float>;
constexpr float FLOAT_MAX = 3.4028235e38f;
// A file name equal to this text counts as no file, the same as an empty name.
const String NULL_GUID = u"{00000000-0000-0000-0000-000000000000}";

// Start-up, in this order: the render-core classes the map builds, then its descriptor and last its block.
[[maybe_unused]] const bool renderCoreClassesRegistered = [] {
    Entity::registerClass<TextureMap>();
    Entity::registerClass<TextureMap::ImageData>();
    Entity::registerClass<UvMapper>();
    DataObjects::addDelayedGroupRegistration<TextureMap::TextureMapData>();
    DataObjects::addDelayedGroupRegistration<TextureMap::ImageData::ImageDataData>();
    DataObjects::addDelayedGroupRegistration<UvMapper::UvMapperData>();
    return true;
}();

RegisteredClassDesc<BitmapTex> classDesc(BITMAP_TEX_CLASS_ID, TEXMAP_CLASS_ID, u"VantorBitmap", String(TEXMAP_CAT_2D),
                                         {}, 0);

/// The renderer switches the automatic reload off around production renders through this.
class BitmapTexReloadControllerImpl : public BitmapTexReloadController {
public:
    BitmapTexReloadControllerImpl()
        : BitmapTexReloadController(BITMAP_TEX_RELOAD_CONTROLLER_ID, L"BitmapTexReloadController", 5028, &classDesc,
                                    0) {}

    // These three act on the process-wide watcher, so one call covers all bitmap maps at once.
    bool isAutoReloadEnabled() override { return BitmapFileWatch::isEnabled(); }
    void resumeAutoReload() override { BitmapFileWatch::resume(); }
    void suspendAutoReload() override { BitmapFileWatch::suspend(); }
};

BitmapTexReloadControllerImpl reloadController;

/// Keeps the linked parameters and the UVW generator in step with what the user changes.
class BitmapTexAccessor : public PBAccessor {
public:
    // Some cases write to the block, which can bring the call back here for the written parameter.
    // The map's sync guard ends that loop for the U offset and U angle, and keepInside ends it by
    // itself, because the corrected pair no longer exceeds 1.
    void Set(PB2Value&, ReferenceMaker* owner, const ParamID id, int, const TimeValue t) override {
        auto& map = *static_cast<BitmapTex*>(owner);
        IParamBlock2* const block = map.GetParamBlock(0);
        switch (id) {
        case FILENAME:
            // Nothing is read from disk here; the map only notes that its image is out of date.
            map.requestReload();
            break;
        case UVW_OFFSET:
            // U offset and U angle are one quantity in two units; whichever is set rewrites the
            // other.
            map.linkUAngleToOffset(t);
            map.syncUvGen();
            break;
        case U_ANGLE:
            map.linkOffsetToUAngle(t);
            map.syncUvGen();
            break;
        case REAL_WORLD_SCALE: {
            // Either way the scale switches between a size and a tiling, so each component inverts; zero stays.
            const Point3 scale = block->GetPoint3(UVW_SCALE, 0);
            block->SetValue(UVW_SCALE, 0, Point3(invert(scale.x), invert(scale.y), invert(scale.z)));
            map.syncUvGen();
            break;
        }
        case CLIPPING_U:
            // The value that was not just edited gives way: a new start shrinks the size, while a
            // new size moves the start.
            keepInside(block, CLIPPING_U, CLIPPING_WIDTH, CLIPPING_WIDTH);
            break;
        case CLIPPING_V:
            keepInside(block, CLIPPING_V, CLIPPING_HEIGHT, CLIPPING_HEIGHT);
            break;
        case CLIPPING_WIDTH:
            keepInside(block, CLIPPING_U, CLIPPING_WIDTH, CLIPPING_U);
            break;
        case CLIPPING_HEIGHT:
            keepInside(block, CLIPPING_V, CLIPPING_HEIGHT, CLIPPING_V);
            break;
        case ENVIRO_MAPPING:
        case UVW_CHANNEL:
        case UVW_SCALE:
        case FILTERING_BLUR:
        case TILING_U:
        case TILING_V:
        case DOME_ORIGIN:
        case DOME_RADIUS:
        case DOME_CAMERA_HEIGHT:
        case W_ANGLE:
            map.syncUvGen();
            break;
        default:
            break;
        }
    }

private:
    static float invert(const float c) { return c != 0.f ? 1.f / c : 0.f; }

    /// When the rectangle leaves the image along one axis, `adjusted` gives way (start or size).
    static void keepInside(IParamBlock2* block, const ParamID start, const ParamID size, const ParamID adjusted) {
        const float s = block->GetFloat(start, 0);
        const float l = block->GetFloat(size, 0);
        if (s + l > 1.f) {
            // With U at 0.7 and width 0.5 the sum is 1.2. If U was edited, the width becomes 1 -
            // 0.7 = 0.3; if the width was edited, U moves to 1 - 0.5 = 0.5.
            block->SetValue(adjusted, 0, std::max(0.f, 1.f - (adjusted == start ? l : s)));
        }
    }
};

// One accessor without state serves the parameters of all bitmap maps; the owner argument tells it
// which map changed.
BitmapTexAccessor accessor;

enum : StringResID {
    // The ids count up from 9700 in this order, so a new name belongs at the end or the later ones
    // lose their string resources.
    S_BLOCK = 9700,
    S_ROLLOUT,
    S_FILENAME,
    S_OUTPUT_NODE,
    S_UVW_CHANNEL,
    S_ENVIRO_MAPPING_MODE,
    S_FILTERING_BLUR,
    S_UVW_SCALE,
    S_UVW_OFFSET,
    S_REMOVED_PARAM,
    S_TILING_U,
    S_TILING_V,
    S_INTERPOLATION,
    S_REAL_WORLD_SCALE,
    S_ALPHA_SOURCE,
    S_MONO_CHANNEL_OUTPUT,
    S_RGB_CHANNEL_OUTPUT,
    S_CLIPPING_U,
    S_CLIPPING_V,
    S_CLIPPING_WIDTH,
    S_CLIPPING_HEIGHT,
    S_CLIPPING_ON,
    S_CLIPPING_MODE,
    S_GAMMA,
    S_DOME_ORIGIN,
    S_DOME_RADIUS,
    S_DOME_CAMERA_HEIGHT,
    S_W_ANGLE,
    S_U_ANGLE,
    S_SPHERICAL,
    S_SCREEN,
    S_DOME,
    S_CROSS,
    S_MIRROR_BALL,
    S_NO_TILING,
    S_REPEAT_TILING,
    S_MIRRORED_TILING,
    S_CLAMP,
    S_BILINEAR,
    S_BICUBIC,
    S_NEAREST,
    S_IMAGE_ALPHA,
    S_RGB_INTENSITY,
    S_NONE_OPAQUE,
    S_RGB,
    S_ALPHA_AS_GRAY,
};

// Adds a combo box parameter whose range runs from 0 to the number of items minus 1; the five
// environment mappings give 0 to 4. Item values must therefore be consecutive from 0, since
// readChoice uses this range to reject unknown values.
ParamDef& addChoice(ParamBlockDesc2& block, const ParamID id, const MCHAR* name, const StringResID localName,
                    const int value, const int control, std::vector<ComboItem> items) {
    const int high = int(items.size()) - 1;
    return block.AddParam(id, name, TYPE_INT, P_ANIMATABLE, localName)
        .Default(value)
        .Range(0, high)
        .BindControl(TYPE_INT_COMBOBOX, {control})
        .ComboItems(std::move(items));
}

void buildBlock(ParamBlockDesc2& block) {
    block.SetVersion(BITMAP_TEX_BLOCK_VERSION);
    block.SetRefNo(0);
    block.AddRollout({0, 5996, S_ROLLOUT, 0, 0, &bitmapTexDlgProc()});
    block.AddParam(FILENAME, L"filename", TYPE_FILENAME, P_ANIMATABLE, S_FILENAME)
        .AssetType(MaxSDK::AssetManagement::kBitmapAsset)
        .BindControl(TYPE_EDITBOX, {5870})
        .Accessor(&accessor);
    block.AddParam(OUTPUT, L"output", TYPE_REFTARG, P_SUBANIM, S_OUTPUT_NODE).Accessor(&accessor);
    block.AddParam(UVW_CHANNEL, L"uvwChannel", TYPE_INT, P_ANIMATABLE, S_UVW_CHANNEL)
        .Default(1)
        .Range(0, 99)
        .BindControl(TYPE_SPINNER, {5833, 5836})
        .Accessor(&accessor);
    addChoice(block, ENVIRO_MAPPING, L"enviroMapping", S_ENVIRO_MAPPING_MODE, 0, 5843,
              {{S_SPHERICAL, 0}, {S_SCREEN, 1}, {S_DOME, 2}, {S_CROSS, 3}, {S_MIRROR_BALL, 4}})
        .Accessor(&accessor);
    addFloatSpinner(block, FILTERING_BLUR, L"filteringBlur", S_FILTERING_BLUR, 1.f, 0.01f, FLOAT_MAX, {5844, 5847})
        .Accessor(&accessor);
    // The control ids form one pair per component; the closing 0, 0 leaves the third component
    // without controls.
    block.AddParam(UVW_SCALE, L"uvwScale", TYPE_POINT3, P_ANIMATABLE, S_UVW_SCALE)
        .Default(Point3(1.f, 1.f, 1.f))
        .Range(-FLOAT_MAX, FLOAT_MAX)
        .BindControl(TYPE_SPINNER, {5312, 5314, 5316, 5318, 0, 0})
        .Accessor(&accessor);
    block.AddParam(UVW_OFFSET, L"uvwOffset", TYPE_POINT3, P_ANIMATABLE, S_UVW_OFFSET)
        .Default(Point3(0.f, 0.f, 0.f))
        .Range(-FLOAT_MAX, FLOAT_MAX)
        .BindControl(TYPE_SPINNER, {5850, 5852, 5308, 5310, 0, 0})
        .Accessor(&accessor);
    block.AddParam(REMOVED_PARAM, L"removedParam", TYPE_POINT3, P_OBSOLETE | P_INVISIBLE | P_ANIMATABLE,
                   S_REMOVED_PARAM);
    // buildUvMapper casts these values straight to UvMapper::WrapMode, so the numbers must stay
    // those of the enum. The same holds for the other choices and the enums they are cast to.
    const std::vector<ComboItem> tilings{{S_NO_TILING, 0}, {S_REPEAT_TILING, 1}, {S_MIRRORED_TILING, 2}, {S_CLAMP, 3}};
    addChoice(block, TILING_U, L"tilingU", S_TILING_U, 1, 5856, tilings).Accessor(&accessor);
    addChoice(block, TILING_V, L"tilingV", S_TILING_V, 1, 5857, tilings).Accessor(&accessor);
    addChoice(block, INTERPOLATION, L"interpolation", S_INTERPOLATION, 0, 5858,
              {{S_BILINEAR, 0}, {S_BICUBIC, 1}, {S_NEAREST, 2}})
        .Accessor(&accessor);
    addCheckbox(block, REAL_WORLD_SCALE, L"realWorldScale", S_REAL_WORLD_SCALE, false, 5861).Accessor(&accessor);
    addChoice(block, ALPHA_SOURCE, L"alphaSource", S_ALPHA_SOURCE, 2, 5862,
              {{S_IMAGE_ALPHA, 0}, {S_RGB_INTENSITY, 1}, {S_NONE_OPAQUE, 2}});
    addChoice(block, MONO_CHANNEL_OUTPUT, L"monoChannelOutput", S_MONO_CHANNEL_OUTPUT, 0, 5863,
              {{S_RGB_INTENSITY, 0}, {S_IMAGE_ALPHA, 1}});
    addChoice(block, RGB_CHANNEL_OUTPUT, L"rgbChannelOutput", S_RGB_CHANNEL_OUTPUT, 0, 5865,
              {{S_RGB, 0}, {S_ALPHA_AS_GRAY, 1}});
    addFloatSpinner(block, CLIPPING_U, L"clippingU", S_CLIPPING_U, 0.f, 0.f, 1.f, {5859, 5860}).Accessor(&accessor);
    addFloatSpinner(block, CLIPPING_V, L"clippingV", S_CLIPPING_V, 0.f, 0.f, 1.f, {5871, 5872}).Accessor(&accessor);
    addFloatSpinner(block, CLIPPING_WIDTH, L"clippingWidth", S_CLIPPING_WIDTH, 1.f, 0.f, 1.f, {5866, 5869})
        .Accessor(&accessor);
    addFloatSpinner(block, CLIPPING_HEIGHT, L"clippingHeight", S_CLIPPING_HEIGHT, 1.f, 0.f, 1.f, {5873, 5874})
        .Accessor(&accessor);
    addCheckbox(block, CLIPPING_ON, L"clippingOn", S_CLIPPING_ON, false, 5875);
    block.AddParam(CLIPPING_MODE, L"clippingMode", TYPE_INT, P_ANIMATABLE, S_CLIPPING_MODE)
        .Default(0)
        .Range(0, 1)
        .BindControl(TYPE_RADIO, {5876, 5877});
    block.AddParam(GAMMA, L"gamma", TYPE_FLOAT, P_ANIMATABLE, S_GAMMA).Default(-1.f).Range(0.f, FLOAT_MAX);
    block.AddParam(DOME_ORIGIN, L"domeOrigin", TYPE_POINT3, P_ANIMATABLE, S_DOME_ORIGIN)
        .Default(Point3(0.f, 0.f, 0.f))
        .Range(-FLOAT_MAX, FLOAT_MAX)
        .BindControl(TYPE_SPINNER, {6268, 6269, 6271, 6272, 6273, 6274})
        .Accessor(&accessor);
    addWorldSpinner(block, DOME_RADIUS, L"domeRadius", S_DOME_RADIUS, 200.f, 1e-7f, FLOAT_MAX, {6275, 6276})
        .Accessor(&accessor);
    addWorldSpinner(block, DOME_CAMERA_HEIGHT, L"domeCameraHeight", S_DOME_CAMERA_HEIGHT, 20.f, 1e-7f, FLOAT_MAX,
                    {6277, 6278})
        .Accessor(&accessor);
    block.AddParam(W_ANGLE, L"wAngle", TYPE_ANGLE, P_ANIMATABLE, S_W_ANGLE)
        .Default(0.f)
        .Range(-1e8f, 1e8f)
        .BindControl(TYPE_SPINNER, {5889, 5891})
        .Accessor(&accessor);
    // Transient, so it is not saved with the scene: it repeats the first component of the U offset
    // as an angle, and the offset is the stored value.
    block.AddParam(U_ANGLE, L"uAngle", TYPE_ANGLE, P_ANIMATABLE | P_TRANSIENT, S_U_ANGLE)
        .Default(0.f)
        .Range(-1e8f, 1e8f)
        .BindControl(TYPE_SPINNER, {5867, 5868})
        .Accessor(&accessor);
}

ParamBlockDesc2 blockDesc(0, L"BitmapTex", S_BLOCK, &classDesc, P_AUTO_CONSTRUCT | P_AUTO_UI | P_VERSION);
[[maybe_unused]] const bool blockBuilt = (buildBlock(blockDesc), true);

/// Old blocks: before 47346 (and after 47448) the texture output was stored apart and is made anew; up to 47347 the
/// W angle was the third component of the removed parameter.
class BitmapTexPostLoad : public PostLoadCallback {
public:
    explicit BitmapTexPostLoad(BitmapTex& map)
        : mMap(map) {}

    // A block of version 47345 gets both steps, one of 47347 only the W angle, and one from 47348
    // to 47448 neither. Without version information nothing is converted.
    void proc(ILoad*) override {
        IParamBlock2* const block = mMap.GetParamBlock(0);
        IParamBlock2PostLoadInfo* const info = postLoadInfo(block);
        if (info != nullptr) {
            const int version = info->GetVersion();
            if (version < 47346 || version > 47448) {
                mMap.resetOutput();
            }
            if (version < 47348 || version > 47448) {
                block->SetValue(W_ANGLE, 0, block->GetPoint3(REMOVED_PARAM, 0).z);
            }
        }
        // Runs for current blocks too, so that the UVW generator agrees with the block's loaded
        // values.
        mMap.syncUvGen();
    }

private:
    BitmapTex& mMap;
};

/// The asset the file name parameter holds; the null asset without a name.
MaxSDK::AssetManagement::AssetUser fileAsset(IParamBlock2* block) {
    const MCHAR* const name = block->GetStr(FILENAME, 0);
    return MaxSDK::AssetManagement::IAssetManager::GetInstance()->GetAsset(MSTR(name ? name : L""),
                                                                           MaxSDK::AssetManagement::kBitmapAsset);
}

/// Lets 3ds Max re-point the map's file, for one enumeration; the new name reloads the map.
class AssetAccessor : public MaxSDK::AssetManagement::IAssetAccessor {
public:
    explicit AssetAccessor(IParamBlock2* block)
        : mBlock(block) {}

    MaxSDK::AssetManagement::AssetType GetAssetType() const override { return MaxSDK::AssetManagement::kBitmapAsset; }
    MaxSDK::AssetManagement::AssetUser GetAsset() const override { return fileAsset(mBlock); }
    bool SetAsset(const MaxSDK::AssetManagement::AssetUser& asset) override {
        mBlock->SetValue(FILENAME, 0, asset.GetFileName().data());
        return true;
    }

private:
    IParamBlock2* mBlock;
};

String fileNamePart(const String& path) {
    return Io::Path(path).fileName();
}

} // namespace

BitmapTex::BitmapTex(ClassDesc2* desc)
    : MapHolderTexmap(desc) {
    // Writes into the parameter block, so the base constructor must have created that already.
    resetOutput();
    // Reference 0 is the parameter block and reference 1 the UVW generator; Clone uses the same
    // numbers.
    ReplaceReference(1, GetNewDefaultUVGen());
}

BitmapTex::~BitmapTex() {
    // Null unless GetInterface was asked for it. One that exists goes back to the creator that
    // made it, instead of being deleted directly.
    if (mShaderManager) {
        MaxSDK::Graphics::IShaderManagerCreator::GetInstance()->DeleteShaderManager(mShaderManager);
    }
}

RefTargetHandle BitmapTex::getExtraReference(int) {
    return mUvGen;
}

void BitmapTex::setExtraReference(int, RefTargetHandle target) {
    // Null when the reference is cleared or the target has another type; there is then nothing to
    // sync.
    mUvGen = dynamic_cast<StdUVGen*>(target);
    if (mUvGen) {
        syncUvGen();
    }
}

IOResult BitmapTex::Load(ILoad* iload) {
    iload->RegisterPostLoadCallback(new BitmapTexPostLoad(*this));
    // A map from a scene already has its file setting, so SupportTexDisplay must not open the file
    // browser for it.
    mAskForFile = false;
    return MapHolderTexmap::Load(iload);
}

// The clone takes over the image state, so it does not have to load the file again. That state is
// copied after the references are replaced, so anything the reference changes set in the clone is
// overwritten. It gets a watch of its own, because a watch is tied to the handle of one map.
RefTargetHandle BitmapTex::Clone(RemapDir& remap) {
    auto* clone = new BitmapTex(descriptor);
    static_cast<MtlBase&>(*clone) = static_cast<const MtlBase&>(*this);
    // Known to the remap first, so that the cloned block belongs to the clone and its accessor reaches it.
    remap.AddEntry(this, clone);
    clone->ReplaceReference(0, remap.CloneRef(pblock), TRUE);
    clone->ReplaceReference(1, remap.CloneRef(mUvGen), TRUE);
    BaseClone(this, clone, remap);
    // This is the source's lock: a render worker may be replacing its cached map and load state at
    // the same moment.
    const std::lock_guard lock(mBuildLock);
    // Both maps share this object for now. A later conversion puts a new map in its own pointer
    // and leaves the shared one unchanged.
    clone->mCachedMap = mCachedMap;
    clone->mInfoText = mInfoText;
    clone->mLoaded = mLoaded;
    clone->mReloadPending = mReloadPending;
    clone->mAskForFile = mAskForFile;
    clone->mLoadedFileName = mLoadedFileName;
    clone->mMtlParams = mMtlParams;
    clone->startWatching();
    clone->syncUvGen();
    return clone;
}

void BitmapTex::EnumAuxFiles(AssetEnumCallback& callback, const DWORD flags) {
    // With this flag the caller marks visited objects, so a map that several materials use is
    // listed once.
    if ((flags & FILE_ENUM_CHECK_AWORK1) != 0 && TestAFlag(A_WORK1)) {
        return;
    }
    if ((flags & FILE_ENUM_RENDER) != 0) {
        const MaxSDK::AssetManagement::AssetUser asset = fileAsset(pblock);
        if (asset.GetId() != MaxSDK::AssetManagement::kInvalidId) {
            // With the accessor flag the callback gets an object through which it can also change
            // the path, and the missing-only filter is not applied. Otherwise the asset is
            // recorded, under that filter only when its full path is not found.
            if ((flags & FILE_ENUM_ACCESSOR_INTERFACE) != 0) {
                AssetAccessor accessor(pblock);
                if (auto* const assets = dynamic_cast<IEnumAuxAssetsCallback*>(&callback)) {
                    assets->DeclareAsset(accessor);
                }
            } else if ((flags & FILE_ENUM_MISSING_ONLY) == 0 || asset.GetFullFilePath().isNull()) {
                callback.RecordAsset(asset);
            }
        }
    }
    MapHolderTexmap::EnumAuxFiles(callback, flags);
}

BITMAPINFO* BitmapTex::GetVPDisplayDIB(const TimeValue t, TexHandleMaker& maker, Interval& valid, BOOL,
                                       const int forceW, const int forceH) {
    valid = FOREVER;
    // Rendered at least 1024 pixels wide even when the maker asks for less. The bitmap is needed
    // only until BitmapToDIB returns and has to be released with DeleteThis, hence the custom
    // deleter.
    const std::unique_ptr<Bitmap, void (*)(Bitmap*)> bitmap(
        renderPreviewBitmap(t, valid, std::max(maker.Size(), 1024), false), [](Bitmap* b) {
            if (b) {
                b->DeleteThis();
            }
        });
    return bitmap ? maker.BitmapToDIB(bitmap.get(), mUvGen ? mUvGen->SymFlags() : 0, 0, forceW, forceH) : nullptr;
}

// Renders the loaded image into a new bitmap, which the caller releases with DeleteThis. Returns
// null when no image is loaded or the bitmap cannot be created. A width of 0 or less keeps the
// image's own size. With `viewer` set the whole image is shown; otherwise the clipping settings
// apply, and clip mode also takes its proportions from the rectangle.
Bitmap* BitmapTex::renderPreviewBitmap(const TimeValue t, Interval& valid, const int width, const bool viewer) {
    Update(t, valid);
    SharedPtr<TextureMap> cached;
    {
        // The lock covers only taking the pointer. Shared ownership then keeps this map alive even
        // if a reload replaces the cached one during the rendering.
        const std::lock_guard lock(mBuildLock);
        if (mLoaded) {
            cached = mCachedMap;
        }
    }
    if (!cached) {
        return nullptr;
    }
    const SharedPtr<const ImageTexture> texture = cached->getTexture();
    int w = texture->width();
    int h = texture->height();
    // A private copy, so that the shared map stays as the renderer sees it.
    auto map = makeShared<TextureMap>();
    TextureMap::TextureMapData& data = map->data();
    static_cast<DataObjects::GroupObject&>(data) = cached->data();
    if (viewer) {
        data.set(data.transformationEnabled, false);
    } else if (data.get(data.transformationMode) == TextureMap::Transformation::CLIP) {
        const Vector2 lowerLeft = data.get(data.transformationLowerLeft);
        const Vector2 upperRight = data.get(data.transformationUpperRight);
        // A rectangle 0.25 wide on a 2048 pixel image gives 512. The minimum of 1 matters for an
        // empty rectangle, because the height calculation below divides by w.
        w = std::max(1, int((upperRight.x - lowerLeft.x) * float(w)));
        h = std::max(1, int((upperRight.y - lowerLeft.y) * float(h)));
    }
    // The image once over 0..1, unrepeated.
    if (const EntityHolder<const UvMapper> mapper = data.get(data.uvMapper); mapper.get()) {
        auto plain = makeShared<UvMapper>();
        static_cast<DataObjects::GroupObject&>(plain->data()) = mapper.get()->data();
        plain->data().set(plain->data().uvTransform, AffineTm());
        data.set(data.uvMapper, EntityHolder<const UvMapper>(plain));
    }
    map->ensurePrepared();

    const int bitmapWidth = width > 0 ? width : w;
    // The height follows the image's proportions: 4000 by 3000 at width 1024 gives 3000 * 1024 /
    // 4000 = 768. The clamp keeps at least one line for very wide images and stays within 16 bits
    // for very tall ones.
    const int bitmapHeight = width > 0 ? std::clamp(int(float(h) * float(width) / float(w)), 1, 65535) : h;
    BitmapInfo info(L"VantorBitmapTemp");
    info.SetWidth(bitmapWidth);
    info.SetHeight(bitmapHeight);
    info.SetType(BMM_TRUE_32);
    info.SetFlags(MAP_HAS_ALPHA);
    Bitmap* const bitmap = TheManager->Create(&info);
    if (!bitmap) {
        return nullptr;
    }
    Scheduler& scheduler = Scheduler::highPriorityInstance();
    PerWorkerStorage<BMM_Color_64> rows(scheduler, bitmapWidth);
    // Clamping comes before scaling, since a colour above 1 would not fit into 16 bits; 0.5
    // becomes 32767.
    const auto toWord = [](const f32 c) { return WORD(std::clamp(c, 0.f, 1.f) * 65535.f); };
    // Lines are rendered in parallel. Context and cache are local to each line and the pixel
    // buffer comes from per-worker storage, so the tasks share only the prepared map and the
    // target bitmap, where each writes a different line.
    parallelFor(scheduler, 0, bitmapHeight, 10, 4, true, [&](const i32 r) {
        rows.withRow([&](BMM_Color_64* row) {
            UvwContext context(t);
            MapCache cache;
            for (int x = 0; x < bitmapWidth; ++x) {
                // Samples pixel centres: at a width of 4 the u values are 0.125, 0.375, 0.625 and
                // 0.875.
                context.setUvw(
                    Point3((float(x) + 0.5f) / float(bitmapWidth), (float(r) + 0.5f) / float(bitmapHeight), 0.f));
                const MaxToVantorShadeContext point(context);
                const RgbAlpha c = map->evalColorImpl(point, &cache);
                row[x] = BMM_Color_64{toWord(c.color.r), toWord(c.color.g), toWord(c.color.b), toWord(c.alpha)};
            }
            // The image's v runs upwards, the bitmap's lines downwards.
            bitmap->PutPixels(0, bitmapHeight - 1 - r, bitmapWidth, row);
        });
    });
    return bitmap;
}

BaseInterface* BitmapTex::GetInterface(const Interface_ID id) {
    if (id == IPARAMETER_TRANSLATOR_INTERFACE_ID) {
        return &mLegacyParams;
    }
    if (id == ISHADER_MANAGER_INTERFACE_ID) {
        // Created on the first request and kept, so later requests get the same object until the
        // destructor gives it back.
        if (!mShaderManager) {
            mShaderManager = MaxSDK::Graphics::IShaderManagerCreator::GetInstance()->CreateShaderManager(
                0, L"max_Bitmap_Phen", L"", this);
        }
        return mShaderManager;
    }
    return MapHolderTexmap::GetInterface(id);
}

ParamDlg* BitmapTex::CreateParamDlg(const HWND hwMtlEdit, IMtlParams* imp) {
    mMtlParams = imp;
    IAutoMParamDlg* const dlg = descriptor->CreateParamDlgs(hwMtlEdit, imp, this);
    descriptor->RestoreRolloutState();
    // Remembered so that resetOutput can point the open rollout at a new output.
    mOpenDialog = dlg;
    if (StdTexoutGen* const output = textureOutput(0); dlg && output) {
        // The output's rollout is added as the first sub-dialog, which is the one resetOutput
        // looks up with GetDlg(0).
        dlg->AddDlg(output->CreateParamDlg(hwMtlEdit, imp));
    }
    return dlg;
}

// Lets an open dialog be reused when the editor moves on to another map of this class. Only the
// output's sub-dialog is handled, recognised by its class id; 0 tells the caller that nothing was
// taken over.
int BitmapTex::SetDlgThing(ParamDlg* dlg) {
    StdTexoutGen* const output = textureOutput(0);
    if (!dlg || !output || dlg->ClassID() != output->ClassID()) {
        return 0;
    }
    dlg->SetThing(output);
    return 1;
}

// Null when the parameter is empty or holds something other than a StdTexoutGen, so callers test
// the result.
StdTexoutGen* BitmapTex::textureOutput(const TimeValue t) const {
    return dynamic_cast<StdTexoutGen*>(pblock->GetReferenceTarget(OUTPUT, t));
}

BOOL BitmapTex::SupportTexDisplay() {
    // requestReload and Load clear the flag, so the browser does not open here once a file name
    // has been set or the map came from a scene.
    if (mAskForFile) {
        browseForBitmapFile(*this);
    }
    return TRUE;
}

// A map named "Wood" with oak.png loaded reads "Wood ( oak.png )"; without a loaded file the class
// name takes the place of the file name.
MSTR BitmapTex::GetFullName() {
    const String shown = mLoadedFileName.isEmpty() ? String(u"VantorBitmap") : mLoadedFileName;
    return GetName() + MSTR(L" ( ") + MSTR(shown.toWide()) + MSTR(L" )");
}

void BitmapTex::GetUVTransform(Matrix3& uvtrans) {
    mUvGen->GetUVTransform(uvtrans);
}

int BitmapTex::GetTextureTiling() {
    return mUvGen->GetTextureTiling();
}

int BitmapTex::GetUVWSource() {
    return mUvGen->GetUVWSource();
}

int BitmapTex::GetMapChannel() {
    return mUvGen->GetMapChannel();
}

// An offset of 1 is a full turn, so 0.25 gives a quarter turn, about 1.5708. The guard keeps the
// SetValue from returning through the accessor and rewriting the offset the user has just set.
void BitmapTex::linkUAngleToOffset(const TimeValue t) {
    if (!mSyncGuard) {
        mSyncGuard = true;
        pblock->SetValue(U_ANGLE, t, TWO_PI * pblock->GetPoint3(UVW_OFFSET, t).x);
        mSyncGuard = false;
    }
}

void BitmapTex::linkOffsetToUAngle(const TimeValue t) {
    if (!mSyncGuard) {
        mSyncGuard = true;
        // The whole point is read first so that the V offset and the third component survive; an
        // angle of half a turn changes only x, to 0.5.
        Point3 offset = pblock->GetPoint3(UVW_OFFSET, t);
        offset.x = pblock->GetFloat(U_ANGLE, t) / TWO_PI;
        pblock->SetValue(UVW_OFFSET, t, offset);
        mSyncGuard = false;
    }
}

void BitmapTex::requestReload() {
    {
        // The lock ends before dependents are notified, because a receiver may call back into
        // methods such as infoText that take it too.
        const std::lock_guard lock(mBuildLock);
        mAskForFile = false;
        mReloadPending = true;
    }
    // The same name may now hold another image: neither the cached validity nor the viewport texture still holds.
    cachedValidity = NEVER;
    texHandleValidity = NEVER;
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

// Copies the text under the lock, since a build on a render worker may be rewriting it.
String BitmapTex::infoText() const {
    const std::lock_guard lock(mBuildLock);
    return mInfoText;
}

bool BitmapTex::isLoaded() const {
    const std::lock_guard lock(mBuildLock);
    return mLoaded;
}

// Setting the parameter marks the reload through the accessor, and the map is then updated at the
// current time instead of waiting for the next evaluation.
void BitmapTex::setFileName(const String& name) {
    pblock->SetValue(FILENAME, 0, name.toWide().c_str());
    Interval valid = FOREVER;
    Update(GetCOREInterface()->GetTime(), valid);
}

// Resolves the name through the host's file resolution. An empty result means either no name or no
// such file; loadPending tells the two apart by reading the name itself.
String BitmapTex::getFullFilePath(const TimeValue t) {
    const String name = readPbString(pblock, FILENAME, t);
    if (name.isEmpty() || name == NULL_GUID) {
        return {};
    }
    return String(IFileResolutionManager::GetInstance()
                      ->GetFullFilePath(name.toWide().c_str(), MaxSDK::AssetManagement::kExternalLink, false)
                      .data());
}

f32 BitmapTex::getLoadedGamma() const {
    const std::lock_guard lock(mBuildLock);
    // 0 stands for no loaded image.
    return mLoaded && mCachedMap ? mCachedMap->getGamma() : 0.f;
}

void BitmapTex::resetOutput() {
    StdTexoutGen* const output = GetNewDefaultTextureOutput();
    pblock->SetValue(OUTPUT, 0, output);
    // The open Output rollout edited the output just replaced (and freed).
    if (ParamDlg* const outputDlg = mOpenDialog ? mOpenDialog->GetDlg(0) : nullptr) {
        outputDlg->SetThing(output);
    }
}

// Replaces a value outside the parameter's range with its default, because callers cast the result
// to an enum or switch on it. A stored tiling of 7 lies outside 0 to 3 and reads as 1, repeat. The
// block itself is not corrected.
int BitmapTex::readChoice(const ParamID id, const TimeValue t) const {
    const int value = pblock->GetInt(id, t);
    const ParamDef& def = pblock->GetParamDef(id);
    return value < def.range_low.i || value > def.range_high.i ? def.def.i : value;
}

// Copies the block's mapping settings into the standard UVW generator, which answers the host's
// questions about tiling, channel and transform. The flow is one way: nothing is read back from
// the generator, so a value set there directly is lost at the next sync.
void BitmapTex::syncUvGen() {
    if (!mUvGen) {
        return;
    }
    // Keeps the setters below out of the macro recorder, where they would appear as actions of the
    // user.
    const MacroRecorderSuspension quiet;
    const TimeValue t = GetCOREInterface()->GetTime();
    const Point3 offset = pblock->GetPoint3(UVW_OFFSET, t);
    const Point3 scale = pblock->GetPoint3(UVW_SCALE, t);
    const bool realWorld = pblock->GetInt(REAL_WORLD_SCALE, t) != 0;
    mUvGen->SetBlur(pblock->GetFloat(FILTERING_BLUR, t), t);
    mUvGen->SetUVWSource(UVWSRC_EXPLICIT);
    mUvGen->SetCoordMapping(0);
    mUvGen->SetMapChannel(pblock->GetInt(UVW_CHANNEL, t));
    mUvGen->SetUOffs(offset.x, t);
    mUvGen->SetVOffs(offset.y, t);
    mUvGen->SetWAng(pblock->GetFloat(W_ANGLE, t), t);
    const auto tiling = [&](const ParamID id, const int wrap, const int mirror) {
        switch (readChoice(id, t)) {
        case int(UvMapper::WrapMode::REPEAT):
            return wrap;
        case int(UvMapper::WrapMode::MIRROR):
            return mirror;
        default:
            return 0;
        }
    };
    // The flags of both axes are combined into one value: repeat in U and mirror in V give U_WRAP
    // | V_MIRROR. No tiling and clamp both add 0, so the generator cannot tell them apart.
    mUvGen->SetTextureTiling(tiling(TILING_U, U_WRAP, U_MIRROR) | tiling(TILING_V, V_WRAP, V_MIRROR));
    mUvGen->SetAxis(0);
    mUvGen->SetUseRealWorldScale(realWorld);
    mUvGen->SetUScl(realWorld ? 1.f / scale.x : scale.x, t);
    mUvGen->SetVScl(realWorld ? 1.f / scale.y : scale.y, t);
}

SharedPtr<UvMapper> BitmapTex::buildUvMapper(const TimeValue t, const bool limitChannels) const {
    auto mapper = makeShared<UvMapper>();
    UvMapper::UvMapperData& data = mapper->data();
    data.set(data.wrapU, UvMapper::WrapMode(readChoice(TILING_U, t)));
    data.set(data.wrapV, UvMapper::WrapMode(readChoice(TILING_V, t)));
    data.set(data.enviroMode, UvMapper::EnviroMapping(readChoice(ENVIRO_MAPPING, t)));
    const i32 channel = pblock->GetInt(UVW_CHANNEL, t);
    // convertToIMap sets the limit for the material editor. Channel 3 then becomes 1, while 0 and
    // 1 stay as they are.
    data.set(data.uvwMapChannel, limitChannels ? std::min(channel, 1) : channel);
    data.set(data.rotateEnviro, -1.5707964f);
    data.set(data.blur, pblock->GetFloat(FILTERING_BLUR, t));
    const bool realWorld = pblock->GetInt(REAL_WORLD_SCALE, t) != 0;
    Point3 scale = pblock->GetPoint3(UVW_SCALE, t);
    if (realWorld) {
        // The block holds a real-world size there; the mapper wants a tiling.
        for (int i = 0; i < 3; ++i) {
            // A size of 4 becomes a tiling of 0.25; zero is kept, as a division would give
            // infinity.
            scale[i] = scale[i] != 0.f ? 1.f / scale[i] : 0.f;
        }
    }
    const Point3 offset = pblock->GetPoint3(UVW_OFFSET, t);
    data.set(data.uvTransform, buildUvTransform(Dir(scale.x, scale.y, scale.z), Dir(offset.x, offset.y, offset.z),
                                                Dir(0.f, 0.f, pblock->GetFloat(W_ANGLE, t)), data.get(data.wrapU),
                                                data.get(data.wrapV), realWorld, 0));
    const Point3 origin = pblock->GetPoint3(DOME_ORIGIN, t);
    data.set(data.domeOrigin, Pos(origin.x, origin.y, origin.z));
    data.set(data.domeRadius, pblock->GetFloat(DOME_RADIUS, t));
    data.set(data.domeCameraHeight, pblock->GetFloat(DOME_CAMERA_HEIGHT, t));
    return mapper;
}

// Reads everything except the image from the block. The returned map has no image source yet: the
// caller adds one, either through loadPending or from the cached map.
SharedPtr<TextureMap> BitmapTex::buildTextureMap(const TimeValue t, const bool limitChannels) const {
    auto map = makeShared<TextureMap>();
    TextureMap::TextureMapData& data = map->data();
    data.set(data.uvMapper, EntityHolder<const UvMapper>(buildUvMapper(t, limitChannels)));
    data.set(data.bumpStrength, 0.01f);
    data.set(data.interpolation, TextureMap::InterpolationMode(readChoice(INTERPOLATION, t)));
    data.set(data.monoOutput, TextureMap::MonoOutput(readChoice(MONO_CHANNEL_OUTPUT, t)));
    data.set(data.rgbOutput, TextureMap::RgbOutput(readChoice(RGB_CHANNEL_OUTPUT, t)));
    data.set(data.alphaSource, TextureMap::AlphaSource(readChoice(ALPHA_SOURCE, t)));
    const float gamma = pblock->GetFloat(GAMMA, t);
    // -1, the parameter's default, means no override: the gamma then stays as the new texture map
    // has it.
    if (gamma != -1.f) {
        data.set(data.gamma, Optional<f32>(gamma));
    }
    data.set(data.transformationEnabled, pblock->GetInt(CLIPPING_ON, t) != 0);
    data.set(data.transformationMode, TextureMap::Transformation(readChoice(CLIPPING_MODE, t)));
    // The block's rectangle counts from the top left, the texture map's corners from the bottom left.
    const float u = pblock->GetFloat(CLIPPING_U, t);
    const float v = pblock->GetFloat(CLIPPING_V, t);
    const float w = pblock->GetFloat(CLIPPING_WIDTH, t);
    const float h = pblock->GetFloat(CLIPPING_HEIGHT, t);
    // With v = 0.1 and h = 0.3 the corners lie at 1 - 0.1 - 0.3 = 0.6 and 1 - 0.1 = 0.9. The
    // limits to 0 and 1 catch a rectangle reaching past the image, which animation can produce
    // because the accessor checks the values at time 0 only.
    data.set(data.transformationLowerLeft, Vector2(u, std::max(0.f, 1.f - v - h)));
    data.set(data.transformationUpperRight, Vector2(std::min(1.f, u + w), 1.f - v));
    return map;
}

// Does nothing on a network render server or without a loaded image; mWatch then stays as it was.
// The watched path is that of the texture actually loaded, which may differ from the name in the
// block.
void BitmapTex::startWatching() {
    if (GetCOREInterface()->IsNetServer() || !mLoaded || !mCachedMap) {
        return;
    }
    mWatch = std::make_unique<BitmapFileWatch>(Animatable::GetHandleByAnim(this), mCachedMap->getTexture()->path());
}

// Loads the block's file into `map`; the caller holds mBuildLock, as this rewrites the shared load
// state. That state is cleared first, so each failing exit leaves the map unloaded with the reason
// in mInfoText. The request counts as used even after a failure: there is no new attempt until
// requestReload is called again.
bool BitmapTex::loadPending(TextureMap& map, const TimeValue t) {
    // The watch on the previous file ends first; convertToIMap starts a new one only after a
    // successful load.
    mWatch.reset();
    mLoadedFileName = String();
    mLoaded = false;
    mReloadPending = false;
    const String name = readPbString(pblock, FILENAME, t);
    const String fullPath = getFullFilePath(t);
    if (name.isEmpty() || name == NULL_GUID) {
        mInfoText = u"No file selected";
        return false;
    }
    if (fullPath.isEmpty()) {
        mInfoText = u"No such file!";
        return false;
    }
    TextureMap::TextureMapData& data = map.data();
    data.set(data.imageSource, TextureMap::ImageSource::FILE);
    data.set(data.imageFile, Io::Path(fullPath));
    const SharedPtr<const ImageTexture> texture = map.getTexture();
    if (!texture->isLoaded()) {
        mInfoText = u"Could not load texture file: " + name + u"\r\nReason: " + texture->errorText();
        return false;
    }
    mLoadedFileName = fileNamePart(fullPath);
    mInfoText = u"Loaded: " + mLoadedFileName + u"\r\n";
    // The full path is shown only when resolution changed the name; for an absolute path that was
    // used as it stands it would repeat the setting.
    if (fullPath != name) {
        mInfoText += u"Full path: \r\n" + fullPath + u"\r\n";
    }
    mInfoText += u"Resolution: " + String::fromInt(texture->width()) + u" * " + String::fromInt(texture->height());
    mLoaded = true;
    return true;
}

// Builds a map from the block and gives it an image, freshly loaded if a reload is pending and
// otherwise taken from the cached map. Returns null without an image. Render workers may call it
// at the same time, so the load state is touched only under mBuildLock.
SharedPtr<IMap> BitmapTex::convertToIMap(const TimeValue t, ConversionContext& context) {
    // Built before the lock is taken, since this part reads only the block and not the shared load
    // state.
    const SharedPtr<TextureMap> map =
        buildTextureMap(t, context.converter && context.converter->options().inMaterialEditor);
    bool loaded = false;
    {
        // One build at a time: a second one finds the first one's image (or its failure) instead of loading again.
        const std::lock_guard lock(mBuildLock);
        if (mReloadPending) {
            // A failed load drops the earlier image too: later builds must not show it behind "No such file!".
            if (!loadPending(*map, t)) {
                mCachedMap = nullptr;
                return nullptr;
            }
            mCachedMap = map;
            startWatching();
            // A refused watch does not fail the load: the image is used and only the info text
            // carries the warning. The pointer is null on a network render server, where no watch
            // is made.
            if (mWatch && !mWatch->error().isEmpty()) {
                mInfoText += u"\r\nWARNING: Auto-reload disabled, reason:\r\n" + mWatch->error();
            }
        } else if (!mCachedMap) {
            // Nothing is pending and nothing is cached, so the last attempt failed or no load was
            // requested; the file is not tried again here.
            return nullptr;
        } else {
            TextureMap::TextureMapData& data = map->data();
            const TextureMap::TextureMapData& cached = mCachedMap->data();
            // Only the image source, file and memory come from the cached map. The other settings
            // were just read from the block, so a changed tiling or clipping takes effect without
            // reading the file again.
            data.set(data.imageSource, cached.get(cached.imageSource));
            data.set(data.imageFile, cached.get(cached.imageFile));
            data.set(data.imageMemory, cached.get(cached.imageMemory));
        }
        // Previews and getLoadedGamma read this pointer, so it always moves on to the map with the
        // latest settings.
        mCachedMap = map;
        loaded = mLoaded;
    }
    // The UVW generator and the rollout are the main thread's. A render builds on its workers: from there the work is
    // queued, never waited for, and finds the map again by its handle.
    const Function<void()> refresh = [handle = Animatable::GetHandleByAnim(this), t, loaded] {
        if (auto* const self = dynamic_cast<BitmapTex*>(Animatable::GetAnimByHandle(handle))) {
            self->afterBuild(t, loaded);
        }
    };
    if (!isMainThreadBound()) {
        refresh(); // no main thread to hand it to: the caller is the only thread there is
    } else {
        executeInMainThread(refresh);
    }
    // The output adjustments are wrapped around the map only for the caller; mCachedMap holds the
    // map without them.
    if (StdTexoutGen* const output = textureOutput(t)) {
        return convertTextureOutput(map, *output, t, false);
    }
    return map;
}

// Runs through the refresh queued by convertToIMap, possibly well after the build, so `loaded`
// describes the state at build time and the generator is tested again here.
void BitmapTex::afterBuild(const TimeValue t, const bool loaded) {
    if (loaded && mUvGen) {
        Interval valid = FOREVER;
        mUvGen->Update(t, valid);
    }
    // The block descriptor belongs to the class and not to one map, so this call is not limited to
    // the map that was built.
    blockDesc.InvalidateUI();
}

RegisteredClassDesc<BitmapTex>& bitmapTexClassDesc() {
    return classDesc;
}

ParamBlockDesc2& bitmapTexBlockDesc() {
    return blockDesc;
}

} // namespace Tulmar::Vantor
