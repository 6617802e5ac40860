/*
 * Tests DummyStorageIo, a bitmap output that writes no pixels but carries warps, camera data and a
 * saver along with its bitmap. Format queries are called on it directly and must stop, while the
 * fixture tests attach it to a bitmap and then clone, find, copy or remove it. The last test
 * covers the class descriptions of the two image formats. Logged messages outlive a single copy,
 * so the test that counts warnings resets the host first.
 */
#include "VantorMax/imageFormats/DummyStorageIo.h"
#include "VantorMax/imageFormats/ImageFormats.h"
#include "VantorMax/core/PluginServices.h"
#include "VantorMax/tests/imageFormats/ImageFormatsFixture.h"
#include "VantorMax/tests/support/HostReset.h"

#include "tulmar/core/Exception.h"

#include <gmock/gmock.h>

#include <climits>
#include <functional>

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace Tulmar::Vantor::Testing;

namespace {

class DummyStorageIoTest : public ImageFormatsFixture {};

constexpr i32 WARP_WARNING = 51;

} // namespace

TEST(DummyStorageIoFormatTest, EveryFormatQueryStopsWithItsLine) {
    DummyStorageIo dummy;
    // Each query is paired with the line its StopException must report. The file is the same for
    // all of them, so only the line shows that the right query stopped.
    const std::pair<std::function<void()>, i32> cases[] = {
        {[&] { dummy.ExtCount(); }, 31},          {[&] { dummy.Ext(0); }, 32},
        {[&] { dummy.LongDesc(); }, 33},          {[&] { dummy.ShortDesc(); }, 34},
        {[&] { dummy.AuthorName(); }, 35},        {[&] { dummy.CopyrightMessage(); }, 36},
        {[&] { dummy.Version(); }, 37},           {[&] { dummy.Capability(); }, 38},
        {[&] { dummy.ShowAbout(nullptr); }, 39},  {[&] { dummy.Load(nullptr, nullptr, nullptr); }, 43},
        {[&] { dummy.EvaluateConfigure(); }, 45}, {[&] { dummy.LoadConfigure(nullptr, 0); }, 46},
        {[&] { dummy.SaveConfigure(nullptr); }, 47}, {[&] { dummy.GetImageInfo(nullptr); }, 48},
    };
    for (const auto& [query, line] : cases) {
        try {
            query();
            // Does not end the test, so the remaining queries are still tried.
            ADD_FAILURE() << "no stop for line " << line;
        } catch (const StopException& e) {
            EXPECT_EQ(e.file(), String(u"imageFormats/DummyStorageIo"));
            EXPECT_EQ(e.line(), line);
        }
    }
    // Writing through it is 3ds Max's default: nothing happens.
    EXPECT_EQ(dummy.Write(0), BMMRES_SUCCESS);
    // Nothing has set the name here, so it must come from the constructor.
    EXPECT_EQ(std::wstring(dummy.bi.Device()), L"Dummy Storage Device");
}

TEST_F(DummyStorageIoTest, CameraDataReplacesTheWarpsAndClonesShareTheSaver) {
    const auto saver = makeShared<SaverDouble>();
    Bitmap* bitmap = makeBitmap(1, 1);
    DummyStorageIo& dummy = attachDummy(*bitmap, saver, true, 2);
    ASSERT_EQ(dummy.warpList().warps().size(), 2);
    EXPECT_TRUE(dummy.hasVrWarps());

    DummyStorageIo* copy = dummy.clone();
    EXPECT_EQ(copy->warpList().warps().size(), 2);
    EXPECT_EQ(copy->saver(), SharedPtr<IRenderSaver>(saver));
    EXPECT_EQ(copy->cameraData().get(copy->cameraData().type), CameraType::SPHERICAL);
    // The clone is not attached to a bitmap, so the test has to delete it.
    delete copy;

    CameraData camera;
    // New camera data empties the warp list, even though the saver stays the same.
    dummy.setCameraData(saver, camera);
    EXPECT_TRUE(dummy.warpList().warps().empty());
    EXPECT_FALSE(dummy.hasVrWarps());
}

