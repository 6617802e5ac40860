#pragma once

#include "VantorMax/tests/materials/MaterialFixture.h"

namespace Tulmar::Vantor::MaterialTest {

// The blocks of the hair, skin, shadow-catcher and volume materials, with their ids, types, defaults and ranges.
inline const Class_ID HAIR_MTL_ID(0x22c05dd6, 0xca41f546);
inline const Class_ID SKIN_MTL_ID(0xbec41c73, 0x44cfde95);
inline const Class_ID SHADOW_CATCHER_MTL_ID(0x398acead, 0xacdc3625);
inline const Class_ID VOLUME_MTL_ID(0x39874782, 0x378cde97);

void buildHairBlock(BlockBuilder& block);
void buildSkinBlock(BlockBuilder& block);
void buildShadowCatcherBlock(BlockBuilder& block);
void buildVolumeBlock(BlockBuilder& block);

} // namespace Tulmar::Vantor::MaterialTest
