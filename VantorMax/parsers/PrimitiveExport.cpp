// Objects that reach the render core as primitives of their own: the strands of hair objects and the element
// groups of instancing objects.

#include "VantorMax/core/RenderParams.h"
#include "VantorMax/parsers/GeometryExport.h"
#include "VantorMax/parsers/ParsedNode.h"
#include "VantorMax/parsers/SceneParser.h"

#include "VantorMaxShared/UvwContext.h"

#include "maxsdk/Curve.h"
#include "maxsdk/ForeignPlugins.h"

#include <algorithm>
#include <limits>

namespace Tulmar::Vantor {

namespace {

// Weights for the thickness at a segment's two inner control points, because a segment states a
// thickness only for its two ends.
constexpr f32 ONE_THIRD = 0.33333334f;
constexpr f32 TWO_THIRDS = 0.6666667f;

Pos toPos(const Point3& p) {
    return Pos(p.x, p.y, p.z);
}

/// The elements of every group as the object answers them now, with one transform.
Stack<Stack<ElementPrimitive::Element>> readElements(Elements::IElementGroups& groups) {
    // Indices in the result equal the interface's group and element numbers, so two readings can
    // be compared or combined position by position. An element leaves with exactly one transform,
    // which parseElementObject later reads as transforms[0]; its value is not filled in here.
    Stack<Stack<ElementPrimitive::Element>> result;
    for (i32 g = 0; g < groups.NumGroups(); ++g) {
        Stack<ElementPrimitive::Element>& group = result.push(Stack<ElementPrimitive::Element>());
        for (i32 e = 0; e < groups.NumElements(g); ++e) {
            const Elements::Element element = groups.GetElement(g, e);
            ElementPrimitive::Element& out = group.push(ElementPrimitive::Element());
            out.shape = element.shape;
            out.transforms.push(toAffineTm(element.tm));
        }
    }
    return result;
}

// Compares counts only: shapes and transforms may differ. The number of groups has to be compared
// first, because the loop indexes b with a's range.
bool sameLayout(const Stack<Stack<ElementPrimitive::Element>>& a, const Stack<Stack<ElementPrimitive::Element>>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (i32 g = 0; g < a.size(); ++g) {
        if (a[g].size() != b[g].size()) {
            return false;
        }
    }
    return true;
}

/// base × curve(position) × map(mapping coordinates), at least 0.
f32 elementValue(Elements::IElementGroups& groups, Elements::IElementMapping* mapping, const i32 group,
                 const i32 element, const TimeValue t) {
    // The curve and the map are both optional, and a missing one leaves the product as it is. Base
    // 2 with a curve answer of 0.5 and a map answer of 0.8 gives 0.8.
    f32 value = groups.GetBaseValue();
    const Elements::Element read = groups.GetElement(group, element);
    if (const ICurve* const curve = groups.GetValueCurve()) {
        value *= curve->GetValue(t, read.curvePosition);
    }
    if (Texmap* const map = groups.GetValueMap()) {
        // At least one channel is offered even when the object has no mapping; its coordinates are
        // then all zero, so the map is still evaluated.
        const i32 channels = mapping != nullptr ? std::max(mapping->NumMapChannels(), 1) : 1;
        const Function<UvwRecord(i32)> channel = [&](const i32 c) {
            return UvwRecord{mapping != nullptr ? mapping->GetUVW(group, element, c) : Point3(0.f, 0.f, 0.f),
                             Point3(0.f, 0.f, 0.f)};
        };
        // No camera: the view comes from the mapping coordinates.
        const f32 none = std::numeric_limits<f32>::quiet_NaN();
        UvwContext context(t, Point3(none, none, none), channel, channels);
        value *= map->EvalMono(context);
    }
    // A negative product, such as base -1 without curve and map, becomes 0.
    return std::max(value, 0.f);
}

// The cast is unchecked because GetInterface returns an untyped pointer: id must be the one that
// belongs to T. A null answer stays null.
template <typename T> T* objectInterface(::Object* object, const ULONG id) {
    return static_cast<T*>(object->GetInterface(id));
}

} // namespace

// Flattens the strands into one run of cubic control points, with pointCounts telling where each
// strand ends. An object without the strand interface is refused before anything is created in the
// group.
bool parseStrandObject(::Object* object, INode*, IGeometryGroup& group) {
    auto* const source = static_cast<Strands::IStrandSource*>(object->GetInterface(STRAND_INTERFACE_ID));
    if (source == nullptr) {
        return false;
    }
    // Every segment adds its three further control points to the strand's first one.
    i32 total = 0;
    i32 channelCount = 0;
    for (i32 s = 0; s < source->NumStrands(); ++s) {
        // Neighbouring segments share a control point, so 2 segments need 7 points. A strand
        // without segments counts as 1, which matches the single point it is given below.
        total += 3 * source->NumSegments(s) + 1;
        channelCount = std::max(channelCount, source->NumChannels(s));
    }
    StrandPrimitive& strands = group.createStrands();
    strands.points.reserve(total);
    strands.thickness.reserve(total);
    // As many channels as the richest strand has; the others are padded with 0 further down.
    strands.channels.resize(channelCount, Stack<f32>());
    for (i32 s = 0; s < source->NumStrands(); ++s) {
        const i32 segments = source->NumSegments(s);
        const i32 start = strands.points.size();
        // An empty strand still takes one point, so that pointCounts keeps one entry per strand.
        // It repeats the last point and thickness stored so far, or uses the origin with thickness
        // 0 when nothing precedes it.
        if (segments == 0) {
            const i32 last = strands.points.size() - 1;
            const Pos repeated = last < 0 ? Pos(0.f, 0.f, 0.f) : strands.points[last];
            const f32 thickness = last < 0 ? 0.f : strands.thickness[last];
            strands.points.push(repeated);
            strands.thickness.push(thickness);
        }
        for (i32 k = 0; k < segments; ++k) {
            const Strands::Segment segment = source->GetSegment(s, k);
            const f32 from = segment.startThickness;
            const f32 span = segment.endThickness - from;
            // Only the first segment stores its start; a later one begins at the end point its
            // predecessor has already stored.
            if (k == 0) {
                strands.points.push(toPos(segment.points[0]));
                strands.thickness.push(from);
            }
            strands.points.push(toPos(segment.points[1]));
            // Linear between the two ends: a segment from 1 to 4 stores about 2 and 3 here, then
            // exactly 4.
            strands.thickness.push(from + span * ONE_THIRD);
            strands.points.push(toPos(segment.points[2]));
            strands.thickness.push(from + span * TWO_THIRDS);
            strands.points.push(toPos(segment.points[3]));
            strands.thickness.push(segment.endThickness);
        }
        const i32 count = strands.points.size() - start;
        strands.pointCounts.push(count);
        // Every channel receives one value per point of this strand, so all channels stay as long
        // as the point list.
        for (i32 c = 0; c < channelCount; ++c) {
            const bool has = c < source->NumChannels(s);
            const f32 base = has ? source->GetChannelBase(s, c) : 0.f;
            for (i32 i = 0; i < count; ++i) {
                // The parameter follows the point index, not the length along the strand: 4 points
                // are read at 0, 1/3, 2/3 and 1. A lone point uses 0, which avoids dividing by
                // zero.
                const f32 u = count > 1 ? f32(i) / f32(count - 1) : 0.f;
                strands.channels[c].push(has ? base + source->EvalChannel(s, c, u) : 0.f);
            }
        }
    }
    return !strands.points.empty();
}

bool parseElementObject(SceneParser& parser, ::Object* object, INode* node, IGeometryGroup& group,
                        const bool noMotionBlur) {
    auto* const groups = objectInterface<Elements::IElementGroups>(object, I_ELEMENT_GROUPS);
    if (groups == nullptr) {
        return false;
    }
    auto* const mapping = objectInterface<Elements::IElementMapping>(object, I_ELEMENT_MAPPING);
    const TimeValue t = parser.params().time;
    // This reading fixes the layout, the shapes and the values; motion steps replace nothing but
    // the transforms.
    Stack<Stack<ElementPrimitive::Element>> elements = readElements(*groups);
    for (i32 g = 0; g < elements.size(); ++g) {
        for (i32 e = 0; e < elements[g].size(); ++e) {
            elements[g][e].value = elementValue(*groups, mapping, g, e, t);
        }
    }
    ElementPrimitive& primitive = group.createElements();
    // With a single time the block below is skipped and each element keeps the one transform
    // already read.
    const Stack<TimeValue> times = noMotionBlur ? Stack<TimeValue>{t} : geometryStepTimes(parser.params(), *object);
    if (times.size() > 1) {
        Stack<Stack<Stack<ElementPrimitive::Element>>> steps;
        for (const TimeValue step : times) {
            {
                // Brings the object to the step's time, so that the reading that follows answers
                // that moment.
                LockGuard guard(parser.parserLock());
                node->EvalWorldState(step);
            }
            steps.push(readElements(*groups));
        }
        {
            LockGuard guard(parser.parserLock());
            // The node must be back at t before either way out: the repeated call below reads the
            // elements without evaluating the node itself.
            node->EvalWorldState(t);
        }
        for (const Stack<Stack<ElementPrimitive::Element>>& step : steps) {
            // Elements are matched by index, so a step with other counts cannot be paired. The
            // group is emptied and the object parsed again without motion blur; that call has one
            // time only and cannot come back here.
            if (!sameLayout(step, elements)) {
                group.clear();
                warnTopologyChange(node, parser.params().holdsEnabledVelocityElement());
                return parseElementObject(parser, object, node, group, true);
            }
        }
        for (i32 g = 0; g < elements.size(); ++g) {
            for (i32 e = 0; e < elements[g].size(); ++e) {
                Stack<AffineTm>& transforms = elements[g][e].transforms;
                // Drops the transform of the first reading, so that the list holds exactly one per
                // step, in the order of times.
                transforms.clear();
                for (const Stack<Stack<ElementPrimitive::Element>>& step : steps) {
                    transforms.push(step[g][e].transforms[0]);
                }
            }
        }
    }
    primitive.groups = std::move(elements);
    return true;
}

} // namespace Tulmar::Vantor
