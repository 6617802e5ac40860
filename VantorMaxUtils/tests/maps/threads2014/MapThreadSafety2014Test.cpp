// The 3ds Max 2014 build of the maps: its SDK has no way to mark evaluations thread-safe, so the constructors mark
// nothing, and the host never evaluates them on several threads at once.

#include "VantorMaxUtils/AoTex/AoTex.h"
#include "VantorMaxUtils/BitmapTex/BitmapTex.h"
#include "VantorMaxUtils/BumpConverterTex/BumpConverterTex.h"
#include "VantorMaxUtils/ColorCorrectTex/ColorCorrectTex.h"
#include "VantorMaxUtils/ColorTex/ColorTex.h"
#include "VantorMaxUtils/DataTex/DataTex.h"
#include "VantorMaxUtils/DistanceTex/DistanceTex.h"

#include "maxsdk/ThreadSafetyMarks.h"

#include <gtest/gtest.h>

static_assert(VANTOR_MAX_VERSION == 2014, "this program tests the 2014 build");

namespace {

using namespace Tulmar::Vantor;

TEST(MapThreadSafety2014Test, NoMapMarksItselfThreadSafe) {
    struct Case {
        const char* name;
        ClassDesc2& desc;
    };
    const Case cases[] = {
        {"ambient occlusion", aoTexClassDesc()},
        {"bitmap", bitmapTexClassDesc()},
        {"bump converter", bumpConverterTexClassDesc()},
        {"colour correction", colorCorrectTexClassDesc()},
        {"colour", colorTexClassDesc()},
        {"data", dataTexClassDesc()},
        {"distance", distanceTexClassDesc()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* const map = static_cast<Texmap*>(c.desc.Create(FALSE));
        ASSERT_NE(map, nullptr);
        // Both evaluation kinds the later SDK's interface offers.
        EXPECT_FALSE(MaxStandIn::markedThreadSafe(*map, 1));
        EXPECT_FALSE(MaxStandIn::markedThreadSafe(*map, 2));
        map->DeleteThis();
    }
}

} // namespace