TEST_F(DummyStorageIoTest, FoundOnlyAsItsOwnKindAmongOutputs) {
    Bitmap* bitmap = makeBitmap(1, 1);
    EXPECT_EQ(findDummyStorageIo(nullptr), nullptr);
    auto* other = new BitmapIO();
    // Has the right device name but the wrong class. A lookup by name alone would take this plain
    // BitmapIO for a DummyStorageIo.
    other->bi.SetDevice(L"Dummy Storage Device");
    bitmap->AddOutput(other);
    EXPECT_EQ(findDummyStorageIo(bitmap), nullptr);
    bitmap->RemoveOutput(other, TRUE);

    DummyStorageIo& dummy = attachDummy(*bitmap, nullptr, false, 0);
    EXPECT_EQ(findDummyStorageIo(bitmap), &dummy);
    removeDummyStorageIo(bitmap);
    EXPECT_EQ(findDummyStorageIo(bitmap), nullptr);
    EXPECT_EQ(bitmap->NumOutputs(), 0);
}

TEST_F(DummyStorageIoTest, WarpWarningOnlyForVrWarpsInAFormatThatCannotKeepThem) {
    struct Case {
        const wchar_t* device;
        bool vr;
        int warps;
        bool warned;
    };
    // The first case meets all three conditions: a VR camera, at least one warp and a format that
    // cannot keep them. Each of the others breaks exactly one.
    for (const Case& c : {Case{L"PNG Image File", true, 2, true}, Case{L"Vantor JPEG Image Format", true, 2, false},
                          Case{L"PNG Image File", false, 2, false}, Case{L"PNG Image File", true, 0, false}}) {
        // Without the reset the warning of the first case would be counted again in the second.
        TestDoubles::resetHost();
        Bitmap* source = makeBitmap(1, 1);
        attachDummy(*source, nullptr, c.vr, c.warps);
        Bitmap* target = makeBitmap(1, 1);
        BitmapInfo chosen;
        chosen.SetDevice(c.device);
        copyDummyStorageIo(source, target, &chosen);
        // The output is copied whether or not a warning is due.
        EXPECT_NE(findDummyStorageIo(target), nullptr);
        EXPECT_EQ(messages(WARP_WARNING).size(), c.warned ? 1u : 0u) << c.vr << c.warps;
    }
    // Without chosen output information nothing is checked; without a source device nothing is copied.
    TestDoubles::resetHost();
    Bitmap* source = makeBitmap(1, 1);
    attachDummy(*source, nullptr, true, 2);
    Bitmap* target = makeBitmap(1, 1);
    copyDummyStorageIo(source, target, nullptr);
    copyDummyStorageIo(makeBitmap(1, 1), target, nullptr);
    // The one output comes from the first copy; the second source has none to give and must leave
    // this one in place.
    EXPECT_EQ(target->NumOutputs(), 1);
    EXPECT_TRUE(messages(WARP_WARNING).empty());
}

TEST(ImageFormatClassDescTest, TwoFormatsByIndexAndAStopBeyond) {
    struct Case {
        i32 index;
        const wchar_t* name;
        Class_ID id;
        const wchar_t* description;
    };
    for (const Case& c : {Case{0, L"vantorExr", Class_ID(0x65f1c603, 0x67a1bc56), L"Vantor EXR Image Format"},
                          Case{1, L"vantorJpg", Class_ID(0x4fa239b2, 0x88d03b8f), L"Vantor JPEG Image Format"}}) {
        ClassDesc* desc = imageFormatClassDesc(c.index);
        EXPECT_EQ(std::wstring(desc->ClassName()), c.name);
        EXPECT_EQ(desc->ClassID(), c.id);
        EXPECT_EQ(desc->SuperClassID(), SClass_ID(0xB30));
        EXPECT_EQ(std::wstring(desc->Category()), L"Vantor");
        EXPECT_EQ(desc->IsPublic(), TRUE);
        // Create() returns an untyped pointer, so the cast holds only if the description really
        // makes a BitmapIO. The test owns the object and deletes it.
        auto* format = static_cast<BitmapIO*>(desc->Create(FALSE));
        EXPECT_EQ(std::wstring(format->LongDesc()), c.description);
        delete format;
    }
    try {
        // 2 is the first index past the valid 0 and 1. The stop has to come as an exception, not
        // as a null description.
        imageFormatClassDesc(2);
        FAIL() << "no stop";
    } catch (const StopException& e) {
        EXPECT_EQ(e.file(), String(u"imageFormats/ImageFormats"));
        EXPECT_EQ(e.line(), 30);
    }
}
