/*
 * Checks the JPEG output from the single colour component up to the finished file and the options
 * dialog. Most file tests make a bitmap, write it with saveAs through the host and then read the
 * result back with libjpeg, as raw bytes or with exiftool, so the writer is not judged by its own
 * code. Failure tests look at three things together: the returned status, the error the bitmap
 * manager recorded and what is left in the folder. The fixture owns the bitmaps and the folder
 * that the tests share with it.
 */
#include "VantorMax/imageFormats/JpegMetadata.h"
#include "VantorMax/imageFormats/VantorJpeg.h"
#include "VantorMax/tests/imageFormats/ImageFormatsFixture.h"
#include "bench/PlainJpeg.h"
#include "platform/tulmar/tests/io/ResourceLimits.h"

#include "tulmar/core/Exception.h"
#include "winapi/UiStandIn.h"
#include "vantor/core/Core.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <jpeglib.h>
#include <sys/stat.h>

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace Tulmar::Vantor::Testing;
using ::testing::HasSubstr;
using Tulmar::Testing::FileSizeLimit;

namespace {

/// What libjpeg itself reads from a file: the size, the RGB bytes and the APP1 markers.
struct Decoded {
    int width = 0;
    int height = 0;
    // Three bytes per pixel, row after row without padding: pixel (x, y) starts at (y * width + x)
    // * 3.
    std::vector<u8> rgb;
    std::vector<std::vector<u8>> app1;
};

// Reads a whole file into memory. If it cannot be opened, the test is marked as failed and the
// sizes stay 0, so a caller's check of the width fails too.
Decoded decode(const std::filesystem::path& path) {
    Decoded result;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        ADD_FAILURE() << "cannot open " << path;
        return result;
    }
    jpeg_decompress_struct info{};
    jpeg_error_mgr error{};
    // The error handler has to be in place before the decompressor is created. libjpeg's standard
    // handler exits the process on a fatal error, so decode is meant for files that should be
    // valid JPEGs.
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    // libjpeg drops APP1 markers unless it is told to keep them before the header is read. The
    // limit 0xFFFF keeps each one whole, since a marker's length is a 16-bit number.
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    for (jpeg_saved_marker_ptr m = info.marker_list; m != nullptr; m = m->next) {
        result.app1.emplace_back(m->data, m->data + m->data_length);
    }
    // jpeg_read_header fills in the default output colour space, so RGB can only be chosen after
    // it and before decompression starts.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    result.width = int(info.output_width);
    result.height = int(info.output_height);
    result.rgb.resize(size_t(result.width) * size_t(result.height) * 3);
    while (info.output_scanline < info.output_height) {
        // jpeg_read_scanlines advances output_scanline, which makes it the index of the next row:
        // for a width of 16, row 2 is written at byte 96.
        JSAMPROW row = result.rgb.data() + size_t(info.output_scanline) * size_t(result.width) * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return result;
}

class JpegTest : public ImageFormatsFixture {
protected:
    // Goes through makeBitmap so that the fixture deletes the bitmap, then covers its gradient
    // with one grey value.
    Bitmap* flatBitmap(const int width, const int height, const f32 value) {
        Bitmap* bitmap = makeBitmap(width, height);
        bitmap->Fill(BMM_Color_fl{value, value, value, 1.f});
        return bitmap;
    }
};

} // namespace

TEST(JpegConversionTest, ClampsAppliesGammaAndTruncates) {
    struct Case {
        f32 value;
        u8 expected;
    };
    // 0.5 raised to 0.45454544 is about 0.7297, and times 255 about 186.08, which is cut to 186.
    // Values beyond the range end at 0 or 255, and NaN of either sign gives 0.
    for (const Case& c : {Case{0.5f, 186}, Case{2.f, 255}, Case{-1.f, 0}, Case{0.f, 0}, Case{1.f, 255},
                          Case{NAN, 0}, Case{-0.f, 0}, Case{-NAN, 0}}) {
        EXPECT_EQ(jpegComponent(c.value), c.expected) << c.value;
    }
}

TEST(JpegConversionTest, MatchesTheGammaCurveAcrossTheRange) {
    // The conversion looks the bytes up; every value of a dense sweep must give the curve's own byte.
    for (int i = 0; i <= 1 << 20; ++i) {
        // Dividing an integer up to 2^20 by 2^20 is exact in a float, so the sweep has even steps
        // and ends at exactly 1.
        const f32 value = f32(i) / f32(1 << 20);
        ASSERT_EQ(jpegComponent(value), u8(std::pow(value, 0.45454544f) * 255.f)) << value;
    }
}

