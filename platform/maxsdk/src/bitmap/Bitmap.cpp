/*
 * A Bitmap passes pixel access on to the one storage it owns and writes images through a list of
 * outputs it owns as well. OpenOutput has the manager create a format object and lists it only
 * once it opened; Write and Close then find it again by device and name. Without a storage the
 * size is 0 and pixel transfers return 0. Display shows no window itself: it records the call with
 * the manager and keeps the state that RefreshWindow and UnDisplay work on.
 */
#include "maxsdk/Bitmap.h"

#include "maxsdk/BitmapManager.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

namespace {

// Compares without regard to case. The loop stops at the end of the shorter text, so the last
// comparison holds only if both ended: "ab" and "abc" differ there.
bool sameText(const MCHAR* a, const MCHAR* b) {
    for (; *a && *b; ++a, ++b) {
        if (std::towlower(wint_t(*a)) != std::towlower(wint_t(*b))) {
            return false;
        }
    }
    return *a == *b;
}

// Zero and negative values pass unchanged, since pow of a negative base with a fractional exponent
// is NaN.
float linear(const float v, const float gamma) {
    return v > 0.f ? std::pow(v, gamma) : v;
}

} // namespace

Bitmap::Bitmap(BitmapManager* manager)
    : mManager(manager) {}

Bitmap::~Bitmap() {
    // Outputs go first: their destructors may still look at the bitmap.
    std::vector<BitmapIO*> outputs;
    // With the member list emptied first, a destructor that calls RemoveOutput finds nothing, so
    // no output is deleted twice and the loop is not disturbed.
    outputs.swap(mOutputs);
    for (BitmapIO* output : outputs) {
        delete output;
    }
    if (mStorage) {
        mStorage->DeleteThis();
    }
}

int Bitmap::Width() const {
    return mStorage ? mStorage->Width() : 0;
}

int Bitmap::Height() const {
    return mStorage ? mStorage->Height() : 0;
}

float Bitmap::Aspect() const {
    return mStorage ? mStorage->Info().Aspect() : 1.f;
}

DWORD Bitmap::Flags() const {
    return mStorage ? mStorage->GetFlags() : 0;
}

bool Bitmap::IsHighDynamicRange() const {
    return mStorage && mStorage->IsHighDynamicRange();
}

// Takes ownership of the storage and deletes the previous one. Setting the current storage again
// must leave it alone, or the bitmap would keep a deleted object.
BOOL Bitmap::SetStorage(BitmapStorage* storage) {
    if (!storage) {
        return FALSE;
    }
    if (storage != mStorage) {
        if (mStorage) {
            mStorage->DeleteThis();
        }
        mStorage = storage;
    }
    return TRUE;
}

int Bitmap::GetPixels(const int x, const int y, const int n, BMM_Color_fl* out) const {
    return mStorage ? mStorage->GetPixels(x, y, n, out) : 0;
}

int Bitmap::PutPixels(const int x, const int y, const int n, const BMM_Color_fl* in) {
    return mStorage ? mStorage->PutPixels(x, y, n, in) : 0;
}

int Bitmap::GetPixels(const int x, const int y, const int n, BMM_Color_64* out) const {
    return mStorage ? mStorage->GetPixels(x, y, n, out) : 0;
}

int Bitmap::PutPixels(const int x, const int y, const int n, const BMM_Color_64* in) {
    return mStorage ? mStorage->PutPixels(x, y, n, in) : 0;
}

int Bitmap::GetLinearPixels(const int x, const int y, const int n, BMM_Color_fl* out) const {
    if (!GetPixels(x, y, n, out)) {
        return 0;
    }
    // The storage exists here because GetPixels succeeded. High dynamic range pixels are taken as
    // linear already; others are raised to the file's gamma, so 0.5 at gamma 2.2 becomes about
    // 0.218. Alpha is not a color and stays as it is.
    if (!mStorage->IsHighDynamicRange()) {
        const float gamma = mStorage->Info().GetEffectiveGamma();
        for (int i = 0; i < n; ++i) {
            out[i].r = linear(out[i].r, gamma);
            out[i].g = linear(out[i].g, gamma);
            out[i].b = linear(out[i].b, gamma);
        }
    }
    return 1;
}

