/*
 * Implements a camera that holds one unanimated state, so its getters and setters ignore the time
 * and leave the validity interval as it came. Copying, saving and loading carry that state
 * together with the type and three display settings. Two descriptors make the same class with a
 * different starting type.
 */
#include "maxsdk/Camera.h"

#include "maxsdk/INode.h"

#include "BuiltInClass.h"
#include "NodeChunks.h"

namespace {

constexpr USHORT STATE_CHUNK = 0x4500;

// Written and read back as one value, so a change to its fields changes the format of the chunk.
struct CameraRecord {
    std::int32_t type;
    CameraState state;
    std::int32_t envDisplay, multiPass, cone;
};

} // namespace

// Gives callers an interval they can discard. It is reset on every call and shared within a
// thread, so a reference kept from an earlier call sees the reset too.
Interval& CameraObject::scratchInterval() {
    thread_local Interval scratch;
    scratch = FOREVER;
    return scratch;
}

StdCamera::StdCamera(const int type)
    : mType(type) {}

RefResult StdCamera::EvalCameraState(TimeValue, Interval&, CameraState* cs) {
    if (cs) {
        *cs = mState;
        // Derived from the camera itself, so the flag in the stored state does not matter.
        cs->isOrtho = IsOrtho();
    }
    return REF_SUCCEED;
}

// Any selector other than CAM_YON_CLIP means the near plane; SetClipDist chooses in the same way.
float StdCamera::GetClipDist(TimeValue, const int which, Interval&) {
    return which == CAM_YON_CLIP ? mState.yon : mState.hither;
}

void StdCamera::SetClipDist(TimeValue, const int which, const float value) {
    (which == CAM_YON_CLIP ? mState.yon : mState.hither) = value;
}

float StdCamera::GetEnvRange(TimeValue, const int which, Interval&) {
    return which == ENV_FAR_RANGE ? mState.farRange : mState.nearRange;
}

void StdCamera::SetEnvRange(TimeValue, const int which, const float value) {
    (which == ENV_FAR_RANGE ? mState.farRange : mState.nearRange) = value;
}

// Measures between the two node positions at time t: (0, 0, 0) and (3, 4, 0) give 5. Without a
// node or a target the earlier distance stays.
void StdCamera::UpdateTargDistance(const TimeValue t, INode* node) {
    INode* target = node ? node->GetTarget() : nullptr;
    if (target) {
        mState.tdist = (node->GetNodeTM(t).GetTrans() - target->GetNodeTM(t).GetTrans()).Length();
    }
}

void StdCamera::SetType(const int type) {
    // A type outside the range is ignored, and dependents are not told of a change.
    if (type >= FREE_CAMERA && type <= PARALLEL_CAMERA) {
        mType = type;
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }
}

RefTargetHandle StdCamera::Clone(RemapDir& remap) {
    auto* copy = new StdCamera(mType);
    copy->mState = mState;
    copy->mEnvDisplay = mEnvDisplay;
    copy->mMultiPass = mMultiPass;
    copy->mCone = mCone;
    BaseClone(this, copy, remap);
    return copy;
}

IOResult StdCamera::Save(ISave* isave) {
    return MaxStandIn::Detail::writeChunk(isave, STATE_CHUNK,
                                          CameraRecord{mType, mState, mEnvDisplay, mMultiPass, mCone});
}

// Reads chunks until no more open or a read fails. An unknown chunk is closed unread, and the
// members change only once the whole record has arrived, so a failed read leaves the camera as it
// was.
IOResult StdCamera::Load(ILoad* iload) {
    IOResult result = IO_OK;
    while (result == IO_OK && iload->OpenChunk() == IO_OK) {
        if (iload->CurChunkID() == STATE_CHUNK) {
            CameraRecord record{};
            result = MaxStandIn::Detail::readValue(iload, record);
            if (result == IO_OK) {
                mType = record.type;
                mState = record.state;
                mEnvDisplay = record.envDisplay;
                mMultiPass = record.multiPass;
                mCone = record.cone;
            }
        }
        iload->CloseChunk();
    }
    return result;
}

ClassDesc* GetFreeCameraDescriptor() {
    // One descriptor serves every call, so the returned pointer stays valid and must not be
    // deleted.
    static MaxStandIn::Detail::BuiltInClass desc(L"Free", CAMERA_CLASS_ID, SIMPLE_CAM_CLASS_ID, L"Standard",
                                                 []() -> Animatable* { return new StdCamera(FREE_CAMERA); });
    return &desc;
}

ClassDesc* GetTargetCameraDescriptor() {
    static MaxStandIn::Detail::BuiltInClass desc(L"Target", CAMERA_CLASS_ID, LOOKAT_CAM_CLASS_ID, L"Standard",
                                                 []() -> Animatable* { return new StdCamera(TARGETED_CAMERA); });
    return &desc;
}