TEST_F(JpegTest, FlatImageDecodesWithinOneStep) {
    Bitmap* bitmap = flatBitmap(16, 8, 0.5f);
    ASSERT_EQ(saveAs(*bitmap, file("flat.vjpg")), BMMRES_SUCCESS);
    const Decoded decoded = decode(folder.root() / "flat.vjpg");
    ASSERT_EQ(decoded.width, 16);
    ASSERT_EQ(decoded.height, 8);
    for (const u8 v : decoded.rgb) {
        // JPEG is lossy even for a flat image, so a byte may be one step away from the converted
        // 186.
        ASSERT_NEAR(int(v), 186, 1);
    }
    // A plain bitmap is no render of this renderer: no metadata.
    EXPECT_TRUE(decoded.app1.empty());
}

TEST_F(JpegTest, TheFileIsLibjpegsCompressionOfTheConvertedBytes) {
    // Taller than two batches of converted rows and of an odd width, with values beyond both ends and NaN, so the
    // rows converted ahead of libjpeg must arrive whole and in order.
    const int width = 37;
    // The odd width and the height keep rows and batches from lining up by chance; the height must
    // stay above two batches if the batch size changes.
    const int height = 600;
    Bitmap* bitmap = makeBitmap(width, height);
    std::vector<u8> rgb;
    std::vector<BMM_Color_fl> row(width);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Red runs from -0.2 to about 1.16 across a row, green rises from 0 towards 1 down the
            // image, and blue is NaN on the diagonal of the first 37 rows and negative zero
            // elsewhere.
            row[size_t(x)] = BMM_Color_fl{1.4f * f32(x) / width - 0.2f, f32(y) / height, x == y ? NAN : -0.f, 1.f};
            for (const f32 component : {row[size_t(x)].r, row[size_t(x)].g, row[size_t(x)].b}) {
                rgb.push_back(jpegComponent(component));
            }
        }
        bitmap->PutPixels(0, y, width, row.data());
    }
    ASSERT_EQ(saveAs(*bitmap, file("rows.vjpg")), BMMRES_SUCCESS);
    const std::string plain = (folder.root() / "plain.jpg").string();
    Bench::writePlainJpeg(plain.c_str(), rgb.data(), width, height, [](jpeg_compress_struct& info) {
        // The comparison is byte for byte, so this file must be compressed with the same quality
        // and smoothing the format uses when nobody has configured it.
        Bench::setVantorJpegSettings(info, JpegOptions{}.quality, JpegOptions{}.smoothing);
    });
    const auto bytes = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::vector<char> written = bytes(folder.root() / "rows.vjpg");
    // Two files that cannot be read would both give an empty vector and compare as equal.
    ASSERT_FALSE(written.empty());
    EXPECT_TRUE(written == bytes(plain)) << "the format's file differs from libjpeg's own compression";
}

TEST_F(JpegTest, MarkedExtensionsLoseTheMarkAndKeepExistingFiles) {
    Bitmap* bitmap = flatBitmap(2, 2, 1.f);
    // The mark is a zero-width space after the extension, which the written file name no longer
    // has.
    const std::wstring marked = file("out.jpg") + L"\u200B";
    ASSERT_EQ(saveAs(*bitmap, marked), BMMRES_SUCCESS);
    EXPECT_TRUE(std::filesystem::exists(folder.root() / "out.jpg"));
    // Saving again leaves the first file alone and picks a free name beside it.
    ASSERT_EQ(saveAs(*bitmap, marked), BMMRES_SUCCESS);
    EXPECT_TRUE(std::filesystem::exists(folder.root() / "out (1).jpg"));

    // The format's own extension carries no mark and replaces the file: a decoded width of 2 shows
    // that the old text is gone.
    folder.write("own.vjpg", "old");
    ASSERT_EQ(saveAs(*bitmap, file("own.vjpg")), BMMRES_SUCCESS);
    EXPECT_EQ(decode(folder.root() / "own.vjpg").width, 2);
    EXPECT_FALSE(std::filesystem::exists(folder.root() / "own (1).vjpg"));
}

