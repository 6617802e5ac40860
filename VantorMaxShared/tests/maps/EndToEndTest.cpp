/*
 * Compares two routes to the same colour: a host checker evaluated directly, and that checker
 * wrapped in a TexmapToVantorMap and evaluated through the render core's interface. The checker
 * sits in a standard material's diffuse slot and is fetched from there for conversion. Both routes
 * get the same UV on channel 1, one through a host shade context and the other through a
 * render-core one, so a difference points to the adapter.
 */
#include "MapsTestSupport.h"

#include "VantorMaxShared/maps/TexmapToVantorMap.h"

#include "maxsdk/ShadeContextPoint.h"
#include "maxsdk/StdMtls.h"

#include "vantor/scene/SettableShadeContext.h"

using namespace MapsTest;
using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

// Searches the host's class descriptors for one matching both superclass and class ID, since an ID
// is only meaningful within its superclass. If none matches, it records a failure and returns
// null, and the caller's assertion then ends the test before the pointer is used.
ReferenceTarget* createHostObject(const SClass_ID superClass, const Class_ID& id) {
    for (ClassDesc* cd : MaxStandIn::mtlAreaClasses()) {
        if (cd->SuperClassID() == superClass && cd->ClassID() == id) {
            return static_cast<ReferenceTarget*>(cd->Create(FALSE));
        }
    }
    ADD_FAILURE() << "no such class";
    return nullptr;
}

class EndToEndTest : public MapsFixture {};

TEST_F(EndToEndTest, AHostCheckerThroughTheAdapterAnswersAsTheCheckerItself) {
    auto* material = static_cast<StdMat2*>(createHostObject(MATERIAL_CLASS_ID, DMTL_CLASS_ID));
    auto* checker = static_cast<Texmap*>(createHostObject(TEXMAP_CLASS_ID, CHECKER_CLASS_ID));
    ASSERT_NE(material, nullptr);
    ASSERT_NE(checker, nullptr);
    checker->GetParamBlock(0)->SetValue(StdMapParams::checker_color1, 0, Color(0.9f, 0.1f, 0.2f));
    checker->GetParamBlock(0)->SetValue(StdMapParams::checker_color2, 0, Color(0.1f, 0.3f, 0.8f));
    // Slot numbers are looked up by the standard ID instead of being assumed.
    const int diffuse = int(material->StdIDToChannel(ID_DI));
    material->SetSubTexmap(diffuse, checker);

    TexmapToIMapConverter::Options options;
    options.time = 0;
    // Keeps the converter from building a native checker, which would leave the adapter untested.
    options.nativeStandardMaps = false;
    TexmapToIMapConverter converter(options);
    const SharedPtr<IMap> adapter = converter.convert(material->GetSubTexmap(diffuse), nullptr, true);
    ASSERT_NE(dynamic_cast<TexmapToVantorMap*>(adapter.get()), nullptr);

    int differentColours = 0;
    AColor previous;
    for (const float u : {0.1f, 0.3f, 0.6f, 0.9f}) {
        for (const float v : {0.2f, 0.4f, 0.7f, 0.95f}) {
            SettableShadeContext point;
            point.channels[1].uvw = Pos(u, v, 0.f);
            MaxStandIn::PointShadeContext sc;
            sc.setUVW(Point3(u, v, 0.f), 1);
            const AColor own = checker->EvalColor(sc);
            const RgbAlpha converted = adapter->evalColorImpl(point, nullptr);
            EXPECT_FLOAT_EQ(converted.color.r, own.r) << u << ", " << v;
            EXPECT_FLOAT_EQ(converted.color.g, own.g) << u << ", " << v;
            EXPECT_FLOAT_EQ(converted.color.b, own.b) << u << ", " << v;
            EXPECT_FLOAT_EQ(converted.alpha, own.a) << u << ", " << v;
            // Counts changes of red from one sample to the next. The two squares have red 0.9 and
            // 0.1, so red alone tells them apart. Without this count the comparison could pass
            // with all samples inside one square.
            differentColours += own.r != previous.r;
            previous = own;
        }
    }
    EXPECT_GT(differentColours, 4) << "both squares of the checker were sampled";
    material->DeleteThis();
}

} // namespace