int Bitmap::GetLinearPixels(const int x, const int y, const int n, BMM_Color_64* out) const {
    if (!out || n < 0) {
        return 0;
    }
    std::vector<BMM_Color_fl> row(static_cast<size_t>(n));
    if (!GetLinearPixels(x, y, n, row.data())) {
        return 0;
    }
    // Clamps to 0..1 before scaling, since a WORD would wrap on larger values: 0.5 gives 32768,
    // 1.7 gives 65535, and negatives and NaN give 0.
    const auto word = [](const float v) { return WORD(std::lround((v > 0.f ? std::min(v, 1.f) : 0.f) * 65535.f)); };
    for (int i = 0; i < n; ++i) {
        out[i] = BMM_Color_64{word(row[size_t(i)].r), word(row[size_t(i)].g), word(row[size_t(i)].b),
                              word(row[size_t(i)].a)};
    }
    return 1;
}

// Copies row by row through float colors, so the two storages may have different pixel types, but
// the sizes must be equal.
BOOL Bitmap::CopyImage(Bitmap* from) {
    if (!from || !from->mStorage || !mStorage || from->Width() != Width() || from->Height() != Height()) {
        return FALSE;
    }
    std::vector<BMM_Color_fl> row(static_cast<size_t>(Width()));
    for (int y = 0; y < Height(); ++y) {
        from->GetPixels(0, y, Width(), row.data());
        PutPixels(0, y, Width(), row.data());
    }
    return TRUE;
}

void Bitmap::Fill(const BMM_Color_fl& color) {
    if (!mStorage) {
        return;
    }
    const std::vector<BMM_Color_fl> row(size_t(Width()), color);
    for (int y = 0; y < Height(); ++y) {
        PutPixels(0, y, Width(), row.data());
    }
}

BMMRES Bitmap::OpenOutput(BitmapInfo* bi) {
    if (!bi) {
        return BMMRES_INVALIDUSAGE;
    }
    BitmapIO* io = mManager ? mManager->CreateIo(*bi) : nullptr;
    if (!io) {
        return BMMRES_NODRIVER;
    }
    // The format starts from the full description; its OpenOutput takes what it needs.
    io->bi = *bi;
    // FindOutput compares this device later, so an output chosen by its extension also gets the
    // name of its format. It has to be set before the format opens, because CopyImageInfo leaves
    // the device alone.
    if (!*io->bi.Device()) {
        io->bi.SetDevice(io->LongDesc());
    }
    const BMMRES result = io->OpenOutput(bi, this);
    // A format that failed to open is not in the list yet, so it has to be deleted here.
    if (result != BMMRES_SUCCESS) {
        delete io;
        return result;
    }
    mOutputs.push_back(io);
    return BMMRES_SUCCESS;
}

// An empty device or name in `bi` matches anything; with both empty the first output is returned.
BitmapIO* Bitmap::FindOutput(const BitmapInfo* bi) const {
    if (!bi) {
        return nullptr;
    }
    for (BitmapIO* output : mOutputs) {
        const bool deviceMatches = !*bi->Device() || sameText(output->bi.Device(), bi->Device());
        const bool nameMatches = !*bi->Name() || sameText(output->bi.Name(), bi->Name());
        if (deviceMatches && nameMatches) {
            return output;
        }
    }
    return nullptr;
}

BitmapIO* Bitmap::FindOutput(const MCHAR* device) const {
    BitmapInfo bi;
    bi.SetDevice(device ? device : L"");
    // An empty device would act as a wildcard in the other overload, so it is answered with null
    // here.
    return device && *device ? FindOutput(&bi) : nullptr;
}

