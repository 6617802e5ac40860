/*
 * Exercises how a class descriptor collects parameter block descriptors and builds blocks from
 * them. The fixture's four block descriptors attach themselves to one TestDesc when constructed,
 * and MakeAutoParamBlocks then puts the per-object blocks into the references of an Owner. The
 * class-parameter block stays with the descriptor and is shared. Further tests cover resetting,
 * dialog procedures, the edited object and the counts of UI invalidations, and the last one
 * attaches a block descriptor after its construction.
 */
#include "maxsdk/ClassDesc.h"
#include "maxsdk/FunctionPublishing.h"
#include "maxsdk/ParamBlock.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Parameter ids need to be distinct only within one block: pCount is used by both the main and the
// class block.
enum : BlockID { mainBlock = 0, extraBlock = 1, classBlock = 2, manualBlock = 3 };
enum : ParamID { pCount = 1, pScale = 2 };

/// An object of the class: it keeps the blocks its descriptor hands it in references 0 and 1.
class Owner : public ReferenceTarget {
public:
    int NumRefs() override { return 2; }
    // An index outside 0 and 1 answers null here and is ignored by SetReference, so the array is
    // not overrun.
    RefTargetHandle GetReference(const int i) override { return i >= 0 && i < 2 ? mRefs[i] : nullptr; }
    void SetReference(const int i, RefTargetHandle target) override {
        if (i >= 0 && i < 2) {
            // Stores the pointer and nothing more; the reference itself is made and dropped by the
            // calls of the base class.
            mRefs[i] = target;
        }
    }
    int NumParamBlocks() override { return 2; }
    IParamBlock2* GetParamBlock(const int i) override {
        // The cast gives null for an empty slot as well as for a target that is not a parameter
        // block.
        return i >= 0 && i < 2 ? dynamic_cast<IParamBlock2*>(mRefs[i]) : nullptr;
    }
    IParamBlock2* GetParamBlockByID(const BlockID id) override {
        for (int i = 0; i < 2; ++i) {
            IParamBlock2* block = GetParamBlock(i);
            // Empty slots are skipped, so the search works before the blocks are made or when just
            // one exists.
            if (block && block->GetDesc()->ID == id) {
                return block;
            }
        }
        return nullptr;
    }

private:
    RefTargetHandle mRefs[2] = {nullptr, nullptr};
};

class TestDesc : public ClassDesc2 {
public:
    int IsPublic() override { return TRUE; }
    // The tests build their Owner objects themselves and pass them to the descriptor, so nothing
    // is created here.
    void* Create(BOOL) override { return nullptr; }
    const MCHAR* ClassName() override { return L"BlockOwner"; }
    SClass_ID SuperClassID() override { return HELPER_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(0x71, 0x72); }
    const MCHAR* Category() override { return L"Tests"; }
};

/// A descriptor with two per-object blocks built automatically, a class-parameter block (also
/// given reference 0, as class blocks never reach the object) and one block made by hand.
class ClassDescBlocks : public ::testing::Test {
protected:
    ClassDescBlocks() {
        // The reference number decides which slot of the Owner receives the block, so it must be
        // set before MakeAutoParamBlocks runs.
        mainDesc.SetRefNo(0);
        // The defaults 7, 0.5 and 4 differ between the blocks, so a value read back shows which
        // block it came from.
        mainDesc.AddParam(pCount, L"count", TYPE_INT, 0, 0).Default(7);
        extraDesc.SetRefNo(1);
        extraDesc.AddParam(pScale, L"scale", TYPE_FLOAT, 0, 0).Default(0.5f);
        classDesc.SetRefNo(0);
        classDesc.AddParam(pCount, L"threads", TYPE_INT, 0, 0).Default(4);
    }

    // Declared before the block descriptors because they take its address; members are destroyed
    // in reverse order, so it also outlives them.
    TestDesc desc;
    ParamBlockDesc2 mainDesc{mainBlock, L"mainPb", 0, &desc, P_AUTO_CONSTRUCT};
    ParamBlockDesc2 extraDesc{extraBlock, L"extraPb", 0, &desc, P_AUTO_CONSTRUCT | P_VERSION};
    ParamBlockDesc2 classDesc{classBlock, L"classPb", 0, &desc, P_AUTO_CONSTRUCT | P_CLASS_PARAMS};
    ParamBlockDesc2 manualDesc{manualBlock, L"manualPb", 0, &desc, 0};
};

