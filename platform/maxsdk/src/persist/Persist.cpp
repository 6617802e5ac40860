/*
 * Writes and reads a tree of chunks in a byte buffer. Each chunk starts with a 2-byte id and a
 * 4-byte size that counts the header too, with the top bit marking a chunk that holds other
 * chunks. Writer and reader each keep a stack of open chunks, so begin and end, or open and close,
 * must pair up. The reader limits every step to the innermost open chunk.
 */
#include "maxsdk/Persist.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr size_t HEADER = 6;
constexpr std::uint32_t CONTAINER = 0x80000000u;
} // namespace

IOResult ISave::WriteWString(const wchar_t* text) {
    const std::wstring value(text ? text : L"");
    // Each character is stored as 32 bits with a closing zero, so the layout does not depend on
    // the size of wchar_t. Null is written like an empty text.
    std::vector<std::uint32_t> units(value.begin(), value.end());
    units.push_back(0);
    ULONG written = 0;
    return Write(units.data(), ULONG(units.size() * sizeof(std::uint32_t)), &written);
}

IOResult ILoad::ReadWStringChunk(std::wstring& text) {
    text.clear();
    for (;;) {
        std::uint32_t unit = 0;
        ULONG read = 0;
        if (Read(&unit, sizeof(unit), &read) != IO_OK) {
            return IO_ERROR;
        }
        if (unit == 0) {
            return IO_OK;
        }
        text.push_back(wchar_t(unit));
    }
}

namespace MaxStandIn {

void ChunkWriter::BeginChunk(const USHORT id) {
    if (!mOpen.empty()) {
        // The enclosing chunk holds chunks.
        std::uint32_t size;
        std::memcpy(&size, &mBytes[mOpen.back() + 2], 4);
        size |= CONTAINER;
        std::memcpy(&mBytes[mOpen.back() + 2], &size, 4);
    }
    // Offsets are kept instead of pointers, because the buffer may move as it grows. The size
    // field stays zero until EndChunk, apart from the container bit a nested chunk may set.
    mOpen.push_back(mBytes.size());
    mBytes.resize(mBytes.size() + HEADER, 0);
    std::memcpy(&mBytes[mOpen.back()], &id, 2);
}

void ChunkWriter::EndChunk() {
    const size_t begin = mOpen.back();
    mOpen.pop_back();
    std::uint32_t flags;
    std::memcpy(&flags, &mBytes[begin + 2], 4);
    // A chunk with 8 bytes of content gets size 14. The container bit has to be carried over, or
    // the write would erase what BeginChunk set.
    const std::uint32_t size = std::uint32_t(mBytes.size() - begin) | (flags & CONTAINER);
    std::memcpy(&mBytes[begin + 2], &size, 4);
}

IOResult ChunkWriter::Write(const void* data, const ULONG bytes, ULONG* written) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    mBytes.insert(mBytes.end(), p, p + bytes);
    if (written) {
        *written = bytes;
    }
    return IO_OK;
}

int ChunkWriter::GetRefID(ReferenceTarget* target) {
    const auto found = std::find(mRefs.begin(), mRefs.end(), target);
    return target && found != mRefs.end() ? int(found - mRefs.begin()) : -1;
}

ChunkReader::ChunkReader(std::vector<std::uint8_t> bytes)
    : mBytes(std::move(bytes)) {}

// Deletes the callbacks that were registered but never run; the reader owns them from registration
// on.
ChunkReader::~ChunkReader() {
    for (auto& [priority, callback] : mCallbacks) {
        delete callback;
    }
}

size_t bytesLeftInInput(ILoad& iload) {
    const auto* extent = dynamic_cast<const InputExtent*>(&iload);
    // SIZE_MAX stands for an unknown extent, so a caller's size check then rules nothing out.
    return extent ? extent->bytesLeftInInput() : SIZE_MAX;
}

size_t ChunkReader::levelEnd() const {
    return mOpen.empty() ? mBytes.size() : mOpen.back().end;
}

IOResult ChunkReader::OpenChunk() {
    const size_t end = levelEnd();
    // IO_END is the normal way out of a loop over sibling chunks; a remainder too short for a
    // header is an error instead.
    if (mPos == end) {
        return IO_END;
    }
    if (end - mPos < HEADER) {
        return IO_ERROR;
    }
    USHORT id;
    std::uint32_t size;
    std::memcpy(&id, &mBytes[mPos], 2);
    std::memcpy(&size, &mBytes[mPos + 2], 4);
    size &= ~CONTAINER;
    // A size below the header could not move the position forward, and one past the level's end
    // would leave the parent chunk. Comparing with the remaining bytes avoids an overflow in the
    // addition.
    if (size < HEADER || size > end - mPos) {
        return IO_ERROR;
    }
    mOpen.push_back(Open{mPos, mPos + size, id});
    mPos += HEADER;
    return IO_OK;
}

USHORT ChunkReader::CurChunkID() {
    return mOpen.empty() ? 0 : mOpen.back().id;
}

IOResult ChunkReader::CloseChunk() {
    if (mOpen.empty()) {
        return IO_ERROR;
    }
    // Jumps to the end whatever was read, so unknown chunks and unread content are skipped.
    mPos = mOpen.back().end;
    mOpen.pop_back();
    return IO_OK;
}

IOResult ChunkReader::Read(void* data, const ULONG bytes, ULONG* read) {
    const size_t available = levelEnd() - mPos;
    const size_t n = std::min<size_t>(available, bytes);
    std::memcpy(data, &mBytes[mPos], n);
    mPos += n;
    if (read) {
        *read = ULONG(n);
    }
    return n == bytes ? IO_OK : IO_ERROR;
}

void ChunkReader::RegisterPostLoadCallback(PostLoadCallback* callback, const int priority) {
    if (callback) {
        mCallbacks.emplace_back(priority, callback);
    }
}

void ChunkReader::runPostLoadCallbacks() {
    // Taking the list first lets a callback register another one without disturbing the loop. The
    // new one stays in the member list until a further run or the destructor.
    auto callbacks = std::move(mCallbacks);
    mCallbacks.clear();
    // Lower priority numbers run first, and equal ones keep their order of registration.
    std::stable_sort(callbacks.begin(), callbacks.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [priority, callback] : callbacks) {
        callback->proc(this);
        delete callback;
    }
}

} // namespace MaxStandIn
