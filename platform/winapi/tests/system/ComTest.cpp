#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

TEST(ComTest, InitialisationIsCountedPerThread) {
    WinApiStandIn_ResetComCounts();
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    std::thread([] {
        EXPECT_EQ(CoInitialize(nullptr), S_OK);
        CoUninitialize();
        // This thread has nothing left to end: the call is the caller's fault, and it is counted.
        CoUninitialize();
    }).join();
    CoUninitialize();
    CoUninitialize();

    const WinApiStandIn_ComCounts counts = WinApiStandIn_GetComCounts();
    EXPECT_EQ(counts.initializeCalls, 3);
    EXPECT_EQ(counts.uninitializeCalls, 4);
    EXPECT_EQ(counts.unbalancedUninitializeCalls, 1);
    EXPECT_EQ(CoInitialize(nullptr), S_OK); // balanced again, so the next one is the first
    CoUninitialize();
    WinApiStandIn_ResetComCounts();
    EXPECT_EQ(WinApiStandIn_GetComCounts().initializeCalls, 0);
}

TEST(ComTest, TaskMemoryIsTrackedUntilFreed) {
    const int live = WinApiStandIn_GetComCounts().liveTaskMemoryBlocks;
    void* block = CoTaskMemAlloc(16);
    void* empty = CoTaskMemAlloc(0);
    ASSERT_NE(block, nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(WinApiStandIn_GetComCounts().liveTaskMemoryBlocks, live + 2);
    CoTaskMemFree(block);
    CoTaskMemFree(empty);
    CoTaskMemFree(nullptr);
    int foreign = 0;
    CoTaskMemFree(&foreign); // not ours: left alone rather than corrupting the heap
    EXPECT_EQ(WinApiStandIn_GetComCounts().liveTaskMemoryBlocks, live);
}

class KnownFolderTest : public testing::Test {
protected:
    void TearDown() override { WinApiStandIn_SetKnownFolderPath(FOLDERID_ProgramFilesX64, nullptr); }
};

TEST_F(KnownFolderTest, AnUnsetFolderFailsWithANullPath) {
    PWSTR path = reinterpret_cast<PWSTR>(&path);
    EXPECT_EQ(SHGetKnownFolderPath(FOLDERID_ProgramFilesX64, KF_FLAG_DEFAULT, nullptr, &path), E_FAIL);
    EXPECT_EQ(path, nullptr);
    CoTaskMemFree(path);
    EXPECT_EQ(SHGetKnownFolderPath(FOLDERID_ProgramFilesX64, KF_FLAG_DEFAULT, nullptr, nullptr), E_INVALIDARG);
}

TEST_F(KnownFolderTest, ASetFolderComesAsTaskMemoryTheCallerFrees) {
    const int live = WinApiStandIn_GetComCounts().liveTaskMemoryBlocks;
    WinApiStandIn_SetKnownFolderPath(FOLDERID_ProgramFilesX64, L"/opt/Program Files");
    WinApiStandIn_SetKnownFolderPath(FOLDERID_ProgramFilesX64, L"/opt/programs");
    PWSTR path = nullptr;
    ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_ProgramFilesX64, KF_FLAG_DEFAULT, nullptr, &path), S_OK);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(std::wstring(path), L"/opt/programs");
    EXPECT_EQ(WinApiStandIn_GetComCounts().liveTaskMemoryBlocks, live + 1);
    CoTaskMemFree(path);
    EXPECT_EQ(WinApiStandIn_GetComCounts().liveTaskMemoryBlocks, live);

    // Another folder id is not answered by this one's entry.
    const KNOWNFOLDERID other = {0x6D809377, 0x6AF0, 0x444B, {0x89, 0x57, 0xA3, 0x77, 0x3F, 0x02, 0x20, 0x0F}};
    EXPECT_EQ(SHGetKnownFolderPath(other, KF_FLAG_DEFAULT, nullptr, &path), E_FAIL);
}

} // namespace
