/*
 * Lets the viewport show a sky by writing it to a JPEG and describing that file as a bitmap
 * environment. A query for "Bitmap" builds the sky for the requested time, prepares it, and lets
 * the image writer pull pixels from an iterator that evaluates the sky on demand. The other known
 * parameters are answered with constants.
 */
#include "VantorMaxUtils/SkyTex/SkyEnvironmentImage.h"

#include "VantorMaxUtils/SkyTex/SkyTex.h"

#include "tulmar/core/Exception.h"
#include "tulmar/io/ImageIo.h"
#include "tulmar/io/StandardPaths.h"

#include <atomic>
#include <cmath>

namespace Tulmar::Vantor {

namespace {

class SkyImageIterator : public IImageIterator {
public:
    // Keeps its own holder, so the sky stays alive as long as the iterator.
    SkyImageIterator(const Pixel& resolution, EntityHolder<SkyMap> map)
        : mResolution(resolution)
        , mMap(std::move(map)) {}

    Pixel getResolution() const override { return mResolution; }

    RgbAlpha getPixel(const i32 x, const i32 y) const override {
        constexpr f32 TWO_PI = 6.2831855f;
        constexpr f32 HALF_PI = 1.5707964f;
        constexpr f32 PI = 3.1415927f;
        constexpr f32 INV_TWO_PI = 0.15915494f;
        // Samples the pixel centre. At width 512, column 0 gives about 1.577, just past +y; column
        // 511 gives about 7.848, which the next line wraps to 1.565.
        f32 phi = TWO_PI * (f32(x) + 0.5f) / f32(mResolution.x) + HALF_PI;
        phi -= TWO_PI * std::trunc(phi * INV_TWO_PI);
        // trunc rounds towards zero, so a negative angle would still be negative here.
        if (phi < 0.f) {
            phi += TWO_PI;
        }
        // The half-pixel offset keeps rows off the poles: at height 256, theta runs from about
        // 0.006 to 3.135.
        const f32 theta = PI * (f32(y) + 0.5f) / f32(mResolution.y);
        const Dir direction(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta));
        return {mMap->eval(direction) * 0.03f, 1.f};
    }

    bool hasAlpha() const override { return false; }

private:
    Pixel mResolution;
    EntityHolder<SkyMap> mMap;
};

/// Grows with every bitmap request of the process; its parity picks the file.
std::atomic<u32> bitmapRequests{0};

} // namespace

bool saveSkyEnvironmentMapToDisk(const Tulmar::Io::Path& path, const Pixel& resolution, const EntityHolder<SkyMap>& map) {
    try {
        // Has to come before the iterator evaluates the sky. Inside the try block, a failed
        // preparation also returns false.
        map->prepareForRendering();
        const SkyImageIterator image(resolution, map);
        saveImage(path, image, true, NONE, ImageSaveSettings{0, true});
        return true;
    } catch (const Exception&) {
        return false;
    }
}

bool SkyViewportParams::GetParameterValue(const TimeValue t, const MCHAR* name, FPValue& value, int) {
    if (!name) {
        return false;
    }
    const String key(name);
    if (key.equalsCi(u"Bitmap")) {
        const Optional<Tulmar::Io::Path> folder = Tulmar::Io::StandardPaths::temporary();
        if (!folder) {
            return false;
        }
        // fetch_add returns the old value, so successive requests use files 0, 1, 0. Parity
        // survives the counter's wrap-around, and a failed save still uses up a number.
        const u32 request = bitmapRequests.fetch_add(1);
        const Tulmar::Io::Path path = *folder / Tulmar::Io::Path(u"VantorSky_" + String::fromAscii(std::to_string(request % 2)) +
                                                 u".jpg");
        if (!saveSkyEnvironmentMapToDisk(path, SKY_VIEWPORT_IMAGE_SIZE, mMap.makeSkyMap(t))) {
            return false;
        }
        value.Load(TYPE_STRING, path.nativeStr().toWide().c_str());
        return true;
    }
    for (const char16_t* floatName : {u"Blur", u"UScale", u"VScale"}) {
        if (key.equalsCi(floatName)) {
            value.Load(TYPE_FLOAT, 1.0);
            return true;
        }
    }
    const struct {
        const char16_t* name;
        int value;
    } integers[] = {{u"BlurOffset", 0}, {u"Clip", 0},    {u"EnvType", 1}, {u"MapChannel", 1}, {u"MapSlotType", 1},
                    {u"ShowMapOnBack", 1}, {u"UAngle", 0}, {u"VAngle", 0}, {u"WAngle", 0},  {u"UOffset", 0},
                    {u"VOffset", 0}};
    for (const auto& entry : integers) {
        if (key.equalsCi(entry.name)) {
            value.Load(TYPE_INT, entry.value);
            return true;
        }
    }
    return false;
}

} // namespace Tulmar::Vantor
