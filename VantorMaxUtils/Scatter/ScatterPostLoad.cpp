/*
 * Brings scatter blocks saved with an older layout version up to the current one, in place. After
 * loading, proc passes the saved version to convertLegacyScatterBlock, which picks the first step
 * and runs every later one through runStep. Steps read what earlier steps wrote, so their order
 * matters. Block wraps the reads and writes, all at time 0, and only the scale map step may also
 * report to the renderer's log.
 */
#include "VantorMaxUtils/Scatter/ScatterPostLoad.h"

#include "VantorMaxShared/RendererAccess.h"
#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxShared/scatter/ScatterParams.h"
#include "VantorMaxUtils/Common/BlockParams.h"
#include "VantorMaxUtils/Scatter/ScatterObject.h"

#include <algorithm>
#include <cmath>

namespace Tulmar::Vantor {

using namespace Scatter;

namespace {

// Step N takes a block from version N to N + 1.
constexpr int FIRST_STEP = 1234;
// A new step has to raise this and CURRENT_FROM together, or blocks needing it would be taken as
// current.
constexpr int LAST_STEP = 1251;
/// Versions the current layout reads as they are.
constexpr int CURRENT_FROM = 1252;
// Blocks saved with a higher version run through all steps from the first, so raise this before
// the layout version passes it.
constexpr int CURRENT_TO = 1352;
// Same limit as the ranges of count and displayCount in the block.
constexpr int MAX_COUNT = 150000000;
constexpr i32 SCALE_MAPS_MESSAGE_CODE = 76;

const char16_t* const SCALE_MAPS_MESSAGE =
    u"Found a Vantor Scatter object that uses more than one unique map plugged into its scale map slots. This setup "
    u"cannot be automatically converted to the current Vantor Scatter version. Please, select the object and adjust "
    u"it manually according to the linked help page.";

/// Reads and writes of the block at time 0.
class Block {
public:
    // Reader and writer share one block, so a read sees the values set before it.
    explicit Block(IParamBlock2& block)
        : mBlock(block)
        , mReader(&block) {}

    // These getters fall back to 0, false or no map if the reader has no value, so a step needs no
    // checks of its own.
    float f(const ParamID id) const { return mReader.floatOr(id, 0, 0.f); }
    int i(const ParamID id) const { return mReader.intOr(id, 0, 0); }
    bool b(const ParamID id) const { return mReader.boolOr(id, 0, false); }
    int validated(const ParamID id) const { return mReader.readValidatedInt(id, 0).value_or(0); }
    Point3 p(const ParamID id) const { return mReader.readPoint3(id, 0).value_or(Point3()); }
    Texmap* map(const ParamID id) const { return mReader.readTexmap(id, 0); }

    void set(const ParamID id, const float value) { mBlock.SetValue(id, 0, value); }
    void set(const ParamID id, const int value) { mBlock.SetValue(id, 0, value); }
    void set(const ParamID id, const bool value) { mBlock.SetValue(id, 0, int(value)); }
    void set(const ParamID id, const Point3& value) { mBlock.SetValue(id, 0, value); }
    void setMap(const ParamID id, Texmap* value) { mBlock.SetValue(id, 0, value); }
    /// A removed int read within the range its definition declares.
    int clampedRemoved(const ParamID id, const int low, const int high) const { return std::clamp(i(id), low, high); }

