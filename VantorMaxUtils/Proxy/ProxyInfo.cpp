/*
 * Builds the statistics text from two independent sources: the proxy's mesh file and the mesh held
 * for the viewport. Either can be missing while the other is present, so the two parts are tested
 * separately, and only a proxy without a file object ends early.
 */
#include "VantorMaxUtils/Proxy/ProxyInfo.h"

#include "VantorMaxShared/ParamBlockHelpers.h"
#include "VantorMaxUtils/Proxy/Proxy.h"

#include "tulmar/string/Format.h"

namespace Tulmar::Vantor {

String proxyInfoText(Proxy& proxy) {
    const Io::IMeshFile* const file = proxy.getFile();
    if (file == nullptr) {
        return u"[No proxy loaded]";
    }
    String text;
    if (file->isOpened()) {
        const i32 count = file->sampleCount();
        // Zero samples and one sample both count as static, as a duration needs at least two.
        if (count < 2) {
            text += u"Static proxy\r\n";
        } else {
            const f64 stepTicks = proxyFileTicks(file->timeStepUs());
            text += u"Animated proxy\r\n";
            if (file->topologyChanges()) {
                text += u" Changing topology\r\n";
            }
            text += u" Samples: " + Str::getFormatted(count);
            text += u" Duration:\r\n";
            // Each sample counts for one full step: 30 samples of 160 ticks make 4800 ticks, which
            // is 1.0 second, or 30.0 frames at 160 ticks per frame.
            text += u"  Seconds: " + String::fromDouble(stepTicks * count / TIME_TICKSPERSEC, 1) + u"\r\n";
            text += u"  Frames: " + String::fromDouble(stepTicks * count / GetTicksPerFrame(), 1) + u"\r\n";
        }
        const String path = proxy.getLoadedPath().genericStr();
        if (path != readPbString(proxy.GetParamBlock(0), PROXY_FILENAME, 0)) {
            text += u" Path: " + path + u"\r\n";
        }
    } else {
        text += u"Error: " + file->errorText();
    }
    text += u"\r\n";
    const ::Mesh& mesh = proxy.getViewportMesh();
    // An empty viewport mesh is taken as the sign that nothing is held in memory.
    if (mesh.getNumVerts() == 0) {
        text += u"Unloaded from RAM\r\n";
    } else {
        text += u"Loaded in RAM\r\n";
        text += u" Vertices: " + Str::getFormatted(mesh.getNumVerts()) + u"\r\n";
        text += u" Faces: " + Str::getFormatted(mesh.getNumFaces());
    }
    return text;
}

} // namespace Tulmar::Vantor
