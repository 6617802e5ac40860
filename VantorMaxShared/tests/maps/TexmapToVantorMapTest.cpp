/*
 * Checks the adapter that lets the render core evaluate a 3ds Max map, and the function that warns
 * about maps known to cause trouble. The adapter tests give a fake map a result or a behaviour,
 * evaluate it at a settable shading point and look at what comes out: cleaned values, the context
 * class the map was handed, or its exception. The last test runs warnProblematicMap over a table
 * of map classes, parameters and options and compares the message sent and the flags set.
 */
#include "MapsTestSupport.h"

#include "VantorMaxShared/maps/TexmapToVantorMap.h"

#include "maxsdk/StdMaps.h"

#include "tulmar/string/SimpleTextDeserializer.h"
#include "vantor/scene/SettableShadeContext.h"

#include <limits>

using namespace MapsTest;
using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

constexpr f32 NAN_VALUE = std::numeric_limits<f32>::quiet_NaN();
constexpr f32 INF = std::numeric_limits<f32>::infinity();

// The shared pointer has a deleter that does nothing, so the caller keeps ownership and the map
// has to outlive the adapter.
SharedPtr<TexmapToVantorMap> adapterOf(Texmap& map, const bool inMaterialEditor = false) {
    return makeShared<TexmapToVantorMap>(SharedPtr<Texmap>(&map, [](Texmap*) {}),
                                         TexmapToVantorMap::ShadeContextSettings(), nullptr, 0, inMaterialEditor);
}

class AdapterTest : public MapsFixture {
protected:
    // A fixture member, so it is still there when the adapters made inside the test bodies go.
    MaxStandIn::FakeTexmap map;
    SettableShadeContext point;
};

TEST_F(AdapterTest, IsNamedAfterTheMapsClassAndNeverLoaded) {
    // The name is built around the wrapped map's class name, so adapters for different map classes
    // have different names.
    const SharedPtr<TexmapToVantorMap> adapter = adapterOf(map);
    EXPECT_EQ(adapter->getClassName(), String(u"Darvo.MaxTexmap<FakeTexmap>"));
    EXPECT_EQ(adapter->dataGroup(), nullptr) << "no data until the converter stores some";
    SimpleTextDeserializer stream(u"{ }");
    // The adapter refers to a live 3ds Max map, which a text stream cannot supply, so loading has
    // to end in a stop.
    expectStop([&] { adapter->loadInternalData(stream); }, u"IExportableMaxMap", 73);
}

// A colour channel that is NaN or infinite turns the whole result into opaque red: (0, 0,
// -infinity) with alpha 0.5 becomes (1, 0, 0) with alpha 1. Otherwise the colour passes as it is,
// even above 1, and alpha is clamped, so 1.5 gives 1 and -0.5 gives 0. A NaN alpha becomes 1 and
// leaves the colour alone.
TEST_F(AdapterTest, ResultsThatAreNotFiniteAreReplacedAndAlphaIsClamped) {
    struct Case {
        const char* name;
        AColor in;
        // Alpha is expected twice, as the fourth component of the colour and as the separate
        // value, and the two must agree.
        RgbAlpha out;
    };
    const Case cases[] = {
        {"NaN red", AColor(NAN_VALUE, 0.5f, 0.5f, 0.5f), RgbAlpha{Rgb(1.f, 0.f, 0.f, 1.f), 1.f}},
        {"infinite blue", AColor(0.f, 0.f, -INF, 0.5f), RgbAlpha{Rgb(1.f, 0.f, 0.f, 1.f), 1.f}},
        {"alpha above one", AColor(0.2f, 0.3f, 0.4f, 1.5f), RgbAlpha{Rgb(0.2f, 0.3f, 0.4f, 1.f), 1.f}},
        {"alpha below zero", AColor(0.2f, 0.3f, 0.4f, -0.5f), RgbAlpha{Rgb(0.2f, 0.3f, 0.4f, 0.f), 0.f}},
        {"NaN alpha", AColor(0.2f, 0.3f, 0.4f, NAN_VALUE), RgbAlpha{Rgb(0.2f, 0.3f, 0.4f, 1.f), 1.f}},
        {"colour above one", AColor(2.f, 0.f, 0.f, 1.f), RgbAlpha{Rgb(2.f, 0.f, 0.f, 1.f), 1.f}},
    };
    const SharedPtr<TexmapToVantorMap> adapter = adapterOf(map);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The adapter is made once and refers to the map, so a new colour takes effect at the next
        // evaluation.
        map.color = c.in;
        EXPECT_EQ(adapter->evalColorImpl(point, nullptr), c.out);
    }
}

