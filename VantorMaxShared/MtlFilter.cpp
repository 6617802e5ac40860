#include "VantorMaxShared/MtlFilter.h"

#include "VantorMaxShared/ClassDesc.h"

namespace Tulmar::Vantor {

namespace {

// Constant-initialised, so the filter exists before any other static of the library asks for it.
constinit VantorMtlFilter theFilter;
constinit FilterHolder theHolder;

} // namespace

bool VantorMtlFilter::Enabled() {
    if (!mEnabled) {
        return false;
    }
    // Asked without creating a renderer: the question must not change which renderer is current.
    Renderer* renderer = GetCOREInterface11()->GetCurrentRenderer(false);
    return renderer && renderer->ClassID() == VANTOR_RENDERER_CLASS_ID;
}

IMtlBrowserFilter* FilterHolder::GetSubMtlBrowserFilter() {
    return &theFilter;
}

IMtlBrowserFilter* FilterHolder::GetSubMapBrowserFilter() {
    return &theFilter;
}

VantorMtlFilter& vantorMtlFilter() {
    return theFilter;
}

FilterHolder& filterHolder() {
    return theHolder;
}

} // namespace Tulmar::Vantor
