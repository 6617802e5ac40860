#pragma once

// Filters of the material and map browser: which classes and objects it offers.

#include "maxsdk/FunctionPublishing.h"

#include <vector>

class ClassDesc;
class MtlBase;

#define IMTLBROWSERFILTER_INTERFACE_ID Interface_ID(0x1d1f513b, 0x6f315a24)
#define ISUBMTLMAP_BROWSERFILTER_INTERFACE_ID Interface_ID(0x17304fc3, 0x1ad25941)
#define IMTLBROWSERFILTER_MANAGER_INTERFACE_ID Interface_ID(0x371b4b10, 0x6c715bbc)

/// Decides which classes and existing objects the browser offers.
class IMtlBrowserFilter : public BaseInterface {
public:
    Interface_ID GetID() override { return IMTLBROWSERFILTER_INTERFACE_ID; }
    virtual const MCHAR* FilterName() = 0;
    virtual bool Enabled() = 0;
    virtual void Enable(bool enable) = 0;
    /// Called when the manager adds the filter, and when it removes it.
    virtual void Registered() = 0;
    virtual void Unregistered() = 0;
    virtual BOOL Include(MtlBase& mtlBase, DWORD flags) = 0;
    virtual BOOL Include(ClassDesc& classDesc, DWORD flags) = 0;
};

/// What a material or map answers (GetInterface) to give the browser filters for its slots.
class ISubMtlMap_BrowserFilter : public BaseInterface {
public:
    Interface_ID GetID() override { return ISUBMTLMAP_BROWSERFILTER_INTERFACE_ID; }
    virtual IMtlBrowserFilter* GetSubMtlBrowserFilter() = 0;
    virtual IMtlBrowserFilter* GetSubMapBrowserFilter() = 0;
};

/// The browser's list of filters, a core interface. The list never owns its filters.
class IMtlBrowserFilter_Manager : public FPStaticInterface {
public:
    using FPStaticInterface::FPStaticInterface;
    /// Adds `filter` once (then calls its Registered); false when it is already listed.
    virtual bool AddFilter(IMtlBrowserFilter& filter) = 0;
    /// Takes `filter` off (then calls its Unregistered); false when it is not listed.
    virtual bool RemoveFilter(IMtlBrowserFilter& filter) = 0;
    virtual int GetNumberFilters() = 0;
    /// Null for an index outside the list.
    virtual IMtlBrowserFilter* GetFilter(int i) = 0;
    /// Whether the browser offers the class: every enabled filter must include it.
    virtual bool Include(ClassDesc& classDesc, DWORD flags) = 0;
    virtual bool Include(MtlBase& mtlBase, DWORD flags) = 0;
};

namespace MaxStandIn {
/// The process's filter manager, registered as a core interface on first use.
IMtlBrowserFilter_Manager& browserFilterManager();
} // namespace MaxStandIn