TEST_F(JpegTest, DescribesItselfAndKeepsItsOptionsInThreeBytes) {
    VantorJpeg jpeg;
    EXPECT_EQ(jpeg.ExtCount(), 5);
    EXPECT_EQ(std::wstring(jpeg.Ext(2)), L"jpeg\u200B");
    EXPECT_EQ(std::wstring(jpeg.Ext(4)), L"vjp");
    EXPECT_EQ(std::wstring(jpeg.LongDesc()), L"Vantor JPEG Image Format");
    EXPECT_EQ(std::wstring(jpeg.bi.Device()), L"Vantor JPEG Image Format");
    EXPECT_EQ(jpeg.Capability(), 0x40000006);
    EXPECT_EQ(jpeg.EvaluateConfigure(), 3u);

    // Both values are set by the test, so reading them back from the second object shows that they
    // travelled through the three bytes.
    jpeg.options().quality = 100;
    jpeg.options().smoothing = 100;
    u8 bytes[3] = {};
    EXPECT_FALSE(jpeg.SaveConfigure(nullptr));
    ASSERT_TRUE(jpeg.SaveConfigure(bytes));
    VantorJpeg restored;
    ASSERT_TRUE(restored.LoadConfigure(bytes, 3));
    EXPECT_EQ(restored.options().quality, 100);
    EXPECT_EQ(restored.options().smoothing, 100);
    EXPECT_EQ(restored.options().configured, 1);

    // Loading is not supported and must end in a StopException. File and line are compared with
    // fixed values, so a change to what the stop reports has to be made here as well.
    try {
        jpeg.Load(nullptr, nullptr, nullptr);
        FAIL() << "no stop";
    } catch (const StopException& e) {
        EXPECT_EQ(e.file(), String(u"imageFormats/VantorJpeg"));
        EXPECT_EQ(e.line(), 73);
    }
}

TEST_F(JpegTest, FailedWritesEndOnlyThatWriteAndLeaveNoFile) {
    // No folder to put the file in: the file cannot be opened.
    EXPECT_EQ(saveAs(*flatBitmap(2, 2, 0.5f), file("missing/out.vjpg")), BMMRES_INTERNALERROR);

    // An empty image is refused before libjpeg sees it.
    BitmapInfo empty;
    empty.SetType(BMM_FLOAT_RGBA_32);
    Bitmap* emptyBitmap = TheManager->Create(&empty);
    // This bitmap does not come from makeBitmap, so it has to be put on the fixture's list by hand
    // to be deleted.
    bitmaps.push_back(emptyBitmap);
    EXPECT_NE(saveAs(*emptyBitmap, file("empty.vjpg")), BMMRES_SUCCESS);
    EXPECT_FALSE(std::filesystem::exists(folder.root() / "empty.vjpg"));

    // libjpeg refuses an image wider than 65500 pixels; the write ends, the process goes on, the file is gone.
    EXPECT_EQ(saveAs(*flatBitmap(70000, 1, 0.5f), file("wide.vjpg")), BMMRES_INTERNALERROR);
    EXPECT_FALSE(std::filesystem::exists(folder.root() / "wide.vjpg"));
    // Guards the call to back() below, which is undefined on an empty list.
    ASSERT_FALSE(TheManager->ioErrors().empty());
    EXPECT_THAT(std::string(String(TheManager->ioErrors().back().text).asUtf8()), HasSubstr("65500"));
}

TEST_F(JpegTest, AFailedWriteKeepsTheExistingFileAndGivesTheReason) {
    const auto bytes = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    ASSERT_EQ(saveAs(*flatBitmap(2, 2, 0.5f), file("frame.vjpg")), BMMRES_SUCCESS);
    const std::string old = bytes(folder.root() / "frame.vjpg");
    ASSERT_FALSE(old.empty());
    // A noisy image compresses to far more than the device has room for.
    Bitmap* noisy = makeBitmap(256, 256);
    {
        // The limit lies 100 bytes above the size of the small file and holds until the end of
        // this block, so the checks that follow run without it. One save replaces an existing
        // file, the other creates a new one.
        const FileSizeLimit deviceFull(old.size() + 100);
        ASSERT_TRUE(deviceFull.isActive());
        EXPECT_EQ(saveAs(*noisy, file("frame.vjpg")), BMMRES_INTERNALERROR);
        EXPECT_EQ(saveAs(*noisy, file("fresh.vjpg")), BMMRES_INTERNALERROR);
    }
    EXPECT_TRUE(bytes(folder.root() / "frame.vjpg") == old) << "the existing JPEG was destroyed";
    EXPECT_FALSE(std::filesystem::exists(folder.root() / "fresh.vjpg"));
    ASSERT_FALSE(TheManager->ioErrors().empty());
    // Writing past the process's file size limit fails with EFBIG, and that system text must reach
    // the user's message.
    EXPECT_THAT(std::string(String(TheManager->ioErrors().back().text).asUtf8()), HasSubstr(std::strerror(EFBIG)));

    // A pipe at the name is refused at once instead of blocking the render for a reader that never comes.
    const std::filesystem::path fifo = folder.root() / "pipe.vjpg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(saveAs(*noisy, file("pipe.vjpg")), BMMRES_INTERNALERROR);
    EXPECT_THAT(std::string(String(TheManager->ioErrors().back().text).asUtf8()), HasSubstr("not a regular file"));
    // The pipe itself must survive, neither removed nor replaced by a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST_F(JpegTest, RenderWithWarpsCarriesTheExifBlockThatExiftoolReads) {
    Bitmap* bitmap = flatBitmap(4, 4, 0.25f);
    DummyStorageIo& dummy = attachDummy(*bitmap, nullptr, true, 0);
    dummy.warpList().addWarp(Pos(0.f, 10.f, 0.f), 2.f, 3.f, u"Door", u"hall");
    // The literal is split because a hex escape takes in all hex digits that follow: without the
    // break, the c of "che" would become part of \xbc.
    dummy.warpList().addWarp(Pos(0.f, 0.f, 10.f), 1.5f, 1.f, String::fromUtf8("K\xc3\xbc" "che"), u"kitchen");
    ASSERT_EQ(saveAs(*bitmap, file("vr.vjpg")), BMMRES_SUCCESS);

    const Decoded decoded = decode(folder.root() / "vr.vjpg");
    ASSERT_EQ(decoded.app1.size(), 1u);
    const std::string raw(decoded.app1[0].begin(), decoded.app1[0].end());
    const std::string compact = buildWarpsCompactText(dummy, 0.f).toAscii();
    const std::string json = buildWarpsJson(dummy, 0.f).asUtf8();
    // The compact text is plain ASCII, so the u-umlaut turns into an underscore, while the JSON
    // keeps it as UTF-8.
    EXPECT_THAT(compact, HasSubstr("$K_che%kitchen%"));
    EXPECT_THAT(json, HasSubstr("\"Name\": \"K\xc3\xbc" "che\""));
    // The MakerNote, the Exif IFD's one long value, ends the block with the compact text (exiftool does not print
    // it for an unknown maker).
    EXPECT_EQ(raw.rfind(compact + '\0'), raw.size() - compact.size() - 1);

    // Three -s options make exiftool print bare values, one per line, so the output can be
    // compared as a whole. The test needs the tool on the path.
    const CommandResult tool = runCommand("exiftool -s -s -s -Make -Model -ImageDescription -XPComment " +
                                          (folder.root() / "vr.vjpg").string());
    ASSERT_TRUE(tool.ok) << tool.output;
    EXPECT_EQ(tool.output, "Vantor Renderer\n" + Core::getLibVersion().asUtf8() + "\n" + compact + "\n" + json + "\n");
}

