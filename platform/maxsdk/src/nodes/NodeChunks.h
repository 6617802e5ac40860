#pragma once

// Chunk helpers shared by the scene classes' Save and Load.

#include "maxsdk/Persist.h"

#include <vector>

namespace MaxStandIn::Detail {

template <typename T> IOResult writeChunk(ISave* isave, const USHORT id, const T& value) {
    isave->BeginChunk(id);
    const IOResult result = isave->Write(&value, ULONG(sizeof(T)), nullptr);
    isave->EndChunk();
    return result;
}

/// A count and the items.
template <typename T> IOResult writeVectorChunk(ISave* isave, const USHORT id, const std::vector<T>& items) {
    isave->BeginChunk(id);
    const auto count = std::uint32_t(items.size());
    IOResult result = isave->Write(&count, ULONG(sizeof(count)), nullptr);
    if (result == IO_OK && count > 0) {
        result = isave->Write(items.data(), ULONG(sizeof(T) * items.size()), nullptr);
    }
    isave->EndChunk();
    return result;
}

template <typename T> IOResult readValue(ILoad* iload, T& value) {
    ULONG read = 0;
    return iload->Read(&value, ULONG(sizeof(T)), &read);
}

/// Reads what writeVectorChunk wrote. The items are read in slices, so that a damaged count fails
/// when the chunk runs out instead of allocating what the count claims.
template <typename T> IOResult readVector(ILoad* iload, std::vector<T>& items) {
    std::uint32_t count = 0;
    if (readValue(iload, count) != IO_OK) {
        return IO_ERROR;
    }
    items.clear();
    constexpr std::uint32_t slice = 4096;
    for (std::uint32_t done = 0; done < count;) {
        const std::uint32_t n = count - done < slice ? count - done : slice;
        items.resize(size_t(done + n));
        ULONG read = 0;
        if (iload->Read(items.data() + done, ULONG(sizeof(T) * n), &read) != IO_OK) {
            items.clear();
            return IO_ERROR;
        }
        done += n;
    }
    return IO_OK;
}

} // namespace MaxStandIn::Detail
