/*
 * Checks when a normal map's input counts as having the wrong gamma and when a warning about it is
 * logged. The tests hang a bitmap below `normalMap`, either the host's own kind or the system's,
 * and compare its gamma with the one the normal map expects. The fixture's parameter block
 * supplies the add-gamma switch that moves this expectation. The last test covers the host gamma
 * queries by themselves.
 */
#include "VantorMaxShared/TexmapChecks.h"

#include "HelpersFixture.h"
#include "TestMaps.h"

#include <gtest/gtest.h>

using namespace Tulmar;
using namespace Tulmar::Vantor;
using HelpersTest::ScriptedMap;

namespace {

/// The system's bitmap map as the check sees it.
class SystemBitmapMap : public ScriptedMap, public BitmapMapGammaSource {
public:
    // Only the pointer to the name is kept, so the characters have to outlive the map; the tests
    // pass string literals.
    SystemBitmapMap(const wchar_t* file, const f32 gamma)
        : ScriptedMap(nullptr, VANTOR_BITMAP_MAP_CLASS_ID)
        , file(file)
        , gamma(gamma) {}
    String gammaCheckFileName(TimeValue) override { return String(file); }
    f32 gammaCheckGamma() override { return gamma; }
    const wchar_t* file;
    f32 gamma;
};

class NormalMapGammaTest : public HelpersTest::SceneFixture {
protected:
    NormalMapGammaTest() {
        mSwitch.desc().AddParam(NORMAL_MAP_ADD_GAMMA, L"addGamma", TYPE_BOOL, 0, 0).Default(0);
        // Set in the body because `normalMap` is declared before `mSwitch`: the block does not
        // exist yet when the map's own initialiser runs.
        normalMap.block = mSwitch.block();
    }
    ~NormalMapGammaTest() override {
        // The bitmap is made on first request, so a test that never asked for one has nothing to
        // delete.
        if (mBitmap) {
            mBitmap->DeleteAllRefs();
            mBitmap->DeleteThis();
        }
    }
    /// The test's 3ds Max Bitmap map, reading `file` (its image not loaded).
    Texmap* hostBitmap(const wchar_t* file) {
        for (ClassDesc* cd : MaxStandIn::mtlAreaClasses()) {
            // The `!mBitmap` test makes one bitmap serve the whole test. Later calls only change
            // its file name, so an earlier returned pointer now reads the new file as well.
            if (!mBitmap && cd->SuperClassID() == TEXMAP_CLASS_ID && cd->ClassID() == BMTEX_CLASS_ID) {
                mBitmap = static_cast<BitmapTex*>(cd->Create(FALSE));
            }
        }
        EXPECT_NE(mBitmap, nullptr);
        mBitmap->SetMapName(file);
        return mBitmap;
    }
    void setAddGamma(const bool on) { normalMap.block->SetValue(NORMAL_MAP_ADD_GAMMA, 0, int(on)); }

    ScriptedMap normalMap{nullptr, VANTOR_NORMAL_MAP_CLASS_ID};

private:
    HelpersTest::TestBlock mSwitch;
    BitmapTex* mBitmap = nullptr;
};

} // namespace

TEST_F(NormalMapGammaTest, AHostBitmapIsWrongWhenItsGammaDiffersFromTheExpectedOne) {
    // The host decodes files with its file input gamma, 2.2.
    struct Case {
        const wchar_t* file;
        bool addGamma;
        bool wrong;
    };
    const Case cases[] = {
        {L"C:/maps/bump.png", false, true},                       // 2.2 where 1.0 is expected
        {L"C:/maps/bump.png", true, false},                       // the map adds the gamma itself
        {L"C:/maps/BUMP.EXR", false, false},                      // linear files never count
        {L"C:/maps/bump.Hdr", false, false}, {L"", false, false}, // no file
    };
    for (const Case& c : cases) {
        // The extra level puts the bitmap two steps below the normal map, so looking at the direct
        // input alone would not find it.
        ScriptedMap nested;
        nested.subMaps = {hostBitmap(c.file)};
        normalMap.subMaps = {&nested};
        // With the switch off the expected gamma is 1.0, and 2.2 is wrong. With it on, the same
        // 2.2 is accepted. The switch has to be set anew for each case because the block keeps its
        // value.
        setAddGamma(c.addGamma);
        EXPECT_EQ(isNormalMapInputGammaWrong(&normalMap, 0), c.wrong) << std::wstring(c.file) << " " << c.addGamma;
    }
}

TEST_F(NormalMapGammaTest, ExpectedGammaFollowsTheHostSettingsAndTheMapClass) {
    gammaMgr.Enable(FALSE); // files decode with gamma 1
    normalMap.subMaps = {hostBitmap(L"bump.png")};
    EXPECT_FALSE(isNormalMapInputGammaWrong(&normalMap, 0));
    // The bitmap's gamma is still 1, but the map now expects another value, so the result turns
    // around without any change to the input.
    setAddGamma(true);
    EXPECT_TRUE(isNormalMapInputGammaWrong(&normalMap, 0));
    // Another class of normal map always expects 1, whatever its own parameters.
    ScriptedMap other(nullptr, NORMAL_BUMP_CLASS_ID);
    other.block = normalMap.block;
    other.subMaps = normalMap.subMaps;
    EXPECT_FALSE(isNormalMapInputGammaWrong(&other, 0));
}

