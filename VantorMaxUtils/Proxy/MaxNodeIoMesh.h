#pragma once

#include "vantor/files/IMesh.h"

#include "max.h"

namespace Tulmar::Vantor {

/// Ticks per sample of a proxy made with `samplesPerFrame` samples per frame: at least one tick.
i32 proxyTicksPerSample(i32 samplesPerFrame);

/// How many samples a proxy of frames `frameFrom` to `frameTo` holds (0 or less for an empty range).
i64 proxySampleCount(i32 frameFrom, i32 frameTo, i32 samplesPerFrame);

/// The mesh source a proxy file is written from: a node's render mesh at the times of the samples. Asking for a
/// sample shows the progress and handles the user's cancel request (asked to confirm unless 3ds Max runs quietly).
class MaxNodeIoMesh : public Io::IMesh {
public:
    MaxNodeIoMesh(INode* node, i32 frameFrom, i32 frameTo, i32 samplesPerFrame, u64 pointCloudSize);
    ~MaxNodeIoMesh() override;

    f64 startTimeUs() const override;
    f64 timeStepUs() const override;
    i32 sampleCount() const override { return mSampleCount; }
    f64 units() const override;
    String objectName() const override { return mObjectName; }
    String materialName() const override { return mMaterialName; }

    AxisBox boundingBox(i32 sample) override;
    Stack<Pos> pointCloud(i32 sample, f32 factor) override;
    bool readSample(i32 sample, Io::IMeshSnapshotReceiver& receiver) override;

    /// Whether the user cancelled the creation.
    bool isCancelled() const { return mCancelled; }

private:
    /// The node's render mesh for `sample` (the current one is kept); null when the object has none.
    ::Mesh* meshOf(i32 sample);
    void releaseMesh();
    /// The progress of `sample`, and the user's answer to a cancel request; false once cancelled.
    bool goOn(i32 sample);

    INode* mNode;
    /// In ticks, wider than a time: a frame far out (above about 13.4 million) still gives its start.
    i64 mStart;
    i32 mTicksPerSample;
    i32 mSampleCount;
    String mObjectName;
    String mMaterialName;
    u64 mPointCloudSize;
    i32 mCurrentSample = -1;
    ::Mesh* mMesh = nullptr;
    bool mDeleteMesh = false;
    bool mCancelled = false;
};

} // namespace Tulmar::Vantor
