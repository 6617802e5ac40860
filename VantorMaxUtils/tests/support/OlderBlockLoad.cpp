/*
 * Saves a block made from the older descriptor into memory, then loads those bytes into the first
 * block of a newly created map.
 */
#include "OlderBlockLoad.h"

namespace MapTest {

MtlBase* loadWithOlderBlock(ClassDesc2& desc, ParamBlockDesc2& older) {
    IParamBlock2* const saved = CreateParameterBlock2(&older, nullptr);
    MaxStandIn::ChunkWriter writer;
    const bool written = saved->Save(&writer) == IO_OK;
    saved->DeleteThis();

    auto* const map = static_cast<MtlBase*>(desc.Create());
    MaxStandIn::ChunkReader mapChunks(std::vector<std::uint8_t>{});
    MaxStandIn::ChunkReader blockChunks(writer.bytes());
    if (!written || map->Load(&mapChunks) != IO_OK || map->GetParamBlock(0)->Load(&blockChunks) != IO_OK) {
        map->DeleteThis();
        return nullptr;
    }
    // These callbacks come from the map's own load; they run once the block holds its loaded
    // values.
    mapChunks.runPostLoadCallbacks();
    return map;
}

} // namespace MapTest
