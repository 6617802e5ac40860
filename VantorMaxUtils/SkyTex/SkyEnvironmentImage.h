#pragma once

#include "max.h"
#include "maxsdk/TexDisplay.h"

#include "tintlib/SkyMap.h"
#include "tulmar/data/EntityHolder.h"
#include "tulmar/io/Path.h"
#include "tulmar/math/Pixel.h"

namespace Tulmar::Vantor {

class SkyTex;

/// The size of the latitude-longitude image the viewport shows for a sky.
inline constexpr Pixel SKY_VIEWPORT_IMAGE_SIZE{512, 256};

/// Renders the prepared sky into a latitude-longitude image at `path` (format by extension): row 0 looks at the
/// zenith, the left edge along +y, 0.03 times the sky's radiance. False when preparing or writing failed.
bool saveSkyEnvironmentMapToDisk(const Tulmar::Io::Path& path, const Pixel& resolution, const EntityHolder<SkyMap>& map);

/// The viewport cannot evaluate the sky, so the sky presents itself to 3ds Max's bitmap shader as a bitmap
/// environment whose file is the sky rendered into the temporary folder.
class SkyViewportParams : public MaxSDK::Graphics::IParameterTranslator {
public:
    explicit SkyViewportParams(SkyTex& map)
        : mMap(map) {}

    /// The bitmap environment's parameters by name (without regard to case); "Bitmap" writes the image for `t`,
    /// alternating between two file names so that the viewport reloads it. False for other names, without a
    /// temporary folder or when the image could not be written.
    bool GetParameterValue(TimeValue t, const MCHAR* name, FPValue& value, int type) override;
    bool GetShaderInputParameterName(int, int, MSTR&) override { return false; }
    bool OnPreParameterTranslate() override { return false; }

private:
    SkyTex& mMap;
};

} // namespace Tulmar::Vantor
