#pragma once

#include "maxsdk/ParamTypes.h"
#include "maxsdk/Tab.h"

// Codes of PBAccessor::TabChanged.
enum tab_changes { tab_append = 1, tab_delete = 2, tab_set_count = 4 };

/// A parameter's hooks: Get may replace the value being read, Set runs after a value has been
/// stored (also while a block loads), TabChanged after a table changed size.
class PBAccessor {
public:
    virtual ~PBAccessor() = default;
    virtual void Get(PB2Value&, ReferenceMaker*, ParamID, int, TimeValue, Interval&) {}
    virtual void Set(PB2Value&, ReferenceMaker*, ParamID, int, TimeValue) {}
    /// tab_append: the first new index and the number appended; tab_delete: the first deleted index and
    /// the number deleted; tab_set_count: the former count and the new one.
    virtual void TabChanged(tab_changes, Tab<PB2Value>*, ReferenceMaker*, ParamID, int, int) {}
};

/// Decides whether a value may be stored. A refused value leaves the parameter as it was.
class PBValidator {
public:
    virtual ~PBValidator() = default;
    virtual BOOL Validate(PB2Value&) { return TRUE; }
    /// The call the block makes; by default it asks the value-only form.
    virtual BOOL Validate(PB2Value& value, ReferenceMaker*, ParamID, int) { return Validate(value); }
    virtual void DeleteThis() {}
};
