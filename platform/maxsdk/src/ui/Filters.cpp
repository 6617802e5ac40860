/*
 * Keeps the registered selection and display filters in registration order and answers whether a
 * node may be shown. The lists hold plain pointers and delete nothing, so a filter has to be
 * unregistered before it is destroyed.
 */
#include "maxsdk/Filters.h"

#include "maxsdk/INode.h"

#include <algorithm>
#include <vector>

namespace MaxStandIn {
namespace {

// Each filter type gets a list of its own, as the static belongs to the template instance.
template <typename T> std::vector<T*>& filters() {
    static std::vector<T*> list;
    return list;
}

template <typename T> BOOL add(T* filter) {
    if (!filter || std::find(filters<T>().begin(), filters<T>().end(), filter) != filters<T>().end()) {
        return FALSE;
    }
    filters<T>().push_back(filter);
    return TRUE;
}

// An index outside the list gives null. Unregistering a filter moves the later ones down by one.
template <typename T> T* at(const int i) {
    return i >= 0 && i < int(filters<T>().size()) ? filters<T>()[size_t(i)] : nullptr;
}

} // namespace

BOOL registerSelectFilterCallback(SelectFilterCallback* filter) {
    return add(filter);
}
BOOL registerDisplayFilterCallback(DisplayFilterCallback* filter) {
    return add(filter);
}
void unregisterSelectFilterCallback(SelectFilterCallback* filter) {
    std::erase(filters<SelectFilterCallback>(), filter);
}
void unregisterDisplayFilterCallback(DisplayFilterCallback* filter) {
    std::erase(filters<DisplayFilterCallback>(), filter);
}
int selectFilterCount() {
    return int(filters<SelectFilterCallback>().size());
}
int displayFilterCount() {
    return int(filters<DisplayFilterCallback>().size());
}
SelectFilterCallback* selectFilter(const int i) {
    return at<SelectFilterCallback>(i);
}
DisplayFilterCallback* displayFilter(const int i) {
    return at<DisplayFilterCallback>(i);
}

// One active filter that finds the node invisible is enough to hide it; filters that are off have
// no say, and without filters the node shows. A missing node or object is passed on as class IDs
// of zero.
bool displayFiltersShow(INode* node) {
    Object* object = node ? node->GetObjectRef() : nullptr;
    const SClass_ID sid = object ? object->SuperClassID() : 0;
    const Class_ID cid = object ? object->ClassID() : Class_ID(0, 0);
    return std::none_of(filters<DisplayFilterCallback>().begin(), filters<DisplayFilterCallback>().end(),
                        [&](DisplayFilterCallback* f) { return f->on && !f->IsVisible(sid, cid, node); });
}

} // namespace MaxStandIn
