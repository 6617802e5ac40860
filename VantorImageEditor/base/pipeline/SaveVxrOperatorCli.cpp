/*
 * Saves either all elements or one extracted element as a layered EXR. save() stores the selector
 * under the same lock as the path, and run() copies both back together, so a run does not mix two
 * requests. The selection is checked before pixels are requested. An extracted element takes the
 * beauty layer's name, and its squared and denoised layers are renamed along with it.
 */
#include "base/pipeline/SaveVxrOperatorCli.h"

#include "base/image/ElementNames.h"
#include "base/pipeline/OperatorUtils.h"
#include "base/pipeline/VxrImageBuilder.h"

namespace Tulmar::Vantor::Pipeline {

namespace {

const String ALL_ELEMENTS = u"*";

/// The passes a file with one extracted element keeps beside it: the weights and the denoiser's auxiliary passes
/// with their squared layers.
const Stack<String>& auxiliaryLayers() {
    static const Stack<String> layers = [] {
        Stack<String> names{ElementNames::WEIGHT_CHANNEL};
        for (const char16_t* pass : {u"VisibleNormals", u"VisibleDiffuse", u"Hybrid", u"HairIds"}) {
            names.push(pass);
            names.push(ElementNames::squaredName(pass));
        }
        return names;
    }();
    return layers;
}

} // namespace

void SaveVxrOperatorCli::save(String selector, Io::Path path) {
    // request() calls the lambda before it returns, so the parameter can be captured by reference.
    request(std::move(path), [&] { mSelector = std::move(selector); });
}

void SaveVxrOperatorCli::run() {
    String selector;
    const Io::Path path = beginRun([&] { selector = mSelector; });

    const bool all = selector == ALL_ELEMENTS;
    const String layer = ElementNames::toLayerName(selector);
    bool savable = false;
    for (const ElementInfo& e : input(0).getElements()) {
        // For "*" one savable element is enough to go on; a named element must be savable itself,
        // so a hidden or single-channel one is refused.
        savable = savable || (isSavableAlone(e) && (all || e.name == layer));
    }
    if (!savable) {
        throw Exception(all ? String(u"There are no render elements that can be saved to Vantor EXR.")
                            : u"Render element " + layer.quoted() + u" cannot be saved to Vantor EXR.\n" +
                                  u"The element either does not exist, or saving such element alone is not "
                                  u"supported.");
    }

    VxrImageBuilder builder(input(0), *imageInfo());
    if (all) {
        builder.copyImage(input(0), input(1));
    } else {
        // The filter picks from what the input has, so an auxiliary layer the image lacks is
        // skipped without an error.
        builder.copyElements(
            input(0), [](const ElementInfo& e) { return auxiliaryLayers().contains(e.name); },
            [](const String& name) { return name; });
        const String squared = ElementNames::squaredName(layer);
        builder.copyElements(
            input(0), [&](const ElementInfo& e) { return e.name == layer || e.name == squared; },
            [&](const String& name) {
                return name == squared ? ElementNames::squaredName(ElementNames::BEAUTY_LAYER)
                                       : ElementNames::BEAUTY_LAYER;
            });
        // Input 1 lists the denoised copy under the element's plain name; without HAS_DENOISED
        // nothing is added.
        builder.copyElements(
            input(1),
            [&](const ElementInfo& e) { return e.name == layer && (e.flags & ElementInfo::HAS_DENOISED) != 0; },
            [](const String&) { return ElementNames::DENOISED_PREFIX; });
    }
    finishRun(builder, path);
}

} // namespace Tulmar::Vantor::Pipeline