// An infinite mono value becomes 1 and an infinite perturbation becomes the default direction.
// Finite values pass without clamping or normalising: -3 stays -3, and (0.5, -2, 0) keeps its
// length.
TEST_F(AdapterTest, MonoAndBumpThatAreNotFiniteAreReplaced) {
    const SharedPtr<TexmapToVantorMap> adapter = adapterOf(map);
    map.mono = INF;
    EXPECT_EQ(adapter->evalMonoImpl(point, nullptr), (MonoAlpha{1.f, 1.f}));
    map.mono = -3.f;
    EXPECT_EQ(adapter->evalMonoImpl(point, nullptr), (MonoAlpha{-3.f, 1.f}));
    map.perturb = Point3(INF, 0.f, 0.f);
    EXPECT_EQ(adapter->evalBumpImpl(point, nullptr), Dir());
    map.perturb = Point3(0.5f, -2.f, 0.f);
    EXPECT_EQ(adapter->evalBumpImpl(point, nullptr), Dir(0.5f, -2.f, 0.f));
}

TEST_F(AdapterTest, EveryKindOfShadingPointIsEvaluatedThroughItsContext) {
    // Notes the class of the context it is given; the colour it returns does not matter here.
    struct Probe : MaxStandIn::FakeTexmap {
        AColor EvalColor(ShadeContext& sc) override {
            classes.push_back(sc.ClassID());
            return AColor(0.f, 0.f, 0.f, 1.f);
        }
        std::vector<Class_ID> classes;
    } probe;
    const SharedPtr<TexmapToVantorMap> adapter = adapterOf(probe);
    // Surface, medium and environment points each need their own context class. The expected ids
    // share the first part and differ in the second, in the order of this loop.
    for (const char kind : {IShadeContext::SURFACE, IShadeContext::MEDIUM, IShadeContext::ENVIRONMENT}) {
        point.kindValue = kind;
        adapter->evalColorImpl(point, nullptr);
    }
    EXPECT_EQ(probe.classes, (std::vector<Class_ID>{Class_ID(0x6e816801, 0xad8731c5), Class_ID(0x6e816801, 0xad8731c8),
                                                    Class_ID(0x6e816801, 0xad8731c6)}));
    // A kind outside the three has no context to go with it and must end in a stop, not in an
    // evaluation with some default.
    point.kindValue = '?';
    expectStop([&] { adapter->evalColorImpl(point, nullptr); }, u"MapAdapters", 94);
}

// The exception has to arrive with its own type, and whatever the adapter set up for the failed
// call must not disturb the next one through the same adapter.
TEST_F(AdapterTest, AThrowingMapPassesItsExceptionOnAndTheNextEvaluationWorks) {
    struct Throwing : MaxStandIn::FakeTexmap {
        AColor EvalColor(ShadeContext& sc) override {
            if (fail) {
                throw std::runtime_error("map failed");
            }
            return FakeTexmap::EvalColor(sc);
        }
        bool fail = true;
    } throwing;
    const SharedPtr<TexmapToVantorMap> adapter = adapterOf(throwing);
    EXPECT_THROW(adapter->evalColorImpl(point, nullptr), std::runtime_error);
    throwing.fail = false;
    throwing.color = AColor(0.5f, 0.5f, 0.5f, 1.f);
    EXPECT_EQ(adapter->evalColorImpl(point, nullptr), (RgbAlpha{Rgb(0.5f, 0.5f, 0.5f, 1.f), 1.f}));
}

struct WarningCase {
    const char* name;
    Class_ID id;
    /// Parameter 8 and 10 of block 0.
    int type;
    int mode;
    bool interactive;
    bool inMaterialEditor;
    /// The expected warning's kind and code; code 0 for none.
    i32 kind;
    i32 code;
    const char16_t* text;
    // The flags expected in ProblematicMapsSeen. They depend on the map and its mode and not on
    // the options, so rows that send no warning, such as Substance offline, still expect theirs to
    // be set.
    bool substance;
    bool berconTile;
};