    IParamBlock2& block() { return mBlock; }
    const ScatterParamReader& reader() const { return mReader; }

private:
    IParamBlock2& mBlock;
    ScatterParamReader mReader;
};

/// The instance count setting of the current mode.
int modeCount(const Block& b) {
    // Splines, UV patterns and the density modes all end at SP_COUNT. The separate surface and
    // volume counts are only meaningful after step 1239 has filled them.
    const int type = b.validated(SP_SCATTER_TYPE);
    if (type == SCATTER_ON_SURFACES && b.validated(SP_SURFACE_TYPE) == SURFACE_RANDOM &&
        !b.b(SP_INSTANCES_USE_DENSITY)) {
        return b.i(SP_SURFACE_COUNT);
    }
    if (type == SCATTER_IN_VOLUME && !b.b(SP_INSTANCES_USE_DENSITY_VOLUME)) {
        return b.i(SP_VOLUME_COUNT);
    }
    return b.i(SP_COUNT);
}

/// An old density d as a count per area: c instances per q.
std::pair<int, float> densityAsCount(const Block& b, const ParamID removedDensity) {
    // Keeps the count and solves for the area, or volume, that holds it: count 1000 at density 0.1
    // gives q = 10000. The caller takes the root to get a side length.
    const float d = b.f(removedDensity);
    if (d >= 1e-6f) {
        const int c = b.i(SP_COUNT);
        return {c, float(c) / d};
    }
    // A density of practically zero becomes no instances per unit, which also avoids dividing by
    // it.
    return {0, 1.f};
}

// The 0 keeps the existing selection; otherwise each node would replace the one before.
void selectNodesOf(::Object* object) {
    Interface* ip = GetCOREInterface();
    for (INode* node : nodesOfBaseObject(object)) {
        ip->SelectNode(node, 0);
    }
}

// Without a renderer or logger the message is dropped, and the conversion goes on.
void reportDifferentScaleMaps(ScatterObject& object) {
    RendererAccess* access = productionRendererAccess();
    const SharedPtr<ILogger> logger = access ? access->getLogger() : nullptr;
    if (!logger) {
        return;
    }
    LogMessage message;
    message.text = SCALE_MAPS_MESSAGE;
    message.isError = 1;
    message.id = SCALE_MAPS_MESSAGE_CODE;
    // The action may run long after loading, when the object could be deleted. A handle then
    // resolves to null and the cast skips the selection, where a captured pointer would dangle.
    const AnimHandle handle = Animatable::GetHandleByAnim(&object);
    message.actions.push(LogAction{[handle] {
                                       if (auto* scatter = dynamic_cast<::Object*>(Animatable::GetAnimByHandle(handle))) {
                                           selectNodesOf(scatter);
                                       }
                                       return true;
                                   },
                                   u"Select in scene"});
    logger->logMessage(message);
}

// Merges three per-axis maps into one map with axis flags. With map M on X and Z and nothing on Y,
// M goes to SP_SCALE_MAP and the flags become true, false, true. Two different maps cannot be
// merged: SP_SCALE_MAP stays as it is, the slots are still cleared and the user is told.
void convertScaleMaps(ScatterObject& object, Block& b) {
    const ParamID slots[3] = {SP_REMOVED_SCALE_MAP_X, SP_REMOVED_SCALE_MAP_Y, SP_REMOVED_SCALE_MAP_Z};
    bool held[3] = {false, false, false};
    Texmap* first = nullptr;
    bool different = false;
    for (int axis = 0; axis < 3; ++axis) {
        Texmap* map = b.map(slots[axis]);
        held[axis] = map != nullptr;
        if (map) {
            if (!first) {
                first = map;
            } else if (map != first) {
                different = true;
            }
        }
    }
    // With no map on any axis, the flags and the mode keep their values.
    if (!first) {
        return;
    }
    // The slots are cleared after the first one is kept, so that it stays referenced meanwhile.
    if (!different) {
        b.setMap(SP_SCALE_MAP, first);
    }
    for (const ParamID slot : slots) {
        b.setMap(slot, nullptr);
    }
    if (different) {
        reportDifferentScaleMaps(object);
    }
    b.set(SP_SCALE_MAP_X, held[0]);
    b.set(SP_SCALE_MAP_Y, held[1]);
    b.set(SP_SCALE_MAP_Z, held[2]);
    b.set(SP_SCALE_MAP_MODE, 2);
}

void runStep(ScatterObject& object, Block& b, const int step) {
    switch (step) {
    // Folds the common factors into the per-axis limits: a minimum of (1, 2, 1) with from 0.5
    // becomes (0.5, 1, 0.5).
    case 1234: {
        const float from = b.f(SP_REMOVED_SCALE_FROM);
        const float to = b.f(SP_REMOVED_SCALE_TO);
        b.set(SP_SCALE_MIN, b.p(SP_SCALE_MIN) * from);
        b.set(SP_SCALE_MAX, b.p(SP_SCALE_MAX) * to);
        b.set(SP_UNIFORM_SCALING, false);
        break;
    }
    case 1235:
        if (b.clampedRemoved(SP_REMOVED_DENSITY_MODE, 0, 1) == 1) {
            b.set(SP_COUNT, 1000000);
            b.set(SP_INSTANCES_USE_DENSITY, true);
        }
        break;
    case 1237:
        b.set(SP_ALIGN_NORMAL_Z, b.b(SP_REMOVED_ALIGN_OFF) ? 0.f : 1.f);
        if (b.validated(SP_SCATTER_TYPE) == SCATTER_ON_SURFACES) {
            b.set(SP_SURFACE_TYPE, SURFACE_RANDOM);
        }
        break;
    // Surfaces and volumes shared one density until here, so the volume gets its own copy, which
    // step 1243 reads.
    case 1238:
        b.set(SP_INSTANCES_USE_DENSITY_VOLUME, b.b(SP_INSTANCES_USE_DENSITY));
        b.set(SP_REMOVED_VOLUME_DENSITY, b.f(SP_REMOVED_DENSITY));
        break;
    case 1239:
        b.set(SP_SURFACE_COUNT, b.i(SP_COUNT));
        b.set(SP_VOLUME_COUNT, b.i(SP_COUNT));
        break;
    case 1240:
        b.set(SP_CORRELATED_JITTER, true);
        break;
    // Turns a percentage into a number of instances, using the counts from step 1239: 2.5 percent
    // of 1000 gives 25, and 1 percent of 50 is cut to 0. The cap comes before the cast so that the
    // value fits an int.
    case 1241: {
        const double shown = std::trunc(double(modeCount(b)) * double(b.f(SP_REMOVED_DISPLAY_PERCENT)) * 0.01);
        b.set(SP_DISPLAY_COUNT, shown < 1.0 ? 0 : int(std::min(shown, double(MAX_COUNT))));
        break;
    }
    // From percent figures to fractions: 50 becomes 0.5.
    case 1242:
        for (const ParamID id : {SP_UV_SCALE_U, SP_UV_SCALE_V, SP_UV_OFFSET_U, SP_UV_OFFSET_V}) {
            b.set(ParamID(id), b.f(ParamID(id)) * 0.01f);
        }
        break;
    // Replaces densities by a count per square or cube. Count 1000 at density 0.1 gives a square
    // with side 100; at volume density 1 it gives a cube with side 10.
    case 1243:
        b.set(SP_LEGACY_SPLINE_POINTS, true);
        if (b.b(SP_INSTANCES_USE_DENSITY)) {
            const auto [c, q] = densityAsCount(b, SP_REMOVED_DENSITY);
            b.set(SP_SURFACE_COUNT, c);
            b.set(SP_DENSITY_SQUARE_SIZE, std::sqrt(q));
        }
        if (b.b(SP_INSTANCES_USE_DENSITY_VOLUME)) {
            const auto [c, q] = densityAsCount(b, SP_REMOVED_VOLUME_DENSITY);
            b.set(SP_VOLUME_COUNT, c);
            b.set(SP_VOLUME_CUBE_SIZE, std::cbrt(q));
        }
        break;
    // The switch is needed only where weights had an effect: density mode in a volume, with an
    // entry more than 0.0001 away from 1.
    case 1244: {
        bool weighted = false;
        for (int i = 0; i < b.reader().count(SP_DISTRIBUTION_DENSITY); ++i) {
            weighted = weighted || std::abs(b.block().GetFloat(SP_DISTRIBUTION_DENSITY, 0, i) - 1.f) > 1e-4f;
        }
        b.set(SP_LEGACY_BOUNDING_BOX_DENSITY, b.validated(SP_SCATTER_TYPE) == SCATTER_IN_VOLUME &&
                                                  b.b(SP_INSTANCES_USE_DENSITY_VOLUME) && weighted);
        break;
    }
    case 1245:
        b.set(SP_LEGACY_INSTANCE_TYPE_TRANSFORM, true);
        break;
    case 1246:
        b.set(SP_LEGACY_MATERIAL_ID_BEHAVIOR, true);
        break;
    // Cuts counts to the limit the parameters now declare.
    case 1247:
        b.set(SP_COUNT, std::min(b.i(SP_COUNT), MAX_COUNT));
        b.set(SP_DISPLAY_COUNT, std::min(b.i(SP_DISPLAY_COUNT), MAX_COUNT));
        break;
    case 1248:
        convertScaleMaps(object, b);
        break;
    case 1249:
        b.set(SP_LEGACY_CAMERA_POSITION, true);
        break;
    case 1250:
        b.set(SP_LEGACY_DENSITY_MAP_SAMPLE_COUNT, true);
        break;
    case 1251:
        b.set(SP_LEGACY_SHADING, true);
        break;
    default:
        break;
    }
}

} // namespace

// Does nothing for a missing block or a current version. Version 1250 runs steps 1250 and 1251,
// version 1236 starts at 1235, and version 1100 starts at 1234.
void convertLegacyScatterBlock(ScatterObject& object, const int version) {
    IParamBlock2* block = object.getParamBlock();
    if (!block || (version >= CURRENT_FROM && version <= CURRENT_TO)) {
        return;
    }
    // Versions 1235 and 1236 share their step; a version outside the known steps starts at the first one.
    int start = version >= 1235 && version <= LAST_STEP ? version : FIRST_STEP;
    if (start == 1236) {
        start = 1235;
    }
    Block b(*block);
    // Continues to the last step, as each one assumes the layout the previous one left.
    for (int step = start; step <= LAST_STEP; ++step) {
        if (step != 1236) {
            runStep(object, b, step);
        }
    }
}

void VantorScatterPostLoad::proc(ILoad*) {
    IParamBlock2* block = mObject->getParamBlock();
    // The version comes from the load information, as the block itself already has the current
    // layout. Without that information the values stay as loaded.
    if (IParamBlock2PostLoadInfo* info = postLoadInfo(block)) {
        convertLegacyScatterBlock(*mObject, info->GetVersion());
    }
}

} // namespace Tulmar::Vantor
