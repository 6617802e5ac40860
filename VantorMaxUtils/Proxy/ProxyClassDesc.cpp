/*
 * Describes the proxy plug-in to 3ds Max through a class descriptor and a parameter block that is
 * spread over two rollouts. The parameters share one accessor, so a stored value travels from the
 * block through `Set` into the owning `Proxy`, while reads of the edit box text are computed in
 * `Get`. Both descriptors are built on first request, the class descriptor before the block that
 * points to it, and a reference at the end of the file requests them during start-up.
 */
#include "VantorMaxUtils/Proxy/ProxyClassDesc.h"

#include "VantorMaxShared/DlgProcBase.h"
#include "VantorMaxShared/ParamBlockHelpers.h"
#include "VantorMaxUtils/Proxy/Proxy.h"
#include "VantorMaxUtils/Proxy/ProxyMainDlgProc.h"

#include <limits>

namespace Tulmar::Vantor {

namespace {

/// The block's reactions: a stored value reaches the proxy (also while a scene loads), and the edit box always
/// shows the current file name.
class ProxyPBAccessor : public PBAccessor {
public:
    void Get(PB2Value& value, ReferenceMaker* owner, const ParamID id, int, const TimeValue t,
             Interval& valid) override {
        if (id != PROXY_FILENAME_EDITBOX) {
            return;
        }
        // An owner may not have its block yet; `value` and `valid` then stay as the caller passed
        // them.
        if (auto* const proxy = dynamic_cast<Proxy*>(owner); proxy != nullptr && proxy->GetParamBlock(0) != nullptr) {
            // The wide string is a temporary that ends with this statement, so its text is copied
            // into an MSTR.
            value.s = MSTR(readPbString(proxy->GetParamBlock(0), PROXY_FILENAME, t).toWide().c_str());
            valid = FOREVER;
        }
    }

