/*
 * Checks the standard materials through the calls a renderer or exporter would use: colour
 * getters, sub-material and sub-map slots, and Shade. The tests build coloured standard materials,
 * put them into multi, compound or scripted materials, and check that the expected colour comes
 * out of both the getters and shading. Settings are sometimes written through parameter block 0
 * and read through the material's methods, or the other way round, so the two views have to agree.
 */
#include "MtlFixture.h"

using namespace MtlTest;
using namespace StdMtlParams;

namespace {

class MaterialsTest : public MtlFixture {
protected:
    StdMat2* standard(const Color& diffuse) {
        auto* m = dynamic_cast<StdMat2*>(mtl(DMTL_CLASS_ID));
        m->SetDiffuse(diffuse, 0);
        return m;
    }
    // Shades in a new context with only the material id set and returns the resulting colour, so
    // nothing carries over from one call to the next.
    Color shade(Mtl* m, const int mtlNum) {
        MaxStandIn::PointShadeContext sc;
        sc.mtlNum = mtlNum;
        m->Shade(sc);
        return sc.out.c;
    }
};

TEST_F(MaterialsTest, StandardMaterialAnswersItsValuesChannelsAndShader) {
    StdMat2* m = standard(Color(0.1f, 0.2f, 0.3f));
    m->SetSpecular(Color(1.f, 0.5f, 0.f), 0);
    m->SetShininess(0.4f, 0);
    // Written to the parameter block and read back below from the shader object, so both have to
    // refer to the same value.
    m->GetParamBlock(0)->SetValue(std_specularLevel, 0, 0.8f);
    m->SetOpacity(0.25f, 0);
    m->SetSelfIllumColorOn(TRUE);
    m->SetSelfIllumColor(Color(0.f, 1.f, 0.f), 0);
    EXPECT_EQ(m->GetDiffuse(), Color(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(m->GetSpecular(), Color(1.f, 0.5f, 0.f));
    EXPECT_FLOAT_EQ(m->GetShininess(), 0.4f);
    EXPECT_FLOAT_EQ(m->GetOpacity(0), 0.25f);
    // Transparency is the complement of opacity: 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(m->GetXParency(), 0.75f);
    EXPECT_TRUE(m->GetSelfIllumColorOn());
    EXPECT_EQ(m->GetSelfIllumColor(), Color(0.f, 1.f, 0.f));
    ASSERT_NE(m->GetShader(), nullptr);
    EXPECT_FLOAT_EQ(m->GetShader()->GetSpecularLevel(), 0.8f);
    for (const long id : {ID_DI, ID_SI, ID_OP, ID_BU, ID_DP}) {
        EXPECT_EQ(m->StdIDToChannel(id), id);
    }
    // An id outside the known channels is answered with -1, so callers must check before using the
    // result as a slot index.
    EXPECT_EQ(m->StdIDToChannel(12), -1);
    EXPECT_EQ(m->NumSubTexmaps(), STD2_NMAX_TEXMAPS);
    // Bump starts at 0.3 while diffuse starts at full strength.
    EXPECT_FLOAT_EQ(m->GetTexmapAmt(ID_BU, 0), 0.3f);
    EXPECT_FLOAT_EQ(m->GetTexmapAmt(ID_DI, 0), 1.f);
    m->EnableMap(ID_DI, FALSE);
    EXPECT_EQ(m->SubTexmapOn(ID_DI), 0);
}

TEST_F(MaterialsTest, StandardMaterialShadesWithItsDiffuseMap) {
    StdMat2* m = standard(Color(0.f, 0.f, 1.f));
    Texmap* checker = map(CHECKER_CLASS_ID);
    checker->GetParamBlock(0)->SetValue(StdMapParams::checker_color2, 0, Color(1.f, 0.f, 0.f));
    m->SetSubTexmap(ID_DI, checker);
    // The amount blends the map over the plain colour. At (0.25, 0.25) the checker shows its
    // colour 2, red, so half red and half blue give (0.5, 0, 0.5). With the map disabled, the
    // amount no longer matters and the plain blue returns.
    m->SetTexmapAmt(ID_DI, 0.5f, 0);
    MaxStandIn::PointShadeContext sc = at(0.25f, 0.25f);
    m->Shade(sc);
    EXPECT_EQ(sc.out.c, Color(0.5f, 0.f, 0.5f));
    m->EnableMap(ID_DI, FALSE);
    m->Shade(sc);
    EXPECT_EQ(sc.out.c, Color(0.f, 0.f, 1.f));
}

TEST_F(MaterialsTest, MultiMaterialPicksTheEntryOfTheFacesMaterialId) {
    auto* multi = dynamic_cast<MultiMtl*>(mtl(MULTI_CLASS_ID));
    ASSERT_NE(multi, nullptr);
    // Resizing also resizes the parallel lists in the parameter block, and a new entry's material
    // id starts as its own index.
    multi->SetNumSubMtls(3);
    ASSERT_EQ(multi->NumSubMtls(), 3);
    IParamBlock2* pb = multi->GetParamBlock(0);
    EXPECT_EQ(pb->Count(multi_mapEnabled), 3);
    EXPECT_EQ(pb->GetInt(multi_materialIDList, 0, 2), 2);
    multi->SetSubMtl(0, standard(Color(1.f, 0.f, 0.f)));
    multi->SetSubMtl(1, standard(Color(0.f, 1.f, 0.f)));
    multi->SetSubMtl(2, standard(Color(0.f, 0.f, 1.f)));
    // The value comes before the list index here: entry 1 gets id 7, and entry 2 is switched off.
    // The ids are then 0, 7 and 2.
    pb->SetValue(multi_materialIDList, 0, 7, 1);
    pb->SetValue(multi_mapEnabled, 0, 0, 2);
    struct Case {
        int mtlNum;
        Color expected;
    };
    const Case cases[] = {
        {0, Color(1.f, 0.f, 0.f)},
        {7, Color(0.f, 1.f, 0.f)},
        // An id without an entry falls back to the id modulo the count: 4 → entry 1.
        {4, Color(0.f, 1.f, 0.f)},
        // Entry 2 is switched off: no material, black.
        {2, Color(0.f, 0.f, 0.f)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shade(multi, c.mtlNum), c.expected) << c.mtlNum;
    }
    // An index past the last entry gives null.
    EXPECT_EQ(multi->GetSubMtl(3), nullptr);
    EXPECT_EQ(multi->GetDiffuse(7), Color(0.f, 1.f, 0.f));
}

TEST_F(MaterialsTest, CompoundMaterialsExposeTheirSubMaterialsWithSwitches) {
    // A value of -1 means that the material has no such parameter to check, and the matching step
    // in the loop is skipped.
    struct Case {
        Class_ID id;
        ParamID first, firstOn;
        int count;
    };
    const Case cases[] = {
        {MIXMAT_CLASS_ID, blend_map1, blend_map1Enabled, 2},
        {DOUBLESIDED_CLASS_ID, doublesided_front, doublesided_frontOn, 2},
        {TOPBOTTOM_CLASS_ID, topbottom_top, topbottom_topOn, 2},
        {SUBMTL0_CONTAINER_CLASS_ID, 0, -1, 1},
        {XREFMATERIAL_CLASS_ID, 0, -1, 1},
        {BAKE_SHELL_CLASS_ID, -1, -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id.PartA() << ", " << c.id.PartB());
        Mtl* compound = mtl(c.id);
        ASSERT_EQ(compound->NumSubMtls(), c.count);
        StdMat2* red = standard(Color(1.f, 0.f, 0.f));
        compound->SetSubMtl(0, red);
        // The slot, the parameter block, the diffuse getter and shading must agree on the same
        // sub-material. Only slot 0 is filled, so switching it off leaves nothing to show.
        EXPECT_EQ(compound->GetSubMtl(0), red);
        if (c.first >= 0) {
            EXPECT_EQ(compound->GetParamBlock(0)->GetReferenceTarget(c.first), red);
        }
        EXPECT_EQ(compound->GetDiffuse(), Color(1.f, 0.f, 0.f));
        EXPECT_EQ(shade(compound, 0), Color(1.f, 0.f, 0.f));
        if (c.firstOn >= 0) {
            compound->GetParamBlock(0)->SetValue(c.firstOn, 0, 0);
            // With nothing switched on the material shows the base grey.
            EXPECT_EQ(compound->GetDiffuse(), Color(0.5f, 0.5f, 0.5f));
        }
    }
}

TEST_F(MaterialsTest, PhysicalMaterialShowsItsBaseColourAndOffersItsMaps) {
    Mtl* physical = mtl(PHYSICAL_MATERIAL_CLASS_ID);
    // Parameter 2 drives the diffuse colour, with its alpha dropped, and parameter 100 holds the
    // map of slot 0. Both are addressed by number, so renumbering the block breaks this test.
    physical->GetParamBlock(0)->SetValue(2, 0, AColor(0.2f, 0.4f, 0.6f, 1.f));
    EXPECT_EQ(physical->GetDiffuse(), Color(0.2f, 0.4f, 0.6f));
    ASSERT_GT(physical->NumSubTexmaps(), 0);
    Texmap* checker = map(CHECKER_CLASS_ID);
    physical->SetSubTexmap(0, checker);
    EXPECT_EQ(physical->GetParamBlock(0)->GetReferenceTarget(100), checker);
}

} // namespace

namespace {

TEST_F(MaterialsTest, AScriptedMaterialHandsOutItsDelegateThroughItsPluginInterface) {
    StdMat2* red = standard(Color(1.f, 0.f, 0.f));
    auto* scripted = new MaxStandIn::ScriptedMtl(Class_ID(0x1234, 0x5678), red);
    keep(scripted);
    // The interface is how a caller recognises a scripted material: a plain standard material
    // answers null to the same request. Colours come from the delegate, but the class id stays the
    // scripted material's own, so a caller that needs the real type has to ask for the delegate.
    auto* plugin = static_cast<MSPlugin*>(scripted->GetInterface(I_MAXSCRIPTPLUGIN));
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->get_delegate(), red);
    EXPECT_EQ(red->GetInterface(I_MAXSCRIPTPLUGIN), nullptr);
    EXPECT_EQ(scripted->GetDiffuse(), Color(1.f, 0.f, 0.f));
    EXPECT_EQ(shade(scripted, 0), Color(1.f, 0.f, 0.f));
    EXPECT_EQ(scripted->ClassID(), Class_ID(0x1234, 0x5678));
}

} // namespace
