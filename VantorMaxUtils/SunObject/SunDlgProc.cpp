/*
 * Drives the sun's rollout on top of the exclude-list dialog. Initialisation takes hold of the
 * custom buttons, each paint re-reads the parameter block to show, grey out or hide controls, and
 * destruction gives the handles back. A click on the sky button leaves this flow: it checks the
 * production renderer, asks before replacing an existing map, then creates a sky map linked to the
 * sun's first node and installs it as the background. Commands for other controls go on to the
 * base class.
 */
#include "VantorMaxUtils/SunObject/SunDlgProc.h"

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/RendererBackground.h"
#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxUtils/Common/BlockParams.h"
#include "VantorMaxUtils/Light/LightUnits.h"
#include "VantorMaxUtils/SkyTex/SkyTex.h"
#include "VantorMaxUtils/SunObject/SunCreation.h"
#include "VantorMaxUtils/SunObject/SunObject.h"

#include "tulmar/core/Exception.h"

namespace Tulmar::Vantor {

namespace {

constexpr int KELVIN_PREVIEW = 5763;
constexpr int LIST_BUTTON = 5488;
constexpr int PICK_BUTTON = 6247;
constexpr int ADD_SKY_BUTTON = 5906;
constexpr int TARGETED_CHECK = 6320;
constexpr int KELVIN_SPINNER = 5486;
constexpr int COLOR_SWATCH = 5487;
constexpr int TEXTURED_CHECK = 5494;
constexpr int BAKE_COLOR_SWATCH = 6146;
constexpr int BAKE_ON_CHECK = 6145;
constexpr int LEGACY_COLOR_CHECK = 6259;

// Goes from the parameter block to the sun that owns it and then to that sun's nodes. A null
// block, an owner of another class or a sun without nodes gives null, so callers must accept null.
// When several nodes share the sun, the first one stands for all.
INode* firstNode(IParamBlock2* pb) {
    auto* sun = pb ? dynamic_cast<SunObject*>(pb->GetOwner()) : nullptr;
    const Stack<INode*> nodes = sun ? nodesOfBaseObject(sun) : Stack<INode*>();
    return nodes.empty() ? nullptr : nodes[0];
}

/// The environment slot "bg.source" names, as the confirmation shows it.
const wchar_t* slotText(const int source) {
    switch (source) {
    case 0:
        return L"3ds Max environment rollout";
    case 1:
        return L"Vantor Environment rollout";
    case 2:
        return L"the first slot of Vantor Environment settings";
    default:
        // Only 0 to 2 have a text, so a further background source needs its own case here before
        // it can be selected.
        TULMAR_STOP();
    }
}

} // namespace

SunProc::SunProc()
    : ExcludeListDlgProc(LIST_BUTTON, PICK_BUTTON, SUN_EXCLUDE_LIST, SUN_EXCLUDE_INCLUDE_MODE, false) {}

void SunProc::onInitDialog(const TimeValue t, IParamBlock2* pb, HWND hwnd) {
    // Custom control handles are counted and must be given back. Releasing first lets the dialog
    // be initialised again without keeping the handles of the previous window.
    releaseButtons();
    ExcludeListDlgProc::onInitDialog(t, pb, hwnd);
    // The swatch only previews the temperature colour that onPaint computes, so the user must not
    // be able to pick a colour in it.
    setControlEnabled(KELVIN_PREVIEW, false);
    mAddSkyButton = GetICustButton(GetDlgItem(hwnd, ADD_SKY_BUTTON));
    if (mAddSkyButton) {
        mAddSkyButton->GetText(mAddSkyCaption);
        mAddSkyButton->SetText(L"Add VantorSky environment");
    }
    // The daylight system decides where its sun stands, so "Targeted" is greyed out for such a
    // sun.
    setControlEnabled(TARGETED_CHECK, !isDaylightDriven(firstNode(pb)));
}

void SunProc::onDestroy(TimeValue, IParamBlock2*, HWND) {
    releaseButtons();
}

// Can be called repeatedly: the pointer is cleared after the release, so a destroy that follows an
// init does not release the same handle twice.
void SunProc::releaseButtons() {
    excludeList.release();
    if (mAddSkyButton) {
        ReleaseICustButton(mAddSkyButton);
        mAddSkyButton = nullptr;
    }
}

void SunProc::onCommand(const TimeValue t, IParamBlock2* pb, HWND hwnd, const WPARAM wParam, const LPARAM lParam) {
    // The low word of wParam holds the control's ID. This button is fully handled here and must
    // not reach the base class, which gets everything else, including the list and pick buttons.
    if (LOWORD(wParam) == ADD_SKY_BUTTON) {
        addSkyEnvironment(pb, hwnd);
        return;
    }
    ExcludeListDlgProc::onCommand(t, pb, hwnd, wParam, lParam);
}

// Brings the controls in line with the parameter values at t. Doing it on paint covers changes
// made outside the rollout as well, such as an animated temperature or a light-mix bake.
void SunProc::onPaint(const TimeValue t, IParamBlock2* pb, HWND hwnd) {
    ExcludeListDlgProc::onPaint(t, pb, hwnd);
    if (!pb) {
        return;
    }
    // The swatch handle is taken and released within one paint, so no member has to keep it.
    if (IColorSwatch* swatch = GetIColorSwatch(GetDlgItem(hwnd, KELVIN_PREVIEW))) {
        swatch->SetColor(blackbodySwatchColor(pb->GetFloat(SUN_BLACKBODY_TEMP, t)), FALSE);
        ReleaseIColorSwatch(swatch);
    }
    // One colour control is live per mode: 0 the direct colour, 1 the temperature, 2 the textured
    // disc. With mode 1 the spinner is enabled and the other two are grey.
    const int mode = pb->GetInt(SUN_COLOR_MODE, t);
    setControlEnabled(KELVIN_SPINNER, mode == 1);
    setControlEnabled(COLOR_SWATCH, mode == 0);
    setControlEnabled(TEXTURED_CHECK, mode == 2);
    // A white tint changes nothing, so both bake controls stay hidden for (1, 1, 1) and appear
    // for, say, (1, 0.5, 0.5). The on/off flag is not consulted: a bake that is switched off must
    // stay visible so that it can be switched on again.
    const bool baked = !(pb->GetColor(SUN_LIGHTMIX_BAKE_COLOR, t) == Color(1.f, 1.f, 1.f));
    setControlVisible(BAKE_COLOR_SWATCH, baked);
    setControlVisible(BAKE_ON_CHECK, baked);
    setControlEnabled(BAKE_COLOR_SWATCH, false);
    // The old colour model is offered only where upgradeLoadedBlock marked the block as coming
    // from an older scene, and it matters only in the realistic mode.
    setControlEnabled(LEGACY_COLOR_CHECK, pb->GetInt(SUN_LEGACY_MODE, t) != 0 && mode == 2);
}

void SunProc::addSkyEnvironment(IParamBlock2* pb, HWND hwnd) {
    Interface* ip = GetCOREInterface();
    Renderer* renderer = ip->GetProductionRenderer();
    // The tests run in this order because the renderer may be null, and because the background
    // parameter IDs have a meaning only in the block of a Vantor renderer.
    if (!renderer || renderer->ClassID() != VANTOR_RENDERER_CLASS_ID || !renderer->GetParamBlock(0)) {
        MessageBoxW(hwnd, L"Select Vantor as your production renderer first.", L"Unable to set environment map", MB_OK);
        return;
    }
    IParamBlock2* settings = renderer->GetParamBlock(0);
    const TimeValue t = ip->GetTime();
    const int source = getIntInRange(*settings, BackgroundParams::SOURCE, t);
    const wchar_t* slot = slotText(source);
    const Stack<BackgroundSource> sources = readRendererBackground(settings, t);
    // An empty slot is filled without a question, as there is nothing to lose.
    if (!sources.empty() && sources[0].map) {
        Texmap* current = sources[0].map;
        MSTR className;
        current->GetClassName(className);
        const std::wstring question = L"Really replace map '" + std::wstring(current->GetName().data()) + L"' (" +
                                      std::wstring(className.data()) + L") in " + slot + L" with new VantorSky?";
        // Any answer but Yes returns before the sky map is created, so a refusal leaves the scene
        // unchanged.
        if (MessageBoxW(hwnd, question.c_str(), L"Vantor confirmation", MB_YESNO) != IDYES) {
            return;
        }
    }
    auto* sky = static_cast<Texmap*>(ip->CreateInstance(TEXMAP_CLASS_ID, SKY_TEX_CLASS_ID));
    if (!sky) {
        return;
    }
    sky->SetName(MSTR(L"Skylight environment"));
    // The sky parameter IDs fit only the sky map's own block, so class and block are checked
    // before anything is written.
    if (sky->ClassID() == SKY_TEX_CLASS_ID && sky->GetParamBlock(0)) {
        // Both values belong together: the node says which sun to follow, and the manual mode
        // selects by that node. Without a node in the scene the selected sun is null.
        sky->GetParamBlock(0)->SetValue(SkyTexParams::SELECTED_SUN, 0, firstNode(pb));
        sky->GetParamBlock(0)->SetValue(SkyTexParams::SUN_SELECTION_MODE, 0, int(SunSelectionMode::MANUAL));
    }
    setRendererBackgroundMap(settings, sky, 0, t);
    // Greying the button keeps a second click from creating another sky map.
    setControlEnabled(ADD_SKY_BUTTON, false);
    if (mAddSkyButton) {
        mAddSkyButton->SetText(L"Environment map added");
    }
}

void SunProc::initTooltips(IParamMap2*) {
    setParamTooltip(SUN_VISIBLE_DIRECTLY, u"Makes the light directly visible to the camera.");
    setParamTooltip(SUN_INTENSITY, u"Relative intensity of the sun object. A value of 1 creates physically correct sun "
                                   u"illumination.");
    setParamTooltip(SUN_SIZE_MULTIPLIER, u"Size of the emissive disk, relative to the real world Sun. The physically "
                                         u"plausible Sun or Moon objects have value 1.");
    setParamTooltip(SUN_TEXTURED,
                    u"When disabled, the sun disk has uniform color on its entire surface. When enabled, there are "
                    u"subtle color differences towards its borders/horizon. Enabling this option can slow down "
                    u"rendering and produces no visible difference except when the sun is viewed directly in detail, "
                    u"so there is usually no need to enable it.");
    setParamTooltip(SUN_LIGHTMIX_BAKE_ON, u"Enables/disables the color tinting of the sun made by baking the LightMix "
                                          u"to the scene.");
    setParamTooltip(SUN_LEGACY_COLOR, u"If enabled, the sun realistic color will be computed using Hosek&Wilkie sky "
                                      u"model. Otherwise the color will be based on the new improved sky model.");
}

} // namespace Tulmar::Vantor
