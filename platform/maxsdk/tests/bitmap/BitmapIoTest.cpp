/*
 * Exercises bitmap output and input through a small image format registered for the tests. An
 * image is created, opened for output, written and closed, then loaded again and compared; other
 * tests cover the choice of format, numbered files, ownership of outputs, gamma, and the recorded
 * windows, dialogs and errors. Formats, error records, scripted dialog answers and gamma settings
 * live in global managers, so what a test changes there has to be put back by its fixture, by
 * RegisteredFormat or by the test itself.
 */
#include "BitmapTestFormat.h"

#include <maxsdk/BitmapManager.h>
#include <maxsdk/Gamma.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

using BitmapTest::RegisteredFormat;
using BitmapTest::TestFormat;

namespace {

// A Bitmap is released through its own DeleteThis, so a unique_ptr to it needs this deleter in
// place of plain delete.
struct BitmapDeleter {
    void operator()(Bitmap* bm) const { bm->DeleteThis(); }
};
using BitmapPtr = std::unique_ptr<Bitmap, BitmapDeleter>;

// Red follows the column and green the row, so a shifted or swapped pixel shows up in a
// comparison: pixel (1, 1) holds 0.25 and 0.5. Blue is 2.5, which only a type that keeps values
// above 1 can return.
BitmapPtr makeBitmap(const int width, const int height) {
    BitmapInfo bi;
    bi.SetType(BMM_FLOAT_RGBA_32);
    bi.SetWidth(width);
    bi.SetHeight(height);
    BitmapPtr bm(TheManager->Create(&bi));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const BMM_Color_fl c{float(x) * 0.25f, float(y) * 0.5f, 2.5f, 0.75f};
            bm->PutPixels(x, y, 1, &c);
        }
    }
    return bm;
}

// Reads the image as one run from the first pixel. A run continues onto the next rows, so the
// count is width times height.
std::vector<BMM_Color_fl> pixelsOf(Bitmap& bm) {
    std::vector<BMM_Color_fl> pixels(size_t(bm.Width()) * size_t(bm.Height()));
    bm.GetPixels(0, 0, int(pixels.size()), pixels.data());
    return pixels;
}

/// An output that only counts its destruction.
class MarkerIo : public BitmapIO {
public:
    // Holds a reference to the counter, so the counter must outlive the marker. The device name
    // goes into the output's own info, where FindOutput can match it.
    MarkerIo(const MCHAR* device, int& destroyed)
        : mDestroyed(destroyed) {
        bi.SetDevice(device);
    }
    ~MarkerIo() override { ++mDestroyed; }

private:
    int& mDestroyed;
};

// The format stays registered as long as the fixture lives, and its destructor also clears the
// recorded errors, so each test starts with an empty list.
class BitmapFiles : public ::testing::Test {
protected:
    RegisteredFormat format;
    std::wstring folder = BitmapTest::testFolder();
};

TEST_F(BitmapFiles, bitmapWrittenAndReadThroughTheFormatKeepsItsPixels) {
    const BitmapPtr written = makeBitmap(3, 2);
    BitmapInfo out((folder + L"/image.tst").c_str());
    ASSERT_EQ(written->OpenOutput(&out), BMMRES_SUCCESS);
    ASSERT_EQ(written->Write(&out), BMMRES_SUCCESS);
    EXPECT_EQ(written->Close(&out), 1);
    // Closing takes the output off the bitmap; it does not stay attached in a closed state.
    EXPECT_EQ(written->NumOutputs(), 0);

    BitmapInfo in((folder + L"/image.tst").c_str());
    // Starts as an error, so success can only come from Load setting it.
    BMMRES status = BMMRES_INTERNALERROR;
    const BitmapPtr read(TheManager->Load(&in, &status));
    ASSERT_TRUE(read);
    EXPECT_EQ(status, BMMRES_SUCCESS);
    EXPECT_EQ(in.Width(), 3);
    EXPECT_EQ(in.Height(), 2);
    EXPECT_EQ(in.Type(), BMM_FLOAT_RGBA_32);
    EXPECT_STREQ(in.Device(), L"Test Image Format");
    // The file holds the floats unchanged, so the pixels must be equal without a tolerance.
    EXPECT_EQ(pixelsOf(*read), pixelsOf(*written));
}

