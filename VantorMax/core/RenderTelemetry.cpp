// The data of the render-begin and render-end messages.

#include "VantorMax/core/MaxTelemetryHelpers.h"
#include "VantorMax/core/RenderParams.h"
#include "VantorMax/core/RendererServices.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/settings/MaxSettings.h"
#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxShared/TexmapEval.h"
#include "VantorMaxShared/TexmapHelpers.h"

#include "max.h"

#include "metrics/Protocols.h"
#include "tulmar/core/Exception.h"
#include "tulmar/core/Memory.h"
#include "tulmar/core/System.h"
#include "vantor/core/IRenderingCore.h"

#include <algorithm>
#include <unordered_set>

namespace Tulmar::Vantor {

namespace MaxTelemetryHelpers {

namespace {

/// The value of `id` at time 0, converted, when it has the type `wanted`; nothing otherwise or when the read fails.
template <typename T, typename Convert>
Optional<T> readTyped(const MaxSettings& settings, const i32 id, const PropertyType wanted, Convert convert) {
    // One unreadable setting must not stop the whole message: an Exception from the read or the
    // conversion ends here as an empty answer. Exceptions of other types pass through.
    try {
        const Property value = settings.readProperty(id, 0, nullptr, 0, false);
        if (value.getType() == wanted) {
            return convert(value);
        }
    } catch (const Exception&) {
    }
    return NONE;
}

/// One more of `className` in `table`, which stays sorted by name.
void countClass(Stack<Telemetry::ClassCount>& table, const String& className) {
    // lower_bound finds the first entry whose name is not less than className, which is either its
    // own entry or the place to insert it. With Box and Sphere in the table, Cone goes in at index
    // 1. Appending instead would break the order this search relies on.
    Telemetry::ClassCount* const found =
        std::lower_bound(table.begin(), table.end(), className,
                         [](const Telemetry::ClassCount& entry, const String& name) { return entry.className < name; });
    if (found != table.end() && found->className == className) {
        ++found->count;
        return;
    }
    table.insert(i32(found - table.begin()), Telemetry::ClassCount{className, 1});
}

// Null counts as already met, so callers can pass a pointer unchecked and ask for its class name
// only after a true answer.
template <typename T> bool firstMeeting(std::unordered_set<T*>& met, T* const item) {
    return item != nullptr && met.insert(item).second;
}

} // namespace

// A setting of another type gives an empty answer, not a conversion: one stored as FLOAT reads as
// nothing here. The readers below follow the same rule.
Optional<i32> MaxRenderSettingsProvider::getInt(const i32 id) const {
    return readTyped<i32>(mSettings, id, PropertyType::INT, [](const Property& value) { return value.asInt(); });
}

Optional<bool> MaxRenderSettingsProvider::getBool(const i32 id) const {
    return readTyped<bool>(mSettings, id, PropertyType::BOOL, [](const Property& value) { return value.asBool(); });
}

Optional<f32> MaxRenderSettingsProvider::getFloat(const i32 id) const {
    return readTyped<f32>(mSettings, id, PropertyType::FLOAT, [](const Property& value) { return value.asFloat(); });
}

Optional<String> MaxRenderSettingsProvider::getString(const i32 id) const {
    return readTyped<String>(mSettings, id, PropertyType::STRING,
                             [](const Property& value) { return value.asString(); });
}

Optional<Pos> MaxRenderSettingsProvider::getPos(const i32 id) const {
    return readTyped<Pos>(mSettings, id, PropertyType::VEC3, [](const Property& value) {
        // The vector is read through its colour form; r, g and b become x, y and z in that order.
        const Rgb rgb = value.asRgb();
        return Pos(rgb.r, rgb.g, rgb.b);
    });
}

// Counts distinct items, not uses: ten nodes that share one object and one material add one to
// each table. The sets span the whole walk, so a map shared by two materials also counts once.
SceneClassCounts countSceneClasses() {
    Interface* const ip = GetCOREInterface();
    SceneClassCounts counts;
    std::unordered_set<Animatable*> objects;
    std::unordered_set<Mtl*> materials;
    std::unordered_set<Texmap*> texmaps;
    for (int i = 0; i < ip->NumAtmospheric(); ++i) {
        Atmospheric* const effect = ip->GetAtmospheric(i);
        // The template argument is spelled out because the set holds Animatable pointers and the
        // item has a derived type; deduction from both would conflict. Atmospherics share their
        // set and table with the scene objects.
        if (firstMeeting<Animatable>(objects, effect)) {
            countClass(counts.objects, classNameString(effect));
        }
    }
    enumerateNodeTree(
        ip->GetRootNode(),
        [&](INode* const node, i32) {
            if (::Object* const object = node->GetObjectRef(); firstMeeting<Animatable>(objects, object)) {
                countClass(counts.objects, classNameString(object));
            }
            Mtl* const material = node->GetMtl();
            visitMtlTree(material, [&](Mtl* const mtl) {
                if (firstMeeting(materials, mtl)) {
                    countClass(counts.materials, classNameString(mtl));
                }
                return true;
            });
            visitMtlTreeMaps(material, [&](Texmap* const map) {
                if (firstMeeting(texmaps, map)) {
                    countClass(counts.texmaps, classNameString(map));
                }
                return true;
            });
            return true;
        },
        0);
    return counts;
}

Stack<i64> renderEndStatistics(IRenderingCore& core) {
    // The peak as the render core reckons it: the base library's allocations, the textures of the finished
    // render and the shared geometry still held.
    const i64 peakMemory = i64(getPeakTulmarAllocatedMemory()) + i64(core.getMemoryUsage().textures) +
                           i64(core.getMemoryUsage().geometryShared);
    const IStatistics& statistics = *core.getStatistics();
    Stack<i64> record;
    record.reserve(30);
    // Counters 0 to 18 without 7 fill entries 0 to 17, so from counter 8 on an entry is one lower
    // than its counter: counter 18 sits at 17.
    for (i32 index = 0; index <= 18; ++index) {
        if (index != 7) {
            record.push(i64(statistics.getCounter(index)));
        }
    }
    // Lands at entry 18, where sendRenderEndTelemetry reads it back, so adding or dropping a value
    // above would break that read. Counter 20 follows at entry 19, and the phase times start at
    // entry 20.
    record.push(peakMemory);
    // Counter 20 travels as a 32-bit value.
    record.push(i64(i32(statistics.getCounter(20))));
    for (i32 phase = 0; phase < IStatistics::PHASE_COUNT; ++phase) {
        record.push(i64(statistics.getPhaseTime(phase)));
    }
    return record;
}

} // namespace MaxTelemetryHelpers

// The two numberings differ, so the core's end state cannot be sent as it is: state 0 travels as
// 1, while a sent 0 stands for a state not listed here.
i32 telemetryRenderMode(const i32 value) {
    switch (value) {
    case 0:
        return 1;
    case 1:
        return 4;
    case 2:
        return 3;
    default:
        return 0;
    }
}

void sendRenderBeginTelemetry(Telemetry::RenderProtocol& protocol, const IMaxSettings& settings,
                              const RenderParams& params) {
    // The cast to a reference throws std::bad_cast for any other settings store, before anything
    // is sent.
    const MaxTelemetryHelpers::MaxRenderSettingsProvider provider(dynamic_cast<const MaxSettings&>(settings));
    // Not const, because its tables are moved into the message; they must not be read after that.
    MaxTelemetryHelpers::SceneClassCounts counts = MaxTelemetryHelpers::countSceneClasses();
    const Telemetry::RenderBeginMessage message{
        Telemetry::RenderSettingsMessage(provider),
        std::move(counts.objects),
        std::move(counts.materials),
        std::move(counts.texmaps),
        resolveThreadCount(provider.getInt(SettingId::RENDER_THREADS).value_or(0),
                           getSystemProcessorInformation().processorCount),
        provider.getBool(SettingId::DR_ENABLE).value_or(false),
        params.imageWidth,
        params.imageHeight,
    };
    protocol.sendRenderBeginMessage(message);
}

void sendRenderEndTelemetry(Telemetry::RenderProtocol& protocol, IRenderingCore& core) {
    Telemetry::RenderEndMessage message;
    message.endMode = telemetryRenderMode(core.getEndState());
    message.statistics = MaxTelemetryHelpers::renderEndStatistics(core);
    // Value 18 of the record is the peak memory.
    message.peakMemoryBytes = message.statistics[18];
    protocol.sendRenderEndMessage(message);
}

} // namespace Tulmar::Vantor
