/*
 * Implements the renderer plug-in object that 3ds Max creates, saves, loads, clones and deletes.
 * Each object owns a settings store, one render core for the scene and a second one for the
 * material editor, and the constructor and destructor register and unregister both cores with the
 * plug-in environment. The settings live in a parameter block which 3ds Max sees as a reference of
 * the renderer, so loading, cloning and resetting all work through that block. Further methods
 * answer interface queries, list the external files the renderer needs and create the render setup
 * dialog.
 */
#include "VantorMax/maxApi/VantorMax.h"

#include "VantorMax/core/LogFunctions.h"
#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/core/NullLogger.h"
#include "VantorMax/core/PluginConfigDir.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/core/SlaveMode.h"
#include "VantorMax/core/SystemSettingsFile.h"
#include "VantorMax/core/TextConversions.h"
#include "VantorMax/maxApi/VantorMaxClassDesc.h"
#include "VantorMax/maxApi/VantorRenderHost.h"
#include "VantorMax/parsers/SceneLookups.h"
#include "VantorMax/settings/CoreParamBlockDesc2.h"
#include "VantorMax/settings/PostLoadUpgrade.h"

#include "tulmar/core/DebugLogger.h"
#include "tulmar/core/Exception.h"
#include "tulmar/io/Files.h"
#include "vantor/core/Core.h"
#include "vantor/props/Conf.h"

#include <atomic>

namespace Tulmar::Vantor {

namespace {

// Marks the renderer's data in scene files. Save writes it and Load searches for it, so with
// another number the settings in existing scenes would be skipped.
constexpr USHORT RENDERER_CHUNK = 5000;
constexpr DWORD STARTUP_LOG_TYPE = 0x10004;
const Interface_ID REQUIREMENTS_INTERFACE_ID(0x27C85C29, 0x0FAB6EE0);

// Goes up in the constructor and down in the destructor; it serves the traces.
std::atomic<i32> gLiveCount{0};
// Only goes up, so a number used in a core's name does not come back after a renderer has been
// deleted.
std::atomic<i32> gConstructedCount{0};
std::atomic<bool> gStartupLogged{false};

/// The requirements the renderer puts on 3ds Max.
class RequirementInterface final : public IRendererRequirements {
public:
    Interface_ID GetID() override { return REQUIREMENTS_INTERFACE_ID; }

    bool HasRequirement(const Renderer::Requirement requirement) override {
        switch (requirement) {
        case Renderer::kRequirement_NoPauseSupport:
        case Renderer::kRequirement_NoVFB:
        case Renderer::kRequirement8_Wants32bitFPOutput:
        case Renderer::kRequirement_NoGBufferForToneOpPreview:
            return true;
        case Renderer::kRequirement11_WantsObjectSelection:
            return false;
        case Renderer::kRequirement_DontSaveRenderOutput:
            return exportsScene() || isDrSlaveRequested();
        }
        // An unknown requirement stops with an exception instead of a guessed answer, so each
        // requirement 3ds Max may ask about needs a case above.
        throw StopException(u"maxApi/VantorMax", VantorMax::UNKNOWN_REQUIREMENT_LINE);
    }

private:
    /// The active renderer writes the scene to a file instead of rendering it, so there is no output to save.
    static bool exportsScene() {
        // One requirements object serves all renderer instances and has no link to any of them, so
        // it must ask 3ds Max for the production renderer. The cast gives null when that is
        // another plug-in's renderer.
        auto* const renderer = dynamic_cast<VantorMax*>(GetCOREInterface()->GetRenderer(RS_Production, true));
        return renderer != nullptr &&
               !renderer->getSettings().getProperty(SettingId::SCENE_EXPORT_PATH).asString().isEmpty();
    }
};

// Limits the renderer to the render elements that isOwnRenderElement accepts.
class MyCompatibleElements final : public IRenderElementCompatible {
public:
    BOOL IsCompatible(IRenderElement* element) override { return isOwnRenderElement(element) ? TRUE : FALSE; }
};

String gammaText(const f32 gamma) {
    // With gamma correction switched off the stored value has no effect, so the log shows 1 in its
    // place.
    return floatToText(gammaMgr.IsEnabled() ? gamma : 1.f);
}

String onOff(const bool on) {
    return on ? u"on" : u"off";
}

/// A development trace of this file (kept only in the development environment).
void trace(const char16_t* function, const i32 line, const String& text) {
    DebugLogger::instance().log(u"debug", function, u"VantorMax", line, text);
}

String addressText(const void* address) {
    return String::fromInt(i64(reinterpret_cast<std::uintptr_t>(address)));
}

using MaxSDK::AssetManagement::AssetType;
using MaxSDK::AssetManagement::AssetUser;
using MaxSDK::AssetManagement::IAssetAccessor;

/// One file parameter of the renderer's parameter block, as the asset enumeration reads and re-points it. The block
/// keeps the file's name; the asset manager gives it its identity.
class AssetAccessor final : public IAssetAccessor {
public:
    // The accessor keeps a reference to the renderer and must not outlive it; EnumAuxFiles creates
    // it on the stack for a single enumeration.
    AssetAccessor(VantorMax& renderer, const ParamID param, const AssetType type, const bool used)
        : mRenderer(renderer)
        , mParam(param)
        , mType(type)
        , mUsed(used) {}

