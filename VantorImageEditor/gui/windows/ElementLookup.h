#pragma once

#include "base/pipeline/IOperator.h"
#include "tulmar/core/Function.h"

namespace Tulmar::Vantor::Pipeline {

using ElementPredicate = Function<bool(const ElementInfo& element)>;
/// What the canvas and the clipboard pull: the shown element over a region at a zoom, or nothing.
using ElementRenderer = Function<OptionalColor(const Bucket& region, f32 zoom)>;

/// The first of the operator's elements whose name equals `name` exactly (case-sensitive), if any.
Optional<ElementInfo> findElement(IOperator& source, const String& name);
/// The operator's elements that `keep` accepts, in the operator's order.
Stack<ElementInfo> filterElements(IOperator& source, const ElementPredicate& keep);

} // namespace Tulmar::Vantor::Pipeline

namespace Tulmar::Vantor::Wx {

/// The elements the element box lists: shown colour elements (RGB or RGBA, not hidden).
Stack<ElementInfo> displayableElements(Pipeline::IOperator& display);
/// The element named `selected`; a stale name falls back to the beauty, and without a beauty to an empty RGB one.
ElementInfo currentElement(Pipeline::IOperator& display, const String& selected);
/// Pulls the element that `selectedName` names at the time of each call, without waiting for a running job.
Pipeline::ElementRenderer makeElementRenderer(Function<String()> selectedName, Pipeline::IOperator& source);

} // namespace Tulmar::Vantor::Wx
