#pragma once

#include "gui/components/AutoSizedButton.h"
#include "gui/components/PropertyCheckBox.h"
#include "gui/components/ScrolledSettingsPanel.h"
#include "tulmarwx/CollapsiblePanel.h"

namespace Tulmar::Vantor::Wx {

class BloomGlarePanel;
class ColorMapPanel;
class DenoisePanel;
class LutPanel;
class SharpenBlurPanel;

/// Every post-processing setting of the open image: save, load and reset buttons above the tone mapping, LUT,
/// bloom and glare, sharpening/blurring and denoising sections, each with its switch in the header.
class PostprocessPanel : public ScrolledSettingsPanel {
public:
    PostprocessPanel(wxWindow* parent, Settings* settings);

    void setSaveAction(Function<void()> action) { mSaveButton->setOnClick(std::move(action)); }
    void setLoadAction(Function<void()> action) { mLoadButton->setOnClick(std::move(action)); }
    void setResetAction(Function<void()> action) { mResetButton->setOnClick(std::move(action)); }

    /// Whether the image has denoised data. Without it blending is switched off (stored every time) and the
    /// denoise section shows its warning.
    void setDenoiseAvailable(bool available);
    /// Enables the buttons, the section contents and all switches but the denoise one, which follows
    /// `setDenoiseAvailable` alone.
    bool Enable(bool enable = true) override;

    Tulmar::Wx::CollapsiblePanel* getBloomGlareSection() const { return mBloomGlareSection; }
    BloomGlarePanel* getBloomGlarePanel() const { return mBloomGlarePanel; }
    ColorMapPanel* getColorMapPanel() const { return mColorMapPanel; }
    DenoisePanel* getDenoisePanel() const { return mDenoisePanel; }
    LutPanel* getLutPanel() const { return mLutPanel; }
    SharpenBlurPanel* getSharpenBlurPanel() const { return mSharpenBlurPanel; }
    Tulmar::Wx::CollapsiblePanel* getToneMappingSection() const { return mToneMappingSection; }
    PropertyCheckBox* getDenoiseSwitch() const { return mDenoiseSwitch; }
    Tulmar::Wx::AutoSizedButton* getSaveButton() const { return mSaveButton; }

private:
    Tulmar::Wx::CollapsiblePanel* addSection(const String& title, i32 switchId, wxWindow* content,
                                             PropertyCheckBox*& headerSwitch);

    Tulmar::Wx::AutoSizedButton* mSaveButton;
    Tulmar::Wx::AutoSizedButton* mLoadButton;
    Tulmar::Wx::AutoSizedButton* mResetButton;
    Tulmar::Wx::CollapsiblePanel* mToneMappingSection = nullptr;
    Tulmar::Wx::CollapsiblePanel* mLutSection = nullptr;
    Tulmar::Wx::CollapsiblePanel* mBloomGlareSection = nullptr;
    Tulmar::Wx::CollapsiblePanel* mSharpenBlurSection = nullptr;
    Tulmar::Wx::CollapsiblePanel* mDenoiseSection = nullptr;
    ColorMapPanel* mColorMapPanel = nullptr;
    LutPanel* mLutPanel = nullptr;
    BloomGlarePanel* mBloomGlarePanel = nullptr;
    SharpenBlurPanel* mSharpenBlurPanel = nullptr;
    DenoisePanel* mDenoisePanel = nullptr;
    PropertyCheckBox* mToneMappingSwitch = nullptr;
    PropertyCheckBox* mLutSwitch = nullptr;
    PropertyCheckBox* mBloomGlareSwitch = nullptr;
    PropertyCheckBox* mSharpenBlurSwitch = nullptr;
    PropertyCheckBox* mDenoiseSwitch = nullptr;
};

} // namespace Tulmar::Vantor::Wx
