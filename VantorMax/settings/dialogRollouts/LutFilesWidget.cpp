/*
 * Keeps a combo of LUT files in step with one path property. The update method lists the folder of
 * the stored path, captions the folder button and selects the matching file; commit writes the
 * selected file's path back. Both rely on mFiles having the same order as the combo entries.
 */
#include "VantorMax/settings/dialogRollouts/LutFilesWidget.h"

#include "VantorMax/settings/LutLookup.h"
#include "VantorMax/settings/MaxSettings.h"

#include "tulmar/string/Format.h"

namespace Tulmar::Vantor {

LutFilesWidget::LutFilesWidget(const HWND dialog, const int folderButton, Button& browse, Button& builtIn,
                               const int combo, const i32 property)
    : mFolderButton(GetDlgItem(dialog, folderButton))
    , mBrowse(browse)
    , mBuiltIn(builtIn)
    , mCombo(WinApi::ComboBoxWrapper::fromChild(WindowHandle(dialog), combo))
    , mProperty(property) {}

void LutFilesWidget::setEnabled(const bool on) {
    mCombo.setEnabled(on);
    mBrowse.setEnabled(on);
    mBuiltIn.setEnabled(on);
}

void LutFilesWidget::update(MaxSettings& settings, const TimeValue t) {
    const Io::Path lut(settings.readProperty(mProperty, t, nullptr, 0, false).asString());
    const Io::Path folder = lut.parentDirectory();
    // The folder is listed again only when it differs from the last one or the combo is empty, so
    // repeated updates do not go to the disk each time.
    if (folder != mFolder || mCombo.count() == 0) {
        mFiles = listLutFiles(folder);
        mFolder = folder;
        mCombo.reset();
        ICustButton* const button = GetICustButton(mFolderButton);
        button->SetText(Str::ellipsize(folder.nativeStr(), CAPTION_LENGTH).toWide().c_str());
        ReleaseICustButton(button);
        for (i32 i = 0; i < mFiles.size(); ++i) {
            mCombo.add(mFiles[i].fileName(), i);
        }
    }
    if (mCombo.count() == 0) {
        return;
    }
    // The first entry stays selected when the stored path is not among the listed files.
    mCombo.select(0);
    for (i32 i = 0; i < mFiles.size(); ++i) {
        if (mFiles[i] == lut) {
            mCombo.select(i);
            break;
        }
    }
}

void LutFilesWidget::commit(MaxSettings& settings, const TimeValue t) {
    const Io::Path selected = selectedLut();
    if (selected.isEmpty()) {
        return;
    }
    const String path = selected.nativeStr();
    // An unchanged path is not written again.
    if (path != settings.readProperty(mProperty, t, nullptr, 0, false).asString()) {
        settings.writeProperty(mProperty, Property(path), t, 0);
    }
}

Io::Path LutFilesWidget::selectedLut() const {
    const Optional<i32> index = mCombo.selectedIndex();
    // No selection, or an index past the list, gives an empty path, on which commit writes
    // nothing.
    return index && *index < mFiles.size() ? mFiles[*index] : Io::Path();
}

} // namespace Tulmar::Vantor
