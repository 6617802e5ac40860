/*
 * Attaches render data to a 3ds Max bitmap by posing as one of its outputs. The shared device name
 * ties the parts together: the constructor sets it, findDummyStorageIo searches for it, and the
 * copy and remove functions build on that search. Copying clones the storage, so source and target
 * bitmaps each hold their own.
 */
#include "VantorMax/imageFormats/DummyStorageIo.h"

#include "VantorMax/core/LogFunctions.h"

#include "tulmar/core/Exception.h"

namespace Tulmar::Vantor {

const String DUMMY_STORAGE_DEVICE_NAME(u"Dummy Storage Device");
const String VANTOR_JPEG_FORMAT_NAME(u"Vantor JPEG Image Format");
const String VANTOR_EXR_FORMAT_NAME(u"Vantor EXR Image Format");

namespace {

constexpr i32 WARP_FORMAT_MESSAGE = 51;
const char16_t* const SOURCE = u"imageFormats/DummyStorageIo";

// Being noreturn, it lets the overrides below omit a return value. Each passes a different number,
// which tells in the exception which one was called.
[[noreturn]] void notAFormat(const i32 line) {
    throw StopException(SOURCE, line);
}

} // namespace

void WarpList::addWarp(const Pos& position, const f32 size, const Optional<f32> radius, const String& name,
                       const String& destinationId) {
    WarpRecord record;
    record.position[0] = position.x;
    record.position[1] = position.y;
    record.position[2] = position.z;
    record.size = size;
    record.radius = radius;
    record.name = name;
    record.destinationId = destinationId;
    mWarps.push(std::move(record));
}

DummyStorageIo::DummyStorageIo() {
    bi.SetDevice(DUMMY_STORAGE_DEVICE_NAME.toWide().c_str());
}

int DummyStorageIo::ExtCount() {
    notAFormat(31);
}
const MCHAR* DummyStorageIo::Ext(int) {
    notAFormat(32);
}
const MCHAR* DummyStorageIo::LongDesc() {
    notAFormat(33);
}
const MCHAR* DummyStorageIo::ShortDesc() {
    notAFormat(34);
}
const MCHAR* DummyStorageIo::AuthorName() {
    notAFormat(35);
}
const MCHAR* DummyStorageIo::CopyrightMessage() {
    notAFormat(36);
}
unsigned int DummyStorageIo::Version() {
    notAFormat(37);
}
int DummyStorageIo::Capability() {
    notAFormat(38);
}
void DummyStorageIo::ShowAbout(HWND) {
    notAFormat(39);
}
BitmapStorage* DummyStorageIo::Load(BitmapInfo*, Bitmap*, BMMRES*) {
    notAFormat(43);
}
DWORD DummyStorageIo::EvaluateConfigure() {
    notAFormat(45);
}
BOOL DummyStorageIo::LoadConfigure(void*, DWORD) {
    notAFormat(46);
}
BOOL DummyStorageIo::SaveConfigure(void*) {
    notAFormat(47);
}
BMMRES DummyStorageIo::GetImageInfo(BitmapInfo*) {
    notAFormat(48);
}

void DummyStorageIo::setCameraData(const WeakPtr<IRenderSaver>& saver, const CameraData& camera) {
    mSaver = saver;
    // The warps of the earlier render go here, so new ones must be added after this call.
    mWarps.clearWarps();
    mCamera = camera;
}

DummyStorageIo* DummyStorageIo::clone() const {
    auto* copy = new DummyStorageIo();
    // The state is copied field by field, including the inherited bi, map and openMode; a new
    // member has to be added here or clones will lack it.
    copy->bi = bi;
    copy->map = map;
    copy->openMode = openMode;
    copy->mWarps = mWarps;
    copy->mCamera = mCamera;
    copy->mSaver = mSaver;
    return copy;
}

bool DummyStorageIo::hasVrWarps() const {
    return !mWarps.warps().empty() && mCamera.get(mCamera.vrEnabled) && mCamera.get(mCamera.type) == CameraType::SPHERICAL;
}

DummyStorageIo* findDummyStorageIo(const Bitmap* bitmap) {
    if (bitmap == nullptr) {
        return nullptr;
    }
    BitmapInfo device;
    device.SetDevice(DUMMY_STORAGE_DEVICE_NAME.toWide().c_str());
    // The cast gives null both when no output has this device name and when the one found is of
    // another type.
    return dynamic_cast<DummyStorageIo*>(bitmap->FindOutput(&device));
}

void copyDummyStorageIo(const Bitmap* source, Bitmap* target, const BitmapInfo* chosen) {
    const DummyStorageIo* storage = findDummyStorageIo(source);
    if (storage == nullptr || target == nullptr) {
        return;
    }
    DummyStorageIo* copy = storage->clone();
    target->AddOutput(copy);
    // The warning comes after the copy was added, so it does not prevent the save. A spherical VR
    // camera with one warp triggers it for the EXR format but not for the Vantor JPEG format.
    if (chosen != nullptr && String(chosen->Device()) != VANTOR_JPEG_FORMAT_NAME && copy->hasVrWarps()) {
        logWarningWithAction(WARP_FORMAT_MESSAGE,
                             u"The currently selected file output format cannot store VR Warp metadata. To embed "
                             u"Warp data in the output image, select Vantor JPEG Image Format from the drop-down "
                             u"list in the Save dialog.",
                             NONE, 1);
    }
}

void removeDummyStorageIo(Bitmap* bitmap) {
    // A null bitmap or one without the storage is left alone, so repeated calls do no harm.
    if (DummyStorageIo* storage = findDummyStorageIo(bitmap)) {
        bitmap->RemoveOutput(storage, TRUE);
    }
}

} // namespace Tulmar::Vantor
