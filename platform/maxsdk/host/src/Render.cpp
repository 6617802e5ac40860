/*
 * Renders the scene and the material editor's sample slots, and prints what happened as
 * tab-separated lines. A render to a file first looks up an image format for the extension and
 * then a renderer, so a bad name fails before a frame is computed. The scene path sets the output
 * file on the interface for the quick render, while the sample path writes the slot's preview
 * itself. Saving a rendered frame needs one left by an earlier render. Reasons for failure come
 * back as strings, empty on success, except when slots are refreshed, where they are printed.
 */
#include "Render.h"

#include "Session.h"

#include <maxsdk/BitmapIO.h>
#include <maxsdk/BitmapManager.h>
#include <maxsdk/Interface.h>
#include <maxsdk/MtlEditorPreview.h>
#include <maxsdk/ParamTypes.h>
#include <maxsdk/RenderElements.h>
#include <maxsdk/RendererQuickRender.h>
#include <maxsdk/SceneText.h>

#include <chrono>
#include <filesystem>

namespace MaxHost {

namespace {

/// The production renderer: the one assigned, else one made of the only registered renderer class.
Renderer* productionRenderer(std::string& error) {
    Interface* ip = GetCOREInterface();
    if (Renderer* assigned = ip->GetRenderer(RS_Production, false)) {
        return assigned;
    }
    ClassDirectory& classes = ip->GetDllDir().ClassDir();
    std::vector<ClassDesc*> renderers;
    for (int i = 0; i < classes.Count(); ++i) {
        if (classes[i]->CD()->SuperClassID() == RENDERER_CLASS_ID) {
            renderers.push_back(classes[i]->CD());
        }
    }
    // Only a single registered class leaves no choice to make. None and several both fail, each
    // with its own message.
    if (renderers.size() != 1) {
        error = renderers.empty() ? "no renderer is registered"
                                  : std::to_string(renderers.size()) +
                                        " renderers are registered: name one in the scene description's \"render\"";
        return nullptr;
    }
    auto* renderer = static_cast<Renderer*>(ip->CreateInstance(RENDERER_CLASS_ID, renderers[0]->ClassID()));
    // Assigned so that a later call finds this renderer through GetRenderer instead of making
    // another.
    ip->AssignRenderer(RS_Production, renderer);
    if (!renderer) {
        error = "the renderer class made no renderer";
    }
    return renderer;
}

/// The image format that writes `output`, or null with the reason.
ClassDesc* imageFormatFor(const std::string& output, const Session& session, std::string& error) {
    const std::string extension = std::filesystem::path(output).extension().string();
    // The extension comes with its dot, so ".png" is looked up as "png". A name without an
    // extension, or ending in a bare dot, has nothing to look up and fails.
    ClassDesc* format = extension.size() > 1 ? session.imageFormat(extension.substr(1)) : nullptr;
    if (!format) {
        error = "no registered image format writes \"" + extension + "\" files";
    }
    return format;
}

/// The material editor's renderer: its own when one is assigned, else the production renderer.
Renderer* editorRenderer(std::string& error) {
    Renderer* renderer = MaxStandIn::mtlEditorRenderer();
    return renderer ? renderer : productionRenderer(error);
}

/// Prints the renderer's reports; a run of progress reports is shown by its last one, since a
/// renderer reports once per row or tile.
void printReports(const MaxStandIn::RecordingProgress& progress, std::ostream& out) {
    const std::vector<std::wstring>& calls = progress.calls();
    // A report is held back only when it and the next one are both progress reports. Progress 1, 2
    // and 3 followed by another kind of report prints progress 3 and that report; a report of
    // another kind in between starts a new run.
    for (size_t i = 0; i < calls.size(); ++i) {
        const bool runGoesOn =
            i + 1 < calls.size() && calls[i].starts_with(L"progress ") && calls[i + 1].starts_with(L"progress ");
        if (!runGoesOn) {
            out << "render\t" << MaxStandIn::toUtf8(calls[i]) << '\n';
        }
    }
}

/// Names the file of each enabled render element that has none beside `output`; the files of all
/// enabled elements, in order.

std::vector<std::string> nameElementFiles(const std::string& output) {
    const std::filesystem::path path(output);
    std::vector<std::string> files;
    IRenderElementMgr* manager = GetCurRenderElementMgr();
    // When render elements are switched off as a whole, the loop does not run and the list stays
    // empty.
    for (int i = 0; manager->GetElementsActive() && i < manager->NumRenderElements(); ++i) {
        IRenderElement* element = manager->GetRenderElement(i);
        PBBitmap* own = nullptr;
        element->GetPBBitmap(own);
        if (!element->IsEnabled()) {
            continue;
        }
        if (!own || own->fileName.isNull()) {
            // For the output "/out/a.png" and an element called "Shadow" this gives
            // "/out/a_Shadow.png". A file name the element already has is kept.
            const std::filesystem::path file = path.parent_path() / (path.stem().string() + "_" +
                                                                     MaxStandIn::toUtf8(element->ElementName()) +
                                                                     path.extension().string());
            PBBitmap named(MSTR(MaxStandIn::fromUtf8(file.string())));
            PBBitmap* value = &named;
            element->SetPBBitmap(value);
            // Read back after setting, so the list takes the name from the element's own bitmap.
            element->GetPBBitmap(own);
        }
        if (own) {
            files.push_back(MaxStandIn::toUtf8(own->fileName.data()));
        }
    }
    return files;
}

} // namespace

std::string renderScene(const std::string& output, const Session& session, std::ostream& out, RenderRun& run) {
    std::string error;
    if (!imageFormatFor(output, session, error)) {
        return error;
    }
    Renderer* renderer = productionRenderer(error);
    if (!renderer) {
        return error;
    }
    const std::vector<std::string> elementFiles = nameElementFiles(output);
    // An element may carry its own file name with another extension than the output, so each needs
    // its own format check.
    for (const std::string& file : elementFiles) {
        if (!imageFormatFor(file, session, error)) {
            return error;
        }
    }
    Interface* ip = GetCOREInterface();
    const std::wstring file = MaxStandIn::fromUtf8(output);
    // These settings are shared through the interface. They are cleared right after the render,
    // ahead of the failure return, so a failed frame does not leave saving switched on.
    ip->SetRendSaveFile(TRUE);
    ip->SetRendFileName(file.c_str());
    ip->SetRendShowVFB(FALSE);
    MaxStandIn::RecordingProgress recording;
    MaxStandIn::RecordingProgress& progress = run.progress ? *run.progress : recording;
    std::wstring failure;
    // The error list may already hold entries from earlier work. With 2 entries before the render
    // and 5 after it, only those at 2, 3 and 4 are printed.
    const size_t ioErrorsBefore = TheManager->ioErrors().size();
    const auto start = std::chrono::steady_clock::now();
    const int rendered = MaxStandIn::quickRender(renderer, TIME_PosInfinity, nullptr, &progress, run.camera, &failure);
    // Set before the outcome is looked at, so a failed render reports its time too.
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ip->SetRendSaveFile(FALSE);
    ip->SetRendFileName(L"");
    if (!run.quiet) {
        printReports(progress, out);
    }
    if (!rendered) {
        return MaxStandIn::toUtf8(failure.empty() ? L"The renderer could not render the frame." : failure);
    }
    // 3ds Max shows what the image formats reported while the scene's files loaded; the host says it, quiet or not.
    const std::vector<BitmapManager::IoError>& ioErrors = TheManager->ioErrors();
    for (size_t i = ioErrorsBefore; i < ioErrors.size(); ++i) {
        out << "render\timage error " << MaxStandIn::toUtf8(ioErrors[i].text.empty()
                                                                  ? ioErrors[i].fileName + L": error " +
                                                                        std::to_wstring(ioErrors[i].code)
                                                                  : ioErrors[i].text)
            << '\n';
    }
    // The list is filled in a quiet run as well; quiet only replaces the printed list with an
    // empty one.
    run.written.push_back(output);
    run.written.insert(run.written.end(), elementFiles.begin(), elementFiles.end());
    for (const std::string& written : run.quiet ? std::vector<std::string>() : run.written) {
        out << "render\t" << written << '\n';
    }
    return "";
}

std::string saveRenderedFrame(const std::string& file, const std::string& format, const Session& session) {
    std::string error;
    // The extension matters only when no format is named. A named format is left to OpenOutput,
    // which answers BMMRES_NODRIVER when there is none by that name.
    if (format.empty() && !imageFormatFor(file, session, error)) {
        return error;
    }
    Bitmap* frame = GetCOREInterface()->GetLastRenderedImage();
    if (!frame) {
        return "there is no rendered frame";
    }
    BitmapInfo bi(MaxStandIn::fromUtf8(file).c_str());
    bi.SetDevice(MaxStandIn::fromUtf8(format).c_str());
    BMMRES result = frame->OpenOutput(&bi);
    if (result == BMMRES_NODRIVER) {
        return "no registered image format is named \"" + format + "\"";
    }
    // Close is paired with a successful open only. It completes the file after a good write and
    // abandons it otherwise, while result keeps the write's outcome for the message.
    if (result == BMMRES_SUCCESS) {
        result = frame->Write(&bi, BMM_SINGLEFRAME);
        frame->Close(&bi, result == BMMRES_SUCCESS ? BMM_CLOSE_COMPLETE : BMM_CLOSE_ABANDON);
    }
    return result == BMMRES_SUCCESS ? "" : "the frame could not be written (error " + std::to_string(result) + ")";
}

std::string renderSampleSlot(const int slot, const std::string& output, const Session& session, std::ostream& out,
                             std::string& result) {
    std::string error;
    if (!imageFormatFor(output, session, error)) {
        return error;
    }
    Renderer* renderer = editorRenderer(error);
    if (!renderer) {
        return error;
    }
    MaxStandIn::RecordingProgress progress;
    std::wstring failure;
    const int rendered = MaxStandIn::renderSampleSlot(renderer, slot, TIME_PosInfinity, MaxStandIn::SAMPLE_SLOT_SIZE,
                                                      &progress, &failure);
    printReports(progress, out);
    Bitmap* preview = MaxStandIn::sampleSlotPreview(slot);
    const std::wstring file = MaxStandIn::fromUtf8(output);
    // A preview the renderer drew and then declined (a message drawn into it) is what the editor shows.
    std::wstring unwritten;
    // Success depends on a preview being written, not on the value of rendered. Without a preview
    // the renderer's failure is the reason; with one that cannot be written, the writer's is.
    if (!preview || !MaxStandIn::writeBitmapFile(preview, file.c_str(), unwritten)) {
        return MaxStandIn::toUtf8(preview ? unwritten : failure);
    }
    out << "render\t" << output << '\n';
    // The return value tells whether the file was written, and result whether the renderer
    // finished. A declined preview therefore returns an empty string with "not rendered: ..." in
    // result.
    result = rendered ? "done" : "not rendered: " + MaxStandIn::toUtf8(failure);
    return "";
}

void refreshSampleSlots(std::ostream& out) {
    for (int slot = 0; slot < NUM_MATERIAL_SLOTS; ++slot) {
        // A slot that has no preview yet is left alone; only an existing preview that is out of
        // date is rendered again.
        if (!MaxStandIn::sampleSlotPreview(slot) || !MaxStandIn::sampleSlotOutOfDate(slot)) {
            continue;
        }
        std::string error;
        std::wstring failure;
        Renderer* renderer = editorRenderer(error);
        // Without a renderer the render call is skipped and error holds the reason; otherwise
        // failure does. The loop goes on to the next slot in both cases.
        const int rendered = renderer && MaxStandIn::renderSampleSlot(renderer, slot, TIME_PosInfinity,
                                                                      MaxStandIn::SAMPLE_SLOT_SIZE, nullptr, &failure);
        out << "slot\t" << slot << '\t'
            << (rendered ? "rendered again" : "not rendered: " + (renderer ? MaxStandIn::toUtf8(failure) : error))
            << '\n';
    }
}

} // namespace MaxHost
