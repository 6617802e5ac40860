/*
 * Registers a normal-map texture, describes its parameter block and turns the block's values at a
 * given time into a NormalMap. The descriptors are file-level objects, and the block is filled
 * while they are initialised. At run time the accessor, the rollout procedure and the conversion
 * meet in one pending flag on the map: parameter writes and conversions set it, and the next paint
 * clears it and runs the gamma check. The flag has to be set before the rollout is redrawn,
 * because the paint is what reads it.
 */
#include "VantorMaxUtils/NormalTex/NormalTex.h"

#include "VantorMaxShared/ColorOrMapParams.h"
#include "VantorMaxShared/LaterByHandle.h"
#include "VantorMaxShared/maps/NormalMap.h"
#include "VantorMaxShared/maps/TexmapToIMapConverter.h"
#include "VantorMaxUtils/Common/BlockParams.h"

#include "tulmar/core/DebugLogger.h"

namespace Tulmar::Vantor {

using namespace NormalTexParams;

namespace {

// Defined ahead of blockDesc, which takes its address; objects in one source file are initialised
// in the order they are written.
RegisteredClassDesc<NormalTex> classDesc(NORMAL_TEX_CLASS_ID, TEXMAP_CLASS_ID, u"VantorNormal", String(TEXMAP_CAT_2D),
                                         {}, 0);
// The block's rollout keeps a pointer to this object, so it has to live as long as the block.
NormalTexDlgProc dlgProc;

/// Reads of the warning run the gamma check; writes of what it depends on make the rollout check again.
class NormalPBAccessor : public PBAccessor {
public:
    // Answers only GAMMA_WARNING; for other ids the value passes through untouched. The check runs
    // directly here, so a read neither uses nor clears the map's pending flag.
    void Get(PB2Value& value, ReferenceMaker* owner, const ParamID id, int, const TimeValue t, Interval&) override {
        if (id == GAMMA_WARNING) {
            value.i = isNormalMapInputGammaWrong(dynamic_cast<Texmap*>(owner), t) ? 1 : 0;
        }
    }
    // The id is ignored because the accessor sits only on NORMAL_MAP, ADD_GAMMA and GAMMA_WARNING,
    // and a write to one of them has to bring a new check.
    void Set(PB2Value&, ReferenceMaker* owner, ParamID, int, TimeValue) override {
        if (auto* const map = dynamic_cast<NormalTex*>(owner)) {
            map->invalidateGammaCheck();
        }
        // Redrawn after the flag is set; the other way round, a paint could still show the old
        // result.
        normalTexBlockDesc().InvalidateUI();
    }
};

NormalPBAccessor accessor;

enum : StringResID {
    S_ROLLOUT = 5638,
    S_BLOCK = 5639,
    S_NORMAL_MAP = 8173,
    S_MULTIPLIER = 8174,
    S_ADD_GAMMA = 8454,
    S_SWAP_RED_GREEN = 8470,
    S_FLIP_GREEN = 8471,
    S_FLIP_RED = 8472,
    S_GAMMA_WARNING = 8512,
    S_ADDITIONAL_BUMP = 8541,
    S_ADDITIONAL_BUMP_ON = 8542,
    S_ADDITIONAL_BUMP_STRENGTH = 8543,
};

void buildBlock(ParamBlockDesc2& block) {
    block.SetVersion(NORMAL_TEX_BLOCK_VERSION);
    block.SetRefNo(0);
    block.AddRollout({0, 5592, S_ROLLOUT, 0, 0, &dlgProc});
    addFloatSpinner(block, MULTIPLIER, L"multiplier", S_MULTIPLIER, 1.f, -999.f, 999.f, {5154, 5155});
    // The slot numbers here (0) and for the additional bump (1) follow the order in which the
    // constructor pushes the two sub-map slots.
    addTexmapButton(block, NORMAL_MAP, L"normalMap", S_NORMAL_MAP, 0, 5156).Accessor(&accessor);
    addCheckbox(block, ADD_GAMMA, L"addGamma", S_ADD_GAMMA, false, 5813).Accessor(&accessor);
    addCheckbox(block, FLIP_RED, L"flipRed", S_FLIP_RED, false, 5988);
    addCheckbox(block, FLIP_GREEN, L"flipGreen", S_FLIP_GREEN, false, 5983);
    addCheckbox(block, SWAP_RED_GREEN, L"swapRedGreen", S_SWAP_RED_GREEN, false, 5986);
    // Has no control of its own in the rollout and is not saved; its value comes from the accessor
    // when it is read.
    block.AddParam(GAMMA_WARNING, L"gammaWarning", TYPE_BOOL, P_ANIMATABLE | P_TRANSIENT, S_GAMMA_WARNING)
        .Accessor(&accessor);
    addTexmapButton(block, ADDITIONAL_BUMP, L"additionalBump", S_ADDITIONAL_BUMP, 1, 6329);
    addCheckbox(block, ADDITIONAL_BUMP_ON, L"additionalBumpOn", S_ADDITIONAL_BUMP_ON, true, 6330);
    addFloatSpinner(block, ADDITIONAL_BUMP_STRENGTH, L"additionalBumpStrength", S_ADDITIONAL_BUMP_STRENGTH, 1.f,
                    -999.f, 999.f, {6327, 6328});
}

ParamBlockDesc2 blockDesc(0, L"VantorNormalPb", S_BLOCK, &classDesc, P_AUTO_CONSTRUCT | P_AUTO_UI | P_VERSION);
// The comma expression runs buildBlock once during static initialisation and then yields true; the
// constant exists only to trigger that call, so it must stay below blockDesc.
[[maybe_unused]] const bool blockBuilt = (buildBlock(blockDesc), true);

} // namespace

NormalTex::NormalTex(ClassDesc2* desc)
    : DisplayableTexmapMixin(desc) {
    // The last member names the parameter that switches the slot on; 0 means the slot has no
    // switch.
    subMapTable.push(SubMapSlot{u"Normal", NORMAL_MAP, 0});
    subMapTable.push(SubMapSlot{u"Additional bump", ADDITIONAL_BUMP, ADDITIONAL_BUMP_ON});
}

bool NormalTex::gammaWarningActive(const TimeValue t) {
    if (mGammaCheckPending) {
        // Cleared before the check runs, so a request made during the check stays pending for the
        // next paint.
        mGammaCheckPending = false;
        mGammaWarningActive = isNormalMapInputGammaWrong(this, t);
    }
    return mGammaWarningActive;
}

SharedPtr<IMap> NormalTex::convertToIMap(const TimeValue t, ConversionContext& context) {
    if (isDevelopmentEnviro()) {
        DebugLogger::instance().log(u"debug", u"Tulmar::Vantor::NormalTex::convertToIMap", u"NormalTex", __LINE__,
                                    String(u"NormalTex::convertToIMap ") + texmapName(this));
    }
    auto map = makeShared<NormalMap>();
    NormalMap::NormalMapData& data = map->data();
    // Without an input the colour (0.5, 0.5, 1) stands in. Decoded as 2c - 1 it is the direction
    // (0, 0, 1), a normal that leaves the surface unbent.
    data.set(data.normalMap,
             convertTexmapParamWithColor(pblock, context, t, Rgb(0.5f, 0.5f, 1.f, 0.f), NORMAL_MAP, 0));
    data.set(data.normalMultiplier, pblock->GetFloat(MULTIPLIER, t));
    Texmap* input = nullptr;
    Interval valid = FOREVER;
    pblock->GetValue(NORMAL_MAP, t, input, valid);
    // With no input connected the channel keeps the default of the map data.
    if (input) {
        data.set(data.mapChannel, i32(input->GetMapChannel()));
    }
    data.set(data.flipR, pblock->GetInt(FLIP_RED, t) != 0);
    data.set(data.flipG, pblock->GetInt(FLIP_GREEN, t) != 0);
    data.set(data.swapRg, pblock->GetInt(SWAP_RED_GREEN, t) != 0);
    // With the switch on, a file gamma of 2.2 gives an exponent of about 0.4545; with it off, 1
    // leaves the colours as they are.
    data.set(data.gammaCorrection, pblock->GetInt(ADD_GAMMA, t) != 0 ? 1.f / fileInputGamma() : 1.f);
    // The 0.25 is the inverse of the final multiplier of 4 set below: a strength of 1 is stored as
    // 0.25, and the two factors multiply to 1.
    data.set(data.additionalBumpMultiplier, pblock->GetFloat(ADDITIONAL_BUMP_STRENGTH, t) * 0.25f);
    data.set(data.additionalBumpMap, convertTexmapParamWithColor(pblock, context, t, Rgb(0.f, 0.f, 0.f, 0.f),
                                                                 ADDITIONAL_BUMP, ADDITIONAL_BUMP_ON));
    data.set(data.finalMultiplier, 4.f);
    warnNormalMapGamma(context, this, t);
    // A render converts on its workers: the rollout's check is asked for again, and the rollout redrawn, from the
    // main thread, which alone touches the map's flags and its dialog.
    laterByHandle<NormalTex>(*this, [](NormalTex& map) {
        map.invalidateGammaCheck();
        normalTexBlockDesc().InvalidateUI();
    });
    return map;
}

void NormalTexDlgProc::onPaint(const TimeValue t, IParamBlock2* pb, HWND) {
    // A missing block, or one owned by something else, leaves the warning control as it was.
    if (auto* const map = pb ? dynamic_cast<NormalTex*>(pb->GetOwner()) : nullptr) {
        setControlVisible(NORMAL_TEX_GAMMA_WARNING_CONTROL, map->gammaWarningActive(t));
    }
}

void NormalTexDlgProc::initTooltips(IParamMap2*) {
    setParamTooltip(ADD_GAMMA, u"When enabled, adds sRGB gamma back to the linear input image.\n\nTextures are "
                               u"usually loaded without gamma to get correct results in other slots, but normal maps "
                               u"are an exception - they MUST be loaded with gamma, otherwise they will display "
                               u"incorrectly. You need to either override their input gamma to 1.0, or tick this "
                               u"checkbox.");
}

RegisteredClassDesc<NormalTex>& normalTexClassDesc() {
    return classDesc;
}

ParamBlockDesc2& normalTexBlockDesc() {
    return blockDesc;
}

} // namespace Tulmar::Vantor
