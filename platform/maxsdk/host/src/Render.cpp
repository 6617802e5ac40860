#include "Render.h"

#include "Session.h"

#include <maxsdk/BitmapIO.h>
#include <maxsdk/Interface.h>
#include <maxsdk/MtlEditorPreview.h>
#include <maxsdk/RendererQuickRender.h>
#include <maxsdk/SceneText.h>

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
    if (renderers.size() != 1) {
        error = renderers.empty() ? "no renderer is registered"
                                  : std::to_string(renderers.size()) +
                                        " renderers are registered: name one in the scene description's \"render\"";
        return nullptr;
    }
    auto* renderer = static_cast<Renderer*>(ip->CreateInstance(RENDERER_CLASS_ID, renderers[0]->ClassID()));
    ip->AssignRenderer(RS_Production, renderer);
    if (!renderer) {
        error = "the renderer class made no renderer";
    }
    return renderer;
}

/// The image format that writes `output`, or null with the reason.
ClassDesc* imageFormatFor(const std::string& output, const Session& session, std::string& error) {
    const std::string extension = std::filesystem::path(output).extension().string();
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
    for (size_t i = 0; i < calls.size(); ++i) {
        const bool runGoesOn =
            i + 1 < calls.size() && calls[i].starts_with(L"progress ") && calls[i + 1].starts_with(L"progress ");
        if (!runGoesOn) {
            out << "render\t" << MaxStandIn::toUtf8(calls[i]) << '\n';
        }
    }
}

} // namespace

std::string renderScene(const std::string& output, const Session& session, std::ostream& out) {
    std::string error;
    if (!imageFormatFor(output, session, error)) {
        return error;
    }
    Renderer* renderer = productionRenderer(error);
    if (!renderer) {
        return error;
    }
    Interface* ip = GetCOREInterface();
    const std::wstring file = MaxStandIn::fromUtf8(output);
    ip->SetRendSaveFile(TRUE);
    ip->SetRendFileName(file.c_str());
    ip->SetRendShowVFB(FALSE);
    MaxStandIn::RecordingProgress progress;
    std::wstring failure;
    const int rendered = MaxStandIn::quickRender(renderer, TIME_PosInfinity, nullptr, &progress, nullptr, &failure);
    ip->SetRendSaveFile(FALSE);
    ip->SetRendFileName(L"");
    printReports(progress, out);
    if (!rendered) {
        return MaxStandIn::toUtf8(failure.empty() ? L"The renderer could not render the frame." : failure);
    }
    out << "render\t" << output << '\n';
    return "";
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
    if (!preview || !MaxStandIn::writeBitmapFile(preview, file.c_str(), unwritten)) {
        return MaxStandIn::toUtf8(preview ? unwritten : failure);
    }
    out << "render\t" << output << '\n';
    result = rendered ? "done" : "not rendered: " + MaxStandIn::toUtf8(failure);
    return "";
}

void refreshSampleSlots(std::ostream& out) {
    for (int slot = 0; slot < NUM_MATERIAL_SLOTS; ++slot) {
        if (!MaxStandIn::sampleSlotPreview(slot) || !MaxStandIn::sampleSlotOutOfDate(slot)) {
            continue;
        }
        std::string error;
        std::wstring failure;
        Renderer* renderer = editorRenderer(error);
        const int rendered = renderer && MaxStandIn::renderSampleSlot(renderer, slot, TIME_PosInfinity,
                                                                      MaxStandIn::SAMPLE_SLOT_SIZE, nullptr, &failure);
        out << "slot\t" << slot << '\t'
            << (rendered ? "rendered again" : "not rendered: " + (renderer ? MaxStandIn::toUtf8(failure) : error))
            << '\n';
    }
}

} // namespace MaxHost
