/*
 * Holds one mesh file wholly in memory. The constructor reads and decodes the file into a
 * MeshFileContent, and the getters, bounding boxes, point clouds and samples are then answered
 * from that copy. A failed read is kept as an error text beside empty content, so callers look at
 * isOpened() after create(). Saving goes the other way: it gathers and checks another mesh,
 * encodes it as .vgeo, writes it, and only then replaces the content held.
 */
#include "MeshFileContent.h"
#include "ObjReader.h"
#include "VgeoFormat.h"

#include "vantor/files/IMeshFile.h"

#include <algorithm>
#include <cmath>

namespace Tulmar::Vantor::Io {

namespace {

class MeshFile final : public IMeshFile {
public:
    MeshFile(const Tulmar::Io::Path& path, const i32 axisConvention, IFileSystem& fileSystem)
        : mPath(path)
        , mAxisConvention(axisConvention)
        , mFileSystem(fileSystem) {
        // On failure mContent keeps its defaults, so sampleCount() is 0 and known() refuses every
        // index.
        Expected<MeshFileContent> content = load();
        if (content) {
            mContent = std::move(*content);
            mOpened = true;
        } else {
            mError = content.error();
        }
    }

    bool isOpened() const override { return mOpened; }
    bool topologyChanges() const override { return mContent.topologyChanges; }
    const String& errorText() const override { return mError; }
    const Tulmar::Io::Path& path() const override { return mPath; }

    f64 startTimeUs() const override { return mContent.startTimeUs; }
    f64 timeStepUs() const override { return mContent.timeStepUs; }
    i32 sampleCount() const override { return mContent.samples.size(); }
    f64 units() const override { return mContent.units; }
    String objectName() const override { return mContent.objectName; }
    String materialName() const override { return mContent.materialName; }

    AxisBox boundingBox(const i32 sample) override { return known(sample) ? mContent.samples[sample].box : AxisBox(); }

    Stack<Pos> pointCloud(const i32 sample, const f32 factor) override {
        if (!known(sample)) {
            return {};
        }
        const Stack<Pos>& cloud = mContent.samples[sample].pointCloud;
        // The factor is clamped to 0..1 and the product truncated, and the points come from the
        // front of the cloud: 10 points at 0.25 give 2.5, so the first 2 are returned.
        const i32 count = i32(f32(cloud.size()) * std::clamp(factor, 0.f, 1.f));
        Stack<Pos> points;
        points.reserve(count);
        for (i32 i = 0; i < count; ++i) {
            points.push(cloud[i]);
        }
        return points;
    }

    bool readSample(const i32 sample, IMeshSnapshotReceiver& receiver) override {
        // Counted before the range check, so refused samples count as well.
        ++mReadSampleCalls;
        if (!known(sample)) {
            return false;
        }
        mContent.samples[sample].mesh.sendTo(receiver);
        return true;
    }

    i32 readSampleCalls() const { return mReadSampleCalls; }

    // Commits only after the write succeeds. gather() fills a separate content, so a failure in
    // gathering or writing changes nothing in this object but mError. Content loaded earlier stays
    // readable then, and isOpened() can be true while errorText() is not empty.
    bool save(IMesh& source) override {
        Expected<MeshFileContent> content = gather(source);
        if (content) {
            if (const Expected<void> written = mFileSystem.writeFile(mPath, encodeVgeo(*content)); !written) {
                // A write error is folded into the content so that the one branch below reports
                // both kinds of failure.
                content = Unexpected(written.error());
            }
        }
        if (!content) {
            mError = u"Cannot save \"" + mPath.fileName() + u"\": " + content.error();
            return false;
        }
        mContent = std::move(*content);
        mOpened = true;
        mError = String();
        return true;
    }

private:
    // Guards access to the samples by a caller's index; without samples it is false for any index.
    bool known(const i32 sample) const { return sample >= 0 && sample < mContent.samples.size(); }

    Optional<String> refusedConvention() const {
        if (mAxisConvention == AXIS_Z_UP) {
            return NONE;
        }
        return u"Axis convention " + String::fromInt(mAxisConvention) + u" is not supported.";
    }

