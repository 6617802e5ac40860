#pragma once

#include "max.h"

#include "tulmar/core/Base.h"

namespace Tulmar::Vantor {

/// The material-browser filter of the system's materials and maps: while the system's renderer is
/// the current renderer, the browser offers only the classes the renderer can render. One instance
/// per library (`vantorMtlFilter`); main thread only.
class VantorMtlFilter : public IMtlBrowserFilter, public Noncopyable {
public:
    constexpr VantorMtlFilter() = default;

    Interface_ID GetID() override { return IMTLBROWSERFILTER_INTERFACE_ID; }
    const MCHAR* FilterName() override { return L"VantorMtlFilter"; }
    /// Only while the flag is set and the system's renderer is current.
    bool Enabled() override;
    void Enable(const bool enable) override { mEnabled = enable; }
    void Registered() override {}
    void Unregistered() override {}
    /// Existing materials and maps are always offered.
    BOOL Include(MtlBase&, DWORD) override { return TRUE; }
    BOOL Include(ClassDesc& classDesc, const DWORD flags) override { return includeImpl(classDesc, flags); }

    /// The include rule for a class; flag bit 1 set asks about materials, clear about maps.
    bool includeImpl(ClassDesc& classDesc, DWORD flags);
    /// Whether the include rule hides Multi/Sub-Object materials.
    bool hidesMultiSubObject() const { return mHideMultiSubObject; }

private:
    [[maybe_unused]] bool mUnused = false;
    bool mHideMultiSubObject = true;
    bool mEnabled = true;
};

/// What every material and map of the system answers for its slots: the one filter for sub-materials
/// and sub-maps alike.
class FilterHolder : public ISubMtlMap_BrowserFilter, public Noncopyable {
public:
    IMtlBrowserFilter* GetSubMtlBrowserFilter() override;
    IMtlBrowserFilter* GetSubMapBrowserFilter() override;
};

/// The library's filter and filter holder.
VantorMtlFilter& vantorMtlFilter();
FilterHolder& filterHolder();

} // namespace Tulmar::Vantor
