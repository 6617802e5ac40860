#include "GroupFixtures.h"

namespace DataFixture {

void registerFixtureTypes() {
    static const bool registered = [] {
        autoRegisterExtendedEnum<Shape>({{u"round", Shape::ROUND}, {u"square", Shape::SQUARE}, {u"star", Shape::STAR}});
        // LampData first: looking it up must register the nested Interval on the way.
        addDelayedGroupRegistration<LampData>();
        addDelayedGroupRegistration<Interval>();
        return true;
    }();
    (void)registered;
}

} // namespace DataFixture