    // The convention and the extension are checked first, and the file is read only once both are
    // accepted. The result is returned rather than stored, which leaves the state to the
    // constructor.
    Expected<MeshFileContent> load() const {
        if (const Optional<String> refused = refusedConvention()) {
            return Unexpected(*refused);
        }
        // Lower case, so that .OBJ and .obj are treated alike.
        const String extension = mPath.extension().toLower();
        const String name = u"\"" + mPath.fileName() + u"\"";
        if (extension == u"vbin" || extension == u"vmesh" || extension == u"vzmesh" || extension == u"vproxy") {
            return Unexpected(u"The proxy format of " + name +
                              u" is not supported; re-export the mesh as .vgeo or .obj.");
        }
        if (extension != u"vgeo" && extension != u"obj") {
            return Unexpected(name + u" is not a proxy file (.vgeo or .obj).");
        }
        const Expected<std::string> bytes = mFileSystem.readFile(mPath);
        if (!bytes) {
            return Unexpected(bytes.error());
        }
        Expected<MeshFileContent> content = extension == u"obj" ? readObj(*bytes) : decodeVgeo(*bytes);
        if (!content) {
            return Unexpected(u"Cannot read " + name + u": " + content.error());
        }
        return content;
    }

    /// Everything the source holds, checked as a reader would check it.
    Expected<MeshFileContent> gather(IMesh& source) const {
        if (const Optional<String> refused = refusedConvention()) {
            return Unexpected(*refused);
        }
        // Narrower than load(): an .obj file can be read but not saved back.
        if (mPath.extension().toLower() != u"vgeo") {
            return Unexpected(String(u"only .vgeo files can be written."));
        }
        MeshFileContent content;
        content.startTimeUs = source.startTimeUs();
        content.timeStepUs = source.timeStepUs();
        content.units = source.units();
        content.objectName = source.objectName();
        content.materialName = source.materialName();
        const i32 count = source.sampleCount();
        if (count < 0) {
            return Unexpected(String(u"the mesh has a negative sample count."));
        }
        content.samples.reserve(count);
        for (i32 s = 0; s < count; ++s) {
            MeshFileSample& sample = content.samples.emplace();
            const String which = u"sample " + String::fromInt(s + 1) + u" of " + String::fromInt(count);
            // The snapshot acts as the receiver here, the reverse of sendTo().
            if (!source.readSample(s, sample.mesh)) {
                return Unexpected(which + u" could not be read.");
            }
            // A broken sample ends the gathering, and so the save, before anything is written.
            if (const Optional<String> fault = sample.mesh.checkIndices()) {
                return Unexpected(which + u": " + *fault);
            }
            sample.box = source.boundingBox(s);
            sample.pointCloud = source.pointCloud(s, 1.f);
            // Comparing with the first sample is enough, since samples that all match it also
            // match each other. The first one is compared with itself, so a single sample does not
            // count as changing.
            content.topologyChanges = content.topologyChanges || !sample.mesh.sameTopology(content.samples[0].mesh);
        }
        return content;
    }

    Tulmar::Io::Path mPath;
    i32 mAxisConvention;
    // Held by reference and used again by save(), so it must outlive this object.
    IFileSystem& mFileSystem;
    bool mOpened = false;
    String mError;
    MeshFileContent mContent;
    i32 mReadSampleCalls = 0;
};

} // namespace

AutoPtr<IMeshFile> IMeshFile::create(const Tulmar::Io::Path& path, const i32 axisConvention, IFileSystem& fileSystem) {
    return AutoPtr<IMeshFile>(new MeshFile(path, axisConvention, fileSystem));
}

i32 StandIn::readSampleCalls(const IMeshFile& file) {
    // MeshFile is visible only in this translation unit, so the cast has to be done here; another
    // implementation of IMeshFile yields 0.
    const auto* const own = dynamic_cast<const MeshFile*>(&file);
    return own != nullptr ? own->readSampleCalls() : 0;
}

} // namespace Tulmar::Vantor::Io