TEST_F(BitmapFiles, formatIsChosenByDeviceBeforeExtension) {
    struct Case {
        const wchar_t* name;
        const wchar_t* device;
        bool found;
    };
    // A given device decides alone: it finds a.png despite the extension, and an unknown one is
    // not rescued by .tst. Without a device the extension counts, in any letter case. In dir.tst/a
    // the dot belongs to the folder, so there is no extension.
    const Case cases[] = {
        {L"a.tst", L"", true},
        {L"a.TST2", L"", true},
        {L"dir.tst/a", L"", false},
        {L"a.png", L"", false},
        {L"a.png", L"Test Image Format", true},
        {L"a.png", L"test", true},
        {L"a.tst", L"Other Format", false},
    };
    for (const Case& c : cases) {
        BitmapInfo bi(c.name);
        bi.SetDevice(c.device);
        EXPECT_EQ(TheManager->FindIoClass(bi) != nullptr, c.found) << "name " << c.name;
    }
}

TEST_F(BitmapFiles, missingFormatOrFileIsReported) {
    const BitmapPtr bm = makeBitmap(1, 1);
    BitmapInfo unknown((folder + L"/image.xyz").c_str());
    // No registered format takes .xyz, so nothing is attached, and writing to an output that was
    // never opened is refused as wrong usage.
    EXPECT_EQ(bm->OpenOutput(&unknown), BMMRES_NODRIVER);
    EXPECT_EQ(bm->NumOutputs(), 0);
    EXPECT_EQ(bm->Write(&unknown), BMMRES_INVALIDUSAGE);

    BMMRES status = BMMRES_SUCCESS;
    EXPECT_EQ(TheManager->Load(&unknown, &status), nullptr);
    EXPECT_EQ(status, BMMRES_NODRIVER);

    BitmapInfo missing((folder + L"/missing.tst").c_str());
    EXPECT_EQ(TheManager->Load(&missing, &status), nullptr);
    // The format reports the missing file through ProcessImageIOError, which records the real
    // cause and returns this code. The caller therefore finds the reason in ioErrors and not in
    // the status.
    EXPECT_EQ(status, BMMRES_ERRORTAKENCARE);
    // One record only: the unknown format above was reported through the status and left no entry.
    ASSERT_EQ(TheManager->ioErrors().size(), 1u);
    EXPECT_EQ(TheManager->ioErrors()[0].code, BMMRES_FILENOTFOUND);
    EXPECT_EQ(TheManager->ioErrors()[0].fileName, folder + L"/missing.tst");
}

TEST_F(BitmapFiles, numberedFramesGoToOneFileEach) {
    const BitmapPtr bm = makeBitmap(2, 2);
    BitmapInfo out((folder + L"/seq.tst").c_str());
    ASSERT_EQ(bm->OpenOutput(&out), BMMRES_SUCCESS);
    // The frame number goes into the file name, so frame 3 is written to seq0003.tst. The name
    // given to OpenOutput is a pattern and gets no file itself.
    EXPECT_EQ(bm->WriteAll(3), BMMRES_SUCCESS);
    EXPECT_EQ(bm->WriteAll(12), BMMRES_SUCCESS);
    // One output is closed, however many frames went through it.
    EXPECT_EQ(bm->CloseAll(), 1);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / "seq0003.tst"));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / "seq0012.tst"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder) / "seq.tst"));
}

