#include "Render.h"

#include "Session.h"

#include <maxsdk/BitmapIO.h>
#include <maxsdk/Interface.h>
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

} // namespace

std::string renderScene(const std::string& output, const Session& session, std::ostream& out) {
    const std::string extension = std::filesystem::path(output).extension().string();
    ClassDesc* format = extension.size() > 1 ? session.imageFormat(extension.substr(1)) : nullptr;
    if (!format) {
        return "no registered image format writes \"" + extension + "\" files";
    }
    std::string error;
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
    // A run of progress reports is shown by its last one: a renderer reports once per row or tile.
    const std::vector<std::wstring>& calls = progress.calls();
    for (size_t i = 0; i < calls.size(); ++i) {
        const bool runGoesOn =
            i + 1 < calls.size() && calls[i].starts_with(L"progress ") && calls[i + 1].starts_with(L"progress ");
        if (!runGoesOn) {
            out << "render\t" << MaxStandIn::toUtf8(calls[i]) << '\n';
        }
    }
    if (!rendered) {
        return MaxStandIn::toUtf8(failure.empty() ? L"The renderer could not render the frame." : failure);
    }
    out << "render\t" << output << '\n';
    return "";
}

} // namespace MaxHost
