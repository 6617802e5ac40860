#pragma once

#include "base/pipeline/BlendBloomGlareOperator.h"
#include "base/pipeline/BlendDenoisedOperator.h"
#include "base/pipeline/BloomGlareOperator.h"
#include "base/pipeline/ColorMapOperator.h"
#include "base/pipeline/DenoiseOperator.h"
#include "base/pipeline/IncludeAlphaOperator.h"
#include "base/pipeline/LightMixOperator.h"
#include "base/pipeline/LoadOperator.h"
#include "base/pipeline/MonoToColorOperator.h"
#include "base/pipeline/SaveSeparateOperator.h"
#include "base/pipeline/SaveVxrOperator.h"
#include "base/pipeline/SaveVxrOperatorCli.h"
#include "base/pipeline/SharpenBlurOperator.h"
#include "base/pipeline/ZoomOperator.h"

namespace Tulmar::Vantor::Pipeline {

/// The editor's one pipeline: every operator, wired once at construction. The display chain runs Load → Denoise
/// and its blend → LightMix → BloomGlare and its blend → IncludeAlpha → ColorMap → SharpenBlur → MonoToColor →
/// Zoom; the layered EXR savers store the loaded and denoised layers; the separate-file saver stores what the
/// display shows. Built and destroyed on the GUI thread; destruction in reverse member order stops and joins each
/// asynchronous operator's thread before the operators it reads from go.
class OperatorGraph : public Noncopyable {
public:
    /// Where the pixels come from; empty members take the layered EXR reader and the render core's denoisers.
    struct Sources {
        LoadOperator::Loader loader;
        DenoiseOperator::Factory denoiserFactory;
    };

    explicit OperatorGraph(Settings& settings, Sources sources = {});

    Settings* const settings;
    LoadOperator load;
    DenoiseOperator denoise;
    BlendDenoisedOperator blendDenoised;
    LightMixOperator lightMix;
    BloomGlareOperator bloomGlare;
    BlendBloomGlareOperator blendBloomGlare;
    IncludeAlphaOperator includeAlpha;
    ColorMapOperator<> colorMap;
    SharpenBlurOperator sharpenBlur;
    MonoToColorOperator monoToColor;
    /// The display end.
    ZoomOperator zoom;
    SaveVxrOperator saveVxr;
    SaveVxrOperatorCli saveVxrCli;
    SaveSeparateOperator saveSeparate;
};

} // namespace Tulmar::Vantor::Pipeline
