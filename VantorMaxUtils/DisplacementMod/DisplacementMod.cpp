/*
 * Describes the modifier's parameter block and runs its rollout; the settings are only stored
 * here, for the renderer to read by id. The class descriptor, the dialog procedure and the block
 * are function-local statics, so each is built by the first call that needs it, whatever the
 * start-up order. A reference at namespace scope makes that first call while the module loads.
 * Once the dialog is open, Update reads the block and enables the controls whose settings apply.
 */
#include "VantorMaxUtils/DisplacementMod/DisplacementMod.h"

#include "VantorMaxShared/DlgProcBase.h"

#include <algorithm>
#include <limits>

namespace Tulmar::Vantor {

namespace {

// Stands for an open end in the parameter ranges below.
constexpr float INF = std::numeric_limits<float>::infinity();

// The same numbers are bound to parameters as literals in buildDisplacementBlock, so a renumbered
// control has to change in both places.
enum : int {
    TEXMAP_BUTTON = 5835,
    WATER_LEVEL_EDIT = 5839,
    WATER_LEVEL_SPIN = 5841,
    SCREEN_RADIO = 5924,
    WORLD_RADIO = 5926,
    SCREEN_EDIT = 5915,
    SCREEN_SPIN = 5918,
    WORLD_EDIT = 5920,
    WORLD_SPIN = 5922,
};

/// The rollout: the controls of a switched-off setting are disabled.
class DisplacementModDlgProc : public DlgProcBase {
public:
    // Derives each control's state afresh from the block, so it can run at any time and in any
    // order. With the override on and size type 0, both radio buttons and the screen fields are
    // enabled and the world fields are not; with the override off, all of them are disabled.
    void Update(const TimeValue t) override {
        IParamBlock2* const pb = paramMapParamBlock();
        // The procedure can be asked to update while no dialog is open, and then there is nothing
        // to enable.
        if (pb == nullptr || windowHandle() == nullptr) {
            return;
        }
        const bool water = pb->GetInt(DISPLACEMENT_USE_WATER_LEVEL, t) != 0;
        const bool custom = pb->GetInt(DISPLACEMENT_MAP_SOURCE, t) == 1;
        const bool override = pb->GetInt(DISPLACEMENT_OVERRIDE_SIZE, t) != 0;
        // Clamping makes exactly one of the two size tests below hold: a stored 3 counts as 1, the
        // world size.
        const int sizeType = std::clamp(pb->GetInt(DISPLACEMENT_SIZE_TYPE, t), 0, 1);
        for (const int id : {WATER_LEVEL_EDIT, WATER_LEVEL_SPIN}) {
            setControlEnabled(id, water);
        }
        setControlEnabled(TEXMAP_BUTTON, custom);
        for (const int id : {SCREEN_RADIO, WORLD_RADIO}) {
            setControlEnabled(id, override);
        }
        for (const int id : {SCREEN_EDIT, SCREEN_SPIN}) {
            setControlEnabled(id, override && sizeType == 0);
        }
        for (const int id : {WORLD_EDIT, WORLD_SPIN}) {
            setControlEnabled(id, override && sizeType == 1);
        }
    }

    // Gives the controls their right state at opening, before a value has changed.
    void handleInitDialog(const TimeValue t) override { Update(t); }

