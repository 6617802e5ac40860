/*
 * Tests two ways to reach a static interface: the global registry of core interfaces, and the
 * lookup by superclass, class id and interface id. The fixture holds three interfaces, two of them
 * sharing an id, and takes them all out again after each test, because the registry is shared by
 * the whole process. The final test checks that the lookup stops finding an interface once it and
 * its descriptor are destroyed.
 */
#include "maxsdk/CoreInterfaces.h"
#include "maxsdk/ClassDesc.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The null owner keeps the interface out of any class's list; registration is left to the tests.
class Core : public FPStaticInterface {
public:
    Core(const Interface_ID id, const MCHAR* name)
        : FPStaticInterface(id, name, 0, nullptr, 0) {}
};

const Interface_ID kToneOp(0x1563269c, 0x7ec41d84);
const Interface_ID kShaders(0x56e81398, 0x7f816f4f);

class CoreInterfaces : public ::testing::Test {
protected:
    void TearDown() override {
        // Removes all three whatever the test registered, which relies on unregistering an absent
        // interface doing nothing.
        for (Core* core : {&tone, &shaders, &replacement}) {
            UnRegisterCOREInterface(core);
        }
        EXPECT_EQ(mInitialCount, NumCOREInterfaces());
    }

    Core tone{kToneOp, L"ToneOperator"};
    Core shaders{kShaders, L"ShaderManagerCreator"};
    // Has the id of tone, so registering both makes them compete for one entry.
    Core replacement{kToneOp, L"OtherToneOperator"};

private:
    // Taken before the test body runs. Other interfaces may already be registered, so counts are
    // compared with this and not with zero.
    int mInitialCount = NumCOREInterfaces();
};

TEST_F(CoreInterfaces, AnswersRegisteredInterfacesByIdAndNullOtherwise) {
    EXPECT_EQ(nullptr, GetCOREInterface(kToneOp));
    RegisterCOREInterface(&tone);
    RegisterCOREInterface(&shaders);
    RegisterCOREInterface(nullptr);
    EXPECT_EQ(&tone, GetCOREInterface(kToneOp));
    EXPECT_EQ(&shaders, GetCOREInterface(kShaders));
    EXPECT_EQ(nullptr, GetCOREInterface(Interface_ID(1, 2)));

    UnRegisterCOREInterface(&tone);
    EXPECT_EQ(nullptr, GetCOREInterface(kToneOp));
    EXPECT_EQ(&shaders, GetCOREInterface(kShaders));
    UnRegisterCOREInterface(&tone);
}

TEST_F(CoreInterfaces, ALaterRegistrationOfAnIdReplacesTheEarlierOne) {
    const int before = NumCOREInterfaces();
    RegisterCOREInterface(&tone);
    RegisterCOREInterface(&replacement);
    // Two registrations under one id add a single entry, and the later one answers.
    EXPECT_EQ(before + 1, NumCOREInterfaces());
    EXPECT_EQ(&replacement, GetCOREInterface(kToneOp));
}

TEST_F(CoreInterfaces, IndexOutsideTheRegistryRaisesTheTabException) {
    RegisterCOREInterface(&tone);
    const int count = NumCOREInterfaces();
    // A newly registered interface sits at the end, so count - 1 is the last valid index.
    EXPECT_EQ(&tone, GetCOREInterfaceAt(count - 1));
    EXPECT_THROW(GetCOREInterfaceAt(count), MaxSDK::Util::TabOutOfRangeException);
    EXPECT_THROW(GetCOREInterfaceAt(-1), MaxSDK::Util::TabOutOfRangeException);
}

class BitmapMapDesc : public ClassDesc {
public:
    int IsPublic() override { return TRUE; }
    void* Create(BOOL) override { return nullptr; }
    const MCHAR* ClassName() override { return L"TestBitmap"; }
    SClass_ID SuperClassID() override { return TEXMAP_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(0x7a3c1b00, 0x11); }
    const MCHAR* Category() override { return L""; }
};

TEST(ClassInterfaces, StaticInterfaceIsFoundThroughItsClassIdentity) {
    const Interface_ID reload(0xef77b97f, 0x351545cd);
    FPInterface* found = nullptr;
    {
        BitmapMapDesc desc;
        Core controller(reload, L"BitmapTexReloadController");
        // The constructor gave no owner; this load attaches the interface to desc, which makes it
        // findable by class.
        controller.LoadDescriptor(reload, L"BitmapTexReloadController", 5028, &desc, 0);

        found = GetInterface(TEXMAP_CLASS_ID, Class_ID(0x7a3c1b00, 0x11), reload);
        EXPECT_EQ(&controller, found);
        // The three failing lookups each change one part: the superclass, the second half of the
        // class id, then the interface id.
        EXPECT_EQ(nullptr, GetInterface(MATERIAL_CLASS_ID, Class_ID(0x7a3c1b00, 0x11), reload));
        EXPECT_EQ(nullptr, GetInterface(TEXMAP_CLASS_ID, Class_ID(0x7a3c1b00, 0x12), reload));
        EXPECT_EQ(nullptr, GetInterface(TEXMAP_CLASS_ID, Class_ID(0x7a3c1b00, 0x11), kToneOp));
    }
    // Neither the descriptor nor its interface exists any more.
    EXPECT_EQ(nullptr, GetInterface(TEXMAP_CLASS_ID, Class_ID(0x7a3c1b00, 0x11), reload));
}

} // namespace
