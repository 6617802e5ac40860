/*
 * Connects the operators once, in the constructor, by handing each one pointers to its inputs, the
 * settings store and the load operator as source of image information. Pixels are then pulled from
 * the far end: a request to an operator travels up through its inputs towards `load`.
 */
#include "base/pipeline/OperatorGraph.h"

#include "tulmar/thread/Scheduler.h"

namespace Tulmar::Vantor::Pipeline {

namespace {

// The workers of the per-pixel loops yield to the GUI.
constexpr i32 LOWEST_THREAD_PRIORITY = -2;

} // namespace

// The store is kept by address and must outlive the graph.
OperatorGraph::OperatorGraph(Settings& store, Sources sources)
    : settings(&store)
    , load(std::move(sources.loader))
    , denoise(std::move(sources.denoiserFactory)) {
    load.setSettings(settings);

    denoise.setInput(0, &load);
    denoise.setSettings(settings);

    blendDenoised.setInput(0, &load);
    blendDenoised.setInput(1, &denoise);
    blendDenoised.setSettings(settings);

    lightMix.setInput(0, &blendDenoised);
    lightMix.setSettings(settings);
    lightMix.setImageInfoProvider(&load);

    bloomGlare.setInput(0, &lightMix);
    bloomGlare.setSettings(settings);
    bloomGlare.setImageInfoProvider(&load);

    // Both inputs go back to lightMix: directly, and through bloomGlare.
    blendBloomGlare.setInput(0, &lightMix);
    blendBloomGlare.setInput(1, &bloomGlare);

    includeAlpha.setInput(0, &blendBloomGlare);

    colorMap.setInput(0, &includeAlpha);
    colorMap.setSettings(settings);

    sharpenBlur.setInput(0, &colorMap);
    sharpenBlur.setSettings(settings);

    monoToColor.setInput(0, &sharpenBlur);
    zoom.setInput(0, &monoToColor);

    // These savers read from the head of the graph, so the display operators do not alter what
    // they receive.
    const auto wireLayeredSaver = [this](auto& saver) {
        saver.setInput(0, &load);
        saver.setInput(1, &denoise);
        saver.setSettings(settings);
        saver.setImageInfoProvider(&load);
    };
    wireLayeredSaver(saveVxr);
    wireLayeredSaver(saveVxrCli);

    saveSeparate.setInput(0, &zoom);

    // Applies to the shared scheduler instance, which LoadOperator's NaN clearing also uses.
    Scheduler::highPriorityInstance().setWorkerThreadsPriority(LOWEST_THREAD_PRIORITY);
}

} // namespace Tulmar::Vantor::Pipeline
