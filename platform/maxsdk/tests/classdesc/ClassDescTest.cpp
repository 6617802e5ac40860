/*
 * Checks the list of function-publishing interfaces that a class descriptor keeps, and the links
 * between the two sides. A NamedFp joins its owner's list when constructed and leaves it when
 * destroyed or loaded under another class, while a destroyed descriptor clears the link held by
 * its interfaces. Lookup goes by index, id or name. MaterialDesc then combines a descriptor with
 * two interfaces in a single object: one is found through the list, the other through an
 * overridden GetInterface.
 */
#include "maxsdk/ClassDesc.h"
#include "maxsdk/CoreInterfaces.h"
#include "maxsdk/MaterialBrowser.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class PlainDesc : public ClassDesc2 {
public:
    int IsPublic() override { return TRUE; }
    void* Create(BOOL) override { return nullptr; }
    const MCHAR* ClassName() override { return L"Plain"; }
    SClass_ID SuperClassID() override { return HELPER_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(0x51, 0x52); }
    const MCHAR* Category() override { return L"Tests"; }
};

// Passing the owner to the base constructor is enough to enter its list; the tests make no
// separate AddInterface call for that.
class NamedFp : public FPStaticInterface {
public:
    NamedFp(const Interface_ID id, const MCHAR* name, ClassDesc* owner)
        : FPStaticInterface(id, name, 0, owner, 0) {}
};

// The two ids share their first half, so a lookup that ignored the second half would return the
// wrong interface.
const Interface_ID kFirst(0x0ab39874, 0x00937c45);
const Interface_ID kSecond(0x0ab39874, 0x49382734);

TEST(ClassDescInterfaces, LoadedDescriptorsAreListedInOrder) {
    PlainDesc desc;
    EXPECT_EQ(0, desc.NumInterfaces());
    NamedFp first(kFirst, L"VantorFp", &desc);
    NamedFp second(kSecond, L"VantorFpTest", &desc);

    ASSERT_EQ(2, desc.NumInterfaces());
    EXPECT_EQ(&first, desc.GetInterfaceAt(0));
    EXPECT_EQ(&second, desc.GetInterfaceAt(1));
    EXPECT_EQ(&second, desc.GetInterface(kSecond));
    EXPECT_EQ(nullptr, desc.GetInterface(Interface_ID(1, 1)));
    // Names match without regard to case but must match in full: "vantorfp" finds the first
    // interface, "VantorF" finds none.
    EXPECT_EQ(&first, desc.GetInterface(L"vantorfp"));
    EXPECT_EQ(nullptr, desc.GetInterface(L"VantorF"));
    EXPECT_EQ(nullptr, desc.GetInterface(static_cast<const MCHAR*>(nullptr)));

    // Adding again or reloading keeps one entry per interface.
    desc.AddInterface(&first);
    first.LoadDescriptor(kFirst, L"VantorFp", 2289, &desc, 0);
    // Null is ignored and adds no entry.
    desc.AddInterface(nullptr);
    EXPECT_EQ(2, desc.NumInterfaces());
}

TEST(ClassDescInterfaces, IndexOutsideTheListRaisesTheTabException) {
    PlainDesc desc;
    NamedFp only(kFirst, L"VantorFp", &desc);
    // With one interface in the list only index 0 is valid, so these lie below, just past and far
    // past the end.
    for (const int index : {-1, 1, 100}) {
        SCOPED_TRACE(index);
        try {
            desc.GetInterfaceAt(index);
            FAIL() << "an index outside the list must raise";
        } catch (const MaxSDK::Util::TabOutOfRangeException& e) {
            // The whole text is compared, so the wording of the message is part of what callers
            // can rely on.
            EXPECT_EQ(L"Invalid index passed into a Max SDK Tab::operator[]", e.GetMessage());
        }
    }
    desc.ClearInterfaces();
    EXPECT_EQ(0, desc.NumInterfaces());
    EXPECT_THROW(desc.GetInterfaceAt(0), MaxSDK::Util::TabOutOfRangeException);
}

TEST(ClassDescInterfaces, ListNeverHoldsADestroyedInterface) {
    PlainDesc desc;
    NamedFp kept(kFirst, L"Kept", &desc);
    {
        // Leaving the inner scope destroys this interface, and its destructor must take it out of
        // the list.
        NamedFp gone(kSecond, L"Gone", &desc);
        EXPECT_EQ(2, desc.NumInterfaces());
    }
    ASSERT_EQ(1, desc.NumInterfaces());
    EXPECT_EQ(&kept, desc.GetInterfaceAt(0));

    // Loading under another class moves the interface there.
    PlainDesc other;
    kept.LoadDescriptor(kFirst, L"Kept", 0, &other, 0);
    EXPECT_EQ(0, desc.NumInterfaces());
    EXPECT_EQ(&kept, other.GetInterfaceAt(0));
}

