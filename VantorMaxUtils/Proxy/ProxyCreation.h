#pragma once

#include "tulmar/core/Optional.h"
#include "tulmar/core/String.h"
#include "tulmar/io/Path.h"

#include "max.h"

namespace Tulmar::Vantor {

class Proxy;

enum class CreateProxyResult : i32 { SUCCESS = 0, FAILURE = 1, CANCELLED = 2 };

/// Writes the render mesh of `node` over frames `frameFrom` to `frameTo` (`samplesPerFrame` samples each) as the
/// proxy file `path`, with the progress bar. The file is written beside the target under a temporary name and
/// renamed over it only once it is complete: a failed or cancelled creation leaves an existing file at `path` as it
/// was. A range without samples fails and writes nothing. `errorOut` (when given) receives the reason of a failure.
CreateProxyResult createFileFromObject(const Tulmar::Io::Path& path, INode* node, i32 frameFrom, i32 frameTo,
                                       u64 pointCloudSize, i32 samplesPerFrame, String* errorOut = nullptr);

/// Makes `proxy` show a new proxy file of `node`: the proxy is unloaded, the file created; on success every node of
/// the proxy takes the source's material, wire colour, render flags and transform, "filename" is `path` and the
/// frame offset the file's start. A failure clears "filename" and says why (unless 3ds Max runs quietly).
CreateProxyResult createProxyFromNode(Proxy& proxy, const Tulmar::Io::Path& path, INode* node, i32 frameFrom,
                                      i32 frameTo, u64 pointCloudSize, i32 samplesPerFrame);

/// Re-saves every older proxy file (".vbin", ".vmesh", ".obj", ".vzmesh") under `root`, its sub-folders too, as a
/// ".vgeo" file beside it; sources stay untouched and an existing ".vgeo" is never overwritten. Answers the report
/// "Successfully resaved <n> proxies." with the failures listed after it.
String batchResaveProxies(const Tulmar::Io::Path& root);

/// Asks for a folder and re-saves its proxies (the rollout's "Batch convert..."), showing the report.
void batchResaveProxiesUi(Proxy& proxy);

/// Makes a mesh object of the proxy's samples at the current time, with one node "<name>-mesh" for each node of the
/// proxy that takes that node's material, wire colour, render flags and transform. False, after telling the user
/// (unless 3ds Max runs quietly), when the proxy has no mesh to give.
bool duplicateProxyToMesh(Proxy& proxy);

} // namespace Tulmar::Vantor
