/*
 * Changes the length of table parameters in a parameter block. The typed Append calls all go
 * through appendValues, which, like SetCount and Delete, edits a copy of the element list, hands
 * it to commit and then reports to the parameter's accessor through tabChanged. The report has to
 * follow the commit, because the accessor is given the block's own list. These three operations
 * leave the block as it is for an unknown id or a parameter that is not a table.
 */
#include "maxsdk/ParamBlock.h"

#include "TypeFits.h"

#include <algorithm>

int IParamBlock2::Count(const ParamID id) {
    const int index = paramIndex(id);
    return index < 0 ? 0 : mValues[size_t(index)].Count();
}

// Returns the resulting length: the old one when nothing changes, 0 for an unknown id. A negative
// n counts as 0.
int IParamBlock2::SetCount(const ParamID id, const int n) {
    const int index = paramIndex(id);
    if (index < 0) {
        return 0;
    }
    const ParamDef& def = mDesc->GetParamDefByIndex(index);
    const int before = mValues[size_t(index)].Count();
    const int after = std::max(n, 0);
    if (!def.IsTable() || after == before) {
        return before;
    }
    Tab<PB2Value> next = mValues[size_t(index)];
    const PB2Value start = def.StartValue();
    while (next.Count() < after) {
        next.Append(1, &start);
    }
    // Only one of the two steps has an effect. Going from 2 to 5 appends three start values and
    // deletes none; going from 5 to 2 appends nothing and deletes three from position 2.
    next.Delete(after, next.Count() - after);
    commit(index, next, -1);
    tabChanged(index, tab_set_count, before, after);
    return after;
}

void IParamBlock2::Resize(const ParamID id, const int n) {
    const int index = paramIndex(id);
    if (index >= 0) {
        mValues[size_t(index)].Resize(n);
    }
}

int IParamBlock2::appendValues(const ParamID id, const Fits fits, const int n,
                               const std::function<void(PB2Value&, int)>& apply) {
    const int index = paramIndex(id);
    if (index < 0) {
        return -1;
    }
    const ParamDef& def = mDesc->GetParamDefByIndex(index);
    // A wrong value type is an error (-1), but a request for no elements, handled below, just
    // gives the current length.
    if (!def.IsTable() || !fits(def.type)) {
        return -1;
    }
    const int before = mValues[size_t(index)].Count();
    if (n <= 0) {
        return before;
    }
    Tab<PB2Value> next = mValues[size_t(index)];
    for (int i = 0; i < n; ++i) {
        // Start from the default, because apply fills in only the one member that its overload
        // knows.
        PB2Value value = def.StartValue();
        apply(value, i);
        next.Append(1, &value);
    }
    commit(index, next, -1);
    tabChanged(index, tab_append, before, n);
    return next.Count();
}

int IParamBlock2::Append(const ParamID id, const int n, const float* values) {
    return appendValues(id, ParamTypeFits::floatValue, n, [&](PB2Value& v, const int i) { v.f = values[i]; });
}

int IParamBlock2::Append(const ParamID id, const int n, const int* values) {
    return appendValues(id, ParamTypeFits::intValue, n, [&](PB2Value& v, const int i) { v.i = values[i]; });
}

int IParamBlock2::Append(const ParamID id, const int n, const Point3* values) {
    return appendValues(id, ParamTypeFits::point3Value, n, [&](PB2Value& v, const int i) { v.p = values[i]; });
}

int IParamBlock2::Append(const ParamID id, const int n, const Color* values) {
    return appendValues(id, ParamTypeFits::rgbaValue, n,
                        [&](PB2Value& v, const int i) { v.p = Point3(values[i].r, values[i].g, values[i].b); });
}

int IParamBlock2::Append(const ParamID id, const int n, const MCHAR* const* values) {
    return appendValues(id, ParamTypeFits::textValue, n, [&](PB2Value& v, const int i) { v.s = MSTR(values[i]); });
}

int IParamBlock2::Append(const ParamID id, const int n, ReferenceTarget* const* values) {
    return appendValues(id, ParamTypeFits::targetValue, n, [&](PB2Value& v, const int i) { v.r = values[i]; });
}

int IParamBlock2::Delete(const ParamID id, const int start, const int n) {
    const int index = paramIndex(id);
    if (index < 0) {
        return 0;
    }
    const int before = mValues[size_t(index)].Count();
    const int from = start;
    // Cuts the request at the end of the table: with 5 elements, start 3 and n 10, two are
    // removed. A start at or past the end gives zero or less and returns early.
    const int count = std::min(n, before - from);
    if (!mDesc->GetParamDefByIndex(index).IsTable() || from < 0 || count <= 0) {
        return before;
    }
    Tab<PB2Value> next = mValues[size_t(index)];
    next.Delete(from, count);
    commit(index, next, -1);
    tabChanged(index, tab_delete, from, count);
    return next.Count();
}

// The meaning of tab and count depends on code: old and new length for tab_set_count, old length
// and number added for tab_append, first position and number removed for tab_delete.
void IParamBlock2::tabChanged(const int index, const tab_changes code, const int tab, const int count) {
    if (PBAccessor* accessor = mDesc->GetParamDefByIndex(index).accessor) {
        accessor->TabChanged(code, &mValues[size_t(index)], mOwner, mDesc->IndextoID(index), tab, count);
        // The accessor may have changed the table's length.
        mRefStarts.clear();
    }
}
