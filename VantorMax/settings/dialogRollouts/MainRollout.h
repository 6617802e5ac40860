#pragma once

#include "VantorMax/settings/dialogRollouts/IRollout.h"

#include <memory>

namespace Tulmar::Vantor {

class MaterialOverrideDialog;
class VantorMax;

/// "General Settings", the first rollout of the Scene tab: the progressive rendering limits, the render overrides
/// with the material override and its lists, render selected, denoising, and the buttons that act on the renderer.
class MainRollout final : public IRollout {
public:
    explicit MainRollout(VantorMax& renderer);
    ~MainRollout() override;

private:
    void initParamsDlg() override;
    void updateEnabledStates() override;
    void onPaintImpl() override;
    void addActionButtons();
    void resumeFromFile();
    void saveVxr();
    void resetSettings();
    void openMaterialLibrary();
    /// "Show VFB" by the frame-buffer kind and whether there is something to show.
    bool canShowVfb() const;

    VantorMax& mRenderer;
    std::unique_ptr<MaterialOverrideDialog> mOverrideDialog;
    Button* mPreserve = nullptr;
    Button* mOverrideList = nullptr;
    Button* mSelectedList = nullptr;
    Button* mResumeFile = nullptr;
    Button* mResumeLast = nullptr;
    Button* mShowVfb = nullptr;
    Button* mStartInteractive = nullptr;
    Button* mLightMix = nullptr;
    PickFromSceneButton* mOverridePick = nullptr;
    PickFromSceneButton* mSelectedPick = nullptr;
};

} // namespace Tulmar::Vantor