    AssetType GetAssetType() const override { return mType; }

    AssetUser GetAsset() const override {
        IParamBlock2* const block = mRenderer.GetParamBlock(0);
        const MCHAR* name = nullptr;
        Interval validity = FOREVER;
        // Without a block, a value or a name, the answer is an empty asset. Its id is kInvalidId,
        // which enumerateAccessor tests in order to skip the parameter.
        if (block == nullptr || !block->GetValue(mParam, 0, name, validity, 0) || name == nullptr) {
            return {};
        }
        return MaxSDK::AssetManagement::IAssetManager::GetInstance()->GetAsset(MSTR(name), mType);
    }

    bool SetAsset(const AssetUser& asset) override {
        if (IParamBlock2* const block = mRenderer.GetParamBlock(0)) {
            // Just the file name goes back into the block. GetAsset later asks the asset manager
            // for the identity again, so the two stay in step.
            block->SetValue(mParam, 0, asset.GetFileName().data(), 0);
        }
        return true;
    }

    bool isUsed() const { return mUsed; }

private:
    VantorMax& mRenderer;
    ParamID mParam;
    AssetType mType;
    bool mUsed;
};

/// Hands `accessor` to the enumeration `callback` as the flags ask.
void enumerateAccessor(AssetAccessor& accessor, AssetEnumCallback& callback, const DWORD flags) {
    // A file that the current settings do not use is listed when inactive files are asked for, but
    // not when the request is also limited to the current renderer. An unused lookup table is thus
    // listed for FILE_ENUM_INACTIVE alone and skipped when both flags are set.
    const bool inactiveAsked = (flags & FILE_ENUM_INACTIVE) != 0 && (flags & FILE_ENUM_CURRENTRENDERER) == 0;
    if (!accessor.isUsed() && !inactiveAsked) {
        return;
    }
    // A callback that wants accessors receives the object itself and can re-point the file through
    // SetAsset; any other callback receives a plain record of the asset.
    if ((flags & FILE_ENUM_ACCESSOR_INTERFACE) != 0) {
        auto* const assets = dynamic_cast<IEnumAuxAssetsCallback*>(&callback);
        if (assets != nullptr && !(accessor.GetAsset().GetId() == MaxSDK::AssetManagement::kInvalidId)) {
            assets->DeclareAsset(accessor);
        }
        return;
    }
    const AssetUser asset = accessor.GetAsset();
    if (asset.GetId() == MaxSDK::AssetManagement::kInvalidId) {
        return;
    }
    // An empty full path means that the file could not be found, so a request for missing files
    // records just those.
    if ((flags & FILE_ENUM_MISSING_ONLY) == 0 || asset.GetFullFilePath().isNull()) {
        callback.RecordAsset(asset);
    }
}

} // namespace

VantorMax::VantorMax()
    : mSettings(makeShared<MaxSettings>(0))
    , mHost(std::make_unique<VantorRenderHost>(*this)) {
    trace(u"Tulmar::Vantor::VantorMax::VantorMax", __LINE__,
          u"VantorMax::VantorMax: " + String::fromInt(gLiveCount.load()));
    ++gLiveCount;
    // The exchange returns the old value, so the first renderer of the session writes the line,
    // even if two were built at once.
    if (!gStartupLogged.exchange(true)) {
        writeStartupLogLine();
    }
    trace(u"Tulmar::Vantor::VantorMax::VantorMax", __LINE__, u"Creating new VantorMax: " + addressText(this));
    mParamDialog = nullptr;
    // Creates the parameter block, which reaches the settings store through SetReference. It must
    // come before applyUserDefaults, which writes into that store, and before the core that is
    // built on it.
    vantorMaxClassDesc()->MakeAutoParamBlocks(this);
    applyUserDefaults();

    MaxEnvironment* const environment = MaxEnvironment::instance();
    SharedPtr<ILogger> logger;
    if (environment != nullptr) {
        logger = environment->getLogger();
    }
    const String number = String::fromInt(gConstructedCount.load());
    mCore = Core::createInstance(mSettings, logger, u"Main" + number);
    // The material editor renders with settings and a logger of its own, so its previews neither
    // alter the scene's settings nor write to the environment's log.
    mMtlEditorCore = Core::createInstance(makeShared<MaxSettings>(1), makeShared<NullLogger>(), u"MtlEditor" + number);
    ++gConstructedCount;
    mCameraHandle = makeShared<u64>(0);
    // The lookup shares the camera handle with the renderer, so a value written through one is
    // seen by the other.
    mSceneLookup = makeShared<SceneLookup>(mCameraHandle);
    chooseFbWindow(mSettings->getProperty(SettingId::VFB_TYPE).asInt());
    if (environment != nullptr) {
        environment->registerRenderCore(mCore);
        environment->registerRenderCore(mMtlEditorCore);
    }
}

VantorMax::~VantorMax() {
    // The environment may already be gone when 3ds Max shuts down; the cores are then released
    // without being unregistered.
    if (MaxEnvironment* const environment = MaxEnvironment::instance()) {
        environment->unregisterRenderCore(mMtlEditorCore);
        environment->unregisterRenderCore(mCore);
    }
    --gLiveCount;
    trace(u"Tulmar::Vantor::VantorMax::~VantorMax", __LINE__,
          u"VantorMax::~VantorMax: " + String::fromInt(gLiveCount.load()) + u" " + addressText(this));
    clearGlobalParamMap(this);
    mFbWindow = nullptr;
    if (mInteractive.closingCallbacks != nullptr) {
        // The closing callbacks run while the handlers and settings they may need still exist, so
        // this must stay ahead of the resets below.
        mInteractive.closingCallbacks->runCleanupStack();
        mInteractive.closingCallbacks.reset();
    }
    mCameraHandle = nullptr;
    mInteractive.sizeWatcher.stop();
    mInteractive.handler.reset();
    mOffline.handler.reset();
    // The parameter block goes with the references; the store must not keep a pointer to it.
    DeleteAllRefsFromMe();
}

i32 VantorMax::getConstructedCount() {
    return gConstructedCount;
}

void VantorMax::writeStartupLogLine() {
    Interface* const max = GetCOREInterface();
    const bool server = max->IsNetServer() != FALSE;
    const String text = u"VANTOR: Vantor is up and running. Vantor version: " + Core::getLibVersion() +
                        u", netrender mode: " + onOff(server) + u", slave mode: " + onOff(isDrSlaveRequested()) +
                        u", quiet mode: " + onOff(max->GetQuietMode(TRUE) != FALSE) +
                        u", Max gamma (display/input/output): " + gammaText(gammaMgr.GetDisplayGamma()) + u"/" +
                        gammaText(gammaMgr.GetFileInGamma()) + u"/" + gammaText(gammaMgr.GetFileOutGamma());
    // The text is passed as an argument to a fixed format, so a percent sign in it is printed and
    // not read as a format code.
    max->Log()->LogEntry(STARTUP_LOG_TYPE, FALSE, L"Vantor Renderer Log", L"%ls", text.toWide().c_str());
}

void VantorMax::applyUserDefaults() {
    const Io::Path path = getPluginConfigDir() / Io::Path(Conf::getDefaultFileName());
    try {
        loadSystemSettingsFile(path, *mSettings);
    } catch (const Exception& error) {
        showConfigFileError(error.message(), path);
    }
}

BaseInterface* VantorMax::GetInterface(const Interface_ID id) {
    if (id == TAB_DIALOG_OBJECT_INTERFACE_ID) {
        return renderSetupTabObject();
    }
    if (id == REQUIREMENTS_INTERFACE_ID) {
        // One static object serves every renderer because it holds no state. It must not be
        // deleted by the caller.
        static RequirementInterface requirements;
        return &requirements;
    }
    return ReferenceTarget::GetInterface(id);
}

void* VantorMax::GetInterface(const ULONG id) {
    if (id == IRENDERELEMENTCOMPATIBLE_INTERFACE) {
        static MyCompatibleElements compatible;
        return &compatible;
    }
    return ReferenceTarget::GetInterface(id);
}

void VantorMax::GetClassName(MSTR& name) {
    name = MSTR((u"Vantor " + Core::getLibVersion()).toWide().c_str());
}

IParamBlock2* VantorMax::GetParamBlock(int) {
    // The renderer has a single block, so the index is ignored. The settings store holds the
    // pointer, and there is no second copy here to keep in step.
    return mSettings->getParamBlock();
}

void VantorMax::SetReference(int, RefTargetHandle target) {
    // Passing null clears the block in the store, which happens when the references are deleted. A
    // target that is not a parameter block also becomes null through the cast.
    mSettings->setParamBlock(dynamic_cast<IParamBlock2*>(target));
}

IOResult VantorMax::Save(ISave* isave) {
    isave->BeginChunk(RENDERER_CHUNK);
    const IOResult result = ReferenceMaker::Save(isave);
    // The chunk is closed before the result is returned, so a failed save still leaves the chunk
    // structure balanced.
    isave->EndChunk();
    return result;
}

IOResult VantorMax::Load(ILoad* iload) {
    trace(u"Tulmar::Vantor::VantorMax::Load", __LINE__, u"VantorMax::Load");
    iload->RegisterPostLoadCallback(new VantorMaxPostLoad(*this), 5);
    IOResult result = IO_OK;
    // Chunks with other ids are closed unread and passed over until the renderer's own turns up.
    // Each opened chunk must be closed, or the next OpenChunk would look inside it.
    while ((result = iload->OpenChunk()) == IO_OK) {
        if (iload->CurChunkID() == RENDERER_CHUNK) {
            result = ReferenceMaker::Load(iload);
            iload->CloseChunk();
            break;
        }
        iload->CloseChunk();
    }
    // Done after the block has been read, so runtime values stored in the scene do not survive
    // into this session.
    resetRuntimeValuesToDefaults(*mSettings);
    return result;
}

void VantorMax::EnumAuxFiles(AssetEnumCallback& callback, const DWORD flags) {
    // Only the active production renderer lists its files; any other instance leaves without even
    // the base enumeration.
    if (dynamic_cast<VantorMax*>(GetCOREInterface()->GetRenderer(RS_Production, false)) != this) {
        return;
    }
    // The caller marks objects already visited with A_WORK1, and the check keeps their files from
    // being listed twice.
    if ((flags & FILE_ENUM_CHECK_AWORK1) != 0 && TestAFlag(A_WORK1)) {
        return;
    }
    const IMaxSettings& settings = *mSettings;
    const auto equals = [&settings](const i32 id, const i32 value) {
        return settings.getProperty(id).asInt() == value;
    };
    // The cache file counts as used when either GI stage is in mode 4 or 5 and precomputation is
    // not 0. Primary mode 4 with precomputation 1 qualifies; with precomputation 0 the file is
    // inactive.
    const bool irradianceFile = (equals(SettingId::GI_PRIMARY_MODE, 4) || equals(SettingId::GI_SECONDARY_MODE, 4) ||
                                 equals(SettingId::GI_PRIMARY_MODE, 5) || equals(SettingId::GI_SECONDARY_MODE, 5)) &&
                                settings.getProperty(SettingId::GI_CACHE_PRECOMPUTATION).asInt() != 0;
    AssetAccessor lut(*this, SettingId::PARAM_LUT_PATH, MaxSDK::AssetManagement::kPhotometricAsset,
                      settings.getProperty(SettingId::LUT_ENABLE).asBool());
    AssetAccessor lightCache(*this, SettingId::PARAM_GI_CACHE_FILE, MaxSDK::AssetManagement::kAnimationAsset,
                             irradianceFile);
    if ((flags & FILE_ENUM_RENDER) != 0) {
        enumerateAccessor(lut, callback, flags);
        enumerateAccessor(lightCache, callback, flags);
    }
    ReferenceMaker::EnumAuxFiles(callback, flags);
}

RefTargetHandle VantorMax::Clone(RemapDir& remap) {
    // The clone runs the full constructor and so gets cores and a default block of its own. The
    // loop then replaces that block with a copy of this renderer's, while weak references are left
    // out.
    auto* const clone = new VantorMax();
    BaseClone(this, clone, remap);
    for (int i = 0; i < NumRefs(); ++i) {
        ReferenceTarget* const target = GetReference(i);
        if (target != nullptr && IsRealDependency(target)) {
            clone->ReplaceReference(i, remap.CloneRef(target));
        }
    }
    return clone;
}

RendParamDlg* VantorMax::CreateParamDialog(IRendParams* params, const BOOL progressive) {
    // The regular dialog is created once and handed out again; a progressive one is new at each
    // call and is not remembered.
    if (!progressive && mParamDialog != nullptr) {
        return mParamDialog;
    }
    RendParamDlg* const dialog = createRenderSetupDialog(params, progressive, *this);
    if (!progressive) {
        mParamDialog = dialog;
    }
    return dialog;
}

void VantorMax::ResetParams() {
    // The settings are reset before the core is told, so the core finds the new values when it
    // reacts.
    mSettings->resetToUserDefaults();
    mCore->onSettingsReset();
    mCore->resetFrameBufferDisplay(0);
}

SharedPtr<IMaxSettings> VantorMax::getMtlEditorSettings() const {
    return dynamicPointerCast<IMaxSettings>(mMtlEditorCore->getSettings());
}

void VantorMax::notifySettingsDependents(const RefMessage message) {
    // Sent through the block so that everything depending on the settings hears it; without a
    // block there is nobody to tell.
    if (IParamBlock2* const block = GetParamBlock(0)) {
        block->NotifyDependents(Interval(), 0, message, NOTIFY_ALL, TRUE);
    }
}

} // namespace Tulmar::Vantor
