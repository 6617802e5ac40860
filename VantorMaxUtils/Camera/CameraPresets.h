#pragma once

#include "vantor/props/ISettings.h"

#include "max.h"

namespace Tulmar::Vantor {

class Camera;

/// The camera's tone-mapping and post-processing values as render settings, so that they can be written to and
/// read from a settings file: 24 property ids, each tied to one camera parameter (the override switches are not
/// part of it). Angles are degrees and colours linear, as the render settings keep them. It owns nothing.
class PostParamsSettings : public ISettings {
public:
    explicit PostParamsSettings(IParamBlock2& block)
        : mBlock(block) {}

    Property getProperty(i32 id) const override;
    void setProperty(i32 id, const Property& value) override;
    bool isSystemProperty(i32) const override { return false; }

    /// Whether `id` is one of the 24 property ids.
    static bool accepts(i32 id);

private:
    IParamBlock2& mBlock;
};

/// Asks for a file and saves the camera's post-processing values into it; a failure is shown to the user.
void savePostprocessPreset(Camera& camera);
/// Asks for a file saved that way and loads its values into the camera; a failure is shown to the user.
void loadPostprocessPreset(Camera& camera);

} // namespace Tulmar::Vantor
