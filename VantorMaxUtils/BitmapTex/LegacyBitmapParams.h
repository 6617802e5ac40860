#pragma once

#include "max.h"
#include "maxsdk/TexDisplay.h"

namespace Tulmar::Vantor {

class BitmapTex;

/// The viewport's realistic shading feeds 3ds Max's own Bitmap shader, asking for the standard Bitmap map's
/// parameters by name; this answers them from the bitmap map's block and its UVW generator mirror.
class LegacyBitmapParams : public MaxSDK::Graphics::IParameterTranslator {
public:
    explicit LegacyBitmapParams(BitmapTex& map)
        : mMap(map) {}

    /// The named parameter (compared without case) in the type asked; false without a UVW generator or for a name
    /// the standard Bitmap map does not have.
    bool GetParameterValue(TimeValue t, const MCHAR* name, FPValue& value, int type) override;
    /// Not offered: the viewport asks by name only.
    bool GetShaderInputParameterName(int subMtlNum, int channel, MSTR& name) override;
    bool OnPreParameterTranslate() override { return false; }

private:
    BitmapTex& mMap;
};

} // namespace Tulmar::Vantor
