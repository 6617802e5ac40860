/*
 * Keeps the stored LUT file and the listed folder in step. The setting leads: choosing a file only
 * stores its path, the list then looks that value up, and if it is absent, onUnmatchedValue
 * refills the list from the file's own folder or from the default one. A separate callback on the
 * on/off setting enables or disables the controls as a group.
 */
#include "gui/components/LutPanel.h"

#include "gui/components/DescriptorOf.h"
#include "tulmar/io/FileFilter.h"
#include "tulmar/io/Files.h"
#include "tulmar/io/StandardPaths.h"
#include "tulmarwx/Convert.h"
#include "tulmarwx/FileDialogs.h"
#include "tulmarwx/StaticText.h"
#include "tulmarwx/WindowUtils.h"

#include <wx/dcclient.h>

#include <algorithm>

namespace Tulmar::Vantor::Wx {

namespace {

// The header switch of the LUT section in PostprocessPanel writes this same property, so ticking
// it there enables the controls here.
constexpr i32 LUT_ON = 364;
constexpr i32 LUT_OPACITY = 366;
constexpr i32 LOG_INPUT = 367;
constexpr i32 LUT_FILE = 384;

} // namespace

const Io::Path& LutPanel::defaultFolder() {
    // Worked out once, at the first call, and kept for the life of the process: a bundle folder
    // that appears later is not picked up.
    static const Io::Path folder = [] {
        const Optional<Io::Path> bundle = Io::StandardPaths::lutBundle(0);
        return bundle && Io::dirExists(*bundle) ? *bundle : Io::Path(u"/");
    }();
    return folder;
}

LutPanel::LutPanel(wxWindow* parent, Settings* settings)
    : GridSettingsPanel(parent, settings)
    , mFolderButton(new Tulmar::Wx::AutoSizedButton(this, {}, 75, 24))
    , mLutList(new PropertyComboBox(this, settings, LUT_FILE, 185))
    , mLogSwitch(new PropertyCheckBox(this, settings, LOG_INPUT, u"Input LUT is in Log color space", Property(true),
                                      Property(false)))
    , mOpacity(new PropertySpinner<f32>(this, settings, descriptorOf(LUT_OPACITY), 3, 0.f, 60)) {
    // Set before the first fill, because setValues formats its entries at once. A value
    // /luts/Warm.cube shows as Warm.cube, the empty one as None.
    mLutList->formatter = [](const Property& value) {
        const Io::Path path(value.asString());
        return path.isEmpty() ? String(u"None") : path.fileName();
    };
    mLutList->onUnmatchedValue = [this](i32, const Property& value) { onUnmatchedValue(value); };
    mFolderButton->setOnClick([this] { chooseFile(); });

    mFolderButton->setTooltip(u"Select a particular LUT file for immediate use for the LUT transform. Its parent "
                              u"directory will be then searched for other supported LUT files to be able to switch "
                              u"them quickly.");
    mLutList->setTooltip(u"Lists all supported LUT files from the defined directory and selects which one shall be "
                         u"used for the LUT transform. You can switch them easily by scrolling.");
    mLogSwitch->setTooltip(u"Check if the selected LUT file is designed for Log cameras. None of the LUT files bundled "
                           u"with Vantor Renderer need this, but if your LUT file gives you washed-out results, you "
                           u"should enable this.");
    mOpacity->setTooltip(u"Sets the opacity of the LUT transform. Value 0.0 corresponds to the original image, while "
                         u"the default value 1.0 is the full color transform according to the selected LUT file.\n\n"
                         u"Beware that values other than zero result in NONLINEAR output. So when composing render "
                         u"elements together, this value must be 0.0 to get correct results.");

    addControl(mFolderButton, 2, cellFlags(cellIndex()).Expand());
    addControl(mLutList, 2, cellFlags(cellIndex()).Expand());
    addControl(mLogSwitch, 2);
    addControl(new Tulmar::Wx::StaticText(this, wxID_ANY, u"Opacity:"));
    addControl(mOpacity);

    addCallback(CallbackLifetime(
        mSettings->addCallback(LUT_ON, passToMainThread([this](i32, const Property&) { refresh(); }))));
    refresh();
    fillFromFolder(defaultFolder());
    mLutList->selectIndex(0, true);
}

void LutPanel::fillFromFolder(const Io::Path& requested) {
    const Io::Path& folder = Io::dirExists(requested) ? requested : defaultFolder();

    String label = folder.nativeStr();
    if (!label.endsWith(String(1, Io::Path::NATIVE_SEPARATOR))) {
        label += String(1, Io::Path::NATIVE_SEPARATOR);
    }
    const wxString full = Tulmar::Wx::toWxString(label);
    wxClientDC dc(mFolderButton);
    dc.SetFont(mFolderButton->GetFont());
    // The floor of 170 keeps a path readable while the button is still narrow. At a DPI scale of 1
    // a 75 px button gives max(170, 55) = 170, a 300 px one max(170, 280) = 280.
    const i32 width = std::max(Tulmar::Wx::scaleByDpi(170), mFolderButton->GetSize().x - Tulmar::Wx::scaleByDpi(20));
    const wxString shortened = wxControl::Ellipsize(full, dc, wxELLIPSIZE_MIDDLE, width);
    mFolderButton->SetLabel(shortened);
    if (shortened != full) {
        mFolderButton->setTooltip(label);
    }

    Stack<Property> values;
    for (const Io::Path& file : Io::getFiles(folder, {u"cube", u"3dl"})) {
        values.push(Property(file.nativeStr()));
    }
    // A folder without LUT files still gets one empty entry, shown as None, so that index 0 exists
    // for the callers that select it.
    if (values.empty()) {
        values.push(Property(String()));
    }
    mLutList->setValues(std::span<const Property>(values.begin(), values.end()));
}

void LutPanel::chooseFile() {
    const Io::Path chosen =
        Tulmar::Wx::filenameOpenDlg(Tulmar::Wx::getWindowNativeHandle(this), u"Select a LUT file to use",
                                    {Io::FileFilter::LUT_FILES}, Io::Path(mSettings->getValue(LUT_FILE).asString()));
    if (!chosen.isEmpty()) {
        // Stored in the same native form as the list's entries, so a file of the listed folder
        // compares equal; one from elsewhere misses and ends in onUnmatchedValue.
        mSettings->setValue(LUT_FILE, Property(chosen.nativeStr()));
    }
}

void LutPanel::onUnmatchedValue(const Property& value) {
    const Io::Path file(value.asString());
    // An existing file has its folder listed and is looked up again; an empty or vanished one
    // falls back to the first default entry. If the second lookup misses too, as for a file that
    // is neither cube nor 3dl, update returns without calling this handler again.
    if (!file.isEmpty() && Io::fileExists(file)) {
        fillFromFolder(file.parentDirectory());
        mLutList->update(true);
    } else {
        fillFromFolder(defaultFolder());
        mLutList->selectIndex(0, true);
    }
}

void LutPanel::refresh() {
    // Read afresh rather than taken from the callback, so several queued changes all end at the
    // current state.
    const bool on = mSettings->getValue(LUT_ON).asBool();
    for (wxWindow* control : std::initializer_list<wxWindow*>{mFolderButton, mLutList, mLogSwitch, mOpacity}) {
        control->Enable(on);
    }
}

} // namespace Tulmar::Vantor::Wx
