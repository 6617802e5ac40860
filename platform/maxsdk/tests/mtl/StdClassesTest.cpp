/*
 * Checks the standard texture map and material classes against one table that lists class ids,
 * parameter types of block 0 and the super classes of held references. A single loop makes an
 * object for each row and compares it with that row, so another class is covered by adding a row
 * rather than a test. Two smaller tests cover what the table cannot express: the dynamic type
 * behind a standard material, and one class id used under two super classes.
 */
#include "MtlFixture.h"

#include <maxsdk/UVGen.h>

using namespace MtlTest;

namespace {

// One row of the table. The super class is part of the key, because a class id alone can be
// ambiguous: (0x200, 0) has a row as a texture map and another as a material. Leaving `params` or
// `refs` empty only skips the matching loop; the row still checks creation, both ids and block 0.
struct ExpectedClass {
    SClass_ID super;
    Class_ID id;
    /// Parameters of block 0 that the renderers read, with their types.
    std::vector<std::pair<ParamID, int>> params;
    /// References the renderers read, by super class (0: the block).
    std::vector<std::pair<int, SClass_ID>> refs;
};

class StdClassesTest : public MtlFixture {};

// The rows name only parameters whose types matter, and ids that are left out are not checked at
// all. In the (0x240, 0) row, for instance, ids 1, 2 and 4 are missing, which does not assert that
// the block lacks them.
TEST_F(StdClassesTest, EveryStandardClassHasItsIdsBlockAndReferences) {
    const SClass_ID T = TEXMAP_CLASS_ID;
    const SClass_ID M = MATERIAL_CLASS_ID;
    // In a `refs` pair the first number is the reference index and the second the super class of
    // what is held there. {2, 0xC40} in the first row demands that GetReference(2) is not null and
    // reports super class 0xC40.
    const ExpectedClass classes[] = {
        {T,
         Class_ID(0x240, 0),
         {{0, TYPE_FLOAT},
          {3, TYPE_FLOAT},
          {5, TYPE_FLOAT},
          {6, TYPE_BOOL},
          {7, TYPE_INT},
          {8, TYPE_INT},
          {9, TYPE_INT},
          {10, TYPE_INT},
          {11, TYPE_INT},
          {12, TYPE_BOOL},
          {13, TYPE_BITMAP},
          {16, TYPE_FILENAME}},
         {{0, UVGEN_CLASS_ID}, {2, 0xC40}}},
        {T,
         Class_ID(0x230, 0),
         {{0, TYPE_FLOAT},
          {1, TYPE_FLOAT},
          {2, TYPE_FLOAT},
          {3, TYPE_BOOL},
          {4, TYPE_RGBA},
          {5, TYPE_RGBA},
          {6, TYPE_TEXMAP},
          {7, TYPE_TEXMAP},
          {8, TYPE_TEXMAP},
          {9, TYPE_BOOL},
          {10, TYPE_BOOL},
          {11, TYPE_BOOL}},
         {{4, 0xC40}}},
        {T,
         Class_ID(0x290, 0),
         {{0, TYPE_RGBA},
          {1, TYPE_RGBA},
          {2, TYPE_TEXMAP},
          {3, TYPE_TEXMAP},
          {4, TYPE_BOOL},
          {5, TYPE_BOOL},
          {6, TYPE_INT}},
         {}},
        {T, Class_ID(0x2b0, 0), {{0, TYPE_TEXMAP}}, {{1, 0xC40}}},
        {T, Class_ID(0x934851, 0), {{0, TYPE_INT}, {1, TYPE_INT}}, {}},
        {T,
         Class_ID(0x2d0, 0),
         {{0, TYPE_RGBA},
          {1, TYPE_TEXMAP},
          {2, TYPE_INT},
          {6, TYPE_INT},
          {7, TYPE_FLOAT},
          {8, TYPE_FLOAT},
          {9, TYPE_RGBA},
          {10, TYPE_FLOAT},
          {11, TYPE_INT},
          {12, TYPE_FLOAT},
          {13, TYPE_FLOAT}},
         {}},
        {T,
         Class_ID(0x200, 0),
         {{0, TYPE_FLOAT},
          {1, TYPE_RGBA},
          {2, TYPE_RGBA},
          {3, TYPE_TEXMAP},
          {4, TYPE_TEXMAP},
          {5, TYPE_BOOL},
          {6, TYPE_BOOL}},
         {{0, UVGEN_CLASS_ID}}},
        {T,
         Class_ID(0x234, 0),
         {{0, TYPE_RGBA},
          {1, TYPE_RGBA},
          {2, TYPE_TEXMAP},
          {3, TYPE_TEXMAP},
          {4, TYPE_BOOL},
          {5, TYPE_BOOL},
          {6, TYPE_FLOAT},
          {7, TYPE_FLOAT},
          {8, TYPE_FLOAT},
          {9, TYPE_FLOAT},
          {10, TYPE_FLOAT},
          {11, TYPE_INT}},
         {{0, 0xC30}, {4, 0xC40}}},
        {T,
         Class_ID(0xc90017a5, 0x111940bb),
         {{0, TYPE_RGBA},
          {2, TYPE_RGBA},
          {3, TYPE_TEXMAP},
          {5, TYPE_TEXMAP},
          {6, TYPE_BOOL},
          {8, TYPE_BOOL},
          {9, TYPE_FLOAT},
          {10, TYPE_FLOAT},
          {11, TYPE_FLOAT},
          {14, TYPE_FLOAT},
          {15, TYPE_INT},
          {16, TYPE_BOOL},
          {17, TYPE_FLOAT},
          {18, TYPE_FLOAT},
          {20, TYPE_BOOL}},
         {{1, 0xC30}, {2, 0xC40}}},
        {T,
         Class_ID(0x270, 0),
         {{0, TYPE_RGBA},
          {2, TYPE_RGBA},
          {3, TYPE_TEXMAP},
          {5, TYPE_TEXMAP},
          {8, TYPE_BOOL},
          {9, TYPE_FLOAT},
          {10, TYPE_INT},
          {11, TYPE_FLOAT},
          {15, TYPE_FLOAT}},
         {{0, UVGEN_CLASS_ID}, {5, 0xC40}}},
        {T,
         Class_ID(0x6ec3730c, 0),
         {{0, TYPE_RGBA},
          {1, TYPE_FLOAT},
          {2, TYPE_TEXMAP},
          {3, TYPE_BOOL},
          {4, TYPE_RGBA},
          {5, TYPE_FLOAT},
          {6, TYPE_TEXMAP},
          {7, TYPE_BOOL},
          {8, TYPE_INT},
          {9, TYPE_INT},
          {10, TYPE_INODE},
          {11, TYPE_BOOL},
          {12, TYPE_FLOAT},
          {13, TYPE_BOOL},
          {14, TYPE_WORLD},
          {15, TYPE_WORLD}},
         {{2, 0xC40}, {6, 0x10F0}}},
        {T,
         Class_ID(0x8d618ea4, 0x49bbe8cf),
         {{0, TYPE_RGBA},
          {2, TYPE_RGBA},
          {3, TYPE_TEXMAP},
          {5, TYPE_TEXMAP},
          {6, TYPE_BOOL},
          {8, TYPE_BOOL},
          {9, TYPE_FLOAT},
          {11, TYPE_FLOAT}},
         {}},
        {T,
         Class_ID(0x243e22c6, 0x63f6a014),
         {{0, TYPE_FLOAT},
          {1, TYPE_FLOAT},
          {2, TYPE_TEXMAP},
          {3, TYPE_TEXMAP},
          {4, TYPE_BOOL},
          {5, TYPE_BOOL},
          {7, TYPE_BOOL},
          {8, TYPE_BOOL},
          {9, TYPE_BOOL}},
         {}},
        {T, Class_ID(0x55c6d763, 0xc637bb2e), {{10, TYPE_INT}}, {}},
        {T, Class_ID(0xa661c7ff, 0x68ab72cd), {}, {}},
        {T, Class_ID(0x6769144b, 0x2c1017d), {}, {}},
        {T, Class_ID(0x8a746be5, 0x81163ef6), {}, {}},
        {T, Class_ID(0xffffffff, 0), {}, {}},
        {T, Class_ID(0x152c55c7, 0x26160e93), {{0, TYPE_FLOAT}, {3, TYPE_BOOL}, {4, TYPE_INT}}, {}},
        {M, Class_ID(2, 0), {}, {}},
        {M, Class_ID(0x200, 0), {{1, TYPE_BOOL_TAB}, {3, TYPE_INT_TAB}}, {}},
        {M,
         Class_ID(0x250, 0),
         {{0, TYPE_FLOAT},
          {5, TYPE_MTL},
          {6, TYPE_MTL},
          {7, TYPE_TEXMAP},
          {8, TYPE_BOOL},
          {9, TYPE_BOOL},
          {10, TYPE_BOOL}},
         {}},
        {M, Class_ID(0x210, 0), {{0, TYPE_MTL}, {1, TYPE_MTL}, {2, TYPE_BOOL}, {3, TYPE_BOOL}, {4, TYPE_FLOAT}}, {}},
        {M,
         Class_ID(0x100, 0),
         {{0, TYPE_MTL},
          {1, TYPE_MTL},
          {2, TYPE_BOOL},
          {3, TYPE_BOOL},
          {4, TYPE_FLOAT},
          {5, TYPE_FLOAT},
          {6, TYPE_INT}},
         {}},
        {M, Class_ID(0x255, 0), {{1, TYPE_INT}}, {}},
        {M, Class_ID(0x272c0d4b, 0x432a414b), {}, {}},
        {M,
         Class_ID(0x3d6b1cec, 0xdeadc001),
         {{1, TYPE_FLOAT},
          {2, TYPE_FRGBA},
          {5, TYPE_BOOL},
          {33, TYPE_FLOAT},
          {44, TYPE_FRGBA},
          {66, TYPE_FLOAT},
          {100, TYPE_TEXMAP},
          {132, TYPE_TEXMAP},
          {150, TYPE_BOOL},
          {182, TYPE_BOOL},
          {232, TYPE_WORLD}},
         {}},
        {M, Class_ID(0x0ed995e4, 0x6133daf2), {{0, TYPE_MTL}}, {}},
        {M, Class_ID(0x37bf3f2f, 0x7034695c), {}, {}},
        {M, Class_ID(0x39e763da, 0x51ed61a0), {}, {}},
        {M, Class_ID(0xffffffff, 0), {}, {}},
    };
    // A failed ASSERT leaves the whole test, so rows after a class that cannot be made are not
    // reached; a failed EXPECT only records the mismatch and goes on.
    for (const ExpectedClass& expected : classes) {
        // The trace lives for one turn of the loop and is added to failures inside it, since the
        // assertions themselves do not say which row they belong to. With std::hex the first row
        // shows its id as (240, 0).
        SCOPED_TRACE(testing::Message() << std::hex << expected.super << " (" << expected.id.PartA() << ", "
                                        << expected.id.PartB() << ")");
        // MtlBase is the common base of maps and materials, so one call serves both kinds of row.
        auto* object = make<MtlBase>(expected.super, expected.id);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->ClassID(), expected.id);
        EXPECT_EQ(object->SuperClassID(), expected.super);
        IParamBlock2* pb = object->GetParamBlock(0);
        // A block is required even where the row lists no parameters, as for the material (2, 0).
        ASSERT_NE(pb, nullptr);
        // GetParamBlock takes a position and GetParamBlockByID takes an id. Callers may use
        // either, so both must lead to the same block.
        EXPECT_EQ(pb, object->GetParamBlockByID(0));
        for (const auto& [id, type] : expected.params) {
            EXPECT_EQ(pb->GetParameterType(id), type) << "param " << id;
        }
        for (const auto& [ref, super] : expected.refs) {
            // The next line calls through this pointer, so a missing reference has to stop the
            // test here.
            ASSERT_NE(object->GetReference(ref), nullptr) << "ref " << ref;
            EXPECT_EQ(object->GetReference(ref)->SuperClassID(), super) << "ref " << ref;
        }
    }
}

