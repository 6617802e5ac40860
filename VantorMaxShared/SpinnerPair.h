#pragma once

#include "max.h"

#include "tulmar/core/Base.h"

namespace Tulmar::Vantor {

/// An edit box and spinner that edit one element of a float table, e.g. the value of the node
/// selected in a node list. Main (UI) thread only.
class SpinnerPair : public Noncopyable {
public:
    SpinnerPair() = default;
    ~SpinnerPair();

    /// Takes the controls of the dialog, links them and leaves them disabled and indeterminate.
    void attach(HWND dialog, int editId, int spinnerId);
    /// Shows element `index` of the table at `t` (with the parameter's default as reset value and its
    /// range, when it has one, as limits); an index outside the table leaves the pair disabled and indeterminate.
    void load(IParamBlock2* pb, ParamID tableId, TimeValue t, int index);
    /// Writes the spinner's value into element `index` as one undo step "Parameter Changed"; nothing
    /// for an index outside the table.
    void commit(IParamBlock2* pb, ParamID tableId, TimeValue t, int index);
    void setActive(bool active);
    int spinnerId() const { return mSpinnerId; }

private:
    void release();

    ICustEdit* mEdit = nullptr;
    ISpinnerControl* mSpinner = nullptr;
    int mSpinnerId = 0;
};

} // namespace Tulmar::Vantor