TEST(BitmapOutputs, deletingTheBitmapDestroysEveryOutputOnce) {
    int destroyed = 0;
    Bitmap* bm = TheManager->NewBitmap();
    auto* first = new MarkerIo(L"First", destroyed);
    EXPECT_TRUE(bm->AddOutput(first));
    // An output attached twice would be destroyed twice along with the bitmap, so the second
    // attempt is refused.
    EXPECT_FALSE(bm->AddOutput(first));
    EXPECT_FALSE(bm->AddOutput(nullptr));
    bm->AddOutput(new MarkerIo(L"Second", destroyed));
    EXPECT_EQ(bm->NumOutputs(), 2);
    bm->DeleteThis();
    EXPECT_EQ(destroyed, 2);
}

TEST(BitmapOutputs, outputsAreFoundByDeviceAndNameAndCanBeRemoved) {
    // Declared before the bitmap, and so destroyed after it: the marker still attached at the end
    // of the test counts itself here when the bitmap goes.
    int destroyed = 0;
    const BitmapPtr bm(TheManager->NewBitmap());
    auto* marker = new MarkerIo(L"Dummy Storage Device", destroyed);
    marker->bi.SetName(L"frame.exr");
    bm->AddOutput(new MarkerIo(L"Other", destroyed));
    bm->AddOutput(marker);

    EXPECT_EQ(bm->FindOutput(L"dummy storage device"), marker);
    EXPECT_EQ(bm->FindOutput(L"Missing"), nullptr);
    // Searching with an info needs both device and file name to match, each without regard to
    // case. Once the name differs, the same device is no longer enough.
    BitmapInfo byName(L"FRAME.exr");
    byName.SetDevice(L"Dummy Storage Device");
    EXPECT_EQ(bm->FindOutput(&byName), marker);
    byName.SetName(L"other.exr");
    EXPECT_EQ(bm->FindOutput(&byName), nullptr);

    // FALSE detaches the output without destroying it and leaves it to the caller, which is why
    // the test deletes the marker itself. A second removal fails because the marker is no longer
    // attached.
    EXPECT_TRUE(bm->RemoveOutput(marker, FALSE));
    EXPECT_EQ(destroyed, 0);
    EXPECT_FALSE(bm->RemoveOutput(marker));
    EXPECT_EQ(bm->FindOutput(L"Dummy Storage Device"), nullptr);
    delete marker;
    EXPECT_EQ(destroyed, 1);
}

TEST(BitmapDisplay, windowStateIsRecorded) {
    const BitmapPtr bm(TheManager->NewBitmap());
    bm->RefreshWindow();
    // A refresh without a displayed window is not counted.
    EXPECT_EQ(bm->refreshCount(), 0);
    EXPECT_EQ(bm->Display(L"Frame", BMM_CN), 1);
    EXPECT_TRUE(bm->IsDisplayed());
    EXPECT_STREQ(bm->DisplayTitle(), L"Frame");
    EXPECT_EQ(bm->DisplayPosition(), BMM_CN);
    RECT part{1, 2, 3, 4};
    bm->RefreshWindow(&part);
    EXPECT_EQ(bm->refreshCount(), 1);
    // The RECT members are left, top, right and bottom, so the third value comes back here.
    EXPECT_EQ(bm->lastRefreshRect().right, 3);
    bm->UnDisplay();
    EXPECT_FALSE(bm->IsDisplayed());
}

class BitmapGamma : public ::testing::Test {
protected:
    void TearDown() override { gammaMgr.ResetDefaults(); }
};