TEST_F(JpegTest, OptionsDialogMirrorsQualityAndFileSizeAndKeepsTheChoice) {
    const HINSTANCE module = reinterpret_cast<HINSTANCE>(0x2507);
    WinApiStandIn_DialogTemplate dialog{WS_POPUP | WS_CAPTION, 0, L"Vantor JPEG Image Control", 0, 0, 200, 148, {}};
    for (const int id : {2416, 2418, 2419}) {
        // Places the sliders 18 units apart per id: 2416 at 26, 2418 at 62 and 2419 at 80.
        dialog.controls.push_back({id, TRACKBAR_CLASSW, WS_VISIBLE, L"", 12, short(26 + (id - 2416) * 18), 176, 14});
    }
    for (const int id : {2417, 2420}) {
        dialog.controls.push_back({id, WC_STATICW, WS_VISIBLE, L"100", 160, short(16 + (id - 2417) * 24), 28, 8});
    }
    dialog.controls.push_back({IDOK, WC_BUTTONW, WS_VISIBLE, L"OK", 44, 126, 50, 14});
    ASSERT_TRUE(WinApiStandIn_AddDialogTemplate(module, MAKEINTRESOURCEW(2507), dialog));

    VantorJpeg jpeg;
    int fileSize = 0;
    std::wstring label;
    // DialogBoxParamW does not return until the dialog ends, so the user's actions have to be
    // queued before it is called. The captured locals are still alive while the step runs.
    WinApiStandIn_queueDialogStep([&](const HWND window) {
        // The dialog opens on the options: 95 and, mirrored, 6.
        EXPECT_EQ(SendMessageW(GetDlgItem(window, 2418), TBM_GETPOS, 0, 0), 6);
        WinApiStandIn_dragTrackbar(GetDlgItem(window, 2416), 80);
        fileSize = int(SendMessageW(GetDlgItem(window, 2418), TBM_GETPOS, 0, 0));
        wchar_t text[16] = {};
        GetDlgItemTextW(window, 2417, text, 16);
        label = text;
        WinApiStandIn_dragTrackbar(GetDlgItem(window, 2419), 30);
        SendMessageW(window, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(DialogBoxParamW(module, MAKEINTRESOURCEW(2507), nullptr, JpegQualityDlgProc,
                              reinterpret_cast<LPARAM>(&jpeg)),
              1);
    // The two sliders add up to 101: quality 95 shows as 6, and 80 as 21.
    EXPECT_EQ(fileSize, 21);
    EXPECT_EQ(label, L"80");
    EXPECT_EQ(jpeg.options().quality, 80);
    EXPECT_EQ(jpeg.options().smoothing, 30);
}
