/*
 * Loads EXR files into 3ds Max bitmaps and writes bitmaps out as EXR. `Load` decodes and checks
 * the whole image before it touches the bitmap, then hands over a float RGBA storage filled from
 * it. `OpenOutput` records the name and bitmap that `Write` later uses, so it must come first.
 * `Write` then takes one of two paths: a bitmap with a `DummyStorageIo` goes through the render's
 * own saver, and another bitmap is read back and saved as pixels.
 */
#include "VantorMax/imageFormats/VantorExr.h"

#include "VantorMax/core/MaxLogger.h"
#include "VantorMax/core/RendererServices.h"
#include "VantorMax/imageFormats/DummyStorageIo.h"
#include "VantorMax/imageFormats/ImageFormats.h"

#include "tulmar/core/Exception.h"
#include "tulmar/io/ImageIo.h"

namespace Tulmar::Vantor {

namespace {

// The code that `ProcessImageIOError` returns, not the one passed in, becomes the status. The null
// result lets `Load` return this call directly.
BitmapStorage* failLoad(BitmapInfo* info, BMMRES* status, const int code) {
    const BMMRES result = ProcessImageIOError(info, code);
    if (status != nullptr) {
        *status = result;
    }
    return nullptr;
}

} // namespace

const MCHAR* VantorExr::LongDesc() {
    // Static because the caller receives a bare pointer into the string, which has to outlive the
    // call.
    static const std::wstring description = VANTOR_EXR_FORMAT_NAME.toWide();
    return description.c_str();
}

const MCHAR* VantorExr::AuthorName() {
    return FORMAT_AUTHOR_NAME;
}

int VantorExr::Capability() {
    return int(FORMAT_CAPABILITY);
}

BitmapStorage* VantorExr::Load(BitmapInfo* info, Bitmap* bitmap, BMMRES* status) {
    if (status != nullptr) {
        *status = BMMRES_SUCCESS;
    }
    if (info == nullptr || bitmap == nullptr) {
        return failLoad(info, status, BMMRES_INVALIDUSAGE);
    }
    LoadedImage loaded;
    try {
        // Whatever `Exception` the reader throws is reported as an invalid format; its message is
        // not passed on.
        loaded = loadImage(Io::Path(String(info->Name())), ImageFormat::EXR);
    } catch (const Exception&) {
        return failLoad(info, status, BMMRES_INVALIDFORMAT);
    }
    // Multiplied in 64 bits because 65536 by 65536 pixels would already overflow 32. The signs are
    // checked separately below, as two negative sizes have a positive product.
    const i64 pixelCount = i64(loaded.width) * i64(loaded.height);
    // A damaged header must not size the array; the reader's own limit is the sane size.
    if (loaded.width < 0 || loaded.height < 0 || pixelCount > MAX_IMAGE_PIXELS ||
        i64(loaded.colour.size()) < pixelCount || i64(loaded.alpha.size()) < pixelCount) {
        return failLoad(info, status, BMMRES_INVALIDFORMAT);
    }
    BitmapImpl<Rgb> image(loaded.width, loaded.height);
    for (i32 y = 0; y < loaded.height; ++y) {
        for (i32 x = 0; x < loaded.width; ++x) {
            // The loaded arrays are stored column by column: with a height of 4, pixel (2, 1) is
            // at 2 * 4 + 1 = 9.
            const size_t source = size_t(x) * size_t(loaded.height) + size_t(y);
            Rgb pixel = loaded.colour[i32(source)];
            pixel.a = loaded.alpha[i32(source)];
            image(x, y) = pixel;
        }
    }
    // The size and type must be in `info` before `Allocate`, which sizes the storage from it.
    info->SetWidth(loaded.width);
    info->SetHeight(loaded.height);
    info->SetType(BMM_FLOAT_RGBA_32);
    info->SetGamma(1.f);

    BitmapStorage* storage = BMMCreateStorage(bitmap->Manager(), BMM_FLOAT_RGBA_32);
    if (storage == nullptr) {
        return failLoad(info, status, BMMRES_CANTSTORAGE);
    }
    if (storage->Allocate(info, bitmap->Manager(), BMM_OPEN_R) == 0) {
        // The storage is not yet attached to the bitmap, so it has to be deleted here or it would
        // leak.
        storage->DeleteThis();
        return failLoad(info, status, BMMRES_MEMORYERROR);
    }
    // From here the bitmap holds the storage, and the copy below writes through the bitmap into
    // it; the order cannot be swapped.
    bitmap->SetStorage(storage);
    copyImageToBitmap(image, *bitmap, BitmapTransferFlag::PARALLEL);
    openMode = BMM_OPEN_R;
    return storage;
}

BMMRES VantorExr::OpenOutput(BitmapInfo* info, Bitmap* bitmap) {
    return openFormatOutput(*this, info, bitmap);
}

BMMRES VantorExr::Write(const int frame) {
    const std::optional<std::wstring> name = numberedOutputName(*this, frame);
    if (!name) {
        return ProcessImageIOError(&bi, BMMRES_NUMBEREDFILENAMEERROR);
    }
    const Io::Path path{String(*name)};
    if (const DummyStorageIo* storage = findDummyStorageIo(map)) {
        // The saver belongs to the render core; once the core is gone there is nothing left to save.
        const SharedPtr<IRenderSaver> saver = storage->saver();
        // The saver tells its reason (a full disk, a folder in the way) only to the core's logger: it is caught
        // here, so that the message says why the file is missing.
        const MaxLogger::ErrorCapture reason;
        // With no saver, `save` is not called and no reason is captured, so the general storage
        // error is reported; a captured text takes precedence over it.
        if (!saver || !saver->save(path, RenderSaveOptions{})) {
            return reason.text().isEmpty() ? ProcessImageIOError(&bi, BMMRES_CANTSTORAGE)
                                           : ProcessImageIOError(&bi, reason.text().toWide().c_str());
        }
        return BMMRES_SUCCESS;
    }
    if (map == nullptr) {
        return ProcessImageIOError(&bi, BMMRES_INVALIDUSAGE);
    }
    try {
        const BitmapImpl<Rgb> image = readBitmapToImage(*map, Bucket{}, BitmapTransferFlag::PARALLEL);
        const RgbImageIterator<0> pixels(image);
        saveImage(path, pixels, true, ImageFormat::EXR, ImageSaveSettings{0, true});
    } catch (const Exception& e) {
        // Exceptions from reading or saving stop here and become a 3ds Max error with their own
        // message.
        return ProcessImageIOError(&bi, e.message().toWide().c_str());
    }
    return BMMRES_SUCCESS;
}

} // namespace Tulmar::Vantor
