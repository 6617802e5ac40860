/*
 * Turns bitmaps into 32-bit DIB blocks, records the pixels of each block as a texture, and hands
 * out small handle objects that carry the texture's number. A bitmap goes through BitmapToDIB, and
 * the block then passes to the other CreateHandle, which copies the pixels and frees it. Handles
 * count themselves in one shared counter, which liveTexHandles reads. The second half provides a
 * shader manager that only remembers its class name and owner, and a creator for it that is
 * registered as a core interface on first use.
 */
#include "maxsdk/TexDisplay.h"

#include "maxsdk/Bitmap.h"
#include "maxsdk/CoreInterfaces.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

namespace MaxStandIn {

namespace {

// Atomic, so that handles made and deleted on different threads still leave a right count.
std::atomic<int> liveHandles{0};

class StandInTexHandle : public TexHandle {
public:
    explicit StandInTexHandle(const DWORD_PTR handle)
        : mHandle(handle) {
        ++liveHandles;
    }
    ~StandInTexHandle() override { --liveHandles; }
    DWORD_PTR GetHandle() override { return mHandle; }
    // The handle must have been made with new. Deleting it lowers the live count but leaves the
    // recorded texture in place.
    void DeleteThis() override { delete this; }

private:
    DWORD_PTR mHandle;
};

// Clamps before converting, since a float outside the range of a BYTE has no defined conversion.
// The added half rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.7 gives 255.
BYTE toByte(const float v) {
    return BYTE(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

} // namespace

int liveTexHandles() {
    return liveHandles;
}

// Owns the block from here on: it must have been allocated as a BYTE array, and the caller must
// not touch it after the call.
TexHandle* RecordingTexHandleMaker::CreateHandle(BITMAPINFO* bminf, int, int) {
    if (!bminf) {
        return nullptr;
    }
    // The DIB is one block of bytes; take it over.
    std::unique_ptr<BYTE[]> block(reinterpret_cast<BYTE*>(bminf));
    const BITMAPINFOHEADER& header = bminf->bmiHeader;
    Texture texture;
    // Other formats still get a handle and an entry, but the texture has no pixels.
    if (header.biBitCount == 32 && header.biWidth > 0 && header.biHeight != 0) {
        texture.width = int(header.biWidth);
        // A negative height marks a DIB stored top row first. Only the row count is kept, so -4 is
        // recorded as 4 rows, in the order they are stored.
        texture.height = int(header.biHeight < 0 ? -header.biHeight : header.biHeight);
        const BYTE* pixels = block.get() + header.biSize;
        texture.pixels.assign(pixels, pixels + size_t(texture.width) * size_t(texture.height) * 4);
    }
    textures.push_back(std::move(texture));
    // The number is taken after the push, so the first texture gets 1 and its pixels are at index
    // 0; no handle made here is 0.
    return new StandInTexHandle(DWORD_PTR(textures.size()));
}

TexHandle* RecordingTexHandleMaker::CreateHandle(Bitmap* bm, const int symflags, const int extraFlags) {
    return bm ? CreateHandle(BitmapToDIB(bm, symflags, extraFlags), symflags, extraFlags) : nullptr;
}

// Each side is the bitmap's own size when forced and mSize otherwise. The result is one BYTE array
// that the caller owns, or null for a missing or empty bitmap.
BITMAPINFO* RecordingTexHandleMaker::BitmapToDIB(Bitmap* bm, int, int, const BOOL forceW, const BOOL forceH) {
    if (!bm || bm->Width() <= 0 || bm->Height() <= 0) {
        return nullptr;
    }
    const int width = forceW ? bm->Width() : mSize;
    const int height = forceH ? bm->Height() : mSize;
    // Room for the header only, without the colour entry that BITMAPINFO declares, so pixels begin
    // right after the header. At 4 bytes a pixel, rows need no padding.
    const size_t bytes = sizeof(BITMAPINFOHEADER) + size_t(width) * size_t(height) * 4;
    auto* block = new BYTE[bytes]();
    auto* info = reinterpret_cast<BITMAPINFO*>(block);
    BITMAPINFOHEADER& header = info->bmiHeader;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    header.biSizeImage = DWORD(size_t(width) * size_t(height) * 4);
    BYTE* out = block + sizeof(BITMAPINFOHEADER);
    // With 4 rows made from a bitmap of 2, row 0 reads y = 3 * 2 / 4 = 1 and row 3 reads y = 0.
    for (int row = 0; row < height; ++row) {
        // Bottom row first; nearest pixel of the bitmap.
        const int y = std::min(bm->Height() - 1, (height - 1 - row) * bm->Height() / height);
        for (int x = 0; x < width; ++x) {
            BMM_Color_fl pixel;
            bm->GetPixels(std::min(bm->Width() - 1, x * bm->Width() / width), y, 1, &pixel);
            BYTE* p = out + (size_t(row) * size_t(width) + size_t(x)) * 4;
            // A 32-bit DIB stores blue first, then green, red and alpha.
            p[0] = toByte(pixel.b);
            p[1] = toByte(pixel.g);
            p[2] = toByte(pixel.r);
            p[3] = toByte(pixel.a);
        }
    }
    return info;
}

} // namespace MaxStandIn

namespace MaxSDK::Graphics {

namespace {

// The owner is held as a plain pointer, so the manager does not keep it alive.
class StandInShaderManager : public IShaderManager {
public:
    StandInShaderManager(const MCHAR* className, ReferenceTarget* owner)
        : mClassName(className ? className : L"")
        , mOwner(owner) {}
    const MCHAR* GetShaderClassName() const override { return mClassName.data(); }
    ReferenceTarget* GetOwner() const override { return mOwner; }

private:
    MSTR mClassName;
    ReferenceTarget* mOwner;
};

class StandInShaderManagerCreator : public IShaderManagerCreator {
public:
    StandInShaderManagerCreator()
        : IShaderManagerCreator(ISHADER_MANAGER_CREATOR_INTERFACE_ID, L"ShaderManagerCreator", 0, nullptr, 0) {}
    IShaderManager* CreateShaderManager(int, const MCHAR* className, const MCHAR*, ReferenceTarget* owner) override {
        return new StandInShaderManager(className, owner);
    }
    void DeleteShaderManager(IShaderManager* manager) override { delete manager; }
};

} // namespace

// The initializer of a local static runs once even when several threads arrive together, so the
// interface is registered a single time.
IShaderManagerCreator* IShaderManagerCreator::GetInstance() {
    // Registered once as a core interface and kept for the process.
    static IShaderManagerCreator* const creator = [] {
        auto* made = new StandInShaderManagerCreator();
        RegisterCOREInterface(made);
        return made;
    }();
    return creator;
}

} // namespace MaxSDK::Graphics
