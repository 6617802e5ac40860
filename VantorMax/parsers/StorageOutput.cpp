/*
 * Finds the bitmap's storage output or attaches a new one; looking first keeps repeated calls from
 * adding a second output.
 */
#include "VantorMax/parsers/StorageOutput.h"

#include "VantorMax/imageFormats/DummyStorageIo.h"

namespace Tulmar::Vantor {

DummyStorageIo* attachStorageOutput(Bitmap* output, IRenderingCore& core) {
    if (output == nullptr) {
        return nullptr;
    }
    DummyStorageIo* storage = findDummyStorageIo(output);
    if (storage == nullptr) {
        storage = new DummyStorageIo();
        output->AddOutput(storage);
    }
    // Also runs for a reused output, whose camera data may have changed since.
    storage->setCameraData(core.getRenderSaver(), core.getScene()->cameraData());
    return storage;
}

} // namespace Tulmar::Vantor
