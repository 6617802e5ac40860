#include "vantor/scene/ApertureDialog.h"

#include "tulmar/core/Exception.h"
#include "vantor/scene/UiRecorder.h"

namespace Tulmar::Vantor {

const Property& ApertureParams::get(const i32 id) const {
    TULMAR_ASSERT(id >= FIRST_ID && id <= LAST_ID);
    return mValues[id - FIRST_ID];
}

void ApertureParams::set(const i32 id, Property value) {
    TULMAR_ASSERT(id >= FIRST_ID && id <= LAST_ID);
    mValues[id - FIRST_ID] = std::move(value);
}

namespace LensEffectsParams {

ApertureParams loadApertureFromSettings(const ISettings& settings) {
    ApertureParams params;
    for (i32 id = ApertureParams::FIRST_ID; id <= ApertureParams::LAST_ID; ++id) {
        params.set(id, settings.getProperty(id));
    }
    return params;
}

void saveApertureToSettings(const ApertureParams& params, ISettings& settings) {
    const ApertureParams previous = loadApertureFromSettings(settings);
    i32 id = ApertureParams::FIRST_ID;
    try {
        for (; id <= ApertureParams::LAST_ID; ++id) {
            settings.setProperty(id, params.get(id));
        }
    } catch (...) {
        for (i32 written = ApertureParams::FIRST_ID; written < id; ++written) {
            settings.setProperty(written, previous.get(written));
        }
        throw;
    }
}

} // namespace LensEffectsParams

ApertureDialog::ApertureDialog(wxWindow* const parent, const String& title, const ApertureParams& params,
                               SharedPtr<IApertureDialogCallbacks> callbacks)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(title.asUtf8()))
    , mTitle(title)
    , mParams(params)
    , mCallbacks(std::move(callbacks)) {
    UiRecorder::instance().record(String(u"ApertureDialog ") + title.quoted() + (parent ? u" parent" : u""));
}

void ApertureDialog::setData(const ApertureParams& params) {
    mParams = params;
    UiRecorder::instance().record(u"ApertureDialog.setData");
}

bool ApertureDialog::Show(const bool show) {
    mShown = show;
    UiRecorder::instance().record(String(u"ApertureDialog.Show ") + (show ? u"1" : u"0"));
    return true;
}

void ApertureDialog::Raise() {
    UiRecorder::instance().record(u"ApertureDialog.Raise");
}

void ApertureDialog::edit(const ApertureParams& params) {
    mParams = params;
    if (mCallbacks) {
        mCallbacks->saveAperture(mParams);
    }
}

void ApertureDialog::reset() {
    const Optional<ApertureParams> target = mCallbacks ? mCallbacks->getResetAperture() : NONE;
    if (target) {
        edit(*target);
    }
}

void ApertureDialog::userClose() {
    mShown = false;
    if (mCallbacks) {
        mCallbacks->onDialogClosed();
    }
}

} // namespace Tulmar::Vantor
