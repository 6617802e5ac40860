// The materials that set their viewport textures up themselves put them into the hardware-material record the
// viewport attached to them: the record is cleared, then each texture with a handle becomes its stage.

#include "MtlFixture.h"

#include "maxsdk/TexDisplay.h"

#include <gtest/gtest.h>

namespace {

using namespace MtlTest;

class ViewportStagesTest : public MtlFixture {};

TEST_F(ViewportStagesTest, TheTexturesBecomeStagesZeroAndOneOfTheRecord) {
    struct Case {
        const char* name;
        Class_ID id;
        ParamID stage0;
        /// 0: the material shows one texture only.
        ParamID stage1;
    };
    const Case cases[] = {
        {"physical: diffuse, opacity", Class_ID(0x70be6506, 0x448931dd), 141, 146},
        {"light: colour, opacity", Class_ID(0x53b7717a, 0x500d5093), 111, 150},
        {"hair: tint, opacity", Class_ID(0x22c05dd6, 0xca41f546), 112, 114},
        {"skin: skin colour, opacity colour", Class_ID(0xbec41c73, 0x44cfde95), 124, 143},
        {"shadow catcher: backplate", Class_ID(0x398acead, 0xacdc3625), 302, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::Mtl* const material = makeOf<::Mtl>(c.id);
        IParamBlock2* const block = material->GetParamBlock(0);
        MaxStandIn::RecordingHardwareMaterial record;
        material->SetProperty(PROPID_HW_MATERIAL, &record);
        TestMap* const first = map();
        TestMap* const second = map();
        block->SetValue(c.stage0, 0, static_cast<Texmap*>(first));
        if (c.stage1 != 0) {
            block->SetValue(c.stage1, 0, static_cast<Texmap*>(second));
        }
        auto* const display = static_cast<ITextureDisplay*>(material->GetInterface(ITEXTURE_DISPLAY_INTERFACE_ID));
        ASSERT_NE(display, nullptr);
        MaxStandIn::RecordingTexHandleMaker updater;
        display->SetupTextures(0, updater);

        EXPECT_EQ(record.clears, 1);
        ASSERT_EQ(record.stages.size(), c.stage1 != 0 ? 2u : 1u);
        // The maker's handles count from 1 in the order it made them: the first texture first.
        EXPECT_EQ(record.stages.at(0), DWORD_PTR(1));
        ASSERT_EQ(updater.channels.size(), record.stages.size());
        EXPECT_EQ(updater.channels[0].channel, 0);
        EXPECT_EQ(updater.channels[0].map, first);
        if (c.stage1 != 0) {
            EXPECT_EQ(record.stages.at(1), DWORD_PTR(2));
            EXPECT_EQ(updater.channels[1].channel, 1);
            EXPECT_EQ(updater.channels[1].map, second);
        }

        // Without its map a stage stays empty; the other keeps its place.
        block->SetValue(c.stage0, 0, static_cast<Texmap*>(nullptr));
        display->SetupTextures(0, updater);
        EXPECT_EQ(record.clears, 2);
        EXPECT_EQ(record.stages.count(0), 0u);
        EXPECT_EQ(record.stages.count(1), c.stage1 != 0 ? 1u : 0u);
        material->SetProperty(PROPID_HW_MATERIAL, nullptr);
    }
}

} // namespace
