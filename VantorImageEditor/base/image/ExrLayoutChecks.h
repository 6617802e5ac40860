#pragma once

#include "base/image/ExrHeaderScan.h"

namespace Tulmar::Vantor {

/// Refuses, with the user's text (as `Tulmar::Exception`), the parts that `scanExrHeaders` found in a file of
/// `fileSize` bytes when their pixels cannot be opened: an empty data window, more pixels than a channel holds,
/// more memory than the computer has (OpenEXR's own buffers for `threads` decoding threads counted), tiles far
/// larger than their image, or more pixel data than the file can hold at the best its compression can do. OpenEXR
/// sizes its buffers from these declarations before it reads a byte of pixel data, so the loader calls this first.
void checkExrLayouts(const std::vector<ExrPartLayout>& parts, i64 fileSize, i32 threads);

} // namespace Tulmar::Vantor
