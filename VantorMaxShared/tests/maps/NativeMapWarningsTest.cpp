/*
 * Checks the warnings that reading a native map's parameters can raise, by calling the warning
 * helpers directly instead of converting a whole map. The fixture holds a real parameter block and
 * a list; the converters it makes append to that list through their callback, so a test changes a
 * parameter, calls a helper and then reads the list. A ConversionContext joins the converter with
 * an owner pointer, a path of map names and a switch for warnings. The list is shared by the
 * converters of one test and grows until a test clears it, so the counts are cumulative.
 */
#include "MapsTestSupport.h"

#include "VantorMaxShared/maps/NativeMapWarnings.h"

#include "tintlib/UvMapper.h"

#include <cmath>

using namespace MapsTest;
using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

/// A block of an integer (1), a float (2) and a colour (3) parameter, and what the converter's
/// warning callback was told.
class WarningsTest : public MapsFixture {
protected:
    // The callback fills this by brace initialisation in declaration order. kind and code have the
    // same type, so swapping them here would still compile and mix up the two values.
    struct Warning {
        i32 kind;
        i32 code;
        void* owner;
        String text;
    };

    WarningsTest()
        : desc(0, L"params", 0, nullptr, 0) {
        // The tests pass these same defaults to the helpers, so an untouched block has to stay
        // silent. Changing a default here breaks the checks that expect no warning.
        desc.AddParam(1, L"choice", TYPE_INT, 0, 0).Default(1);
        desc.AddParam(2, L"amount", TYPE_FLOAT, 0, 0).Default(0.5f);
        desc.AddParam(3, L"tint", TYPE_RGBA, 0, 0).Default(Color(1.f, 1.f, 1.f));
        desc.AddParam(4, L"other", TYPE_INT, 0, 0).Default(0);
        // Created last, once the descriptor has all four parameters.
        pb = CreateParameterBlock2(&desc, nullptr);
    }
    // desc is a member and is destroyed after this body, so the descriptor still exists while the
    // block is deleted.
    ~WarningsTest() override {
        pb->DeleteAllRefs();
        pb->DeleteThis();
    }

    std::unique_ptr<TexmapToIMapConverter> makeConverter(const bool inMaterialEditor = false) {
        TexmapToIMapConverter::Options options;
        options.inMaterialEditor = inMaterialEditor;
        // The callback captures the fixture by pointer, so a converter must not report anything
        // after the fixture is gone.
        options.warningCallback = [this](const i32 kind, const i32 code, void* owner, const String& text) {
            warnings.push_back({kind, code, owner, text});
        };
        return std::make_unique<TexmapToIMapConverter>(options);
    }

    ParamBlockDesc2 desc;
    IParamBlock2* pb = nullptr;
    int owner = 0;
    std::vector<Warning> warnings;
};

TEST_F(WarningsTest, AWarningNamesTheMapBeingConvertedUnlessSuppressed) {
    const auto converter = makeConverter();
    ConversionContext context(converter.get(), &owner, {u"Root", u"Sub"}, true);
    // Every occurrence of the placeholder is replaced, and by the last name of the path: "Sub",
    // not "Root" or a joined path.
    reportUnsupportedParameter(context, u"{{TEXMAP_NAME}} and {{TEXMAP_NAME}}");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].text, String(u"Sub and Sub"));
    EXPECT_EQ(warnings[0].kind, 1);
    EXPECT_EQ(warnings[0].code, 86);
    EXPECT_EQ(warnings[0].owner, &owner);

    // Either condition is enough for silence. Here the converter is a normal one and the flag is
    // off; the next context has the flag on, but its converter is set to the material editor.
    ConversionContext silent(converter.get(), &owner, {u"Root"}, false);
    reportUnsupportedParameter(silent, u"text");
    const auto editor = makeConverter(true);
    ConversionContext inEditor(editor.get(), &owner, {u"Root"}, true);
    reportUnsupportedParameter(inEditor, u"text");
    EXPECT_EQ(warnings.size(), 1u) << "nothing with the flag off or in the material editor";
}

