#include "VantorMaxUtils/Common/ExcludeListButtons.h"

#include "VantorMaxShared/NodeListControl.h"

namespace Tulmar::Vantor {

ExcludeListButtons::ExcludeListButtons(const int listButton, const int pickButton, const ParamID nodeParam,
                                       const ParamID includeParam, const bool addSelectionOnPress, String singular,
                                       String plural)
    : mListId(listButton)
    , mPickId(pickButton)
    , mNodeParam(nodeParam)
    , mIncludeParam(includeParam)
    , mAddSelectionOnPress(addSelectionOnPress)
    , mSingular(std::move(singular))
    , mPlural(std::move(plural)) {}

void ExcludeListButtons::attach(IParamBlock2* pb, HWND dialog) {
    release();
    mListButton = GetICustButton(GetDlgItem(dialog, mListId));
    mPickButton = std::make_unique<PickModeButton>();
    mPickButton->attach(pb, dialog, mPickId, mNodeParam, mAddSelectionOnPress);
    if (mPickButton->button()) {
        mPickButton->button()->SetText(L"");
    }
}

void ExcludeListButtons::release() {
    PickModeButton::destroyParts(mPickButton);
    if (mListButton) {
        ReleaseICustButton(mListButton);
        mListButton = nullptr;
    }
}

void ExcludeListButtons::onCommand(IParamBlock2* pb, const WPARAM wParam) {
    if (LOWORD(wParam) == mListId) {
        NodeListControl::changeListContent(pb, mNodeParam, mIncludeParam, {});
    } else if (LOWORD(wParam) == mPickId && mPickButton) {
        mPickButton->onButton(HIWORD(wParam) == BN_RIGHTCLICK);
    }
}

void ExcludeListButtons::showSummary(IParamBlock2* pb) {
    if (mListButton && pb) {
        const String caption = formatNodeListSummary(pb, mNodeParam, mIncludeParam, mSingular, mPlural);
        mListButton->SetText(caption.toWide().c_str());
    }
}

void ExcludeListButtons::endPickMode() {
    if (mPickButton) {
        mPickButton->endPickMode();
    }
}

} // namespace Tulmar::Vantor
