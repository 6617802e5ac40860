/*
 * Writes a small tree of chunks, reads it back in order, then feeds the reader damaged bytes and
 * runs its post-load callbacks. All the tests start from the same sample bytes: chunk 4000 holding
 * chunks 1 and 2, followed by an empty chunk 5000. The reader has to open and close chunks in that
 * nesting.
 */
#include <maxsdk/Persist.h>

#include <gtest/gtest.h>

#include <string>

using MaxStandIn::ChunkReader;
using MaxStandIn::ChunkWriter;

namespace {

std::vector<std::uint8_t> sampleScene() {
    ChunkWriter out;
    out.BeginChunk(4000);
    out.BeginChunk(1);
    const int value = 42;
    ULONG written = 0;
    out.Write(&value, sizeof(value), &written);
    out.EndChunk();
    out.BeginChunk(2);
    // The last character lies above U+FFFF, so it takes two units where wchar_t has 16 bits.
    out.WriteWString(L"Vantor \u00e9\U0001F600");
    out.EndChunk();
    out.EndChunk();
    out.BeginChunk(5000);
    out.EndChunk();
    return out.bytes();
}

TEST(Chunks, RoundTripNestedChunksAndSkipUnread) {
    ChunkReader in(sampleScene());
    ASSERT_EQ(in.OpenChunk(), IO_OK);
    EXPECT_EQ(in.CurChunkID(), 4000);
    ASSERT_EQ(in.OpenChunk(), IO_OK);
    int value = 0;
    ULONG read = 0;
    EXPECT_EQ(in.Read(&value, sizeof(value), &read), IO_OK);
    EXPECT_EQ(value, 42);
    // The integer used up the chunk, so even one byte more is refused although the file goes on.
    EXPECT_EQ(in.Read(&value, 1, &read), IO_ERROR) << "nothing left in the chunk";
    EXPECT_EQ(read, 0u);
    in.CloseChunk();
    ASSERT_EQ(in.OpenChunk(), IO_OK);
    std::wstring text;
    EXPECT_EQ(in.ReadWStringChunk(text), IO_OK);
    EXPECT_EQ(text, L"Vantor \u00e9\U0001F600");
    in.CloseChunk();
    // IO_END here means that chunk 4000 has no more children; it must be closed before 5000 can be
    // opened.
    EXPECT_EQ(in.OpenChunk(), IO_END);
    in.CloseChunk();
    ASSERT_EQ(in.OpenChunk(), IO_OK) << "an unread chunk is skipped whole";
    EXPECT_EQ(in.CurChunkID(), 5000);
    in.CloseChunk();
    EXPECT_EQ(in.OpenChunk(), IO_END);
}

TEST(Chunks, DamagedSizesAreRefused) {
    std::vector<std::uint8_t> bytes = sampleScene();
    bytes[2] = 0xFF; // the outer chunk claims more than the file holds
    bytes[3] = 0xFF;
    ChunkReader overlong(bytes);
    EXPECT_EQ(overlong.OpenChunk(), IO_ERROR);

    std::vector<std::uint8_t> cut = sampleScene();
    // Bytes 2 and 3 belong to the size, so three bytes end in the middle of it.
    cut.resize(3);
    ChunkReader truncated(cut);
    EXPECT_EQ(truncated.OpenChunk(), IO_ERROR);
}

TEST(Chunks, PostLoadCallbacksRunByPriorityThenOrderAndDeleteThemselves) {
    // A local class cannot use the test's automatic variables, so these are static.
    static std::string order;
    static int alive = 0;
    struct Callback : PostLoadCallback {
        explicit Callback(char name)
            : name(name) {
            ++alive;
        }
        ~Callback() override { --alive; }
        void proc(ILoad*) override { order += name; }
        char name;
    };
    order.clear();
    ChunkReader in(sampleScene());
    in.RegisterPostLoadCallback(new Callback('a'), 5);
    in.RegisterPostLoadCallback(new Callback('b'), 1);
    in.RegisterPostLoadCallback(new Callback('c'), 5);
    in.runPostLoadCallbacks();
    // The lowest priority number runs first; `a` and `c` share 5 and keep the order they were
    // registered in.
    EXPECT_EQ(order, "bac");
    EXPECT_EQ(alive, 0);
}

} // namespace
