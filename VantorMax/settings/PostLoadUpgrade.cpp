// The settings of scenes saved by older versions: each row of the cascade converts what one version changed, and a
// scene runs every row from its own version on.

#include "VantorMax/settings/PostLoadUpgrade.h"

#include "VantorMax/core/LogFunctions.h"
#include "VantorMax/maxApi/VantorMax.h"
#include "VantorMax/settings/SceneScans.h"

#include "VantorMaxShared/TexmapChecks.h"
#include "vantor/props/PropertyDescriptor.h"

#include <cmath>
#include <functional>
#include <span>

namespace Tulmar::Vantor {

namespace {

constexpr i32 BLOOM_GLARE_NOTICE = 85;
constexpr i32 DISPLACEMENT_NOTICE = 79;
constexpr i32 MEDIUM_NOTICE = 75;
constexpr i32 PORTAL_NOTICE = 83;
constexpr i32 NOTICE_FLAG = 1;

// A block's parameter id is also its property id, so these constants serve both the direct block
// writes of the rows and the setProperty calls of the actions.
constexpr ParamID LEGACY_BLOOM_GLARE = 400;
constexpr ParamID BLOOM_GLARE_ENABLED = 368;
constexpr ParamID GRID_DISPLACEMENT = 998;
constexpr ParamID AUTO_BUMP = 834;
constexpr ParamID LEGACY_MEDIUM_RESOLVING = 975;
constexpr ParamID DISPLACEMENT_SCREEN_SIZE = 162;
constexpr ParamID DISPLACEMENT_WORLD_SIZE = 169;
constexpr f32 LEGACY_DISPLACEMENT_SCALE = 0.6666667f;

const char16_t* const BLOOM_GLARE_TEXT =
    u"This scene uses legacy (v5) bloom and glare effect. Starting with v6, Vantor supports a more advanced effect "
    u"with additional controls for aperture. The scene was loaded with the legacy behavior to make the rendered "
    u"result consistent with older versions of Vantor, new effect can be enabled here or later in render settings.";
const char16_t* const DISPLACEMENT_TEXT =
    u"This scene uses legacy (pre Version 5) displacement. It generally has higher memory consumption compared to "
    u"2.5D displacement. It is recommended to enable 2.5D displacement mode.";
const char16_t* const MEDIUM_TEXT =
    u"This scene uses legacy (pre-v4) medium/refraction resolving that is not based on geometry normals and "
    u"produces incorrect results when multiple medium containers are intersecting. The scene was loaded with the "
    u"legacy behavior to make the rendered result more consistent with older versions of Vantor, but we strongly "
    u"recommend switching to new behavior using the button below.";
const char16_t* const PORTAL_TEXT =
    u"Scene uses VantorPortalMtl which is now deprecated. Portals are no longer needed since Vantor version 6 and "
    u"should be deleted.";

/// The scene's production renderer when it is the plug-in's.
VantorMax* productionRenderer() {
    // The cast gives null when another renderer is assigned, so each caller tests the result
    // before using it.
    return dynamic_cast<VantorMax*>(GetCOREInterface()->GetRenderer(RS_Production, false));
}

/// Writes one setting into the production renderer's settings, when it is the plug-in's.
LogAction writeSettingAction(const String& caption, const i32 id, Property value) {
    // The id and value are captured by copy because the action can run long after this function
    // has returned. The renderer is looked up when the action runs, so it reaches whichever one is
    // in production by then.
    return LogAction{[id, value] {
                         if (VantorMax* const renderer = productionRenderer()) {
                             renderer->getSettings().setProperty(id, value);
                         }
                         return false;
                     },
                     caption};
}

/// The first part of "Enable 2.5D displacement": grid displacement on, the displacement sizes scaled to the new
/// meaning and the modifiers' sizes with them.
void enableGridDisplacement(VantorMax& renderer) {
    MaxSettings& settings = renderer.getSettings();
    settings.setProperty(GRID_DISPLACEMENT, Property(true));
    for (const i32 id : {DISPLACEMENT_SCREEN_SIZE, DISPLACEMENT_WORLD_SIZE}) {
        // The scaling is relative to the current value, so it accumulates: a size of 9 becomes
        // about 6, and a second pass would make it about 4.
        settings.setProperty(id, Property(settings.getProperty(id).asFloat() * LEGACY_DISPLACEMENT_SCALE));
    }
    scaleDisplacementModifiers();
}

void applyDisplacementAction(const bool withAutoBump) {
    if (VantorMax* const renderer = productionRenderer()) {
        enableGridDisplacement(*renderer);
        if (withAutoBump) {
            renderer->getSettings().setProperty(AUTO_BUMP, Property(true));
        }
    }
}

/// The displacement notice, or its action at once when the scene has nothing displaced to show it for.
void handleLegacyDisplacement(const bool withAutoBump) {
    // With displaced objects in the scene nothing is converted here; the legacy look stays until
    // the user runs the action.
    if (sceneUsesDisplacement()) {
        logErrorWithAction(DISPLACEMENT_NOTICE, DISPLACEMENT_TEXT,
                           LogAction{[withAutoBump] {
                                         applyDisplacementAction(withAutoBump);
                                         return false;
                                     },
                                     u"Enable 2.5D displacement"},
                           NOTICE_FLAG);
        return;
    }
    VantorMax* const renderer = productionRenderer();
    if (renderer == nullptr) {
        return;
    }
    // The row that calls this has just written 0 to the flag in its block. Settings that already
    // have grid displacement on are skipped, so their sizes are not scaled again.
    if (!renderer->getSettings().getProperty(GRID_DISPLACEMENT).asBool()) {
        enableGridDisplacement(*renderer);
    }
    // Stands outside the test above, so auto bump is switched on even when grid displacement
    // already was.
    if (withAutoBump) {
        renderer->getSettings().setProperty(AUTO_BUMP, Property(true));
    }
}

void showMediumNotice() {
    logErrorWithAction(MEDIUM_NOTICE, MEDIUM_TEXT,
                       writeSettingAction(u"Switch to new medium resolving", LEGACY_MEDIUM_RESOLVING, Property(false)),
                       NOTICE_FLAG);
}

/// Reads and writes the block's values at time 0, obsolete parameters included.
class BlockValues {
public:
    // Works on the block directly and not through MaxSettings, whose block access is limited to
    // live parameters; the rows need the obsolete ones as sources. The block must outlive this
    // object.
    explicit BlockValues(IParamBlock2& block)
        : mBlock(block) {}

