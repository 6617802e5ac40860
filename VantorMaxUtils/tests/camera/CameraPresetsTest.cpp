// The camera's post-processing presets: what a settings file carries from one camera to another, in which units,
// and what the user is told when the file cannot be written or read.

#include "VantorMaxUtils/Camera/Camera.h"
#include "VantorMaxUtils/Camera/CameraClassDesc.h"
#include "VantorMaxUtils/Camera/CameraParams.h"
#include "VantorMaxUtils/Camera/CameraPresets.h"

#include "maxsdk/Gamma.h"
#include "tulmarwx/DialogScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

namespace fs = std::filesystem;

/// The 24 parameters of a preset, each with a value other than its default.
struct PresetValue {
    // Floats, switches and node or text parameters are set through different overloads, so this
    // table type serves the float parameters alone.
    ParamID id;
    float value;
};
// Twenty-one values are floats; the streak count (an int), the tint (a Color) and the LUT file
// name (a string) are set and checked by hand in the first test, which makes 24. A value added
// here has to differ from the parameter's default, or the check after loading would pass without
// the value having been carried.
const PresetValue FLOATS[] = {
    {CAM_HIGHLIGHT_COMPRESSION, 2.5f}, {CAM_WHITE_BALANCE, 4200.f},     {CAM_CONTRAST, 1.7f},
    {CAM_SIMPLE_EXPOSURE, -1.5f},      {CAM_FILMIC_HIGHLIGHTS, 0.25f}, {CAM_FILMIC_SHADOWS, 0.75f},
    {CAM_SATURATION, -0.3f},           {CAM_VIGNETTE, 2.f},            {CAM_BLOOM_INTENSITY, 3.f},
    {CAM_GLARE_INTENSITY, 4.f},        {CAM_GLARE_STREAK_BLUR, 0.6f},  {CAM_BLOOM_GLARE_COLOR_INTENSITY, 0.7f},
    {CAM_BLOOM_GLARE_COLOR_SHIFT, 0.1f}, {CAM_BLOOM_GLARE_THRESHOLD, 2.f}, {CAM_LUT_OPACITY, 0.4f},
    {CAM_SHARPENING_AMOUNT, 5.f},      {CAM_SHARPENING_RADIUS, 2.f},   {CAM_BLURRING_RADIUS, 3.f},
    {CAM_BLOOM_GLARE_SIZE, 20.f},      {CAM_GREEN_MAGENTA_TINT, 0.2f}, {CAM_GLARE_ROTATION, 0.5f},
};
/// The switches a preset leaves alone.
const ParamID SWITCHES[] = {CAM_OVERRIDE_TONE_MAPPING, CAM_ENABLE_TONE_MAPPING, CAM_OVERRIDE_LUT,
                            CAM_ENABLE_LUT,           CAM_OVERRIDE_BLOOM_GLARE, CAM_OVERRIDE_SHARPENING};

// Saves from one camera and loads into another, so a changed value found in the target has come
// through the file. Dialogs are answered from a script: the answer is pushed before the call that
// opens the dialog, and the records of shown dialogs add up over the whole test.
class CameraPresetsTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        // Tests in one process reuse the name, which works because TearDown removes the folder
        // before the next SetUp.
        folder = fs::temp_directory_path() / ("vantor-camera-presets-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        source = newCamera();
        target = newCamera();
    }
    void TearDown() override {
        source->DeleteThis();
        target->DeleteThis();
        // The gamma manager is shared by the whole process and one test switches it on; without
        // this the next test would start with a display gamma of 2.2.
        gammaMgr.ResetDefaults();
        fs::remove_all(folder);
    }
    static Camera* newCamera() { return static_cast<Camera*>(cameraClassDesc().Create(FALSE)); }
    static Io::Path pathOf(const fs::path& path) { return Io::Path::fromNative(path.string()); }
    // Queues the answer for the file dialog alone. Tests that expect a message box as well push
    // both answers themselves.
    void save(const fs::path& path) {
        Wx::DialogScript::push(Wx::DialogAnswer::path(pathOf(path)));
        savePostprocessPreset(*source);
    }
    void load(const fs::path& path) {
        Wx::DialogScript::push(Wx::DialogAnswer::path(pathOf(path)));
        loadPostprocessPreset(*target);
    }
    // A file that cannot be opened gives an empty string, so the failure shows up in the search
    // that follows.
    static std::string text(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, so the script
    // covers the whole test.
    Wx::ScopedDialogScript script;
    fs::path folder;
    Camera* source = nullptr;
    Camera* target = nullptr;
};

