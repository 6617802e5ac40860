/*
 * Checks what a material preview hands to the core: its parameters, its materials and the value of
 * property 816. The fixture puts known values into the core's settings and marks the render as one
 * for the material editor. Three tests then call setupMaterialPreviewScene directly and read the
 * result back from mCore. The last one renders a sample slot through the installed renderer and
 * reads that renderer's own editor core instead.
 */
#include "VantorMax/parsers/MaterialPreview.h"
#include "VantorMax/tests/render/ParserFixture.h"
#include "VantorMax/tests/support/TestScenes.h"

#include "maxsdk/MtlEditorPreview.h"
#include "maxsdk/StdMtls.h"

namespace Tulmar::Vantor {

namespace {

class MaterialPreviewSceneTest : public ParserFixture {
protected:
    // The base part runs first, since the lines below use its mParams and mCore.
    void SetUp() override {
        ParserFixture::SetUp();
        mParams.inMtlEdit = TRUE;
        ISettings& core = *mCore->getSettings();
        // These three values come back in the preview: 4 as quality, 2.5 as lightsIntensity and
        // 0.5 as lightsSize.
        core.setProperty(1027, Property(4.f));
        core.setProperty(1068, Property(2.5f));
        core.setProperty(1069, Property(0.5f));
        // Starts at 7 so that the -1 expected later must have been written by the preview setup.
        core.setProperty(816, Property(7));
    }
};

TEST_F(MaterialPreviewSceneTest, WithoutASampleNodeTheCoreGetsTheDefaultSizeAndNoMaterials) {
    setupMaterialPreviewScene(mParams, *mCore);

    const Optional<MaterialPreviewParams> preview = mCore->getMaterialPreview();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->kind, 0);
    EXPECT_FLOAT_EQ(preview->objectSize, 100.f);
    EXPECT_FLOAT_EQ(preview->quality, 4.f);
    EXPECT_FLOAT_EQ(preview->lightsSize, 0.5f);
    EXPECT_FLOAT_EQ(preview->lightsIntensity, 2.5f);
    EXPECT_EQ(preview->up, (std::array<f32, 4>{0.f, 1.f, 0.f, 0.f}));
    EXPECT_EQ(preview->forward, (std::array<f32, 4>{0.f, 0.f, 1.f, 0.f}));
    EXPECT_EQ(preview->reserved, 0);
    EXPECT_FALSE(preview->customScene);
    EXPECT_TRUE(mCore->getMaterialPreviewMaterials().empty());
    EXPECT_EQ(mCore->getSettings()->getProperty(816), Property(-1));
}

TEST_F(MaterialPreviewSceneTest, TheSampleNodesMaterialReachesTheCoreOneHandlePerSlot) {
    auto* const multi = static_cast<MultiMtl*>(TestSupport::newHostMaterial(MULTI_CLASS_ID));
    multi->SetNumSubMtls(3);
    for (int i = 0; i < 3; ++i) {
        multi->SetSubMtl(i, TestSupport::newHostMaterial(DMTL_CLASS_ID));
    }
    INode* const sample = addNode(L"Sample", CreateNewTriObject());
    sample->SetMtl(multi);
    mParams.viewNode = sample;

    setupMaterialPreviewScene(mParams, *mCore);

    const Optional<MaterialPreviewParams> preview = mCore->getMaterialPreview();
    ASSERT_TRUE(preview);
    // Compares with the same helper, so this shows which node was measured; the size formula
    // itself is checked in the sample slot test.
    EXPECT_FLOAT_EQ(preview->objectSize, previewObjectSize(sample));
    EXPECT_EQ(mCore->getMaterialPreviewMaterials().size(), 3);
    EXPECT_EQ(mCore->getSettings()->getProperty(816), Property(-1));
}

TEST_F(MaterialPreviewSceneTest, AToneOperatorOfTheRenderIsPassedOn) {
    mParams.toneOperator = TestSupport::newHostMaterial(DMTL_CLASS_ID);
    setupMaterialPreviewScene(mParams, *mCore);
    ASSERT_TRUE(mCore->getMaterialPreview());
    EXPECT_TRUE(mCore->getMaterialPreview()->customScene);
    // The fixture's mParams outlives this body, so the pointer is taken out before teardown.
    mParams.toneOperator = nullptr;
}

TEST_F(MaterialPreviewSceneTest, ASampleSlotRenderShowsTheCoresPreviewSceneOnlyWhenCustom) {
    VantorMax& renderer = installRenderer();
    GetCOREInterface()->PutMtlToMtlEditor(TestSupport::newHostMaterial(DMTL_CLASS_ID), 0);
    // The pass without the custom scene comes first; after the other pass, a preview left in the
    // core could be mistaken for one set by this render.
    for (const bool custom : {false, true}) {
        SCOPED_TRACE(custom ? "custom scene" : "3ds Max's sample scene");
        renderer.getSettings().setProperty(160, Property(custom));
        std::wstring error;
        ASSERT_EQ(MaxStandIn::renderSampleSlot(&renderer, 0, 0, MaxStandIn::SAMPLE_SLOT_SIZE, nullptr, &error), 1)
            << std::string(error.begin(), error.end());
        const Optional<MaterialPreviewParams> preview = renderer.getMtlEditorCore()->getMaterialPreview();
        EXPECT_EQ(bool(preview), custom);
        if (preview) {
            // The diameter times 1.33, halved, which is 1.33 radii: a radius of 10 would give
            // 13.3.
            EXPECT_FLOAT_EQ(preview->objectSize, MaxStandIn::SAMPLE_SPHERE_RADIUS * 2.f * 1.33f * 0.5f);
            EXPECT_EQ(renderer.getMtlEditorCore()->getMaterialPreviewMaterials().size(), 1);
        }
    }
    MaxStandIn::releaseSampleSlotPreviews();
}

} // namespace

} // namespace Tulmar::Vantor
