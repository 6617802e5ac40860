#include "VantorMax/tests/materials/MaterialFixture.h"

#include "maxsdk/StdMtls.h"

#include "tintlib/MaterialFactoryMaps.h"
#include "vantor/scene/Medium.h"

#include <functional>

namespace Tulmar::Vantor::MaterialTest {

namespace {

/// The other renderer's material with its value, option and map blocks as block references 0, 1 and 3 (2 is
/// unused), of the class it is given.
class OrvoLikeMtl : public ::Mtl {
public:
    // Needs at least four descriptors, one for each reference slot, the unused one included.
    // ReplaceReference stores the block through SetReference, so mBlocks must already be
    // initialised; its default initialiser runs before this body.
    OrvoLikeMtl(std::vector<ParamBlockDesc2*> descs, const Class_ID id, const SClass_ID superClass, const int maps)
        : mId(id)
        , mSuperClass(superClass)
        , subMaps(size_t(maps), nullptr) {
        for (int i = 0; i < 4; ++i) {
            ReplaceReference(i, CreateParameterBlock2(descs[size_t(i)], this));
        }
    }
    // The references are released here, while GetReference and SetReference still resolve to this
    // class. In a base destructor they would no longer reach mBlocks.
    ~OrvoLikeMtl() override { DeleteAllRefsFromMe(); }
    Class_ID ClassID() override { return mId; }
    SClass_ID SuperClassID() override { return mSuperClass; }
    int NumRefs() override { return 4; }
    RefTargetHandle GetReference(const int i) override { return i >= 0 && i < 4 ? mBlocks[i] : nullptr; }
    void SetReference(const int i, RefTargetHandle target) override {
        if (i >= 0 && i < 4) {
            // The cast yields null for a null target or for anything other than a parameter block,
            // so clearing a reference empties its slot.
            mBlocks[i] = dynamic_cast<IParamBlock2*>(target);
        }
    }
    int NumParamBlocks() override { return 4; }
    IParamBlock2* GetParamBlock(const int i) override { return i >= 0 && i < 4 ? mBlocks[i] : nullptr; }
    int NumSubTexmaps() override { return int(subMaps.size()); }
    // The index is used as it comes, so callers must keep it below NumSubTexmaps().
    Texmap* GetSubTexmap(const int i) override { return subMaps[size_t(i)]; }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }

private:
    Class_ID mId;
    SClass_ID mSuperClass;
    IParamBlock2* mBlocks[4] = {};

public:
    std::vector<Texmap*> subMaps;
};

class OrvoConverterTest : public MaterialFixture {
protected:
    // The defaults describe a material that converts without special cases: grey colours, white
    // fog in 23, numbers of 1 and 25 empty sub-maps. Each test row then needs to set just what it
    // is about.
    OrvoLikeMtl* orvo(const int maps = 25, const Class_ID id = ORVO_MTL_CLASS_ID, const SClass_ID superClass = 0xC00) {
        BlockBuilder& values = newBlock();
        for (const ParamID colour : {1, 2, 5, 37, 81}) {
            values.colour(colour, Color(0.5f, 0.5f, 0.5f));
        }
        values.colour(23, Color(1.f, 1.f, 1.f));
        for (const ParamID number : {3, 6, 9, 63, 54, 58, 24, 74, 83}) {
            values.number(number, 1.f);
        }
        values.boolean(8).boolean(65).boolean(75, false);
        BlockBuilder& options = newBlock();
        options.integer(10, 4, 0, 4).integer(55, 1).integer(59, 0, 0, 1);
        BlockBuilder& unused = newBlock();
        BlockBuilder& switches = newBlock();
        for (const ParamID c : {100, 101, 102, 108, 104, 109, 111, 114, 115, 105, 116, 117, 112}) {
            // Each base id c has its switch at c + 50 and its percentage at c + 100, so 100 gives
            // 150 and 200. At 100 percent the amounts are neutral.
            switches.boolean(ParamID(c + 50)).number(ParamID(c + 100), 100.f);
        }
        // Base 103 follows the same pattern with 153 and 203. Base 107 has a switch, 157, which
        // starts off, and no percentage.
        switches.boolean(153).number(203, 100.f).boolean(157, false);
        // The position in this list is the block reference number, so the unused block must stay
        // third to keep the switches at 3. The builder references from newBlock() must all still
        // be valid here.
        return new OrvoLikeMtl({&values.desc(), &options.desc(), &unused.desc(), &switches.desc()}, id, superClass,
                               maps);
    }
    SharedPtr<IMaterialHandle> convert(::Mtl* material) {
        return factory().convertMaterial(material, RayVisibility(), newNode(L"Car"), NONE);
    }
};

TEST_F(OrvoConverterTest, EdgeCases) {
    struct Case {
        const char* name;
        std::function<void(OrvoLikeMtl&)> setUp;
        std::function<void(const NativeMtlData&)> check;
    };
    const auto values = [](OrvoLikeMtl& m) { return m.GetParamBlock(0); };
    const Case cases[] = {
        {"Fresnel off", [&](OrvoLikeMtl& m) { values(m)->SetValue(8, 0, 0); },
         [](const NativeMtlData& d) { EXPECT_FLOAT_EQ(d.get(d.fresnelIor).color.r, 999.f); }},
        {"an unlocked IOR of 0.5",
         [&](OrvoLikeMtl& m) {
             // With the lock in 65 off, the Fresnel IOR comes from 63, and 0.5 is raised to 1.
             values(m)->SetValue(65, 0, 0);
             values(m)->SetValue(63, 0, 0.5f);
         },
         [](const NativeMtlData& d) { EXPECT_FLOAT_EQ(d.get(d.fresnelIor).color.r, 1.f); }},
        {"an IOR of 1500", [&](OrvoLikeMtl& m) { values(m)->SetValue(9, 0, 1500.f); },
         [](const NativeMtlData& d) {
             // The lock is still on in this row, so parameter 9 feeds both IOR values, and 1500 is
             // limited to 999 in each.
             EXPECT_FLOAT_EQ(d.get(d.fresnelIor).color.r, 999.f);
             EXPECT_FLOAT_EQ(d.get(d.ior).color.r, 999.f);
         }},
        {"anisotropy 0 and rotation 90",
         [&](OrvoLikeMtl& m) {
             values(m)->SetValue(54, 0, 0.f);
             values(m)->SetValue(58, 0, 90.f);
         },
         [](const NativeMtlData& d) {
             // Anisotropy 0 gives a colour of 1 with multiplier 0.5, so the effective value is
             // 0.5. The next row expects 1.5 for anisotropy 1. Rotation is stored as a fraction of
             // a turn: 90 / 360 = 0.25.
             EXPECT_FLOAT_EQ(d.get(d.anisotropy).color.r, 1.f);
             EXPECT_FLOAT_EQ(d.get(d.anisotropy).multiplier, 0.5f);
             EXPECT_FLOAT_EQ(d.get(d.anisotropyRotation).color.r, 0.25f);
         }},
        {"anisotropy 1", [&](OrvoLikeMtl& m) { values(m)->SetValue(54, 0, 1.f); },
         [](const NativeMtlData& d) { EXPECT_FLOAT_EQ(d.get(d.anisotropy).color.r, 1.5f); }},
        {"white fog", [](OrvoLikeMtl&) {}, [](const NativeMtlData& d) { EXPECT_EQ(d.get(d.medium), nullptr); }},
        {"fog with multiplier 0",
         [&](OrvoLikeMtl& m) {
             // The fog must differ from white, here in green, because white fog produces no medium
             // at all. A multiplier of 0 then gives the finite distance 1000000.
             values(m)->SetValue(23, 0, Color(1.f, 0.9f, 1.f));
             values(m)->SetValue(24, 0, 0.f);
         },
         [](const NativeMtlData& d) {
             auto* const medium = dynamic_cast<SimpleMediumParams*>(d.get(d.medium).get());
             ASSERT_NE(medium, nullptr);
             EXPECT_FLOAT_EQ(medium->data().get(medium->data().attenuationDist), 1000000.f);
         }},
        {"BRDF 1 wraps both glossiness slots", [](OrvoLikeMtl& m) { m.GetParamBlock(1)->SetValue(10, 0, 1); },
         [](const NativeMtlData& d) {
             // No texture is attached to the material, yet both slots must receive a map: the
             // conversion of the glossiness is itself a map node.
             EXPECT_NE(dynamic_cast<BlinnToGgxMap*>(d.get(d.reflectGlossiness).map.get()), nullptr);
             EXPECT_NE(dynamic_cast<BlinnToGgxMap*>(d.get(d.refractGlossiness).map.get()), nullptr);
         }},
        {"BRDF 3 keeps them", [](OrvoLikeMtl& m) { m.GetParamBlock(1)->SetValue(10, 0, 3); },
         [](const NativeMtlData& d) {
             EXPECT_EQ(d.get(d.reflectGlossiness).map, nullptr);
             EXPECT_EQ(d.get(d.refractGlossiness).map, nullptr);
         }},
        {"emission", [&](OrvoLikeMtl& m) { values(m)->SetValue(83, 0, 3.f); },
         [](const NativeMtlData& d) {
             const EmissionData e = d.get(d.emission);
             EXPECT_TRUE(e.get(e.enabled));
             EXPECT_FLOAT_EQ(e.get(e.color).multiplier, 3.f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new material for each row keeps one row's changes out of the next.
        OrvoLikeMtl* const material = orvo();
        c.setUp(*material);
        c.check(dataOf<NativeMtlHandle>(convert(material)));
    }
    // Counted after the loop, so it covers the conversions of all rows together.
    EXPECT_EQ(countMessages(32), 1) << "the unsupported BRDF type";
    EXPECT_EQ(messages()[0].text, String(u"OrvoMtl uses unsupported BRDF type.\nOffending material: "));
}

TEST_F(OrvoConverterTest, TooFewSubMapsGiveThePlaceholderAndAMissingClassIsAccepted) {
    // Five sub-maps are fewer than the converter needs, so it returns a placeholder and logs the
    // message instead of reading past the end.
    const SharedPtr<IMaterialHandle> few = convert(orvo(5));
    EXPECT_NE(dynamic_cast<RaySwitcherMtlHandle*>(few.get()), nullptr) << "the unsupported placeholder";
    EXPECT_EQ(countMessages(32), 1);
    // The class id is that of a missing plug-in, but with the full set of sub-maps and superclass
    // 0xC00 the material still converts to native data.
    const SharedPtr<IMaterialHandle> missing = convert(orvo(25, MISSING_MTL_CLASS_ID, 0xC00));
    EXPECT_NE(dynamic_cast<NativeMtlHandle*>(missing.get()), nullptr);
}

} // namespace

} // namespace Tulmar::Vantor::MaterialTest