TEST_F(CameraPresetsTest, CarriesExactlyTheTwentyFourValuesAndNoSwitch) {
    IParamBlock2* const a = source->GetParamBlock(0);
    IParamBlock2* const b = target->GetParamBlock(0);
    for (const PresetValue& v : FLOATS) {
        a->SetValue(v.id, 0, v.value);
    }
    a->SetValue(CAM_GLARE_STREAK_COUNT, 0, 7);
    a->SetValue(CAM_COLOR_TINT, 0, Color(1.f, 0.5f, 0.25f));
    // The blank in the name matters: a reader that stopped at the first blank would return
    // "/luts/film".
    a->SetValue(CAM_LUT_FILENAME, 0, L"/luts/film look.cube");
    for (const ParamID id : SWITCHES) {
        // Turns 0 into 1 and 1 into 0, so the source differs from the untouched target whichever
        // default a switch has.
        a->SetValue(id, 0, 1 - a->GetInt(id));
    }
    const fs::path file = folder / "Postprocess.conf";
    save(file);
    ASSERT_TRUE(fs::exists(file));
    // A message box would have been recorded as a second entry, so one record means that the save
    // reported no error.
    ASSERT_EQ(Wx::DialogScript::shown().size(), 1);
    EXPECT_EQ(Wx::DialogScript::shown()[0].initialPath, Io::Path(u"Postprocess.conf"));
    EXPECT_EQ(Wx::DialogScript::shown()[0].title, String(u"Save as"));
    load(file);
    for (const PresetValue& v : FLOATS) {
        // The tolerance is relative above 1 and absolute below it: the white balance of 4200 may
        // be off by 0.042, the colour shift of 0.1 by 0.00001.
        EXPECT_NEAR(b->GetFloat(v.id), v.value, 1e-5f * std::max(1.f, std::abs(v.value))) << v.id;
    }
    EXPECT_EQ(b->GetInt(CAM_GLARE_STREAK_COUNT), 7);
    const Color tint = b->GetColor(CAM_COLOR_TINT);
    EXPECT_NEAR(tint.g, 0.5f, 1e-5f);
    EXPECT_NEAR(tint.b, 0.25f, 1e-5f);
    EXPECT_EQ(String(b->GetStr(CAM_LUT_FILENAME)), String(u"/luts/film look.cube"));
    for (const ParamID id : SWITCHES) {
        // Both cameras started with the same defaults and the source was flipped, so equal values
        // would mean that the load had brought the switch along.
        EXPECT_NE(b->GetInt(id), a->GetInt(id)) << "switch " << id << " stays as it was";
    }
    EXPECT_EQ(Wx::DialogScript::shown().size(), 2) << "no error message";
}

