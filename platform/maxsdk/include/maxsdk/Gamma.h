#pragma once

// The host's gamma settings: whether gamma correction is on and the display, file-input and
// file-output gammas. Tests set the members directly.

#include "maxsdk/Types.h"

class GammaMgr {
public:
    BOOL IsEnabled() const { return enable; }
    void Enable(const BOOL on) { enable = on; }
    float GetDisplayGamma() const { return dispGamma; }
    void SetDisplayGamma(const float gamma) { dispGamma = gamma; }
    float GetFileInGamma() const { return fileInGamma; }
    void SetFileInGamma(const float gamma) { fileInGamma = gamma; }
    float GetFileOutGamma() const { return fileOutGamma; }
    void SetFileOutGamma(const float gamma) { fileOutGamma = gamma; }
    /// Back to the host's start-up values: correction on, every gamma 2.2.
    void ResetDefaults() { *this = GammaMgr(); }

    BOOL enable = TRUE;
    float dispGamma = 2.2f;
    float fileInGamma = 2.2f;
    float fileOutGamma = 2.2f;
};

/// The process's gamma settings.
extern GammaMgr gammaMgr;