// Code may recognise a standard material by casting to StdMat2, but must not expect the exact
// type: the object belongs to a class derived from it.
TEST_F(StdClassesTest, AStandardMaterialIsAStdMat2OfADerivedClass) {
    Mtl* standard = mtl(DMTL_CLASS_ID);
    auto* std2 = dynamic_cast<StdMat2*>(standard);
    ASSERT_NE(std2, nullptr);
    // Dereferencing makes typeid look at the object's dynamic type instead of the declared Mtl.
    // The assertion above has already ruled out a null pointer, for which typeid would throw.
    EXPECT_NE(typeid(*standard), typeid(StdMat2));
    // The counterexample: a mix material is an Mtl too, yet the cast must reject it.
    EXPECT_EQ(dynamic_cast<StdMat2*>(mtl(MIXMAT_CLASS_ID)), nullptr);
}

TEST_F(StdClassesTest, ClassesOfOneIdInDifferentSuperClassesAreDistinct) {
    // The checker map and the multi-material share (0x200, 0).
    EXPECT_NE(findClass(TEXMAP_CLASS_ID, CHECKER_CLASS_ID), findClass(MATERIAL_CLASS_ID, MULTI_CLASS_ID));
    // Going through the material lookup, the shared id has to yield the multi-material and not the
    // checker map; the mix material shows that the flag is not simply true for materials in
    // general.
    EXPECT_TRUE(mtl(MULTI_CLASS_ID)->IsMultiMtl());
    EXPECT_FALSE(mtl(MIXMAT_CLASS_ID)->IsMultiMtl());
}

} // namespace