TEST_F(ClassDescBlocks, ListsBlockDescriptorsOnceInOrder) {
    // mainDesc is already listed from its construction, so adding it again, like adding null, must
    // leave the count at four.
    desc.AddParamBlockDesc(&mainDesc);
    desc.AddParamBlockDesc(nullptr);
    ASSERT_EQ(4, desc.NumParamBlockDescs());
    EXPECT_EQ(&mainDesc, desc.GetParamBlockDesc(0));
    // The order is that of construction, which puts manualDesc last at index 3. Indices 4 and -1
    // answer null instead of raising.
    EXPECT_EQ(&manualDesc, desc.GetParamBlockDesc(3));
    EXPECT_EQ(nullptr, desc.GetParamBlockDesc(4));
    EXPECT_EQ(nullptr, desc.GetParamBlockDesc(-1));
    EXPECT_EQ(&classDesc, desc.GetParamBlockDescByID(classBlock));
    EXPECT_EQ(nullptr, desc.GetParamBlockDescByID(9));
}

TEST_F(ClassDescBlocks, AutomaticBlocksArriveThroughTheOwnersReferences) {
    Owner owner;
    desc.MakeAutoParamBlocks(&owner);

    IParamBlock2* main = owner.GetParamBlock(0);
    IParamBlock2* extra = owner.GetParamBlock(1);
    ASSERT_NE(nullptr, main);
    ASSERT_NE(nullptr, extra);
    EXPECT_EQ(&mainDesc, main->GetDesc());
    EXPECT_EQ(&extraDesc, extra->GetDesc());
    EXPECT_EQ(&owner, main->GetOwner());
    EXPECT_EQ(7, main->GetInt(pCount));
    EXPECT_FLOAT_EQ(0.5f, extra->GetFloat(pScale));
    // A real reference: the owner hears about the block's changes and keeps it alive.
    EXPECT_EQ(1, main->NumDependents());
    // manualDesc lacks P_AUTO_CONSTRUCT, so no block was made from it.
    EXPECT_EQ(nullptr, owner.GetParamBlockByID(manualBlock));
    // The owner is a local object, so its references are dropped by hand before it goes out of
    // scope.
    owner.DeleteAllRefsFromMe();
}

TEST_F(ClassDescBlocks, ClassParameterBlockIsMadeOnceAndKeptByTheDescriptor) {
    // The class block does not exist until the first MakeAutoParamBlocks call.
    EXPECT_EQ(nullptr, desc.GetClassParamBlock(classBlock));
    Owner first, second;
    desc.MakeAutoParamBlocks(&first);
    desc.MakeAutoParamBlocks(&second);

    IParamBlock2* shared = desc.GetClassParamBlock(classBlock);
    ASSERT_NE(nullptr, shared);
    EXPECT_EQ(4, shared->GetInt(pCount));
    // A block shared by all objects of the class can name none of them as its owner.
    EXPECT_EQ(nullptr, shared->GetOwner());
    // Reference 0 of every object is still its own main block.
    EXPECT_EQ(&mainDesc, first.GetParamBlock(0)->GetDesc());
    EXPECT_NE(first.GetParamBlock(0), second.GetParamBlock(0));
    // A per-object block cannot be fetched as a class block, even with a valid id.
    EXPECT_EQ(nullptr, desc.GetClassParamBlock(mainBlock));
    first.DeleteAllRefsFromMe();
    second.DeleteAllRefsFromMe();
}