    void Set(PB2Value& value, ReferenceMaker* owner, const ParamID id, int, const TimeValue t) override {
        auto* const proxy = dynamic_cast<Proxy*>(owner);
        if (proxy == nullptr) {
            return;
        }
        // A write to the edit box id matches neither branch: its text is derived from
        // PROXY_FILENAME, so the proxy has nothing to react to.
        if (id == PROXY_FILENAME) {
            proxy->onFilenameChanged(String(value.s.data()));
        } else if (id != PROXY_FILENAME_EDITBOX) {
            proxy->onParamChanged(id, t);
        }
    }
};

// One stateless instance serves all proxies, since the owner comes with each call. The block keeps
// its address, so it must live as long as the block.
ProxyPBAccessor proxyAccessor;

// The file types of the edit box, string 5706.
constexpr StringResID PROXY_FILE_TYPES = 5706;
constexpr float INFINITY_F = std::numeric_limits<float>::infinity();

/// Fills the block descriptor once the class descriptor exists.
void buildProxyBlock(ParamBlockDesc2& proxyBlock) {
    proxyBlock.local_name = 8256;
    proxyBlock.SetVersion(PROXY_BLOCK_VERSION);
    proxyBlock.SetRefNo(0);
    // The first number is the rollout's map id, which the last argument of `BindControl` refers
    // to. For example, animationOffset passes 1, so its controls 6316 and 6317 are looked up in
    // the second rollout.
    proxyBlock.AddRollout({0, 5595, 8262, 0, 0, proxyMainDlgProc()});
    proxyBlock.AddRollout({1, 6105, 8263, 0, 0, sharedEmptyDlgProc()});
    proxyBlock.AddParam(PROXY_FILENAME, L"filename", TYPE_FILENAME, P_ANIMATABLE, 8257)
        .AssetType(MaxSDK::AssetManagement::kExternalLink)
        .Accessor(&proxyAccessor);
    proxyBlock.AddParam(PROXY_FILENAME_EDITBOX, L"filenameeditbox", TYPE_FILENAME, 0x8002, 8540)
        .AssetType(MaxSDK::AssetManagement::kExternalLink)
        .BindControl(TYPE_EDITBOX, {6298}, 0)
        .Tag(p_file_types, PROXY_FILE_TYPES)
        .Accessor(&proxyAccessor);
    proxyBlock.AddParam(PROXY_CACHE_IN_RAM, L"cacheInRam", TYPE_BOOL, P_ANIMATABLE, 8258)
        .Default(1)
        .BindControl(TYPE_SINGLECHEKBOX, {5367}, 0)
        .Accessor(&proxyAccessor);
    // Each combo entry pairs a string id with the stored value, which must match `ProxyPreviz`:
    // picking 8266 stores 2, POINT_CLOUD. The default 1 is WIRE_BOX.
    proxyBlock.AddParam(PROXY_PREVIZ_TYPE, L"previzType", TYPE_INT, P_ANIMATABLE, 8259)
        .Default(1)
        .Range(0, 3)
        .BindControl(TYPE_INT_COMBOBOX, {5370}, 0)
        .ComboItems({{8264, 0}, {8265, 1}, {8266, 2}, {8267, 3}})
        .Accessor(&proxyAccessor);
    // The percent dimension scales only what the spinner shows: the default 0.05 is displayed as
    // 5.
    proxyBlock.AddParam(PROXY_POINTCLOUD_DENSITY, L"pointcloudDensity", TYPE_FLOAT, P_ANIMATABLE, 8260)
        .Default(0.05f)
        .Range(0.f, 100.f)
        .Dimension(stdPercentDim)
        .BindControl(TYPE_SPINNER, {5368, 5369}, 0)
        .Accessor(&proxyAccessor);
    // Bound to no control here. The lower limit keeps the icon from shrinking to nothing.
    proxyBlock.AddParam(PROXY_ICON_SIZE, L"viewportIconSize", TYPE_FLOAT, P_ANIMATABLE, 8261)
        .Default(1.f)
        .Range(0.001f, INFINITY_F)
        .Accessor(&proxyAccessor);
    proxyBlock.AddParam(PROXY_ANIMATION_ENABLED, L"animationEnabled", TYPE_BOOL, P_ANIMATABLE, 8536)
        .Default(1)
        .BindControl(TYPE_SINGLECHEKBOX, {6314}, 1)
        .Accessor(&proxyAccessor);
    proxyBlock.AddParam(PROXY_ANIMATION_MODE, L"animationMode", TYPE_INT, P_ANIMATABLE, 8537)
        .Default(0)
        .Range(0, 3)
        .BindControl(TYPE_INT_COMBOBOX, {6315}, 1)
        .ComboItems({{8268, 0}, {8269, 1}, {8270, 2}, {8271, 3}})
        .Accessor(&proxyAccessor);
    proxyBlock.AddParam(PROXY_ANIMATION_OFFSET, L"animationOffset", TYPE_FLOAT, P_ANIMATABLE, 8538)
        .Default(0.f)
        .Range(-INFINITY_F, INFINITY_F)
        .BindControl(TYPE_SPINNER, {6316, 6317}, 1)
        .Accessor(&proxyAccessor);
    proxyBlock.AddParam(PROXY_ANIMATION_SPEED, L"animationSpeedMultiplier", TYPE_FLOAT, P_ANIMATABLE, 8539)
        .Default(1.f)
        .Range(-INFINITY_F, INFINITY_F)
        .BindControl(TYPE_SPINNER, {6318, 6319}, 1)
        .Accessor(&proxyAccessor);
}

} // namespace

// Made on first use, so that the interface and the block of other sources can refer to them during the library's
// start-up; both are made then in any case (below).
RegisteredClassDesc<Proxy>& proxyClassDesc() {
    static RegisteredClassDesc<Proxy> desc(PROXY_CLASS_ID, GEOMOBJECT_CLASS_ID, u"VProxy", u"Vantor", {}, 0);
    return desc;
}

ParamBlockDesc2& proxyBlockDesc() {
    // Taking the class descriptor's address here finishes its construction first, so it is also
    // destroyed after the block.
    static ParamBlockDesc2 block(0, L"VantorProxyPb", 0, &proxyClassDesc(),
                                 P_AUTO_CONSTRUCT | P_AUTO_UI | P_MULTIMAP | P_VERSION);
    // A second static makes the filling happen once; running it on each call would add the
    // rollouts and parameters again.
    static const bool built = (buildProxyBlock(block), true);
    (void)built;
    return block;
}

namespace {
[[maybe_unused]] ParamBlockDesc2& registeredProxyBlock = proxyBlockDesc();
} // namespace

} // namespace Tulmar::Vantor