TEST_F(NormalMapGammaTest, TheSystemBitmapMapIsCheckedByItsLoadedGamma) {
    struct Case {
        const wchar_t* file;
        f32 gamma;
        bool wrong;
    };
    // A difference of 0.00005 is tolerated and one of 0.001 is not. The .exr case passes despite
    // its 2.2 because the file type is linear, and without a file name there is nothing to judge.
    const Case cases[] = {
        {L"a.jpg", 1.f, false},  {L"a.jpg", 1.00005f, false}, {L"a.jpg", 1.001f, true},
        {L"a.exr", 2.2f, false}, {L"", 2.2f, false},
    };
    for (const Case& c : cases) {
        SystemBitmapMap bitmap(c.file, c.gamma);
        // The map keeps a pointer to this iteration's local bitmap, so the list has to be replaced
        // before the map is checked again.
        normalMap.subMaps = {&bitmap};
        EXPECT_EQ(isNormalMapInputGammaWrong(&normalMap, 0), c.wrong) << std::wstring(c.file) << " " << c.gamma;
    }
    // Only the input (the first sub-map) is searched.
    SystemBitmapMap wrongButNotInput(L"a.png", 2.2f);
    ScriptedMap input;
    normalMap.subMaps = {&input, &wrongButNotInput};
    EXPECT_FALSE(isNormalMapInputGammaWrong(&normalMap, 0));
    // With no sub-maps there is no first slot to read, so the check has to ask for the count
    // before it fetches the input.
    normalMap.subMaps = {};
    EXPECT_FALSE(isNormalMapInputGammaWrong(&normalMap, 0));
    EXPECT_FALSE(isNormalMapInputGammaWrong(nullptr, 0));
}

namespace {

// Keeps the logged messages instead of showing them. The defaults allow a warning, so a test
// changes just the condition it is about.
class RecordingConversion : public MapConversionWarnings {
public:
    bool warningsSuppressed() const override { return suppressed; }
    bool warningsEnabled() const override { return enabled; }
    const Stack<String>& mapNames() const override { return names; }
    void logMessage(const i32 level, const i32 kind, const String& text) override {
        messages.push_back({level, kind, text});
    }
    struct Message {
        i32 level, kind;
        String text;
    };
    bool suppressed = false;
    bool enabled = true;
    // Two names, so that the test can tell which one is used: the message gives the last, "Normal
    // Bump".
    Stack<String> names{u"Material #1", u"Normal Bump"};
    std::vector<Message> messages;
};

} // namespace

TEST_F(NormalMapGammaTest, TheWarningNamesTheMapBeingConvertedWhenWarningsAreAllowed) {
    SystemBitmapMap bitmap(L"a.png", 2.2f);
    normalMap.subMaps = {&bitmap};
    RecordingConversion conversion;
    warnNormalMapGamma(conversion, &normalMap, 0);
    ASSERT_EQ(conversion.messages.size(), 1u);
    EXPECT_EQ(conversion.messages[0].level, 1);
    EXPECT_EQ(conversion.messages[0].kind, 22);
    EXPECT_EQ(conversion.messages[0].text,
              String(u"A normal map appears to be using input image with incorrect gamma. This can cause shading "
                     u"artifacts.\nOffending map: Normal Bump"));

    const auto warnings = [&](const bool suppressed, const bool enabled, const Stack<String>& names) {
        // A new conversion for each call, so the returned count covers that call alone.
        RecordingConversion c;
        c.suppressed = suppressed;
        c.enabled = enabled;
        c.names = names;
        warnNormalMapGamma(c, &normalMap, 0);
        return c.messages.size();
    };
    EXPECT_EQ(warnings(true, true, {u"n"}), 0u);
    EXPECT_EQ(warnings(false, false, {u"n"}), 0u);
    EXPECT_EQ(warnings(false, true, {}), 0u); // no name to give: no warning
    // The switches and the name now allow a warning, so only the corrected gamma can hold it back.
    bitmap.gamma = 1.f;
    EXPECT_EQ(warnings(false, true, {u"n"}), 0u);
}

TEST_F(NormalMapGammaTest, HostGammasCountOnlyWhileCorrectionIsOn) {
    gammaMgr.SetDisplayGamma(1.8f);
    gammaMgr.SetFileInGamma(2.4f);
    EXPECT_EQ(displayGamma(), 1.8f);
    EXPECT_EQ(fileInputGamma(), 2.4f);
    // The stored 1.8 and 2.4 no longer matter once correction is off; both queries fall back to 1,
    // which means no correction.
    gammaMgr.Enable(FALSE);
    EXPECT_EQ(displayGamma(), 1.f);
    EXPECT_EQ(fileInputGamma(), 1.f);
}