TEST_F(ClassDescBlocks, ResetReturnsTheObjectsBlocksToTheirDefaults) {
    Owner owner;
    desc.MakeAutoParamBlocks(&owner);
    // The middle argument is the time of the value, here 0.
    owner.GetParamBlock(0)->SetValue(pCount, 0, 99);
    owner.GetParamBlock(1)->SetValue(pScale, 0, 8.f);
    desc.GetClassParamBlock(classBlock)->SetValue(pCount, 0, 16);

    desc.Reset(&owner, TRUE, TRUE);
    EXPECT_EQ(7, owner.GetParamBlock(0)->GetInt(pCount));
    EXPECT_FLOAT_EQ(0.5f, owner.GetParamBlock(1)->GetFloat(pScale));
    // Class parameters belong to every object of the class, not to the one reset.
    EXPECT_EQ(16, desc.GetClassParamBlock(classBlock)->GetInt(pCount));

    // Resetting without an object must be accepted.
    desc.Reset(nullptr);
    owner.DeleteAllRefsFromMe();
}

TEST_F(ClassDescBlocks, UserDialogProcedureReachesTheRollout) {
    mainDesc.AddRollout({0, 1001, 0, 0, 0, nullptr});
    mainDesc.AddRollout({1, 1002, 0, 0, 0, nullptr});
    // Made-up addresses that the test merely compares; there is no dialog procedure behind them.
    auto* first = reinterpret_cast<ParamMap2UserDlgProc*>(std::uintptr_t(0x1000));
    auto* second = reinterpret_cast<ParamMap2UserDlgProc*>(std::uintptr_t(0x2000));

    // The form without a map id sets the procedure of map 0; the next call names map 1.
    desc.SetUserDlgProc(&mainDesc, first);
    desc.SetUserDlgProc(&mainDesc, 1, second);
    EXPECT_EQ(first, mainDesc.GetUserDlgProc(0));
    EXPECT_EQ(second, mainDesc.GetUserDlgProc(1));
    // A null block descriptor must be tolerated; the test passes if the call returns.
    desc.SetUserDlgProc(nullptr, first);
}

TEST_F(ClassDescBlocks, EditingRemembersTheEditedObject) {
    Owner edited, other;
    desc.BeginEditParams(nullptr, &edited, 0, nullptr);
    EXPECT_EQ(&edited, desc.EditedObject());
    // Ending the edit of another object must leave the current one in place; only a matching end
    // clears it.
    desc.EndEditParams(nullptr, &other, 0, nullptr);
    EXPECT_EQ(&edited, desc.EditedObject());
    desc.EndEditParams(nullptr, &edited, 0, nullptr);
    EXPECT_EQ(nullptr, desc.EditedObject());
}

TEST_F(ClassDescBlocks, InvalidateUIReachesOneOrEveryBlock) {
    desc.InvalidateUI(&extraDesc);
    EXPECT_EQ(0, mainDesc.InvalidateUICount());
    EXPECT_EQ(1, extraDesc.InvalidateUICount());
    // Without an argument every listed block is invalidated, so extraDesc, already at 1, reaches 2
    // while the others reach 1.
    desc.InvalidateUI();
    for (ParamBlockDesc2* pbd : {&mainDesc, &classDesc, &manualDesc}) {
        EXPECT_EQ(1, pbd->InvalidateUICount());
    }
    EXPECT_EQ(2, extraDesc.InvalidateUICount());
}

} // namespace

TEST(ClassDescBlockAttachment, BlockAttachedLaterIsMadeForNewObjects) {
    TestDesc desc;
    // Built with no class descriptor, so it is listed nowhere until SetClassDesc attaches it.
    ParamBlockDesc2 late{mainBlock, L"latePb", 0, nullptr, P_AUTO_CONSTRUCT};
    late.SetRefNo(0);
    late.AddParam(pCount, L"count", TYPE_INT, 0, 0).Default(3);
    EXPECT_EQ(0, desc.NumParamBlockDescs());
    late.SetClassDesc(&desc);
    ASSERT_EQ(1, desc.NumParamBlockDescs());
    // Made with new because DeleteThis, which ends the test, deletes the object.
    Owner* owner = new Owner;
    desc.MakeAutoParamBlocks(owner);
    ASSERT_NE(nullptr, owner->GetParamBlockByID(mainBlock));
    EXPECT_EQ(3, owner->GetParamBlockByID(mainBlock)->GetInt(pCount));
    owner->DeleteThis();
}