BitmapIO* Bitmap::GetOutput(const int i) const {
    return i >= 0 && i < NumOutputs() ? mOutputs[size_t(i)] : nullptr;
}

BMMRES Bitmap::Write(BitmapInfo* bi, const int frame) {
    BitmapIO* output = FindOutput(bi);
    if (!output) {
        return BMMRES_INVALIDUSAGE;
    }
    output->bi.SetCurrentFrame(frame);
    return output->Write(frame);
}

BMMRES Bitmap::WriteAll(const int frame) {
    BMMRES first = BMMRES_SUCCESS;
    // Runs over a copy of the list, so an output added during a Write does not invalidate the
    // iteration. Every output is written even after a failure, and the first failure is what the
    // caller gets.
    for (BitmapIO* output : std::vector<BitmapIO*>(mOutputs)) {
        output->bi.SetCurrentFrame(frame);
        const BMMRES result = output->Write(frame);
        if (first == BMMRES_SUCCESS) {
            first = result;
        }
    }
    return first;
}

// The output is removed and deleted even when its Close reports failure; 0 also means that no
// output matched.
int Bitmap::Close(BitmapInfo* bi, const int flag) {
    BitmapIO* output = FindOutput(bi);
    if (!output) {
        return 0;
    }
    const int result = output->Close(flag);
    RemoveOutput(output, TRUE);
    return result;
}

int Bitmap::CloseAll(const int flag) {
    int result = 1;
    while (!mOutputs.empty()) {
        BitmapIO* output = mOutputs.front();
        // A failed close does not stop the loop; each output is removed regardless, which is also
        // what ends it.
        if (!output->Close(flag)) {
            result = 0;
        }
        RemoveOutput(output, TRUE);
    }
    return result;
}

// The bitmap owns the output from here on. A second entry for the same object is refused, as it
// would lead to a double delete.
BOOL Bitmap::AddOutput(BitmapIO* output) {
    if (!output || std::find(mOutputs.begin(), mOutputs.end(), output) != mOutputs.end()) {
        return FALSE;
    }
    mOutputs.push_back(output);
    return TRUE;
}

BOOL Bitmap::RemoveOutput(BitmapIO* output, const BOOL deleteIt) {
    const auto at = std::find(mOutputs.begin(), mOutputs.end(), output);
    if (at == mOutputs.end()) {
        return FALSE;
    }
    // Erased before deletion, so the destructor no longer finds the output in the list. Without
    // `deleteIt` ownership goes back to the caller.
    mOutputs.erase(at);
    if (deleteIt) {
        delete output;
    }
    return TRUE;
}

int Bitmap::Display(const MCHAR* title, const int position, const BOOL autonomous, const BOOL savebutton,
                    CropCallback* crop, Bitmap*) {
    TheManager->recordDisplay({this, title ? title : L"", position, autonomous, savebutton});
    mDisplayed = TRUE;
    mDisplayTitle = MSTR(title ? title : L"");
    mDisplayPosition = position;
    // The callback is not owned and must stay valid until UnDisplay, which calls it.
    mCrop = crop;
    return 1;
}

int Bitmap::UnDisplay() {
    if (mCrop && mDisplayed) {
        mCrop->OnClose();
    }
    mDisplayed = FALSE;
    // Cleared so that a second UnDisplay does not report the closing again.
    mCrop = nullptr;
    return 1;
}

void Bitmap::RefreshWindow(RECT* rect) {
    if (!mDisplayed) {
        return;
    }
    ++mRefreshCount;
    // Without a rectangle the whole image counts as refreshed, {0, 0, 640, 480} for a 640 by 480
    // bitmap.
    mLastRefresh = rect ? *rect : RECT{0, 0, Width(), Height()};
}

void Bitmap::Changed(const ULONG flags) {
    if (mNotify) {
        mNotify->Changed(flags);
    }
}
