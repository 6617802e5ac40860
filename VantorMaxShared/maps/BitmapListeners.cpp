/*
 * Learns of a bitmap's release by giving it an output whose destructor reports to a listener.
 * watchBitmapsOfTree creates the listener and attaches one placeholder per bitmap map found; later
 * the destruction of a placeholder leads through bitmapChanged to the callback. The link back is
 * weak, so whoever wants the reports must keep the listener alive.
 */
#include "VantorMaxShared/maps/BitmapListeners.h"

#include "VantorMaxShared/TexmapEval.h"

#include "maxsdk/StdMaps.h"

#include "tulmar/core/Exception.h"
#include "tulmar/thread/Locks.h"

namespace Tulmar::Vantor {

namespace {

// A function-local static is initialised once even when several threads arrive together, so all
// callers of attachBitmapListener share one lock.
SimpleLock& bitmapOutputsLock() {
    static SimpleLock lock;
    return lock;
}

// Callers pass their own __LINE__, so the exception tells which operation was used. As this never
// returns, they need no return value.
[[noreturn]] void placeholderUsed(const i32 line) {
    Tulmar::Detail::throwStopException("BitmapListeners.cpp", line);
}

} // namespace

void StopRenderOnMapChangeListener::bitmapChanged(const String& fileName) {
    mCallback(fileName);
}

HackBitmapIo* attachBitmapListener(Bitmap& bitmap, const String& name, WeakPtr<IBitmapListener> listener) {
    // Held by a raw pointer because the bitmap takes it over as an output and deletes it.
    auto* const placeholder = new HackBitmapIo(std::move(listener), name);
    LockGuard guard(bitmapOutputsLock());
    bitmap.AddOutput(placeholder);
    return placeholder;
}

void StopRenderOnMapChangeListener::registerBitmap(Bitmap* bitmap, const String& fileName) {
    // weakFromThis needs a listener that is already owned by a SharedPtr. The stored pointers may
    // dangle once a bitmap is gone, so they serve for counting and must not be followed.
    // Registering a bitmap twice gives two placeholders and two calls on its release.
    mPlaceholders.push(attachBitmapListener(*bitmap, fileName, weakFromThis()));
}

SharedPtr<StopRenderOnMapChangeListener> watchBitmapsOfTree(const TimeValue t, Texmap* texmap,
                                                            Function<void(String)> callback) {
    auto listener = makeShared<StopRenderOnMapChangeListener>(std::move(callback));
    visitTexmapTree(texmap, [&](Texmap* map) {
        // Maps without this interface yield null and are passed over, as are bitmap maps that have
        // no image at t.
        auto* bitmapMap = static_cast<BitmapTex*>(map->GetInterface(BITMAPTEX_INTERFACE));
        if (Bitmap* bitmap = bitmapMap ? bitmapMap->GetBitmap(t) : nullptr) {
            const MCHAR* name = bitmapMap->GetMapName();
            listener->registerBitmap(bitmap, String(std::wstring(name ? name : L"")));
        }
        return true;
    });
    return listener;
}

HackBitmapIo::~HackBitmapIo() {
    // Locking keeps the listener alive for the length of the call. The callback runs on the thread
    // that deletes the placeholder, during that deletion, so it must not touch the bitmap.
    if (const SharedPtr<IBitmapListener> listener = mListener.lock()) {
        try {
            listener->bitmapChanged(mFileName);
        } catch (...) {
            // 3ds Max frees the bitmap; a failing callback must not take that down.
        }
    }
}

int HackBitmapIo::ExtCount() {
    placeholderUsed(__LINE__);
}
const MCHAR* HackBitmapIo::Ext(int) {
    placeholderUsed(__LINE__);
}
const MCHAR* HackBitmapIo::LongDesc() {
    placeholderUsed(__LINE__);
}
const MCHAR* HackBitmapIo::ShortDesc() {
    placeholderUsed(__LINE__);
}
const MCHAR* HackBitmapIo::AuthorName() {
    placeholderUsed(__LINE__);
}
const MCHAR* HackBitmapIo::CopyrightMessage() {
    placeholderUsed(__LINE__);
}
const MCHAR* HackBitmapIo::OtherMessage1() {
    placeholderUsed(__LINE__);
}
const MCHAR* HackBitmapIo::OtherMessage2() {
    placeholderUsed(__LINE__);
}
unsigned int HackBitmapIo::Version() {
    placeholderUsed(__LINE__);
}
int HackBitmapIo::Capability() {
    placeholderUsed(__LINE__);
}
void HackBitmapIo::ShowAbout(HWND) {
    placeholderUsed(__LINE__);
}
BMMRES HackBitmapIo::GetImageInfo(BitmapInfo*) {
    placeholderUsed(__LINE__);
}
BitmapStorage* HackBitmapIo::Load(BitmapInfo*, Bitmap*, BMMRES*) {
    placeholderUsed(__LINE__);
}
BMMRES HackBitmapIo::OpenOutput(BitmapInfo*, Bitmap*) {
    placeholderUsed(__LINE__);
}
BMMRES HackBitmapIo::Write(int) {
    placeholderUsed(__LINE__);
}
int HackBitmapIo::Close(int) {
    placeholderUsed(__LINE__);
}

} // namespace Tulmar::Vantor
