/*
 * Saves the whole edit: takes the request, copies both inputs, then writes settings and file.
 */
#include "base/pipeline/SaveVxrOperator.h"

namespace Tulmar::Vantor::Pipeline {

void SaveVxrOperator::run() {
    const Io::Path path = beginRun();
    VxrImageBuilder builder(input(0), *imageInfo());
    builder.copyImage(input(0), input(1));
    finishRun(builder, path);
}

} // namespace Tulmar::Vantor::Pipeline
