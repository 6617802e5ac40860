#include "gui/windows/ElementLookup.h"

#include "base/image/ElementNames.h"
#include "base/pipeline/OperatorUtils.h"

#include <exception>
#include <iostream>

namespace Tulmar::Vantor::Pipeline {

Optional<ElementInfo> findElement(IOperator& source, const String& name) {
    return findElement(source.getElements(), name);
}

Stack<ElementInfo> filterElements(IOperator& source, const ElementPredicate& keep) {
    Stack<ElementInfo> kept;
    for (ElementInfo& element : source.getElements()) {
        if (keep(element)) {
            kept.push(std::move(element));
        }
    }
    return kept;
}

} // namespace Tulmar::Vantor::Pipeline

namespace Tulmar::Vantor::Wx {

Stack<ElementInfo> displayableElements(Pipeline::IOperator& display) {
    return Pipeline::filterElements(display, [](const ElementInfo& element) {
        return (element.flags & ElementInfo::HIDDEN) == 0 && Pipeline::isColorElement(element);
    });
}

ElementInfo currentElement(Pipeline::IOperator& display, const String& selected) {
    if (Optional<ElementInfo> found = Pipeline::findElement(display, selected)) {
        return *found;
    }
    if (Optional<ElementInfo> beauty = Pipeline::findElement(display, ElementNames::BEAUTY_LAYER)) {
        return *beauty;
    }
    return {};
}

Pipeline::ElementRenderer makeElementRenderer(Function<String()> selectedName, Pipeline::IOperator& source) {
    return [selectedName = std::move(selectedName), &source](const Bucket& region, const f32 zoom) {
        // Painting must not block on a running job: the latest results are shown, and a repaint follows the job.
        // A failing stage leaves the region to the canvas's placeholder, as no result does: the canvas paints
        // inside wx's event handling, which must not see an exception.
        try {
            return Pipeline::computeColorWaiting(source, selectedName(), region, zoom,
                                                 ImageOperatorsFlags(ImageOperatorsFlag::MULTITHREADED));
        } catch (const std::exception& error) {
            std::cerr << "The image could not be computed: " << error.what() << '\n';
            return Pipeline::OptionalColor();
        }
    };
}

} // namespace Tulmar::Vantor::Wx
