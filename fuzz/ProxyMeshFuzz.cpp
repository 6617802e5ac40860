// The proxy's mesh files through the render core's reader, as a proxy opens them: the first input byte picks the
// format (even: ".vgeo", odd: the proxy's ".obj"), the rest is the file. Every sample of a file that opens is read.

#include "FuzzSupport.h"

#include "vantor/files/IMeshFile.h"
#include "vantor/files/MeshSample.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, const size_t size) {
    if (size == 0) {
        return 0;
    }
    const Tulmar::Io::Path path = Tulmar::Fuzz::writeInput(data + 1, size - 1, data[0] % 2 == 0 ? "vgeo" : "obj");
    namespace Files = Tulmar::Vantor::Io;
    const Tulmar::AutoPtr<Files::IMeshFile> file = Files::IMeshFile::create(path, Files::IMeshFile::AXIS_Z_UP,
                                                                           Files::getSystemFileSystem());
    if (!file->isOpened()) {
        Tulmar::Fuzz::touch(file->errorText().data(), size_t(file->errorText().size()) * 2);
        return 0;
    }
    Tulmar::Fuzz::touchValue(file->topologyChanges());
    for (Tulmar::i32 sample = 0; sample < file->sampleCount(); ++sample) {
        Files::MeshSnapshot snapshot;
        Tulmar::Fuzz::touchValue(file->readSample(sample, snapshot));
        Tulmar::Fuzz::touchValue(snapshot.positions.size());
        Tulmar::Fuzz::touchValue(snapshot.faces.size());
        Tulmar::Fuzz::touchValue(file->boundingBox(sample));
    }
    return 0;
}