TEST(ClassDescInterfaces, InterfaceOutlivingItsClassForgetsIt) {
    auto desc = std::make_unique<PlainDesc>();
    NamedFp survivor(kFirst, L"Survivor", desc.get());
    EXPECT_EQ(desc.get(), survivor.cd);
    // The interface must drop its pointer here; its own destructor runs later and would otherwise
    // reach a descriptor that is gone.
    desc.reset();
    EXPECT_EQ(nullptr, survivor.cd);
}

// A material's descriptor as plug-ins build it: the descriptor itself carries the browser entry and
// the renderer-compatibility interface, which it loads with itself as the owner.
class MaterialDesc : public PlainDesc, public IMaterialBrowserEntryInfo, public IMtlRender_Compatibility_MtlBase {
public:
    explicit MaterialDesc(const SClass_ID superClass)
        : mSuperClass(superClass) {
        // Loading with this as the owner puts the compatibility interface into the object's own
        // list.
        IMtlRender_Compatibility_MtlBase::LoadDescriptor(IMTLRENDER_COMPATIBILITY_MTLBASE_INTERFACEID,
                                                         L"IMtlRender_Compability_MtlBase", 0, this, 0);
    }
    SClass_ID SuperClassID() override { return mSuperClass; }
    Class_ID ClassID() override { return Class_ID(0x61, 0x62); }
    // The browser entry is not in the list, so it is answered here, and just for materials and
    // texture maps. Overriding this overload hides the lookup by name, which the using declaration
    // below brings back.
    FPInterface* GetInterface(Interface_ID id) override {
        if (id == IMATERIAL_BROWSER_ENTRY_INFO_INTERFACE &&
            (mSuperClass == MATERIAL_CLASS_ID || mSuperClass == TEXMAP_CLASS_ID)) {
            // The object has two interface bases; the cast picks the one whose pointer is
            // returned.
            return static_cast<IMaterialBrowserEntryInfo*>(this);
        }
        return PlainDesc::GetInterface(id);
    }
    using PlainDesc::GetInterface;

    const MCHAR* GetEntryName() const override { return L"TestMtl"; }
    const MCHAR* GetEntryCategory() const override { return L"Materials\\Tests"; }
    bool IsCompatibleWithRenderer(ClassDesc& renderer) override {
        return renderer.ClassID() == Class_ID(0x62a85dcc, 0x523c3604);
    }

private:
    SClass_ID mSuperClass;
};

TEST(MaterialBrowserInterfaces, DescriptorAnswersBrowserEntryAndCompatibility) {
    MaterialDesc material(MATERIAL_CLASS_ID);
    // Only the compatibility interface was loaded with an owner, so the browser entry does not
    // count.
    ASSERT_EQ(1, material.NumInterfaces());
    EXPECT_EQ(material.GetInterface(L"IMtlRender_Compability_MtlBase"), material.GetInterfaceAt(0));

    // The free function finds the descriptor by superclass and class id alone, with no pointer to
    // it passed in.
    auto* compatibility = dynamic_cast<IMtlRender_Compatibility_MtlBase*>(
        GetInterface(MATERIAL_CLASS_ID, Class_ID(0x61, 0x62), IMTLRENDER_COMPATIBILITY_MTLBASE_INTERFACEID));
    ASSERT_NE(nullptr, compatibility);
    EXPECT_EQ(IMTLRENDER_COMPATIBILITY_MTLBASE_INTERFACEID, compatibility->GetID());
    // The material's own class id (0x61, 0x62) is not the one the override accepts.
    EXPECT_FALSE(compatibility->IsCompatibleWithRenderer(material));

    auto* entry =
        dynamic_cast<IMaterialBrowserEntryInfo*>(material.GetInterface(IMATERIAL_BROWSER_ENTRY_INFO_INTERFACE));
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(IMATERIAL_BROWSER_ENTRY_INFO_INTERFACE, entry->GetID());
    EXPECT_STREQ(L"Materials\\Tests", entry->GetEntryCategory());
    EXPECT_FALSE(entry->HasEntryThumbnail());

    // The same class under the light superclass gives no browser entry, so the superclass test in
    // GetInterface decides.
    MaterialDesc light(LIGHT_CLASS_ID);
    EXPECT_EQ(nullptr, light.GetInterface(IMATERIAL_BROWSER_ENTRY_INFO_INTERFACE));
}

} // namespace
