#include "WxFixture.h"

#include "tulmarwx/ImageSaveSettingsDialog.h"

#include <map>

using namespace Tulmar;
using namespace Tulmar::Wx;

namespace {

class MapDefaults : public ImageSaveSettingsDialog::IDefaultsProvider {
public:
    Optional<ImageSaveSettings> getDefaults(const ImageFormat format) override {
        const auto found = stored.find(format);
        return found == stored.end() ? Optional<ImageSaveSettings>() : found->second;
    }
    void setDefaults(const ImageFormat format, const ImageSaveSettings& settings) override {
        stored[format] = settings;
    }
    std::map<ImageFormat, ImageSaveSettings> stored;
};

} // namespace

using ImageSaveSettingsDialogTest = WxFixture;

TEST_F(ImageSaveSettingsDialogTest, AcceptedSettingsBecomeTheDefaultsAndCancelChangesNothing) {
    MapDefaults defaults;
    defaults.stored[ImageFormat::JPG] = ImageSaveSettings{80, false};

    DialogScript::push(DialogAnswer::button(wxID_OK));
    EXPECT_EQ(ImageSaveSettingsDialog::requestSettingsFromUser(nullptr, ImageFormat::JPG, defaults),
              (ImageSaveSettings{80, false}));
    DialogScript::push(DialogAnswer::button(wxID_OK));
    EXPECT_EQ(ImageSaveSettingsDialog::requestSettingsFromUser(nullptr, ImageFormat::PNG, defaults),
              ImageSaveSettings{})
        << "the library's defaults without stored ones";
    EXPECT_EQ(defaults.stored.count(ImageFormat::PNG), 1u);

    DialogScript::push(DialogAnswer::cancel());
    EXPECT_FALSE(ImageSaveSettingsDialog::requestSettingsFromUser(nullptr, ImageFormat::EXR, defaults));
    EXPECT_EQ(defaults.stored.count(ImageFormat::EXR), 0u);

    DialogScript::push(DialogAnswer::path(u"/tmp/x"));
    EXPECT_THROW(ImageSaveSettingsDialog::requestSettingsFromUser(nullptr, ImageFormat::EXR, defaults),
                 std::logic_error);
    EXPECT_EQ(DialogScript::shown()[0].kind, DialogKind::IMAGE_SAVE_SETTINGS);
    EXPECT_EQ(DialogScript::shown()[0].title, String(u"jpg"));
}
