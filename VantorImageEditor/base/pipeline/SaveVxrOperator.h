#pragma once

#include "base/pipeline/VxrSaverBase.h"

namespace Tulmar::Vantor::Pipeline {

/// Writes, on its own thread, the loaded image (input 0) with the denoised copies of its elements (input 1) and the
/// current post-processing settings as one layered EXR file, so that opening the file again restores the edit.
/// Passes its input's image through unchanged.
class SaveVxrOperator : public VxrSaverBase {
public:
    explicit SaveVxrOperator(Saver saver = {})
        : VxrSaverBase(std::move(saver)) {}
    ~SaveVxrOperator() override { shutDown(); }

    /// Starts saving to `path`; the result arrives through the callbacks.
    void save(Io::Path path) { request(std::move(path)); }

protected:
    void run() override;
};

} // namespace Tulmar::Vantor::Pipeline