    int i(const ParamID id) { return mBlock.GetInt(id, 0); }
    float f(const ParamID id) { return mBlock.GetFloat(id, 0); }
    Point3 p(const ParamID id) { return mBlock.GetPoint3(id, 0); }
    String s(const ParamID id) {
        // A null string reads as an empty one, so copying an unset parameter writes empty text.
        const MCHAR* const text = mBlock.GetStr(id, 0);
        return text != nullptr ? String(text) : String();
    }
    // The argument's type picks the overload and must fit the parameter's type. A double literal
    // would be ambiguous between int and float, hence the f suffixes in the rows.
    void set(const ParamID id, const int value) { mBlock.SetValue(id, 0, value); }
    void set(const ParamID id, const float value) { mBlock.SetValue(id, 0, value); }
    void set(const ParamID id, const Point3& value) { mBlock.SetValue(id, 0, value); }
    void set(const ParamID id, const String& value) { mBlock.SetValue(id, 0, value.toWide().c_str()); }
    /// The int value, or the parameter's default when it lies outside the parameter's range.
    int inRangeOrDefault(const ParamID id) {
        const int value = i(id);
        const ParamDef& def = mBlock.GetParamDef(id);
        const bool ranged = (def.flags & P_HAS_RANGE) != 0;
        // Both bounds count as inside, and a parameter without a range is returned unchanged. With
        // a range of 0 to 5 and a default of 2, a stored 5 stays 5 and a stored 9 becomes 2.
        return ranged && (value < def.range_low.i || value > def.range_high.i) ? def.def.i : value;
    }

private:
    IParamBlock2& mBlock;
};

/// What one upgrade carries between its rows.
struct UpgradeState {
    BlockValues values;
    // The version the cascade was entered with, after an unknown version was replaced by the
    // oldest one; it does not advance from row to row.
    int version;
    int loadedCount;
    // Set by the 938492 row and read by the 938498 row, so it is true only for scenes that entered
    // at or before the former.
    bool displacementWithAutoBump = false;
};

struct UpgradeRow {
    int fromVersion;
    std::function<void(UpgradeState&)> step;
};

// Rows must stay in ascending order of version, because the search for the entry row stops at the
// first larger one. Later rows may read what earlier ones wrote: parameter 345 is filled by the
// first row and read by the 938482 row.
const std::span<const UpgradeRow> upgradeRows() {
    static const UpgradeRow rows[] = {
        {938477,
         [](UpgradeState& u) {
             BlockValues& v = u.values;
             for (const auto& [target, source] : {std::pair<ParamID, ParamID>{341, 1038}, {342, 1018}, {343, 1040}}) {
                 // A source of zero or less leaves the target as loaded.
                 if (v.f(source) > 0.f) {
                     v.set(target, v.f(source));
                 }
             }
             v.set(344, Point3(v.f(335), v.f(336), v.f(337)));
             v.set(345, v.i(1039) != 0 ? 1 : 0);
         }},
        {938480,
         [](UpgradeState& u) {
             const PropertyDescriptor* const descriptor = PropertyDescriptor::get(101);
             // Only values above the catalogue maximum are replaced, by 2; without a descriptor or
             // a range the value is kept.
             if (descriptor != nullptr && descriptor->hasRange() && u.values.i(101) > descriptor->maximum.asInt()) {
                 u.values.set(101, 2);
             }
         }},
        {938481,
         [](UpgradeState& u) {
             // Both targets have the opposite sense of their source: a source that is on writes 0,
             // one that is off writes 1.
             u.values.set(1057, u.values.i(1017) != 0 ? 0 : 1);
             u.values.set(811, u.values.i(161) != 0 ? 0 : 1);
         }},
        {938482,
         [](UpgradeState& u) {
             u.values.set(1077, u.values.i(345) != 0 ? 1 : 0);
             u.values.set(1078, u.values.i(175) != 0 ? 1 : 0);
         }},
        {938484,
         [](UpgradeState& u) {
             if (u.values.i(103) == 3) {
                 u.values.set(103, 4);
             }
         }},
        {938485,
         [](UpgradeState& u) {
             if (u.values.i(120) == 0) {
                 u.values.set(120, 2);
             }
         }},
        {938486,
         [](UpgradeState& u) {
             // Tests the entry version, so an older scene that merely passes through this row is
             // not affected; the parameter count narrows it further.
             if (u.version == 938486 && u.loadedCount == 178) {
                 u.values.set(890, 1);
             }
         }},
        {938487, [](UpgradeState& u) { u.values.set(174, 5); }},
        {938488,
         [](UpgradeState& u) {
             // Applies a display gamma to each channel. With a gamma of 2.2 and an addition of 0
             // the exponent is about 0.45, so 0.5 becomes about 0.73, while 0 and 1 stay as they
             // are.
             const float exponent = 1.f / (displayGamma() + u.values.f(1076));
             const Point3 tint = u.values.p(344);
             u.values.set(344,
                          Point3(std::pow(tint.x, exponent), std::pow(tint.y, exponent), std::pow(tint.z, exponent)));
         }},
        {938489,
         [](UpgradeState& u) {
             if (u.values.f(348) > 0.f) {
                 u.values.set(348, u.values.f(348) * 0.3f);
             }
         }},
        {938490,
         [](UpgradeState& u) {
             u.values.set(289, u.values.s(315));
             u.values.set(384, u.values.s(365));
         }},
        {938491,
         [](UpgradeState& u) {
             // The range check comes first, so a default of 0 is also turned into 5.
             const int sampler = u.values.inRangeOrDefault(174);
             u.values.set(174, sampler == 0 ? 5 : sampler);
         }},
        {938492,
         [](UpgradeState& u) {
             u.values.set(AUTO_BUMP, 0);
             u.values.set(LEGACY_MEDIUM_RESOLVING, 1);
             showMediumNotice();
             // Makes the later displacement step switch auto bump, cleared above, back on together
             // with grid displacement.
             u.displacementWithAutoBump = true;
         }},
        {938493,
         [](UpgradeState& u) {
             u.values.set(LEGACY_MEDIUM_RESOLVING, 1);
             showMediumNotice();
         }},
        {938494, [](UpgradeState& u) { u.values.set(952, u.values.i(952) != 0 ? 0 : 1); }},
        {938497,
         [](UpgradeState& u) {
             if (u.values.i(145) != 0) {
                 u.values.set(139, 7);
             }
         }},
        {938498,
         [](UpgradeState& u) {
             // Must come before the call, which reads this setting to decide whether the sizes
             // still need scaling.
             u.values.set(GRID_DISPLACEMENT, 0);
             handleLegacyDisplacement(u.displacementWithAutoBump);
         }},
        {938499,
         [](UpgradeState& u) {
             // The check uses the range and default of 1045, the source, and not those of 666.
             u.values.set(666, u.values.inRangeOrDefault(1045));
             u.values.set(822, 5);
         }},
        {938500, [](UpgradeState& u) { u.values.set(822, 5); }},
        {938501,
         [](UpgradeState& u) {
             // Either the stored switch or a use found in the scene is enough. Otherwise the
             // legacy parameter is left alone and no notice appears.
             if (u.values.i(BLOOM_GLARE_ENABLED) != 0 || sceneUsesBloomGlare()) {
                 u.values.set(LEGACY_BLOOM_GLARE, 1);
                 logErrorWithAction(
                     BLOOM_GLARE_NOTICE, BLOOM_GLARE_TEXT,
                     writeSettingAction(u"Switch to new bloom and glare", LEGACY_BLOOM_GLARE, Property(false)),
                     NOTICE_FLAG);
             }
         }},
        {938504,
         [](UpgradeState& u) {
             if (u.values.i(385) > 0) {
                 // The conversion to int cuts off the fraction: 2500 becomes 2, and 999 becomes 0.
                 u.values.set(388, int(f32(u.values.i(385)) * 0.001f));
             }
             // A value of 1 is kept as it is; others are multiplied, so 5 becomes 500 and 0 stays
             // 0.
             if (u.values.i(386) != 1) {
                 u.values.set(386, u.values.i(386) * 100);
             }
         }},
        {938505,
         [](UpgradeState& u) {
             if (u.values.f(328) > 0.f) {
                 u.values.set(328, 0.5f);
             }
         }},
    };
    return rows;
}

void reportPortals() {
    const Stack<INode*> nodes = findPortalNodes();
    if (nodes.empty()) {
        return;
    }
    // A stack of node pointers does not convert to a stack of Animatable pointers, so the nodes
    // are pushed one at a time.
    Stack<Animatable*> objects;
    for (INode* const node : nodes) {
        objects.push(node);
    }
    reportError(PORTAL_NOTICE, PORTAL_TEXT, makeSelectAction(objects, u"Select the objects."), NOTICE_FLAG);
}

} // namespace

// Changes the block in place. Versions from the current one up to 938606 inclusive need no
// conversion and return at once.
void upgradeSceneBlock(IParamBlock2& block, int version, const int loadedCount) {
    if (version >= SCENE_BLOCK_VERSION && version <= 938606) {
        return;
    }
    // A version below the oldest known one or above 938606 is treated as the oldest, so the scene
    // runs the cascade from that version on.
    if (version < OLDEST_SCENE_BLOCK_VERSION || version > 938606) {
        version = OLDEST_SCENE_BLOCK_VERSION;
    }
    const std::span<const UpgradeRow> rows = upgradeRows();
    // The row of a version is the last one that starts at or before it.
    size_t entry = 0;
    // A version between two rows enters at the lower one: 938495 starts at the 938494 row, since
    // the next begins at 938497. A version below the first row would also start there.
    while (entry + 1 < rows.size() && rows[entry + 1].fromVersion <= version) {
        ++entry;
    }
    UpgradeState state{BlockValues(block), version, loadedCount};
    for (size_t row = entry; row < rows.size(); ++row) {
        // A scene from the 938492 row already had the medium resolving of the next row applied.
        if (rows[row].fromVersion == 938493 && rows[entry].fromVersion == 938492) {
            continue;
        }
        rows[row].step(state);
    }
}

void VantorMaxPostLoad::proc(ILoad*) {
    // Comes first because it depends on the scene's nodes alone, so portals are reported even when
    // the block or its load information is absent.
    reportPortals();
    IParamBlock2* const block = mRenderer.GetParamBlock(0);
    if (block == nullptr) {
        return;
    }
    // Without this interface the saved version is unknown, so the block keeps its values as
    // loaded.
    auto* const info = dynamic_cast<IParamBlock2PostLoadInfo*>(block->GetInterface(IPARAMBLOCK2POSTLOADINFO_ID));
    if (info == nullptr) {
        return;
    }
    upgradeSceneBlock(*block, info->GetVersion(), info->GetParamLoadedCount());
}

} // namespace Tulmar::Vantor