TEST_F(BitmapGamma, effectiveGammaFollowsTheGammaManager) {
    struct Case {
        BOOL enabled;
        int type;
        bool custom;
        float expected;
    };
    // A custom gamma wins in every case, even for float images or with the manager disabled.
    // Otherwise integer images take the manager's input gamma while it is enabled, and the rest
    // use 1.
    const Case cases[] = {
        {TRUE, BMM_TRUE_64, false, 1.8f}, {FALSE, BMM_TRUE_64, false, 1.f},       {TRUE, BMM_FLOAT_RGBA_32, false, 1.f},
        {TRUE, BMM_TRUE_64, true, 2.4f},  {FALSE, BMM_FLOAT_RGBA_32, true, 2.4f},
    };
    gammaMgr.fileInGamma = 1.8f;
    for (const Case& c : cases) {
        gammaMgr.enable = c.enabled;
        BitmapInfo bi;
        bi.SetType(c.type);
        // The value is set in each case, but without the flag below it must have no effect.
        bi.SetCustomGamma(2.4f);
        if (c.custom) {
            bi.SetCustomFlag(BMM_CUSTOM_FILEGAMMA);
        }
        EXPECT_FLOAT_EQ(bi.GetEffectiveGamma(), c.expected) << "type " << c.type;
    }
}

TEST(BitmapInfoCopy, copyImageInfoKeepsNameAndDevice) {
    BitmapInfo from(L"from.png");
    from.SetDevice(L"From Device");
    from.SetWidth(7);
    from.SetHeight(5);
    from.SetType(BMM_TRUE_32);
    from.SetFlags(MAP_HAS_ALPHA);
    from.SetGamma(2.2f);
    BitmapInfo to(L"to.exr");
    to.SetDevice(L"To Device");
    to.CopyImageInfo(&from);
    EXPECT_STREQ(to.Name(), L"to.exr");
    EXPECT_STREQ(to.Device(), L"To Device");
    EXPECT_EQ(to.Width(), 7);
    EXPECT_EQ(to.Height(), 5);
    EXPECT_EQ(to.Type(), BMM_TRUE_32);
    // Only the alpha bit is compared; the test leaves open what happens to other flags.
    EXPECT_EQ(to.Flags() & MAP_HAS_ALPHA, MAP_HAS_ALPHA);
    EXPECT_FLOAT_EQ(to.Gamma(), 2.2f);
}

TEST(BitmapFileNames, numberedNames) {
    struct Case {
        const wchar_t* name;
        int frame;
        const wchar_t* expected;
    };
    // The number is padded to four characters, with a minus sign counted among them, and longer
    // numbers are kept whole. It goes before the extension, or at the end where the only dot is in
    // a folder name. BMM_SINGLEFRAME adds no number.
    const Case cases[] = {
        {L"out.png", 5, L"out0005.png"},           {L"out.png", 123456, L"out123456.png"},
        {L"out.png", -3, L"out-003.png"},          {L"dir.v2/out", 7, L"dir.v2/out0007"},
        {L"out.png", BMM_SINGLEFRAME, L"out.png"},
    };
    for (const Case& c : cases) {
        // A 32-bit number takes at most 11 characters with its sign, and the terminator takes one
        // more.
        std::vector<MCHAR> out(wcslen(c.name) + 12);
        ASSERT_TRUE(BMMCreateNumberedFilename(c.name, c.frame, out.data()));
        EXPECT_STREQ(out.data(), c.expected);
    }
    MCHAR out[8];
    EXPECT_FALSE(BMMCreateNumberedFilename(L"", 1, out));
    EXPECT_FALSE(BMMCreateNumberedFilename(nullptr, 1, out));
}

TEST(BitmapFileNames, appendSlashOnlyWhereMissing) {
    struct Case {
        const wchar_t* path;
        const wchar_t* expected;
    };
    // Either kind of slash counts as an ending. An empty path stays empty, since a slash alone
    // would name the root folder.
    const Case cases[] = {{L"a/b", L"a/b/"}, {L"a/b/", L"a/b/"}, {L"a\\", L"a\\"}, {L"", L""}};
    for (const Case& c : cases) {
        MCHAR path[16];
        wcscpy(path, c.path);
        BMMAppendSlash(path);
        EXPECT_STREQ(path, c.expected);
    }
}

