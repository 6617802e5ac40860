// The user-property map reading what the scene export writes for a node's user properties.

#include "VantorMax/parsers/NodeAttributes.h"
#include "VantorMax/parsers/ParsedNode.h"

#include "VantorMaxShared/maps/UserPropertyMap.h"

#include "max.h"

#include "tulmar/thread/MainThread.h"
#include "vantor/scene/SettableShadeContext.h"

#include <gtest/gtest.h>

#include <memory>

namespace Tulmar::Vantor {

namespace {

class UserPropertyMapTest : public testing::Test {
protected:
    // The scene is process-wide, so it is cleared before a test as well as after, and nodes left
    // by another test cannot show up here.
    void SetUp() override { MaxStandIn::resetScene(); }
    void TearDown() override { MaxStandIn::resetScene(); }

    /// The attributes the export writes for a node of the user-property text `text`.
    std::unique_ptr<IInstance> exported(const wchar_t* text) {
        INode* const node = GetCOREInterface()->CreateObjectNode(CreateNewTriObject());
        node->SetUserPropBuffer(MSTR(text));
        auto instance = std::make_unique<IInstance>(AffineTm(), OpaqueHandle::of(node));
        writeNodeAttributes(ParsedNode(node, 0), *instance);
        return instance;
    }
    /// A prepared map of the name (as the texmap stores it), with a default colour and value.
    static SharedPtr<UserPropertyMap> mapFor(const String& name) {
        SharedPtr<UserPropertyMap> map = makeShared<UserPropertyMap>();
        // The helper itself trims and lower-cases, so "  Paint " is stored as "paint". The
        // property text passed to `exported` gets no such treatment.
        map->data().set(map->data().name, name.trim().toLower());
        // The fourth component is 0 here, yet the case without the property expects 1 there, so a
        // default handed through untouched would fail.
        map->data().set(map->data().defaultColor, ColorOrMap(Rgb(0.f, 1.f, 0.f, 0.f)));
        map->data().set(map->data().defaultMono, ColorOrMap(Rgb(0.25f, 0.25f, 0.25f, 0.25f)));
        map->ensurePrepared();
        return map;
    }

    // As a member it is bound before SetUp runs and released after TearDown, so both scene resets
    // happen under the binding.
    MainThreadBinding mMainThread;
};

TEST_F(UserPropertyMapTest, TheMapFindsWhatTheExportWrote) {
    struct Case {
        const char* what;
        const wchar_t* text;
        const char16_t* name;
        Rgb color;
        f32 mono;
    };
    // The mono value is the mean of three components: 1 0 0 gives 1/3, 1 0.5 0 gives 1.5/3 = 0.5,
    // and a lone 0.5 fills all three and stays 0.5.
    const f32 third = 0.33333334f;
    const Case cases[] = {
        {"a name typed with blanks", L"paint = 1 0 0", u"  Paint ", Rgb(1.f, 0.f, 0.f, 1.f), third},
        {"one number", L"paint = 0.5", u"paint", Rgb(0.5f, 0.5f, 0.5f, 1.f), 0.5f * third * 3.f},
        {"numbers with commas", L"paint = 1, 0.5, 0", u"paint", Rgb(1.f, 0.5f, 0.f, 1.f), 1.5f * third},
        {"no such property", L"other = 1", u"paint", Rgb(0.f, 1.f, 0.f, 1.f), 0.25f},
        {"a non-ASCII letter", L"H\u00f6he = 0.75", u"H\u00d6HE", Rgb(0.75f, 0.75f, 0.75f, 1.f), 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<IInstance> instance = exported(c.text);
        SettableShadeContext context;
        // The context only holds a pointer, so `instance` has to live until the last evaluation
        // below.
        context.attributes = &instance->attributes();
        const SharedPtr<UserPropertyMap> map = mapFor(String(c.name));
        const RgbAlpha color = map->evalColorImpl(context, nullptr);
        EXPECT_EQ(color.color, c.color);
        EXPECT_FLOAT_EQ(color.alpha, 1.f);
        // The expected mean is built from a rounded third, hence the tolerance; the colour above
        // is compared exactly.
        EXPECT_NEAR(map->evalMonoImpl(context, nullptr).value, c.mono, 1e-6f);
        EXPECT_FLOAT_EQ(map->evalMonoImpl(context, nullptr).alpha, 1.f);
        EXPECT_EQ(map->evalBumpImpl(context, nullptr), Dir());
    }
}

TEST_F(UserPropertyMapTest, AnEmptyNameLooksUpThePrefixAlone) {
    const SharedPtr<UserPropertyMap> map = mapFor(u"");
    EXPECT_EQ(map->key(), "shadLib.instUser.");
}

} // namespace

} // namespace Tulmar::Vantor
