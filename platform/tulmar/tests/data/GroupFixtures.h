/*
 * Defines the group types shared by the data tests. LampData combines plain, validated, optional,
 * enumerated, nested, list and read-only properties, so one group covers the main kinds. Each
 * locator receives its owning group and the property's name, and the group types must be
 * registered before a group is built.
 */
#pragma once

#include "tulmar/data/GroupRegistration.h"
#include "tulmar/math/Vector2.h"

namespace DataFixture {

using namespace Tulmar;
using namespace Tulmar::DataObjects;

// The gap between 1 and 5 leaves values that fit the byte but have no name.
enum class Shape : u8 { ROUND = 0, SQUARE = 1, STAR = 5 };

struct Interval : Group<Interval> {
    PropertyLocator<f32> start{*this, u"start"};
    PropertyLocator<f32> end{*this, u"end", DefaultValue(1.f)};
};

struct LampData : Group<LampData> {
    PropertyLocator<f32> intensity{*this, u"intensity", DefaultValue(1.f), ClampToRange(0.f, 10.f)};
    // Without a DefaultValue the property starts as a value-initialised vector, (0, 0).
    PropertyLocator<Vector2> offset{*this, u"offset", ClampToRange(Vector2(-1.f, -1.f), Vector2(1.f, 1.f))};
    PropertyLocator<i32> samples{*this, u"samples", DefaultValue(8), MinimumValue(1)};
    PropertyLocator<String> label{*this, u"label", DefaultValue(String(u"lamp"))};
    PropertyLocator<Optional<f32>> cutoff{*this, u"cutoff"};
    PropertyLocator<Shape> shape{*this, u"shape", DefaultValue(Shape::SQUARE)};
    PropertyLocator<Interval> interval{*this, u"interval"};
    ListPropertyLocator<i32> ids{*this, u"ids"};
    // Refuses writes through set and so stays at 0.
    PropertyLocator<i32> serial{*this, u"serial", ReadOnly()};
};

/// Registers the fixture types once per test program (the enumeration before the group that uses it).
void registerFixtureTypes();

} // namespace DataFixture
