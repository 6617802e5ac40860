/*
 * Reads one float, one bool and one texmap parameter through the reader functions and pins what
 * comes back: the value at the requested time, or 0, false or null when the parameter cannot be
 * read.
 */
#include "VantorMax/renderElements/ParamReaders.h"
#include "VantorMax/tests/materials/MaterialFixture.h"

namespace Tulmar::Vantor::MaterialTest {

namespace {

class ParamReadersTest : public MaterialFixture {};

TEST_F(ParamReadersTest, ValuesAtATimeAndNothingForAParameterThatCannotBeRead) {
    BlockBuilder& block = newBlock();
    block.number(1, 0.f).boolean(2, false).texmap(3);
    BlockMtl* const material = new BlockMtl(block.desc(), Class_ID(0x7e570002, 0x1));
    IParamBlock2* const pb = material->GetParamBlock(0);
    AnimateOn();
    pb->SetValue(1, 0, 0.f);
    // With keys of 0 at tick 0 and 2 at tick 4800, the read at 2400 falls halfway and gives 1.
    pb->SetValue(1, 4800, 2.f);
    AnimateOff();
    pb->SetValue(2, 0, 1);
    auto* const map = new HolderTexmap();
    pb->SetValue(3, 0, map);

    Interval valid = FOREVER;
    EXPECT_FLOAT_EQ(getParamFloat(pb, 1, 2400, &valid), 1.f);
    EXPECT_FALSE(valid == FOREVER) << "an animated value narrows the interval";
    EXPECT_FLOAT_EQ(getParamFloat(pb, 1, 4800), 2.f);
    EXPECT_TRUE(getParamBool(pb, 2, 0));
    EXPECT_EQ(getParamReference(pb, 3, 0), map);
    EXPECT_FLOAT_EQ(getParamFloat(pb, 99, 0), 0.f);
    // Parameter 3 holds a map, so asking for a bool is a type mismatch.
    EXPECT_FALSE(getParamBool(pb, 3, 0));
    EXPECT_EQ(getParamReference(pb, 1, 0), nullptr);
    EXPECT_EQ(getParamReference(nullptr, 1, 0), nullptr);
}

} // namespace

} // namespace Tulmar::Vantor::MaterialTest