TEST_F(WarningsTest, AFloatWarnsOnlyWhenItDiffersAndNeverAsNaN) {
    const auto converter = makeConverter();
    ConversionContext context(converter.get(), &owner, {u"Noise"}, true);
    warnIfFloatNotDefault(pb, 0, context, 2, 0.5f, u"Amount");
    // NaN compares unequal to 0.5, so a plain inequality test would warn here.
    pb->SetValue(2, 0, std::nanf(""));
    warnIfFloatNotDefault(pb, 0, context, 2, 0.5f, u"Amount");
    warnIfFloatNotDefault(pb, 0, context, 99, 0.5f, u"Missing");
    EXPECT_TRUE(warnings.empty()) << "NaN, and a parameter the block does not have";
    pb->SetValue(2, 0, 0.75f);
    warnIfFloatNotDefault(pb, 0, context, 2, 0.5f, u"Amount");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].text, String(u"Parameter \"Amount\" of map \"Noise\" is not supported. The map will be "
                                       u"rendered as if this parameter was set to its default value."));
    // This function gets no context, so its text keeps the placeholder; the map's name can be
    // filled in when the text is reported.
    EXPECT_EQ(differentResultsMessage(u"Filtering"),
              String(u"Parameter \"Filtering\" of map \"{{TEXMAP_NAME}}\" produces different results from the native "
                     u"3ds Max implementation."));
}

TEST_F(WarningsTest, AChoiceGoesThroughItsTableOrWarnsWithTheDefault) {
    const auto converter = makeConverter();
    ConversionContext context(converter.get(), &owner, {u"Map"}, true);
    const SharedPtr<UvMapper> mapper = makeShared<UvMapper>();
    auto& data = mapper->data();
    const std::vector<std::pair<int, UvMapper::WrapMode>> table{{0, UvMapper::WrapMode::NO_TILING},
                                                                {1, UvMapper::WrapMode::MIRROR}};
    // The block still holds the default 1, which the table turns into MIRROR. The returned pair is
    // the value read and whether the table had an entry for it.
    EXPECT_EQ(convertEnumParameter(pb, 0, context, 1, u"Tiling", table, data, data.wrapU), std::make_pair(1, true));
    EXPECT_EQ(data.get(data.wrapU), UvMapper::WrapMode::MIRROR);
    EXPECT_TRUE(warnings.empty());

    // REPEAT is in neither row of the table, so finding it after the call shows that a failed
    // lookup wrote nothing.
    data.set(data.wrapU, UvMapper::WrapMode::REPEAT);
    pb->SetValue(1, 0, 7);
    EXPECT_EQ(convertEnumParameter(pb, 0, context, 1, u"Tiling", table, data, data.wrapU), std::make_pair(7, false));
    EXPECT_EQ(data.get(data.wrapU), UvMapper::WrapMode::REPEAT) << "left as it was";
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].text, String(u"The current value \"(unknown)\" of parameter \"Tiling\" in map \"Map\" is "
                                       u"not supported. The map will be rendered as if this parameter was set to "
                                       u"value \"{ wrapU=1 }\"."));
}

TEST_F(WarningsTest, AGroupWarnsOnceNamingItsFirstChangedEntry) {
    const auto converter = makeConverter();
    ConversionContext context(converter.get(), &owner, {u"Cellular"}, true);
    // Each entry is a name, a default and a parameter ID. The default is a variant, which lets
    // integers and floats share one list.
    const std::vector<IntOrFloatParamCheck> entries{{u"Choice", 1, 1}, {u"Amount", 0.5f, 2}, {u"Other", 0, 4}};
    warnFirstNonDefault(pb, 0, context, u"Fractal", entries);
    EXPECT_TRUE(warnings.empty());
    // Two entries now differ (0.25 against 0.5, and 3 against 0), but one warning is expected. It
    // names Amount because that stands before Other in the list, so the order of entries matters.
    pb->SetValue(2, 0, 0.25f);
    pb->SetValue(4, 0, 3);
    warnFirstNonDefault(pb, 0, context, u"Fractal", entries);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].text.startsWith(u"Parameter \"Fractal (parameter Amount has non-default value)\""));

    warnings.clear();
    // Green alone differs from white, which is enough for the whole colour to count as changed.
    pb->SetValue(3, 0, Color(1.f, 0.5f, 1.f));
    warnFirstNonDefault(pb, 0, context, u"Tint",
                        std::vector<ColorOrFloatParamCheck>{{u"Tint", Color(1.f, 1.f, 1.f), 3}});
    EXPECT_EQ(warnings.size(), 1u);

    // An entry without a typed default can't be compared, and is expected to throw instead of
    // passing as unchanged.
    try {
        warnFirstNonDefault(pb, 0, context, u"Bad", std::vector<IntParamCheck>{{u"None", std::monostate(), 1}});
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), String(u"Visiting Variant without type"));
    }
}

} // namespace
