// Doubles of the renderer's subsystems that the renderer object calls but that are not part of the library yet.

#include "VantorMax/tests/render/RendererDoubles.h"

#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/maxApi/VantorMaxClassDesc.h"
#include "VantorMax/tests/support/PluginServicesDoubles.h"

#include "vantor/props/PropertyRegistry.h"

#include <mutex>

namespace Tulmar::Vantor {

namespace RenderDoubles {

namespace {
std::mutex gMutex;
std::vector<std::string> gCalls;
std::vector<SharedPtr<FbWindowDouble>> gWindows;

void record(const std::string& call) {
    std::lock_guard guard(gMutex);
    gCalls.push_back(call);
}

PropertyDescriptor descriptor(const PropertyType type, const i32 id, const char16_t* key, Property value,
                              const i32 flags = 0) {
    PropertyDescriptor result;
    result.type = type;
    result.id = id;
    result.key = key;
    result.defaultValue = std::move(value);
    result.flags = flags;
    return result;
}
} // namespace

std::vector<std::string> calls() {
    std::lock_guard guard(gMutex);
    return gCalls;
}

void clearCalls() {
    std::lock_guard guard(gMutex);
    gCalls.clear();
    gWindows.clear();
}

std::vector<SharedPtr<FbWindowDouble>> createdWindows() {
    std::lock_guard guard(gMutex);
    return gWindows;
}

Answers& answers() {
    static Answers instance;
    return instance;
}

ParamBlockDesc2& rendererBlockDesc() {
    static ParamBlockDesc2* const desc = [] {
        // Attached to the renderer class, which makes the block for every new renderer.
        auto* const made = new ParamBlockDesc2(0, L"vantorRendererPb", 0, vantorMaxClassDesc(), P_AUTO_CONSTRUCT);
        made->SetRefNo(0);
        made->AddParam(SettingId::PARAM_LUT_PATH, L"lut_path", TYPE_FILENAME, 0, 0);
        made->AddParam(SettingId::PARAM_GI_CACHE_FILE, L"gicache_saveLoadFilename", TYPE_FILENAME, 0, 0);
        made->AddParam(SettingId::BG_MAP_COUNT, L"bg.mapCount", TYPE_INT, 0, 0);
        made->AddParam(1112, L"bg.mapList", TYPE_TEXMAP_TAB, 0, 0);
        made->AddParam(1113, L"bg.colorList", TYPE_RGBA_TAB, 0, 0);
        return made;
    }();
    return *desc;
}

PluginSettingsRegistration::PluginSettingsRegistration() {
    rendererBlockDesc();
    using T = PropertyType;
    Stack<PropertyDescriptor> extra;
    const auto add = [&extra](PropertyDescriptor d) { extra.push(std::move(d)); };
    add(descriptor(T::BOOL, 160, u"mtlEditor.custom", false));
    add(descriptor(T::BOOL, 173, u"alphaAlwaysSolid", false));
    add(descriptor(T::INT, 185, u"vfb.type", i32(2)));
    add(descriptor(T::INT, 632, u"mb.segmentsTransform", i32(4)));
    add(descriptor(T::FLOAT, 634, u"mb.frameOffset", 0.f));
    add(descriptor(T::INT, 636, u"mb.segmentsGeometry", i32(2)));
    add(descriptor(T::BOOL, 1024, u"dof.use", false));
    add(descriptor(T::INT, 1027, u"mtlEditor.quality", i32(1)));
    add(descriptor(T::BOOL, 1028, u"mtlOverride.enabled", false));
    add(descriptor(T::INT, 1029, u"mtlOverride.includeMode", i32(0)));
    add(descriptor(T::BOOL, 1030, u"dr.enable", false));
    add(descriptor(T::STRING_ARRAY, 1033, u"dr.slaveAddresses", Stack<String>()));
    add(descriptor(T::INT, 1034, u"dr.synchInterval", i32(5)));
    add(descriptor(T::STRING_ARRAY, 1035, u"dr.slaveResolvedNames", Stack<String>()));
    add(descriptor(T::BOOL, 1042, u"lockMax", false));
    add(descriptor(T::BOOL, 1047, u"mb.useCamera", false));
    add(descriptor(T::BOOL, 1048, u"mb.useGeometry", false));
    add(descriptor(T::STRING, 1049, u"stringOptions", String()));
    add(descriptor(T::BOOL, 1054, u"dr.retainExr", false));
    add(descriptor(T::BOOL, 1055, u"vfb.clearBetweenRenders", true));
    add(descriptor(T::BOOL_ARRAY, 1056, u"dr.slaveEnabled", Stack<bool>()));
    add(descriptor(T::INT, 1057, u"bg.source", i32(0)));
    add(descriptor(T::BOOL, 1059, u"interactive.dockedVfb", false));
    add(descriptor(T::BOOL, 1066, u"cloneTexmaps", false));
    add(descriptor(T::FLOAT, 1068, u"mtlEditor.lightsIntensity", 1.f));
    add(descriptor(T::INT, 1074, u"interactive.passLimit", i32(0)));
    add(descriptor(T::BOOL, 1075, u"mtlOverride.preserveDisplacement", false));
    add(descriptor(T::FLOAT, 1076, u"colormap.additionalGamma", 1.f, PropertyDescriptor::POST_PROCESSING));
    add(descriptor(T::INT, 1077, u"colormap.exposureType", i32(0), PropertyDescriptor::POST_PROCESSING));
    add(descriptor(T::INT, 1082, u"renderSelected.mode", i32(0)));
    add(descriptor(T::BOOL, 1086, u"isResumed", false));
    add(descriptor(T::STRING, 1031, u"resumeFilename", String()));
    add(descriptor(T::BOOL, 1089, u"lockSamplingPattern", false));
    // What the render handler and its change tracking read.
    add(descriptor(T::BOOL, 151, u"bg.overrideDirect", false));
    add(descriptor(T::BOOL, 153, u"bg.overrideReflect", false));
    add(descriptor(T::BOOL, 172, u"bg.overrideRefract", false));
    add(descriptor(T::BOOL, 1014, u"bg.texmapUseDirect", false));
    add(descriptor(T::BOOL, 1015, u"bg.texmapUseReflect", false));
    add(descriptor(T::BOOL, 1016, u"bg.texmapUseRefract", false));
    add(descriptor(T::BOOL, 1043, u"globalVolumeMtl.use", false));
    add(descriptor(T::INT, 1083, u"renderSelected.objectId", i32(0)));
    add(descriptor(T::INT, 1085, u"renderSelected.includeMode", i32(0)));
    add(descriptor(T::BOOL, 1087, u"interactive.debug", false));
    add(descriptor(T::INT, 1088, u"interactive.minRenderTime", i32(0)));
    add(descriptor(T::INT, 1103, u"interactive.minRenderPasses", i32(0)));
    add(descriptor(T::BOOL, 1106, u"interactive.measureFps", false));
    add(descriptor(T::BOOL, 1114, u"interactive.dissolveWithPrevious", false));
    add(descriptor(T::BOOL, 1092, u"interactive.mtlEditor", false));
    add(descriptor(T::STRING, 1096, u"system.sceneExportPath", String()));
    add(descriptor(T::BOOL, 1100, u"isBaking", false));
    add(descriptor(T::BOOL, 1107, u"mtlOverride.preserveLightMtl", false));
    add(descriptor(T::BOOL, 1109, u"mtlOverride.preserveUnsupportedMtl", false));
    add(descriptor(T::BOOL, 1110, u"mtlOverride.preserveGlassMtl", false));
    add(descriptor(T::INT, 1111, u"bg.mapCount", i32(0)));
    add(descriptor(T::BOOL, 1152, u"standaloneMaps", false));
    // What the scene parse reads.
    add(descriptor(T::BOOL, 1065, u"multithreadedParsing", true));
    add(descriptor(T::BOOL, 1900, u"hairPlanes", false));
    add(descriptor(T::BOOL, 165, u"lights.renderHidden", false));
    for (const PropertyDescriptor& system : TestDoubles::systemSettingDescriptors()) {
        extra.push(system);
    }
    PropertyRegistry::addExtraDescriptors(extra);
}

PluginSettingsRegistration::~PluginSettingsRegistration() {
    PropertyRegistry::removeExtraDescriptors();
}

} // namespace RenderDoubles

using RenderDoubles::record;

SharedPtr<IMaxSettings> createMaxSettings(const i32 role) {
    auto settings = makeShared<RenderDoubles::MaxSettingsDouble>();
    settings->role = role;
    return settings;
}

void setSettingsParamBlock(IMaxSettings& settings, IParamBlock2* block) {
    static_cast<RenderDoubles::MaxSettingsDouble&>(settings).mBlock = block;
}

void resetRuntimeValues(IMaxSettings& settings) {
    record("resetRuntimeValues " + std::to_string(static_cast<RenderDoubles::MaxSettingsDouble&>(settings).role));
}

void resetSettingsToDefaults(IMaxSettings&) {
    record("resetSettingsToDefaults");
}

void clearTransientOverrides(IMaxSettings&) {
    record("clearTransientOverrides");
}

std::vector<INode*> readSettingsNodeList(const IMaxSettings& settings, i32, const i32 includeModeId, bool& include) {
    include = settings.getProperty(includeModeId).asInt() != 0;
    return {};
}

namespace {
class PostLoadDouble final : public PostLoadCallback {
public:
    void proc(ILoad*) override { record("postLoad"); }
};
} // namespace

PostLoadCallback* createSettingsPostLoadCallback(VantorMax&) {
    return new PostLoadDouble();
}

Optional<CameraMotionBlur> ownCameraMotionBlur(::Object*, TimeValue) {
    return RenderDoubles::answers().ownCamera;
}

Optional<f32> cameraModifierShutterSpeed(INode*, TimeValue) {
    return RenderDoubles::answers().modifierShutterSpeed;
}

bool suspendBitmapAutoReload() {
    record("suspendBitmapAutoReload");
    return RenderDoubles::answers().autoReloadOn;
}

void resumeBitmapAutoReload() {
    record("resumeBitmapAutoReload");
}

bool dockedFbWindowExists() {
    return RenderDoubles::answers().dockedWindowExists;
}

IPoint2 dockedFbClientSize() {
    return RenderDoubles::answers().dockedSize;
}

SharedPtr<IFbWindow> createFbWindow(const i32 kind, VantorMax&) {
    auto window = makeShared<RenderDoubles::FbWindowDouble>(kind);
    std::lock_guard guard(RenderDoubles::gMutex);
    RenderDoubles::gWindows.push_back(window);
    return window;
}

void saveAllElements(IRenderingCore&, const String& filename) {
    record("saveAllElements " + filename.asUtf8());
}

namespace {
class RenderSetupDialogDouble final : public RendParamDlg {
public:
    void AcceptParams() override {}
    void DeleteThis() override { delete this; }
};
} // namespace

RendParamDlg* createRenderSetupDialog(IRendParams*, BOOL, VantorMax&) {
    return new RenderSetupDialogDouble();
}

void renderSetupPropertyChanged(RendParamDlg&, const i32 id) {
    record("propertyChanged " + std::to_string(id));
}

void updateRenderSetupVisibility(RendParamDlg&) {
    record("updateVisibility");
}

void updateAllRenderSetupRollouts(RendParamDlg&) {
    record("updateAllRollouts");
}

void commitRenderSetupDialog() {
    record("commitRenderSetupDialog");
}

void showLightMixSetupDialog(VantorMax&, HWND) {
    record("showLightMixSetupDialog");
}

void refreshLightSelectDialog(IParamBlock2*) {
    record("refreshLightSelectDialog");
}

bool runSceneCheck() {
    record("runSceneCheck");
    return true;
}

void showListerDialog(HWND, const i32 tab) {
    record("showListerDialog " + std::to_string(tab));
}

void refreshMaterialEditorSlots() {
    record("refreshMaterialEditorSlots");
}

} // namespace Tulmar::Vantor