// Substance and BerconTile are reported when rendering is interactive outside the material editor,
// OrvoHDRI when interactive even inside it. Particle blur and the falloff's type 3 are reported
// offline but not in the editor, and a missing plug-in is reported in both.
TEST_F(AdapterTest, ProblematicMapsAreWarnedAboutAsTheOptionsSay) {
    const char16_t* const SUBSTANCE =
        u"'Substance' map is known to cause crashes when used with interactive rendering.\nOffending map: ";
    const char16_t* const ORVO = u"OrvoHDRI map is known to cause crashes when used with interactive rendering. We "
                                 u"recommend using VantorBitmap instead.\nOffending map: ";
    const char16_t* const BERCON =
        u"'MultiTexture' map in 'BerconTile' mode is not working with interactive rendering.\nOffending map: ";
    const char16_t* const MBLUR = u"'Particle MBlur' map is not supported by Vantor. Use true motion blur instead as "
                                  u"it does not usually incur a speed penalty.\nOffending map: ";
    const char16_t* const FALLOFF =
        u"'Shadow / Light' mode of Falloff map is not supported by Vantor.\nOffending map: ";
    const char16_t* const MISSING = u"Texture map plugin is missing\nOffending map: ";
    const WarningCase cases[] = {
        {"substance", SUBSTANCE_CLASS_ID, 0, 0, true, false, 1, 23, SUBSTANCE, true, false},
        {"substance offline", SUBSTANCE_CLASS_ID, 0, 0, false, false, 0, 0, nullptr, true, false},
        {"substance in the editor", SUBSTANCE_CLASS_ID, 0, 0, true, true, 0, 0, nullptr, true, false},
        {"orvo", ORVO_HDRI_CLASS_ID, 0, 0, true, false, 1, 41, ORVO, false, false},
        {"orvo in the editor", ORVO_HDRI_CLASS_ID, 0, 0, true, true, 1, 41, ORVO, false, false},
        {"orvo offline", ORVO_HDRI_CLASS_ID, 0, 0, false, false, 0, 0, nullptr, false, false},
        {"bercon tile", MULTI_TEXTURE_CLASS_ID, 0, 2, true, false, 1, 24, BERCON, false, true},
        {"bercon tile offline", MULTI_TEXTURE_CLASS_ID, 0, 2, false, false, 0, 0, nullptr, false, true},
        {"bercon tile in the editor", MULTI_TEXTURE_CLASS_ID, 0, 2, true, true, 0, 0, nullptr, false, true},
        {"multi-texture in another mode", MULTI_TEXTURE_CLASS_ID, 0, 1, true, false, 0, 0, nullptr, false, false},
        {"particle blur", PARTICLE_MBLUR_CLASS_ID, 0, 0, false, false, 0, 28, MBLUR, false, false},
        {"particle blur in the editor", PARTICLE_MBLUR_CLASS_ID, 0, 0, true, true, 0, 0, nullptr, false, false},
        {"falloff shadow / light", FALLOFF_CLASS_ID, 3, 0, false, false, 0, 31, FALLOFF, false, false},
        {"falloff in another type", FALLOFF_CLASS_ID, 2, 0, false, false, 0, 0, nullptr, false, false},
        {"falloff in the editor", FALLOFF_CLASS_ID, 3, 0, true, true, 0, 0, nullptr, false, false},
        {"missing plug-in", MISSING_TEXMAP_CLASS_ID, 0, 0, false, false, 0, 55, MISSING, false, false},
        {"missing plug-in in the editor", MISSING_TEXMAP_CLASS_ID, 0, 0, true, true, 0, 55, MISSING, false, false},
        {"a plain map", Class_ID(0x7e57fa4e, 1), 3, 2, true, false, 0, 0, nullptr, false, false},
    };
    for (const WarningCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both parameters are set for every row, whatever the class. The plain map has type 3 and
        // mode 2 and must still send nothing, which shows that the values count for certain
        // classes alone.
        MapBlock block;
        block.block->SetValue(8, 0, c.type);
        block.block->SetValue(10, 0, c.mode);
        RecordingMap problem(c.id, L"Offender");
        problem.block = block.block;
        struct Sent {
            i32 kind;
            i32 code;
            void* owner;
            String text;
        };
        std::vector<Sent> sent;
        TexmapToIMapConverter::Options options;
        options.time = 0;
        options.interactive = c.interactive;
        options.inMaterialEditor = c.inMaterialEditor;
        options.warningCallback = [&](const i32 kind, const i32 code, void* owner, const String& text) {
            sent.push_back({kind, code, owner, text});
        };
        int owner = 0;
        // New for each row, because the function adds to the flags and an earlier row's result
        // would otherwise carry over.
        ProblematicMapsSeen seen;
        // The result is true for harmless and troublesome maps alike, so one finding does not keep
        // the walk from reaching the rest of the tree.
        EXPECT_TRUE(warnProblematicMap(&problem, options, &owner, seen)) << "the walk goes on";
        EXPECT_EQ(seen.substance, c.substance);
        EXPECT_EQ(seen.berconTileMultiTexture, c.berconTile);
        // The size is asserted before the first element is read; code 0 in the table stands for no
        // warning at all.
        ASSERT_EQ(sent.size(), c.code ? 1u : 0u);
        if (c.code) {
            EXPECT_EQ(sent[0].kind, c.kind);
            EXPECT_EQ(sent[0].code, c.code);
            EXPECT_EQ(sent[0].owner, &owner);
            // The map's own name is appended to the fixed text, so the user can tell which map is
            // meant.
            EXPECT_EQ(sent[0].text, String(c.text) + u"Offender");
        }
        // The callback is optional, so a null one must be accepted, also for maps that would be
        // warned about.
        options.warningCallback = nullptr;
        EXPECT_TRUE(warnProblematicMap(&problem, options, &owner, seen)) << "without a callback nothing is sent";
    }
}

} // namespace
