#pragma once

#include "maxsdk/Reference.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// Writes a scene as nested chunks. A chunk is a 16-bit id, a 32-bit size (its header included;
/// the top bit marks a chunk that holds chunks) and its data.
class ISave {
public:
    virtual ~ISave() = default;
    virtual void BeginChunk(USHORT id) = 0;
    virtual void EndChunk() = 0;
    virtual IOResult Write(const void* data, ULONG bytes, ULONG* written) = 0;
    /// A wide string as UTF-32 units with a terminating zero.
    IOResult WriteWString(const wchar_t* text);
    /// The reference number under which `target` is saved (-1 for null).
    virtual int GetRefID(ReferenceTarget* target) = 0;
};

/// Something to run once the whole scene has loaded; it deletes itself when it has run.
class PostLoadCallback {
public:
    virtual ~PostLoadCallback() = default;
    virtual void proc(class ILoad* iload) = 0;
    /// Lower numbers run first; 5 is the default.
    virtual int Priority() { return 5; }
};

/// Reads a scene written by ISave.
class ILoad {
public:
    virtual ~ILoad() = default;
    /// Opens the next chunk at this level: IO_OK, IO_END when there is none, IO_ERROR when damaged.
    virtual IOResult OpenChunk() = 0;
    virtual USHORT CurChunkID() = 0;
    /// Closes the open chunk, skipping what was not read.
    virtual IOResult CloseChunk() = 0;
    /// IO_ERROR (with *read set to what was read) when the chunk holds fewer bytes.
    virtual IOResult Read(void* data, ULONG bytes, ULONG* read) = 0;
    IOResult ReadWStringChunk(std::wstring& text);
    virtual void RegisterPostLoadCallback(PostLoadCallback* callback, int priority = 5) = 0;
};

namespace MaxStandIn {

/// A loader that knows how many bytes of its whole input lie past the read position. A count read from a file is
/// checked against it before anything is reserved for the count.
class InputExtent {
public:
    virtual ~InputExtent() = default;
    virtual size_t bytesLeftInInput() const = 0;
};

/// What `iload` has left of its input; the largest size for a loader that does not tell.
size_t bytesLeftInInput(ILoad& iload);

/// ISave over a byte buffer.
class ChunkWriter : public ISave {
public:
    void BeginChunk(USHORT id) override;
    void EndChunk() override;
    IOResult Write(const void* data, ULONG bytes, ULONG* written) override;
    int GetRefID(ReferenceTarget* target) override;
    /// Targets known to the writer get reference numbers in the order given.
    void setRefIds(std::vector<ReferenceTarget*> targets) { mRefs = std::move(targets); }
    /// The bytes written; every chunk must be ended.
    const std::vector<std::uint8_t>& bytes() const { return mBytes; }

private:
    std::vector<std::uint8_t> mBytes;
    std::vector<size_t> mOpen;
    std::vector<ReferenceTarget*> mRefs;
};

/// ILoad over a byte buffer; sizes from the data are checked against what encloses them.
class ChunkReader : public ILoad, public InputExtent {
public:
    explicit ChunkReader(std::vector<std::uint8_t> bytes);
    ~ChunkReader() override;
    size_t bytesLeftInInput() const override { return mBytes.size() - mPos; }
    IOResult OpenChunk() override;
    USHORT CurChunkID() override;
    IOResult CloseChunk() override;
    IOResult Read(void* data, ULONG bytes, ULONG* read) override;
    void RegisterPostLoadCallback(PostLoadCallback* callback, int priority = 5) override;
    /// Runs the registered callbacks in priority order (registration order among equals) and
    /// deletes each after it ran.
    void runPostLoadCallbacks();

private:
    struct Open {
        size_t begin;
        size_t end;
        USHORT id;
    };
    size_t levelEnd() const;
    std::vector<std::uint8_t> mBytes;
    size_t mPos = 0;
    std::vector<Open> mOpen;
    std::vector<std::pair<int, PostLoadCallback*>> mCallbacks;
};

} // namespace MaxStandIn