    void handleInitTooltips() override {
        setParamTooltip(DISPLACEMENT_LEVEL_MIN, u"Displacement distance applied to areas with black (0.0) texture. "
                                                u"Measured in world-space units.");
        setParamTooltip(DISPLACEMENT_LEVEL_MAX,
                        u"Strength of the displacement effect. It is the world-space displacement distance applied "
                        u"to areas with white (1.0) texture.");
        setParamTooltip(DISPLACEMENT_WATER_LEVEL, u"Displacement cutoff threshold.\n\nAny microtriangles with "
                                                  u"displacement texture value below this level are removed.");
        setParamTooltip(DISPLACEMENT_OVERRIDE_SIZE,
                        u"Enables overriding subdivision parameters for this node. \n\nIf disabled, global "
                        u"parameters from render settings will be used instead.");
        setParamTooltip(DISPLACEMENT_SCREEN_SIZE,
                        u"When selected, displacement tessellation will be performed adaptively in the screen "
                        u"space.\n\nThis is usually a lot more efficient. Size sets the number of pixels each "
                        u"tessellated triangle covers.");
        setParamTooltip(DISPLACEMENT_WORLD_SIZE,
                        u"When selected, displacement tessellation will be performed absolutely in the world "
                        u"space.\n\nThis method is usually inefficient except for special cases (to prevent popping "
                        u"artifacts in animations). Size sets the length of each tessellated edge in world units.");
    }
};

// Fills the descriptor once. The parameter ids are the contract with the renderer, and the control
// ids have to exist in dialog 5997.
void buildDisplacementBlock(ParamBlockDesc2& block) {
    block.local_name = 17500;
    block.SetVersion(1983712);
    block.SetRefNo(0);
    block.AddRollout({0, 5997, 17501, 0, 0, displacementModDlgProc()});
    block.AddParam(DISPLACEMENT_TEXMAP, L"texmap", TYPE_TEXMAP, P_SUBANIM, 17502)
        .SubTexNo(0)
        .BindControl(TYPE_TEXMAPBUTTON, {5835});
    block.AddParam(DISPLACEMENT_USE_WATER_LEVEL, L"useWaterLevel", TYPE_BOOL, P_ANIMATABLE, 17506)
        .Default(0)
        .BindControl(TYPE_SINGLECHEKBOX, {5837});
    // A plain float, because it is compared with texture values; the two levels below are
    // TYPE_WORLD, since they are distances in scene units.
    block.AddParam(DISPLACEMENT_WATER_LEVEL, L"waterLevel", TYPE_FLOAT, P_ANIMATABLE, 17503)
        .Default(0.5f)
        .Range(-INF, INF)
        .BindControl(TYPE_SPINNER, {5839, 5841});
    block.AddParam(DISPLACEMENT_LEVEL_MIN, L"levelMin", TYPE_WORLD, P_ANIMATABLE, 17504)
        .Default(0.f)
        .Range(-INF, INF)
        .BindControl(TYPE_SPINNER, {5845, 5849});
    block.AddParam(DISPLACEMENT_LEVEL_MAX, L"levelMax", TYPE_WORLD, P_ANIMATABLE, 17505)
        .Default(1.f)
        .Range(-INF, INF)
        .BindControl(TYPE_SPINNER, {5851, 5853});
    // Button 5855 stores 0 and button 5285 stores 1. Update enables the texmap button for 1, which
    // is also the default, so a new modifier starts with it enabled.
    block.AddParam(DISPLACEMENT_MAP_SOURCE, L"mapSource", TYPE_INT, P_ANIMATABLE, 17507)
        .Default(1)
        .Range(0, 1)
        .BindControl(TYPE_RADIO, {5855, 5285})
        .RadioValues({0, 1});
    block.AddParam(DISPLACEMENT_OVERRIDE_SIZE, L"overrideSize", TYPE_BOOL, P_ANIMATABLE, 17508)
        .Default(0)
        .BindControl(TYPE_SINGLECHEKBOX, {5913});
    // Button 5924 stores 0, the screen size in pixels, and button 5926 stores 1, the world size;
    // Update relies on this pairing.
    block.AddParam(DISPLACEMENT_SIZE_TYPE, L"sizeType", TYPE_INT, P_ANIMATABLE, 17509)
        .Default(0)
        .Range(0, 1)
        .BindControl(TYPE_RADIO, {5924, 5926})
        .RadioValues({0, 1});
    block.AddParam(DISPLACEMENT_SCREEN_SIZE, L"screenSize", TYPE_FLOAT, P_ANIMATABLE, 17510)
        .Default(1.f)
        .Range(0.01f, 100.f)
        .BindControl(TYPE_SPINNER, {5915, 5918});
    // The lower bound keeps the edge length above zero, as 0.01 does for the screen size.
    block.AddParam(DISPLACEMENT_WORLD_SIZE, L"worldSize", TYPE_WORLD, P_ANIMATABLE, 17511)
        .Default(1.f)
        .Range(0.00001f, INF)
        .BindControl(TYPE_SPINNER, {5920, 5922});
}

// The first call constructs the descriptor and then fills it through the second static, whose
// initialiser runs only once; later calls return the finished block.
ParamBlockDesc2& displacementBlockDesc() {
    static ParamBlockDesc2 block(0, L"DisplacementModPb", 0, &displacementModClassDesc(),
                                 P_AUTO_CONSTRUCT | P_AUTO_UI | P_VERSION);
    static const bool built = (buildDisplacementBlock(block), true);
    (void)built;
    return block;
}

// Initialising this reference at load makes the call that builds the block; the reference itself
// need not be read.
[[maybe_unused]] ParamBlockDesc2& registeredDisplacementBlock = displacementBlockDesc();

} // namespace

ParamMap2UserDlgProc* displacementModDlgProc() {
    static DisplacementModDlgProc proc;
    return &proc;
}

RegisteredClassDesc<DisplacementMod>& displacementModClassDesc() {
    static RegisteredClassDesc<DisplacementMod> desc(DisplacementMod::CLASS_ID, OSM_CLASS_ID, u"VantorDisplacementMod",
                                                     u"Vantor", {}, 0);
    return desc;
}

} // namespace Tulmar::Vantor
