// The renderer's choice of frame-buffer window and the saving of every channel by script.

#include "VantorMax/fbWindows/DockedFbWindow.h"
#include "VantorMax/fbWindows/MaxFbWindow.h"
#include "VantorMax/fbWindows/WxCustomFbWindow.h"
#include "VantorMax/maxApi/VantorMax.h"

namespace Tulmar::Vantor {

// Kinds other than 2 and 3 fall back to the 3ds Max window, the only one made without a scene
// look-up. The renderer must already have a core, since it is dereferenced untested.
SharedPtr<IFbWindow> createFbWindow(const i32 kind, VantorMax& renderer) {
    IRenderingCore& core = *renderer.getCore();
    switch (kind) {
    case 2:
        return WxCustomFbWindow::create(core, getSceneLookup(renderer));
    case 3:
        return DockedFbWindow::create(core, getSceneLookup(renderer));
    default:
        return MaxFbWindow::create(core);
    }
}

// The file name travels inside the BitmapInfo, next to the image 3ds Max rendered last.
void saveAllElements(IRenderingCore& core, const String& filename) {
    BitmapInfo info(filename.toWide().c_str());
    saveAllChannelsToFiles(*core.getFrameBuffer(), info, GetCOREInterface()->GetLastRenderedImage());
}

} // namespace Tulmar::Vantor
