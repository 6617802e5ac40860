/*
 * Writes the element outputs once a render is done. saveRenderElements is the entry point: it
 * filters out renders that save nothing and then picks the scene path or the bake path by mBaking.
 * The scene path first compares the host's list with the slots recorded at conversion, and a
 * single difference cancels the whole save, because slots are matched to elements by position. The
 * bake path reuses one bitmap, which is filled, written and closed for one element after another.
 */
#include "VantorMax/renderElements/RenderElementsHandler.h"

#include "VantorMax/core/LogFunctions.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/core/VfbToMax.h"
#include "VantorMax/renderElements/BakeElements.h"

#include "tulmar/core/DebugLogger.h"
#include "tulmar/io/ExternalRequests.h"
#include "vantor/render/ErrorMsg.h"
#include "vantor/render/MessageIds.h"

#include <fstream>

namespace Tulmar::Vantor {

namespace {

constexpr i32 ELEMENT_SAVE_HELP_ID = 2001;
constexpr u32 ELEMENT_COPY_FLAGS = 14;
constexpr int BAKE_FRAME = -2000000;

/// The folder of the first "FileOutput_FilePath" line of the baking tool's settings file: the text after the line's
/// first "=", as it stands (a CR before the line end belongs to the line end).
Io::Path bakeFolderFromIni(const Io::Path& iniFile) {
    // Opened as binary, so a CR stays in the text and is removed by hand below. If the file can't
    // be opened, the first getline fails and the result is an empty path.
    std::ifstream file(iniFile.toStd(), std::ios::binary);
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.find("FileOutput_FilePath") == std::string::npos) {
            continue;
        }
        // The first matching line decides, even when it has no "=". "FileOutput_FilePath=D:\out"
        // gives "D:\out".
        const size_t equals = line.find('=');
        return equals == std::string::npos ? Io::Path() : Io::Path(String::fromUtf8(line.substr(equals + 1)));
    }
    return {};
}

} // namespace

bool openElementSaveHelp() {
    openInBrowser(ErrorMsg::getFreshdeskUrl(ELEMENT_SAVE_HELP_ID));
    return false;
}

Io::Path bakeOutputDirectory() {
    FPValue result;
    // Script errors are kept quiet outside a development environment. A result that is not text,
    // such as undefined, leads on to the settings file.
    if (ExecuteMAXScriptScript(L"RTT_Data.FileOutput_FilePath", isDevelopmentEnviro() ? FALSE : TRUE, &result) &&
        (result.type == TYPE_STRING || result.type == TYPE_FILENAME) && result.s != nullptr) {
        return Io::Path(String(result.s));
    }
    const MCHAR* const folder = GetCOREInterface()->GetDir(APP_PLUGCFG_DIR);
    return bakeFolderFromIni(Io::Path(String(folder != nullptr ? folder : L"")) / Io::Path(u"BakeTexture.ini"));
}

void RenderElementsHandler::saveRenderElements(const bool allowed) {
    if (mInteractive || !mActive || !allowed) {
        return;
    }
    const SharedPtr<ISettings> settings = mCore->getSettings();
    // With a scene export path set, no element images are written.
    if (!settings->getProperty(SettingId::SCENE_EXPORT_PATH).asString().isEmpty()) {
        return;
    }
    if (mBaking) {
        saveBakeOutputs();
    } else {
        saveElementOutputs();
    }
}

void RenderElementsHandler::saveElementOutputs() {
    if (mManager == nullptr) {
        return;
    }
    const i32 now = mManager->NumRenderElements();
    const i32 before = i32(mSlots.size());
    // Equal counts are needed first, as the loop below uses one index for both lists.
    if (now != before) {
        logError(MessageId::RENDER_ELEMENT_CHANGED,
                 u"There were " + String::fromInt(before) + u" render elements before rendering, but now there are " +
                     String::fromInt(now) +
                     u". Adding/removing render elements during rendering is not supported. No render elements will "
                     u"be saved.");
        return;
    }
    bool changed = false;
    for (i32 i = 0; i < before; ++i) {
        const ElementSlot& slot = mSlots[size_t(i)];
        RenderElementBase* current = asOwnRenderElement(mManager->GetRenderElement(i));
        // Conversion left a null element in the slots of disabled and typeless elements, so the
        // current one is nulled likewise before comparing. An element switched on during the
        // render then shows up as a difference.
        if (current != nullptr && (!current->IsEnabled() || slot.number == NO_TYPE)) {
            current = nullptr;
        }
        if (current != slot.element) {
            logError(MessageId::RENDER_ELEMENT_CHANGED,
                     u"Render element #" + String::fromInt(i + 1) +
                         u" changed during rendering. Changing render elements during rendering is not supported. "
                         u"No render elements will be saved.");
            // The loop goes on, so that all changed elements are reported before the save is given
            // up.
            changed = true;
        }
    }
    if (changed) {
        return;
    }
    const IFrameBuffer& frameBuffer = *mCore->getFrameBuffer();
    for (const ElementSlot& slot : mSlots) {
        if (auto* const element = asOwnRenderElement(slot.element)) {
            element->copyElementToBitmap(frameBuffer, slot.number, frameBuffer.getOutputRegion());
        }
    }
}

void RenderElementsHandler::saveBakeOutputs() {
    const IFrameBuffer& frameBuffer = *mCore->getFrameBuffer();
    BitmapInfo info;
    info.SetWidth(frameBuffer.getSize().x);
    info.SetHeight(frameBuffer.getSize().y);
    Bitmap* const bitmap = TheManager->Create(&info);
    if (bitmap == nullptr) {
        return;
    }
    const Io::Path folder = bakeOutputDirectory();
    for (const ElementSlot& slot : mSlots) {
        // The cast also gives null for slots whose element is null, which skips what conversion
        // left out.
        auto* const element = dynamic_cast<VantorBakeElement*>(slot.element);
        if (element == nullptr || !element->IsEnabled()) {
            continue;
        }
        vfbToMax(frameBuffer, slot.number, *bitmap, frameBuffer.getOutputRegion(), ELEMENT_COPY_FLAGS);
        String file(element->GetFileName());
        // A bare name such as "wood.exr" goes into the bake folder; a name with a slash or
        // backslash is used as it stands.
        if (file.find(u"/") < 0 && file.find(u"\\") < 0) {
            file = (folder / Io::Path(file)).nativeStr();
        }
        const std::wstring name = file.toWide();
        info.SetName(name.c_str());
        const bool opened = bitmap->OpenOutput(&info) == BMMRES_SUCCESS;
        const bool written = opened && bitmap->Write(&info, BAKE_FRAME) == BMMRES_SUCCESS;
        // Closing is tried even after a failed open or write. One failed step is enough for the
        // error, and the loop then moves on to the next element.
        const bool closed = bitmap->Close(&info) != 0;
        if (!opened || !written || !closed) {
            logError(MessageId::BAKE_FOLDER, u"Render element '" + element->descriptor().className() +
                                                 u"' cannot be saved to file '" + file +
                                                 u"'. The Output Path in General Settings may be missing/incorrect.");
        }
    }
    bitmap->DeleteThis();
}

} // namespace Tulmar::Vantor
