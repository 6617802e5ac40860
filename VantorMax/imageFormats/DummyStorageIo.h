#pragma once

#include "max.h"

#include "tulmar/core/Optional.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"
#include "tulmar/math/Vector3.h"
#include "vantor/core/IRenderSaver.h"
#include "vantor/scene/CameraData.h"

namespace Tulmar::Vantor {

/// The device name under which the render output carries its `DummyStorageIo`.
extern const String DUMMY_STORAGE_DEVICE_NAME;
/// The device name of the JPEG format, the one format that keeps VR warps.
extern const String VANTOR_JPEG_FORMAT_NAME;
extern const String VANTOR_EXR_FORMAT_NAME;

/// One VR warp hotspot of the scene.
struct WarpRecord {
    /// World space; the fourth component is carried along unused.
    f32 position[4] = {0.f, 0.f, 0.f, 0.f};
    f32 size = 0.f;
    Optional<f32> radius;
    String name;
    String destinationId;
};

class WarpList {
public:
    void addWarp(const Pos& position, f32 size, Optional<f32> radius, const String& name,
                 const String& destinationId);
    void clearWarps() { mWarps.clear(); }
    const Stack<WarpRecord>& warps() const { return mWarps; }

private:
    Stack<WarpRecord> mWarps;
};

/// An output of the render output bitmap that writes nothing: it carries what the image formats need of the
/// render (its camera, the scene's VR warps and the render core's saver of the layered file).
class DummyStorageIo final : public BitmapIO {
public:
    DummyStorageIo();

    // 3ds Max never asks a mere output for its format; each of these stops.
    int ExtCount() override;
    const MCHAR* Ext(int n) override;
    const MCHAR* LongDesc() override;
    const MCHAR* ShortDesc() override;
    const MCHAR* AuthorName() override;
    const MCHAR* CopyrightMessage() override;
    unsigned int Version() override;
    int Capability() override;
    void ShowAbout(HWND parent) override;
    BitmapStorage* Load(BitmapInfo* info, Bitmap* bitmap, BMMRES* status) override;
    DWORD EvaluateConfigure() override;
    BOOL LoadConfigure(void* data, DWORD size) override;
    BOOL SaveConfigure(void* data) override;
    BMMRES GetImageInfo(BitmapInfo* info) override;

    /// Keeps the saver (weakly: the render core owns it), forgets the warps and copies the camera.
    void setCameraData(const WeakPtr<IRenderSaver>& saver, const CameraData& camera);
    /// A copy (for 3ds Max's heap) with the same state, warps, camera and saver.
    DummyStorageIo* clone() const;
    /// Warps are worth keeping: there are some and the camera renders a VR sphere.
    bool hasVrWarps() const;

    WarpList& warpList() { return mWarps; }
    const WarpList& warpList() const { return mWarps; }
    const CameraData& cameraData() const { return mCamera; }
    /// The saver, or null once its render core is gone.
    SharedPtr<IRenderSaver> saver() const { return mSaver.lock(); }

private:
    WarpList mWarps;
    CameraData mCamera;
    WeakPtr<IRenderSaver> mSaver;
};

/// The bitmap's `DummyStorageIo`, or null (also for a null bitmap).
DummyStorageIo* findDummyStorageIo(const Bitmap* bitmap);
/// Adds a copy of `source`'s `DummyStorageIo` (if any) to `target`'s outputs. With `chosen`, a format that cannot
/// keep the warps of a VR render is warned about.
void copyDummyStorageIo(const Bitmap* source, Bitmap* target, const BitmapInfo* chosen);
void removeDummyStorageIo(Bitmap* bitmap);

} // namespace Tulmar::Vantor
