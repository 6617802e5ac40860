/*
 * Lets 3ds Max atmospheric effects shade ray segments for the render core. exportAtmospherics
 * empties the scene's list and refills it with one MaxAtmospheric per usable effect, each updated
 * for the render time in its constructor. During rendering, shade runs the effect through a
 * context chosen by the kind of point, converts the resulting colour and transmission to the
 * core's colour space and replaces values that are not usable.
 */
#include "VantorMax/parsers/MaxAtmospheric.h"

#include "VantorMax/core/RenderParams.h"
#include "VantorMax/maxApi/ReferenceManager.h"
#include "VantorMax/parsers/SceneParser.h"

#include "VantorMaxShared/maps/contexts/EnvironmentShadeContext.h"
#include "VantorMaxShared/maps/contexts/MediumShadeContext.h"
#include "VantorMaxShared/maps/contexts/SurfaceShadeContext.h"

#include <algorithm>
#include <cmath>

namespace Tulmar::Vantor {

namespace {

/// An effect the renderer shades itself.
const Class_ID SKIPPED_ATMOSPHERIC(0x0c077ad6, 0x45357e23);

/// How far past the scene a ray to the background is shaded, in scene sizes.
constexpr f32 BACKGROUND_REACH = 100.f;

Point3 backgroundEnd(const IShadeContext& point, const Point3& p0, const Point3& p1) {
    const AxisBox box = point.sceneBox();
    const f32 diagonal = box.isEmpty() ? 0.f : length(offset(box.min, box.max));
    const f32 reference = length(offset(Pos(0.f, 0.f, 0.f), point.referencePosition()));
    // For a box from (0, 0, 0) to (3, 4, 0) and a reference position 10 from the origin, the end
    // moves 100 * (5 + 10) = 1500 units past p1. The reference distance gives even an empty scene
    // some reach, unless that position is the origin.
    return p1 + Normalize(p1 - p0) * (BACKGROUND_REACH * (diagonal + reference));
}

} // namespace

MaxAtmospheric::MaxAtmospheric(Atmospheric* atmospheric, const MaxAdapterContext& context, const TimeValue t)
    : mAtmospheric(atmospheric)
    , mSettings(context.settings)
    , mInMaterialEditor(context.inMaterialEditor)
    , mTime(t) {
    Interval valid = FOREVER;
    mAtmospheric->Update(t, valid);
}

VolumeSample MaxAtmospheric::shade(const IShadeContext& point, const Pos& from, const Pos& to) const {
    Color color(0.f, 0.f, 0.f);
    // Black and full transmission are the neutral result, so an effect that writes nothing leaves
    // the ray unchanged.
    Color transmission(1.f, 1.f, 1.f);
    const Point3 p0 = toPoint3(from);
    Point3 p1 = toPoint3(to);
    if (point.kind() == IShadeContext::SURFACE) {
        SurfaceShadeContext context(point, nullptr, mSettings, mTime, mInMaterialEditor);
        mAtmospheric->Shade(context, p0, p1, color, transmission, FALSE);
    } else if (point.kind() == IShadeContext::MEDIUM) {
        MediumShadeContext context(point, nullptr, mSettings, mTime, mInMaterialEditor);
        mAtmospheric->Shade(context, p0, p1, color, transmission, FALSE);
    } else {
        EnvironmentShadeContext context(point, nullptr, mSettings, mTime, mInMaterialEditor);
        p1 = backgroundEnd(point, p0, p1);
        mAtmospheric->Shade(context, p0, p1, color, transmission, TRUE);
    }
    VolumeSample sample;
    // std::max returns its first argument when the comparison fails, so a NaN channel becomes 0
    // here like a negative one; infinity passes and is caught by the test below.
    sample.color = fromMaxColor(Color(std::max(0.f, color.r), std::max(0.f, color.g), std::max(0.f, color.b)));
    if (!std::isfinite(sample.color.r) || !std::isfinite(sample.color.g) || !std::isfinite(sample.color.b)) {
        sample.color = Rgb(0.f, 0.f, 0.f, 1.f);
    }
    sample.transmission = fromMaxTransmission(transmission);
    const auto inUnit = [](const f32 v) { return v >= 0.f && v <= 1.f; };
    // NaN fails both comparisons, so it counts as out of range too; one bad channel resets all
    // three.
    if (!inUnit(sample.transmission.r) || !inUnit(sample.transmission.g) || !inUnit(sample.transmission.b)) {
        sample.transmission = Rgb(1.f, 1.f, 1.f, 1.f);
    }
    return sample;
}

void exportAtmospherics(SceneParser& parser) {
    IScene& scene = parser.scene();
    // Cleared before the early return, so a material preview or a render without atmospherics ends
    // up with none.
    scene.clearAtmospherics();
    Interface* const ip = GetCOREInterface();
    if (parser.params().isMtlEditorRender() || !ip->GetRendAtmosphere()) {
        return;
    }
    const TimeValue t = parser.params().time;
    const MaxAdapterContext context = MaxAdapterContext::of(parser);
    for (int i = 0; i < ip->NumAtmospheric(); ++i) {
        Atmospheric* const effect = ip->GetAtmospheric(i);
        if (effect == nullptr || !effect->Active(t) || effect->ClassID() == SKIPPED_ATMOSPHERIC) {
            continue;
        }
        bool started = false;
        parser.references().trackTarget(effect, started);
        parser.references().endEnumeration(started);
        scene.addAtmospheric(makeShared<MaxAtmospheric>(effect, context, t));
    }
}

} // namespace Tulmar::Vantor
