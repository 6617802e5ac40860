#pragma once

#include "base/image/ChannelImage.h"

#include <ImathBox.h>

namespace Tulmar::Vantor {

/// Reads the parts after the first of a multi-part EXR file into `image` as further channels, so that layers a tool
/// stored as separate parts open together with the first part's. Each such part must hold flat pixels over `window`,
/// the first part's data window; a file with a part that does not is refused with a message naming those parts, as
/// their layers would otherwise be lost without a word. A single-part file (by its `version` field) is not read again.
void readFurtherExrParts(const Io::Path& path, i32 version, const Imath::Box2i& window, ChannelImage& image);

} // namespace Tulmar::Vantor
