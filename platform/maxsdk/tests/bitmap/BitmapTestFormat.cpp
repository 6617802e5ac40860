/*
 * Implements a raw image format for the bitmap tests: a file holds width and height as two ints,
 * then the pixels as four floats each, in the machine's own byte order. Load fills the info from
 * that header, gives the bitmap new storage and copies the pixels in; Write does the reverse for
 * one frame. RegisteredFormat makes the format known to the SDK during its lifetime, and
 * testFolder supplies an empty folder for the files.
 */
#include "BitmapTestFormat.h"

#include <maxsdk/BitmapManager.h>
#include <maxsdk/Interface.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace BitmapTest {

namespace {

std::string narrow(const std::wstring& text) {
    return std::filesystem::path(text).string();
}

} // namespace

TestFormat::~TestFormat() {
    if (onDestroy()) {
        onDestroy()();
    }
}

// The one callback is shared by all instances and returned by reference, so a test can set it and
// RegisteredFormat can clear it.
std::function<void()>& TestFormat::onDestroy() {
    static std::function<void()> callback;
    return callback;
}

BitmapStorage* TestFormat::Load(BitmapInfo* info, Bitmap* bitmap, BMMRES* status) {
    std::ifstream in(narrow(info->Name()), std::ios::binary);
    int size[2] = {0, 0};
    if (!in.read(reinterpret_cast<char*>(size), sizeof(size))) {
        *status = ProcessImageIOError(info, BMMRES_FILENOTFOUND);
        return nullptr;
    }
    std::vector<BMM_Color_fl> pixels(size_t(size[0]) * size_t(size[1]));
    in.read(reinterpret_cast<char*>(pixels.data()), std::streamsize(pixels.size() * sizeof(BMM_Color_fl)));
    // Size and type must be in the info before Allocate, which takes them from there.
    info->SetWidth(size[0]);
    info->SetHeight(size[1]);
    info->SetType(BMM_FLOAT_RGBA_32);
    BitmapStorage* storage = BMMCreateStorage(bitmap->Manager(), BMM_FLOAT_RGBA_32);
    if (!storage->Allocate(info, bitmap->Manager(), BMM_OPEN_R)) {
        // The bitmap does not have the storage yet, so it has to be released here.
        storage->DeleteThis();
        *status = ProcessImageIOError(info, BMMRES_MEMORYERROR);
        return nullptr;
    }
    bitmap->SetStorage(storage);
    // An empty image has no first pixel for a run to start at.
    if (!pixels.empty()) {
        bitmap->PutPixels(0, 0, int(pixels.size()), pixels.data());
    }
    openMode = BMM_OPEN_R;
    *status = BMMRES_SUCCESS;
    return storage;
}

BMMRES TestFormat::Write(const int frame) {
    std::vector<MCHAR> name(wcslen(bi.Name()) + 12);
    if (!BMMCreateNumberedFilename(bi.Name(), frame, name.data())) {
        return ProcessImageIOError(&bi, BMMRES_NUMBEREDFILENAMEERROR);
    }
    // Each call creates the file anew, so writing a frame again replaces it.
    std::ofstream out(narrow(name.data()), std::ios::binary);
    const int size[2] = {map->Width(), map->Height()};
    std::vector<BMM_Color_fl> pixels(size_t(size[0]) * size_t(size[1]));
    if (!pixels.empty()) {
        map->GetPixels(0, 0, int(pixels.size()), pixels.data());
    }
    out.write(reinterpret_cast<const char*>(size), sizeof(size));
    out.write(reinterpret_cast<const char*>(pixels.data()), std::streamsize(pixels.size() * sizeof(BMM_Color_fl)));
    return out ? BMMRES_SUCCESS : ProcessImageIOError(&bi, BMMRES_IOERROR);
}

RegisteredFormat::RegisteredFormat() {
    GetCOREInterface()->GetDllDir().ClassDir().addClass(&mDesc);
}

RegisteredFormat::~RegisteredFormat() {
    // The descriptor is a member, so the class directory must drop it before it is destroyed. The
    // callback and the error records are global and would otherwise reach the next test.
    GetCOREInterface()->GetDllDir().ClassDir().removeClass(&mDesc);
    TestFormat::onDestroy() = nullptr;
    TheManager->resetRecords();
}

// Must be called while a test is running, since the path is built from its suite and name. That
// keeps tests apart, and clearing the folder stops files of an earlier run from satisfying a
// check.
std::wstring testFolder() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / "maxsdk-bitmap" / test->test_suite_name() / test->name();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.wstring();
}

} // namespace BitmapTest