TEST_F(CameraPresetsTest, WritesAnglesInDegreesAndColoursLinear) {
    // With gamma on, the tint in the block and the tint in the settings are different numbers. At
    // a gamma of 1 a missing conversion would go unnoticed.
    gammaMgr.Enable(TRUE);
    gammaMgr.SetDisplayGamma(2.2f);
    IParamBlock2* const a = source->GetParamBlock(0);
    a->SetValue(CAM_COLOR_TINT, 0, Color(1.f, 0.5f, 1.f));
    const fs::path file = folder / "look.conf";
    save(file);
    // The rotation is not set in this test, so its default is written: 0.2617994 radians * 180 /
    // pi = 15. The line feed makes the match strict; 15.0001 would fail.
    EXPECT_NE(text(file).find(" = 15\n"), std::string::npos) << "15 degrees written as 15:\n" << text(file);
    load(file);
    IParamBlock2* const b = target->GetParamBlock(0);
    EXPECT_NEAR(b->GetFloat(CAM_GLARE_ROTATION), 0.2617994f, 1e-6f);
    const Color tint = b->GetColor(CAM_COLOR_TINT);
    // 1 to any power is 1, so red and blue cannot reveal a conversion made in one direction only;
    // green can.
    EXPECT_FLOAT_EQ(tint.r, 1.f) << "white survives any gamma";
    EXPECT_NEAR(tint.g, 0.5f, 1e-5f) << "mid grey comes back";
    PostParamsSettings settings(*a);
    // 0.5 in the block becomes 0.5 to the power 1 / 2.2, about 0.73. The round trip above cannot
    // show this, since leaving out both conversions would also give 0.5 back.
    EXPECT_NEAR(settings.getProperty(344).asRgb().g, std::pow(0.5f, 1.f / 2.2f), 1e-5f) << "linear in the file";
}

TEST_F(CameraPresetsTest, TellsTheUserWhenTheFileCannotBeWrittenOrRead) {
    // SetUp creates just the parent, so the file cannot be created here, whatever rights the test
    // runs with.
    const fs::path missing = folder / "no such folder" / "look.conf";
    Wx::DialogScript::push(Wx::DialogAnswer::path(pathOf(missing)));
    // The answers are queued in the order the dialogs open: first the file dialog, then the
    // message box.
    Wx::DialogScript::push(Wx::DialogAnswer::buttonLabel(u"OK"));
    savePostprocessPreset(*source);
    ASSERT_EQ(Wx::DialogScript::shown().size(), 2);
    const Wx::DialogRecord saving = Wx::DialogScript::shown()[1];
    EXPECT_EQ(saving.title, String(u"Error"));
    EXPECT_EQ(saving.text, u"There was an error when saving file: " + pathOf(missing).nativeStr() +
                               u".\nMake sure the target location can be written into.");

    const fs::path malformed = folder / "malformed.conf";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the load starts.
    std::ofstream(malformed) << "this is no settings line\n";
    // Marks the target, so that a load which touched the block before failing would be noticed.
    target->GetParamBlock(0)->SetValue(CAM_CONTRAST, 0, 3.f);
    Wx::DialogScript::push(Wx::DialogAnswer::path(pathOf(malformed)));
    Wx::DialogScript::push(Wx::DialogAnswer::buttonLabel(u"OK"));
    loadPostprocessPreset(*target);
    // The records go on counting from the save: 0 and 1 belong to it, 2 is the load's file dialog
    // and 3 its message.
    ASSERT_EQ(Wx::DialogScript::shown().size(), 4);
    EXPECT_EQ(Wx::DialogScript::shown()[3].text,
              u"There was an error parsing file: " + pathOf(malformed).nativeStr() +
                  u".\nMake sure the file is readable and was previously created with the 'Save...' button.");
    EXPECT_FLOAT_EQ(target->GetParamBlock(0)->GetFloat(CAM_CONTRAST), 3.f);
}

TEST_F(CameraPresetsTest, ACancelledDialogChangesNothing) {
    target->GetParamBlock(0)->SetValue(CAM_CONTRAST, 0, 3.f);
    Wx::DialogScript::push(Wx::DialogAnswer::cancel());
    loadPostprocessPreset(*target);
    Wx::DialogScript::push(Wx::DialogAnswer::cancel());
    savePostprocessPreset(*source);
    EXPECT_FLOAT_EQ(target->GetParamBlock(0)->GetFloat(CAM_CONTRAST), 3.f);
    EXPECT_EQ(Wx::DialogScript::shown().size(), 2) << "no message";
    // SetUp left the folder empty, so a file created despite the cancelled save would be found
    // here.
    EXPECT_TRUE(fs::is_empty(folder));
}

} // namespace
