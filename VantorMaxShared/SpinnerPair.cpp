/*
 * Ties an edit box and its spinner to one element of a float table in a parameter block. Attach
 * comes first, then load shows an element and commit writes the spinner's value back; without a
 * spinner, load and commit do nothing. The block and index are not remembered, so the caller
 * passes them each time.
 */
#include "VantorMaxShared/SpinnerPair.h"

namespace Tulmar::Vantor {

SpinnerPair::~SpinnerPair() {
    release();
}

void SpinnerPair::release() {
    if (mEdit) {
        ReleaseICustEdit(mEdit);
        mEdit = nullptr;
    }
    if (mSpinner) {
        ReleaseISpinner(mSpinner);
        mSpinner = nullptr;
    }
}

void SpinnerPair::attach(HWND dialog, const int editId, const int spinnerId) {
    // Gives back controls held from an earlier attach before their pointers are overwritten.
    release();
    mSpinnerId = spinnerId;
    HWND edit = GetDlgItem(dialog, editId);
    mEdit = GetICustEdit(edit);
    mSpinner = GetISpinner(GetDlgItem(dialog, spinnerId));
    if (mSpinner) {
        mSpinner->LinkToEdit(edit, EDITTYPE_FLOAT);
        setActive(false);
    }
}

void SpinnerPair::load(IParamBlock2* pb, const ParamID tableId, const TimeValue t, const int index) {
    if (!mSpinner) {
        return;
    }
    const ParamDef& def = pb->GetParamDef(tableId);
    mSpinner->SetAutoScale(TRUE);
    mSpinner->SetResetValue(def.def.f);
    if (def.flags & P_HAS_RANGE) {
        mSpinner->SetLimits(def.range_low.f, def.range_high.f, TRUE);
    }
    // Reset value and limits are already set by now, even when no element can be shown.
    if (index < 0 || index >= pb->Count(tableId)) {
        setActive(false);
        return;
    }
    float value = 0.f;
    Interval valid = FOREVER;
    pb->GetValue(tableId, t, value, valid, index);
    // FALSE suppresses the change notification, so showing a value is not taken for a user's edit.
    mSpinner->SetValue(value, FALSE);
    setActive(true);
}

void SpinnerPair::commit(IParamBlock2* pb, const ParamID tableId, const TimeValue t, const int index) {
    if (!mSpinner) {
        return;
    }
    theHold.Begin();
    try {
        if (index >= 0 && index < pb->Count(tableId)) {
            pb->SetValue(tableId, t, mSpinner->GetFVal(), index);
        }
    } catch (...) {
        // Closes the hold begun above before the exception leaves, so that undo recording is not
        // left open.
        theHold.Accept(L"Parameter Changed");
        throw;
    }
    theHold.Accept(L"Parameter Changed");
}

void SpinnerPair::setActive(const bool active) {
    if (mSpinner) {
        mSpinner->SetIndeterminate(!active);
        mSpinner->Enable(active);
    }
}

} // namespace Tulmar::Vantor
