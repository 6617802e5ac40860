// The fractal's rollout, built automatically from its block, the texts it shows and the render core's type of the
// configuration the fractal fills.

#include "BlockRollouts.h"

#include "VantorMaxUtils/FractalObject/FractalObject.h"
#include "VantorMaxUtils/FractalObject/FractalObjectPbDesc.h"

#include "tulmar/data/GroupRegistration.h"
#include "tulmar/win/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Tulmar::Vantor {
namespace {

// A combo box reports an error as CB_ERR, -1, which the loop takes as an empty list, so the
// comparison with the expected texts fails. CB_GETLBTEXT is given no buffer length: an item may
// have at most 127 characters besides its terminator.
std::vector<std::wstring> comboTexts(HWND dialog, const int control) {
    std::vector<std::wstring> texts;
    const int count = int(SendDlgItemMessageW(dialog, control, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[128] = {};
        SendDlgItemMessageW(dialog, control, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
        texts.emplace_back(text);
    }
    return texts;
}

// With nothing selected the result is CB_ERR, -1, so an unset list cannot pass for one that shows
// its first entry, 0.
int comboSelection(HWND dialog, const int control) {
    return int(SendDlgItemMessageW(dialog, control, CB_GETCURSEL, 0, 0));
}

TEST(FractalRollout, ShowsTheBlockInDialog5583) {
    auto* const fractal = static_cast<FractalObject*>(fractalObjectClassDesc().Create());
    IParamBlock2* const pb = fractal->GetParamBlock(0);
    // The values are set before the rollout opens, because the new dialog has to show them from
    // the start: its combo boxes must stand at entries 1 and 2, Mandelbox and Point cloud.
    pb->SetValue(FR_FRACTAL_TYPE, 0, 1);
    pb->SetValue(FR_PREVIZ_TYPE, 0, 2);
    pb->SetValue(FR_CDG_EPSILON, 0, 0.5f);
    const ParamBlockDesc2& desc = fractalObjectBlockDesc();
    ASSERT_EQ(desc.Rollouts().size(), 1u);
    EXPECT_EQ(desc.Rollouts()[0].dialogId, 5583);
    EXPECT_TRUE(desc.flags & P_AUTO_UI);
    EXPECT_EQ(WinApi::getStringResource(moduleInstance, desc.Rollouts()[0].titleId), u"Vantor Volume Fractal");
    EXPECT_EQ(WinApi::getStringResource(moduleInstance, desc.local_name), u"Paramblock for VolumeFractal");
    {
        // The inner scope closes the rollouts before DeleteThis ends the fractal whose block they
        // show.
        BlockRollouts rollouts(pb);
        HWND dialog = rollouts.window(0);
        EXPECT_EQ(comboTexts(dialog, 5187), (std::vector<std::wstring>{L"Mandelbulb", L"Mandelbox", L"Texmap"}));
        EXPECT_EQ(comboSelection(dialog, 5187), 1);
        EXPECT_EQ(comboTexts(dialog, 5329),
                  (std::vector<std::wstring>{L"Sphere only", L"Full (dot product shading)", L"Point cloud"}));
        EXPECT_EQ(comboSelection(dialog, 5329), 2);
        // A user's choice is written to the block.
        ASSERT_TRUE(WinApiStandIn_chooseComboBoxItem(rollouts.item(0, 5329), 1));
        // The block held 2 until now, so the 1 can only come from the dialog.
        EXPECT_EQ(pb->GetInt(FR_PREVIZ_TYPE), 1);
        const struct {
            int spinner;
            float value;
        } spinners[] = {{5326, 8.f},  {5331, 400.f}, {5322, 10.f}, {5328, 1.f},  {5320, 0.5f}, {5335, 10.f},
                        {5324, 1.f},  {5333, -4.f},  {5317, 2.f},  {5313, 0.5f}, {5309, 1.f}};
        for (const auto& s : spinners) {
            // A control obtained with GetISpinner has to be given back with ReleaseISpinner, once
            // per call.
            ISpinnerControl* const spinner = GetISpinner(rollouts.item(0, s.spinner));
            ASSERT_NE(spinner, nullptr) << s.spinner;
            EXPECT_FLOAT_EQ(spinner->GetFVal(), s.value) << s.spinner;
            ReleaseISpinner(spinner);
        }
        EXPECT_EQ(rollouts.buttonText(0, 5747), MSTR(L"None"));
    }
    // No node was made for this fractal, so the test has to delete it itself.
    fractal->DeleteThis();
}

// local_name is a string resource id, so it is looked up in the module: an entry missing from the
// string table fails here as well as a wrong id.
TEST(FractalRollout, TheParametersHaveTheirLocalNames) {
    ParamBlockDesc2& desc = fractalObjectBlockDesc();
    const struct {
        ParamID id;
        const char16_t* name;
    } cases[] = {{FR_FORMULA_POWER, u"mandelbulbFormulaPower"}, {FR_POINT_PREVIZ_COUNT, u"pointCloudPrevizPoints"},
                 {FR_PREVIZ_RESOLUTION, u"fullvizResolutionMult"}, {FR_BOX_S, u"mandelboxS"},
                 {FR_TEXMAP, u"texmap"}};
    for (const auto& c : cases) {
        const ParamDef& def = desc.GetParamDef(c.id);
        EXPECT_EQ(WinApi::getStringResource(moduleInstance, def.local_name), String(c.name)) << c.id;
    }
}

TEST(FractalConfigType, TheLibraryRegistersTheRenderCoresLayout) {
    // The built library queues its own registration when it loads; a layout that differed from the render core's
    // would stop when it runs.
    ASSERT_NE(LoadLibraryW(std::filesystem::path(VANTOR_UTILS_LIBRARY).wstring().c_str()), nullptr);
    DataObjects::TypeDatabase& types = DataObjects::TypeDatabase::instance();
    // Loading the library only queues the registration. Until this call has run it, the lookup by
    // typeid finds no definition, and the defaults checked at the end would not be registered
    // either.
    types.runDelayedRegistrations();
    const DataObjects::GroupTypeDefinition* const registered =
        types.lookupNativeGroupDefinition(typeid(VolumeFractalObjectConfig));
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->name(), u"Tulmar::Vantor::VolumeFractalObjectConfig");
    EXPECT_EQ(registered->version(), 1);
    std::vector<String> names;
    // The names are collected and compared in order, because a layout is a sequence: two swapped
    // properties fail although the set of names is the same.
    for (const DataObjects::PropertyDefinition& property : registered->layout()) {
        names.push_back(property.name());
    }
    EXPECT_EQ(names, (std::vector<String>{u"type", u"maxIterations", u"mandelbulb_powFactor", u"texmap_map",
                                          u"raymarchingSteps", u"cdgEpsilon", u"precisionSteps", u"valueAdaptivity",
                                          u"mandelbox_r", u"mandelbox_s", u"mandelbox_f"}));
    // A group made outside a registrar takes the registered defaults.
    const VolumeFractalObjectConfig config;
    EXPECT_EQ(config.get(config.precisionSteps), 5);
    EXPECT_EQ(config.get(config.type), VolumeFractalObjectConfig::Type::MANDELBULB);
}

} // namespace
} // namespace Tulmar::Vantor
