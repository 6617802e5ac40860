#include "VantorMax/parsers/MaterialPreview.h"
#include "VantorMax/tests/materials/MaterialFixture.h"

#include "vantor/props/SimpleSettings.h"

namespace Tulmar::Vantor::MaterialTest {

namespace {

class MaterialPreviewTest : public MaterialFixture {};

Property read(const IMaxSettings& settings, const i32 id) {
    return settings.getPropertyAt(id, 0, nullptr, 0);
}

TEST_F(MaterialPreviewTest, APreviewGetsTheFixedSettingsAndTheEditorsOwnFromTheSource) {
    SimpleSettings source;
    source.setPropertyAt(1027, Property(4.f), 0, 0);
    source.setPropertyAt(160, Property(true), 0, 0);
    source.setPropertyAt(1068, Property(2.5f), 0, 0);
    source.setPropertyAt(1069, Property(0.5f), 0, 0);
    source.setPropertyAt(144, Property(500), 0, 0);
    SimpleSettings preview;
    applyDerivedRenderSettings(preview, source);

    EXPECT_EQ(read(preview, 1027), Property(4.f));
    EXPECT_EQ(read(preview, 160), Property(true));
    EXPECT_EQ(read(preview, 1068), Property(2.5f));
    EXPECT_EQ(read(preview, 1069), Property(0.5f));
    const std::pair<i32, Property> fixed[] = {
        {120, Property(2)},
        {102, Property(1)},
        {103, Property(1)},
        {170, Property(1)},
        {285, Property(false)},
        {144, Property(1)},
        {117, Property(6)},
        {114, Property(100)},
        {193, Property(Rgb(0.f, 0.f, 0.f))},
        {192, Property(Rgb(0.25f, 0.25f, 0.25f))},
        {148, Property(3.f)},
        {108, Property(2.f)},
        {332, Property(2.f)},
        {346, Property(0.f)},
        {347, Property(0.f)},
        {348, Property(0.f)},
        {349, Property(0.f)},
        {368, Property(false)},
        {383, Property(false)},
        {816, Property(-1)},
        {109, Property(32)},
        {139, Property(3)},
        {142, Property(1.5f)},
    };
    for (const auto& [id, value] : fixed) {
        SCOPED_TRACE(id);
        EXPECT_EQ(read(preview, id), value);
    }
    EXPECT_EQ(read(source, 144), Property(500)) << "the source is left as it was";
    EXPECT_EQ(read(source, 816), SimpleSettings().getPropertyAt(816, 0, nullptr, 0));
}

} // namespace

} // namespace Tulmar::Vantor::MaterialTest
