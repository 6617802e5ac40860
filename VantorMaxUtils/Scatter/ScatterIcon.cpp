/*
 * Builds the scatter icon as line strips and works out the colour of its instances.
 * emitScatterIcon() sends each strip to the caller's callback, so the shape is independent of how
 * it is drawn. Circles come from a shared sine/cosine table, and text from a line font scaled into
 * a box.
 */
#include "VantorMaxUtils/Scatter/ScatterIcon.h"

#include "VantorMaxShared/scatter/HsvColor.h"

#include "tulmar/math/LineFontRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Tulmar::Vantor {

namespace {

constexpr int CIRCLE_SEGMENTS = 32;
constexpr float SELECTED_BRIGHTNESS = 1.33f;

/// The sine/cosine pairs of the circles, at steps of pi/16.
const std::array<std::pair<float, float>, CIRCLE_SEGMENTS>& circleTable() {
    // Computed on first use and then shared. Entry 8, for example, has the angle pi/2 and so sine
    // 1 and cosine 0, and 32 steps make a full turn.
    static const auto table = [] {
        std::array<std::pair<float, float>, CIRCLE_SEGMENTS> pairs{};
        for (int i = 0; i < CIRCLE_SEGMENTS; ++i) {
            const double a = double(i) * std::numbers::pi / 16.0;
            pairs[size_t(i)] = {float(std::sin(a)), float(std::cos(a))};
        }
        return pairs;
    }();
    return table;
}

void circle(const float cx, const float cy, const float r, const IconStripCallback& strip) {
    Stack<Point3> points;
    for (const auto& [sine, cosine] : circleTable()) {
        points.push(Point3(cx + r * cosine, cy + r * sine, 0.f));
    }
    // Repeats the first point, as a closed strip must, which makes 33 points.
    points.push(points[0]);
    strip(points, true);
}

/// `text` scaled uniformly into the box from (x0, y0) to (x1, y1), from its lower-left corner.
void fittedText(const String& text, const float x0, const float y0, const float x1, const float y1,
                const IconStripCallback& strip) {
    const LineFont& font = LineFontRenderer::getFont();
    const TextBounds bounds = LineFontRenderer::getTextBounds(font, text);
    // Text without width or height is skipped, as the scale below divides by both.
    if (bounds.width() <= 0.f || bounds.height() <= 0.f) {
        return;
    }
    // The smaller ratio wins so that the text fits both ways. A text of 10 by 1 in a box of 1.95
    // by 0.225 gets min(0.195, 0.225) = 0.195.
    const float scale = std::min((x1 - x0) / bounds.width(), (y1 - y0) / bounds.height());
    LineFontRenderer::drawText(font, text, Vector2(x0, y0), scale, [&strip](const Vector2& from, const Vector2& to) {
        Stack<Point3> points;
        points.push(Point3(from.x, from.y, 0.f));
        points.push(Point3(to.x, to.y, 0.f));
        strip(points, false);
    });
}

} // namespace

void emitScatterIcon(const float s, const String& nodeName, const IconStripCallback& strip) {
    Stack<Point3> square;
    for (const Point3& p : {Point3(-s, -s, 0.f), Point3(s, -s, 0.f), Point3(s, s, 0.f), Point3(-s, s, 0.f),
                            Point3(-s, -s, 0.f)}) {
        square.push(p);
    }
    strip(square, true);
    if (!nodeName.isEmpty()) {
        fittedText(nodeName, -0.975f * s, 0.75f * s, 0.975f * s, 0.975f * s, strip);
    }
    // The circles stay inside the square and below the name: the highest reaches 0.12 + 0.55 =
    // 0.67 of s, and the name starts at 0.75.
    circle(-0.4f * s, -0.35f * s, 0.5f * s, strip);
    circle(0.35f * s, 0.12f * s, 0.55f * s, strip);
    circle(-0.2f * s, -0.3f * s, 0.4f * s, strip);
    fittedText(u"VS", 0.5f * s, -0.975f * s, 0.975f * s, -0.5f * s, strip);
}

Color scatterInstanceColor(INode* scatterNode, INode* model, const bool useOriginalWireColors) {
    Color c;
    if (scatterNode && scatterNode->IsFrozen() && !useOriginalWireColors) {
        c = Color(DWORD(GetUIColor(COLOR_FREEZE)));
    } else {
        INode* source = useOriginalWireColors && model ? model : scatterNode;
        // White is the fallback when there is no node to take a wire colour from.
        c = source ? Color(source->GetWireColor()) : Color(1.f, 1.f, 1.f);
    }
    if (scatterNode && scatterNode->Selected()) {
        Rgb hsv = Scatter::rgbToHsv(Rgb(c.r, c.g, c.b, 0.f));
        // The b channel holds the HSV value here, so hue and saturation are kept. A value of 0.6
        // becomes 0.798, while 0.9 would give 1.197 and is held at 1.
        hsv.b = std::min(1.f, hsv.b * SELECTED_BRIGHTNESS);
        const Rgb rgb = Scatter::hsvToRgb(hsv);
        c = Color(rgb.r, rgb.g, rgb.b);
    }
    return Color(std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f));
}

} // namespace Tulmar::Vantor
