#pragma once

// The sources the proxy's tests write their files from.

#include "tulmar/io/Path.h"
#include "vantor/files/IMesh.h"
#include "vantor/files/MeshSample.h"

namespace ProxyTest {

/// `count` samples, 160 ticks (one frame at 30 fps) apart, each made by `sample`; the stored cloud is the sample's
/// vertices unless `cloud` says otherwise.
class TestMeshSource : public Tulmar::Vantor::Io::IMesh {
public:
    explicit TestMeshSource(Tulmar::i32 count, Tulmar::f64 units = 0.)
        : mCount(count)
        , mUnits(units) {}

    Tulmar::f64 startTimeUs() const override { return 0.; }
    Tulmar::f64 timeStepUs() const override { return 160. / 0.0048; }
    Tulmar::i32 sampleCount() const override { return mCount; }
    Tulmar::f64 units() const override { return mUnits; }
    Tulmar::String objectName() const override { return u"Box01"; }
    Tulmar::String materialName() const override { return u"[none]"; }
    Tulmar::Vantor::AxisBox boundingBox(Tulmar::i32 index) override;
    Tulmar::Stack<Tulmar::Pos> pointCloud(Tulmar::i32 index, Tulmar::f32) override { return cloud(index); }
    bool readSample(Tulmar::i32 index, Tulmar::Vantor::Io::IMeshSnapshotReceiver& receiver) override;

    virtual Tulmar::Vantor::Io::MeshSnapshot sample(Tulmar::i32 index) const = 0;
    virtual Tulmar::Stack<Tulmar::Pos> cloud(Tulmar::i32 index) const { return sample(index).positions; }

private:
    Tulmar::i32 mCount;
    Tulmar::f64 mUnits;
};

/// The triangle (x, 0, 0), (x + 1, 0, 0), (x, 1, 0) with one normal.
Tulmar::Vantor::Io::MeshSnapshot triangleSample(Tulmar::f32 x);
/// The unit quad from (x, 0, 0) to (x + 1, 1, 0) as two triangles with one normal.
Tulmar::Vantor::Io::MeshSnapshot quadSample(Tulmar::f32 x);

/// Writes `source` as the proxy file `path` with the render core's writer; false when it refuses.
bool writeProxyFile(Tulmar::Vantor::Io::IMesh& source, const Tulmar::Io::Path& path);

} // namespace ProxyTest
