#pragma once

#include "max.h"

#include "tulmar/core/Function.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"

namespace Tulmar::Vantor {

class HackBitmapIo;

/// Told when 3ds Max releases a bitmap it watches.
class IBitmapListener : public EnableSharedFromThis<IBitmapListener> {
public:
    virtual ~IBitmapListener() = default;
    virtual void bitmapChanged(const String& fileName) = 0;
};

/// Calls its callback with the file name of every watched bitmap that 3ds Max releases (its file
/// was reloaded, say). It watches a bitmap by attaching a placeholder output (`HackBitmapIo`) to
/// it: a bitmap destroys its outputs with itself. Placeholders hold the listener weakly, so once the
/// listener is gone a released bitmap calls nothing. Made shared (makeShared).
class StopRenderOnMapChangeListener final : public IBitmapListener {
public:
    explicit StopRenderOnMapChangeListener(Function<void(String fileName)> callback)
        : mCallback(std::move(callback)) {}

    void bitmapChanged(const String& fileName) override;
    /// Attaches a placeholder for `fileName` to `bitmap` (`attachBitmapListener`) and keeps count of it.
    void registerBitmap(Bitmap* bitmap, const String& fileName);
    /// How many placeholders the listener attached (some may be gone with their bitmaps).
    i32 placeholderCount() const { return mPlaceholders.size(); }

private:
    Function<void(String)> mCallback;
    /// Not owned: each bitmap owns its outputs.
    Stack<HackBitmapIo*> mPlaceholders;
};

/// Attaches `listener`, held weakly, to `bitmap` under `name`: the listener hears when 3ds Max deletes the bitmap.
/// Serialised over the process, as maps are converted on several threads at once and a bitmap's outputs are not
/// guarded. The placeholder it answers belongs to the bitmap.
HackBitmapIo* attachBitmapListener(Bitmap& bitmap, const String& name, WeakPtr<IBitmapListener> listener);

/// A listener with `callback` that watches the image at `t` of every bitmap map in `texmap`'s tree.
SharedPtr<StopRenderOnMapChangeListener> watchBitmapsOfTree(TimeValue t, Texmap* texmap,
                                                            Function<void(String fileName)> callback);

/// The output a listener attaches to a watched bitmap. It is never used as an output: its
/// destruction, with the bitmap, tells the listener (while that still lives), and every output
/// operation it overrides is a broken invariant that stops.
class HackBitmapIo final : public BitmapIO {
public:
    HackBitmapIo(WeakPtr<IBitmapListener> listener, String fileName)
        : mListener(std::move(listener))
        , mFileName(std::move(fileName)) {}
    ~HackBitmapIo() override;

    int ExtCount() override;
    const MCHAR* Ext(int) override;
    const MCHAR* LongDesc() override;
    const MCHAR* ShortDesc() override;
    const MCHAR* AuthorName() override;
    const MCHAR* CopyrightMessage() override;
    const MCHAR* OtherMessage1() override;
    const MCHAR* OtherMessage2() override;
    unsigned int Version() override;
    int Capability() override;
    void ShowAbout(HWND) override;
    BMMRES GetImageInfo(BitmapInfo*) override;
    BitmapStorage* Load(BitmapInfo*, Bitmap*, BMMRES*) override;
    BMMRES OpenOutput(BitmapInfo*, Bitmap*) override;
    BMMRES Write(int) override;
    int Close(int) override;

private:
    WeakPtr<IBitmapListener> mListener;
    String mFileName;
};

} // namespace Tulmar::Vantor