TEST(BitmapFileDialogs, scriptedAnswersFillTheInfo) {
    RegisteredFormat format;
    // Scripted answers are used up in order, one for each dialog. An empty path stands for a
    // cancelled dialog, and an answer without a gamma for the automatic setting.
    TheManager->scriptFileDialog(std::wstring(L"/tmp/picked.tst"), 2.2f);
    TheManager->scriptFileDialog(std::nullopt, 1.5f);
    TheManager->scriptFileDialog(std::wstring(L"/tmp/auto.png"));
    BitmapInfo bi;
    EXPECT_TRUE(TheManager->SelectFileOutput(&bi, nullptr, L"Save Image"));
    EXPECT_STREQ(bi.Name(), L"/tmp/picked.tst");
    EXPECT_STREQ(bi.Device(), L"Test Image Format");
    EXPECT_FLOAT_EQ(bi.GetEffectiveGamma(), 2.2f);

    // Cancelling changes nothing.
    EXPECT_FALSE(TheManager->SelectFileInputEx(&bi, nullptr, L"Open Image"));
    EXPECT_STREQ(bi.Name(), L"/tmp/picked.tst");
    EXPECT_EQ(bi.GetCustomFlags() & BMM_CUSTOM_FILEGAMMA, BMM_CUSTOM_FILEGAMMA);

    // Automatic gamma; no format takes the extension.
    EXPECT_TRUE(TheManager->SelectFileInputEx(&bi, nullptr, L"Open Again"));
    EXPECT_STREQ(bi.Name(), L"/tmp/auto.png");
    // The device from the first answer must go, or it would still pick the test format for a .png
    // name.
    EXPECT_STREQ(bi.Device(), L"");
    EXPECT_EQ(bi.GetCustomFlags() & BMM_CUSTOM_FILEGAMMA, 0u);

    // With no answers left, a dialog behaves as if cancelled, but its title is still recorded.
    EXPECT_FALSE(TheManager->SelectFileInputEx(&bi, nullptr, L"Nothing scripted"));
    const std::vector<std::wstring> titles{L"Save Image", L"Open Image", L"Open Again", L"Nothing scripted"};
    EXPECT_EQ(TheManager->fileDialogTitles(), titles);
}

TEST(BitmapErrors, textErrorsAreRecordedWithTheFileName) {
    BitmapInfo bi(L"broken.exr");
    EXPECT_EQ(ProcessImageIOError(&bi, L"Unreadable header"), BMMRES_ERRORTAKENCARE);
    EXPECT_EQ(ProcessImageIOError(nullptr, BMMRES_CANTSTORAGE), BMMRES_ERRORTAKENCARE);
    ASSERT_EQ(TheManager->ioErrors().size(), 2u);
    EXPECT_EQ(TheManager->ioErrors()[0].fileName, L"broken.exr");
    EXPECT_EQ(TheManager->ioErrors()[0].text, L"Unreadable header");
    // An error given as text has no result code of its own and is recorded with -1.
    EXPECT_EQ(TheManager->ioErrors()[0].code, -1);
    EXPECT_EQ(TheManager->ioErrors()[1].code, BMMRES_CANTSTORAGE);
    // This test has no fixture to clear the shared error list, and others expect an exact count.
    TheManager->resetRecords();
}

} // namespace

#include <maxsdk/BitmapPager.h>
#include <maxsdk/CoreInterfaces.h>

namespace {

TEST(BitmapPager, isACoreInterfaceThatKeepsItsMode) {
    // The interface comes back as a general pointer, and the cast checks that the id really leads
    // to a pager.
    auto* pager = dynamic_cast<IBitmapPager*>(GetCOREInterface(BITMAP_PAGER_INTERFACE));
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->GetPageMode(), IBitmapPager::kPageMode_Off);
    pager->SetPageMode(IBitmapPager::kPageMode_On);
    EXPECT_EQ(pager->GetPageMode(), IBitmapPager::kPageMode_On);
    // The pager is shared by the whole process, and this test itself expects to find it off at the
    // start.
    pager->SetPageMode(IBitmapPager::kPageMode_Off);
}

} // namespace
