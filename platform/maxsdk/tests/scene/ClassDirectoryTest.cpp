/*
 * Checks how class descriptors are registered, found and forgotten, and how the core interface
 * creates objects from them. A directory stores the address of a descriptor together with the
 * number of the file it came from, and classes can be removed one by one or for a whole file.
 * Descriptors here are locals of the tests, so the one registered in the shared directory has to
 * be removed before its test ends.
 */
#include "SceneTestClasses.h"

#include <iparamb2.h>
#include <maxsdk/DllDir.h>
#include <maxsdk/Interface.h>

#include <gtest/gtest.h>

using namespace SceneTest;

namespace {

TEST(ClassDirectory, FindsByIdentityAndByNameWithoutCase) {
    ItemDesc box(Class_ID(1, 2), 0, L"Box Maker");
    ItemDesc other(Class_ID(1, 3), 0, L"Other");
    ClassDirectory classes;
    // The second argument is the number of the file the class belongs to, which the entry gives
    // back as DllNumber.
    ASSERT_TRUE(classes.addClass(&box, 4));
    ASSERT_TRUE(classes.addClass(&other));
    EXPECT_EQ(classes.Count(), 2);

    ASSERT_NE(classes.FindClass(Item::SUPER_CLASS, Class_ID(1, 2)), nullptr);
    EXPECT_EQ(classes.FindClass(Item::SUPER_CLASS, Class_ID(1, 2))->CD(), &box);
    EXPECT_EQ(classes.FindClass(Item::SUPER_CLASS, Class_ID(1, 2))->DllNumber(), 4);
    EXPECT_EQ(classes.FindClass(Item::SUPER_CLASS + 1, Class_ID(1, 2)), nullptr)
        << "the super class is part of the key";
    // The two halves of a Class_ID are not interchangeable: (2, 1) is not (1, 2).
    EXPECT_EQ(classes.FindClass(Item::SUPER_CLASS, Class_ID(2, 1)), nullptr);

    // A super class of 0 searches all super classes, any other value must match. Case does not
    // matter, but the whole name does, so Box does not find Box Maker.
    const struct {
        const wchar_t* name;
        SClass_ID superClass;
        ClassDesc* expected;
    } lookups[] = {
        {L"box maker", 0, &box},
        {L"BOX MAKER", Item::SUPER_CLASS, &box},
        {L"Box Maker", Item::SUPER_CLASS + 1, nullptr},
        {L"Box", 0, nullptr},
        {L"other", 0, &other},
    };
    for (const auto& lookup : lookups) {
        SCOPED_TRACE(testing::Message() << lookup.superClass);
        ClassEntry* found = classes.findByName(lookup.name, lookup.superClass);
        // A failed lookup gives a null entry, which must not be asked for its descriptor.
        EXPECT_EQ(found ? found->CD() : nullptr, lookup.expected);
    }
}

TEST(ClassDirectory, RefusesNullAndDuplicateIdsAndForgetsByFile) {
    ItemDesc first(Class_ID(7, 7), 0, L"First");
    ItemDesc sameId(Class_ID(7, 7), 0, L"Same id");
    ItemDesc second(Class_ID(7, 8), 0, L"Second");
    ClassDirectory classes;
    EXPECT_FALSE(classes.addClass(nullptr));
    EXPECT_TRUE(classes.addClass(&first, 0));
    // The id decides, even though the name and the file number differ from the first registration.
    EXPECT_FALSE(classes.addClass(&sameId, 1));
    EXPECT_EQ(classes.FindClass(Item::SUPER_CLASS, Class_ID(7, 7))->CD(), &first) << "the first registration stays";
    EXPECT_TRUE(classes.addClass(&second, 1));
    // Drops every class of file 0, here only the first; the class of file 1 stays and moves up to
    // index 0.
    classes.removeClassesOf(0);
    EXPECT_EQ(classes.Count(), 1);
    EXPECT_EQ(classes[0]->CD(), &second);
    EXPECT_EQ(classes[1], nullptr);
    EXPECT_EQ(classes[-1], nullptr);
}

/// A class with a class-parameter block, one for all its objects, as a renderer's system settings are kept.
class ClassParamsDesc : public ClassDesc2 {
public:
    // The block receives this while the descriptor is still being built, so it can only be told
    // who owns it. The parameter is added before the block is registered with the descriptor.
    ClassParamsDesc()
        : block(1, L"classParams", 0, this, P_CLASS_PARAMS | P_AUTO_CONSTRUCT) {
        block.AddParam(1, L"threads", TYPE_INT, 0, 0);
        AddParamBlockDesc(&block);
    }
    int IsPublic() override { return TRUE; }
    // Creates nothing: the block belongs to the class, so the test needs no object of it.
    void* Create(BOOL) override { return nullptr; }
    const MCHAR* ClassName() override { return L"Class Params"; }
    SClass_ID SuperClassID() override { return Item::SUPER_CLASS; }
    Class_ID ClassID() override { return Class_ID(0x5CE1, 9); }
    const MCHAR* Category() override { return L"Scene tests"; }
    ParamBlockDesc2 block;
};

TEST(ClassDirectory, ForgettingAFilesClassesDeletesTheirClassParameterBlocks) {
    ClassParamsDesc desc;
    ClassDirectory classes;
    ASSERT_TRUE(classes.addClass(&desc, 0));
    // The count covers all live objects in the process, so it is taken just before the block is
    // made and compared as a difference.
    const long before = Animatable::LiveCount();
    // Makes the class's block without any owning object, which adds exactly one live object.
    desc.MakeAutoParamBlocks(nullptr);
    ASSERT_NE(desc.GetClassParamBlock(1), nullptr);
    EXPECT_EQ(Animatable::LiveCount(), before + 1);
    // Another file's classes leave it alone.
    classes.removeClassesOf(1);
    EXPECT_NE(desc.GetClassParamBlock(1), nullptr);
    // The module stays mapped with its descriptor, which on Windows would have gone with the block.
    classes.removeClassesOf(0);
    // The descriptor must forget the pointer as well, since the block behind it has been deleted.
    EXPECT_EQ(desc.GetClassParamBlock(1), nullptr);
    EXPECT_EQ(Animatable::LiveCount(), before);
}

TEST(ClassDirectory, CoreInterfaceCreatesRegisteredClasses) {
    ItemDesc desc(Class_ID(9, 9), 1, L"Made");
    // This directory is shared by the whole process, unlike the local ones in the other tests.
    ClassDirectory& classes = GetCOREInterface()->GetDllDir().ClassDir();
    classes.addClass(&desc);
    auto* made = static_cast<Item*>(GetCOREInterface()->CreateInstance(Item::SUPER_CLASS, Class_ID(9, 9)));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->NumRefs(), 1);
    made->DeleteThis();
    // An id that nobody registered gives null rather than an object.
    EXPECT_EQ(GetCOREInterface()->CreateInstance(Item::SUPER_CLASS, Class_ID(9, 10)), nullptr);
    classes.removeClass(&desc);
    // Once the class is removed, the interface can no longer reach the descriptor, which ends with
    // this test.
    EXPECT_EQ(GetCOREInterface()->CreateInstance(Item::SUPER_CLASS, Class_ID(9, 9)), nullptr);
}

} // namespace
