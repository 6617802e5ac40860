/*
 * Keeps the list of material browser filters and asks them whether a class or an object may be
 * shown. An item passes when no enabled filter refuses it, so an empty list lets everything
 * through. The one manager is created and registered as a core interface on the first call of
 * browserFilterManager.
 */
#include "maxsdk/BrowserFilter.h"

#include "maxsdk/CoreInterfaces.h"

#include <algorithm>

namespace MaxStandIn {

namespace {

class FilterManager : public IMtlBrowserFilter_Manager {
public:
    FilterManager()
        : IMtlBrowserFilter_Manager(IMTLBROWSERFILTER_MANAGER_INTERFACE_ID, L"IMtlBrowserFilter_Manager", 0, nullptr,
                                    0) {}

    bool AddFilter(IMtlBrowserFilter& filter) override {
        // Filters are compared by address, so adding the same object twice is refused and its
        // Registered is not called again.
        if (std::find(mFilters.begin(), mFilters.end(), &filter) != mFilters.end()) {
            return false;
        }
        mFilters.push_back(&filter);
        filter.Registered();
        return true;
    }
    bool RemoveFilter(IMtlBrowserFilter& filter) override {
        const auto found = std::find(mFilters.begin(), mFilters.end(), &filter);
        if (found == mFilters.end()) {
            return false;
        }
        // Erased before the callback, so the filter is already off the list when Unregistered
        // runs.
        mFilters.erase(found);
        filter.Unregistered();
        return true;
    }
    int GetNumberFilters() override { return int(mFilters.size()); }
    IMtlBrowserFilter* GetFilter(const int i) override {
        return i >= 0 && i < GetNumberFilters() ? mFilters[size_t(i)] : nullptr;
    }
    bool Include(ClassDesc& classDesc, const DWORD flags) override {
        return std::all_of(mFilters.begin(), mFilters.end(), [&](IMtlBrowserFilter* filter) {
            return !filter->Enabled() || filter->Include(classDesc, flags);
        });
    }
    bool Include(MtlBase& mtlBase, const DWORD flags) override {
        return std::all_of(mFilters.begin(), mFilters.end(), [&](IMtlBrowserFilter* filter) {
            return !filter->Enabled() || filter->Include(mtlBase, flags);
        });
    }

private:
    // The pointers are not owned; a filter has to be removed before it is destroyed.
    std::vector<IMtlBrowserFilter*> mFilters;
};

} // namespace

IMtlBrowserFilter_Manager& browserFilterManager() {
    // Kept for the process: plug-ins may remove their filters while it ends.
    static FilterManager* const manager = [] {
        auto* made = new FilterManager();
        RegisterCOREInterface(made);
        return made;
    }();
    return *manager;
}

} // namespace MaxStandIn
