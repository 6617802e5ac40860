#pragma once

// Selection and display filters that plug-ins add to the host's filter lists.

#include "maxsdk/Ids.h"

class INode;

/// A selection filter: which nodes may be selected while it is the current filter.
class SelectFilterCallback {
public:
    virtual ~SelectFilterCallback() = default;
    virtual const MCHAR* GetName() = 0;
    /// TRUE when the node may be selected.
    virtual BOOL IsFiltered(SClass_ID sid, Class_ID cid, INode* node) = 0;
};

/// A display filter: when it is switched on, the nodes it does not pass are hidden from the viewports.
class DisplayFilterCallback {
public:
    virtual ~DisplayFilterCallback() = default;
    virtual const MCHAR* GetName() = 0;
    virtual BOOL IsVisible(SClass_ID sid, Class_ID cid, INode* node) = 0;
    BOOL on = FALSE;
};

namespace MaxStandIn {

/// FALSE for null or for a filter that is already registered.
BOOL registerSelectFilterCallback(SelectFilterCallback* filter);
BOOL registerDisplayFilterCallback(DisplayFilterCallback* filter);
void unregisterSelectFilterCallback(SelectFilterCallback* filter);
void unregisterDisplayFilterCallback(DisplayFilterCallback* filter);
int selectFilterCount();
int displayFilterCount();
/// Null for an index outside the list.
SelectFilterCallback* selectFilter(int i);
DisplayFilterCallback* displayFilter(int i);
/// Every switched-on display filter passes the node.
bool displayFiltersShow(INode* node);

} // namespace MaxStandIn
