/*
 * Turns typed messages into `Record`s, lists of named text fields, and renders such a record as
 * one line. Each `toRecord` starts a record with its kind and adds the fields in a fixed order;
 * list entries put their name or index behind a prefix such as `plugin.`. An optional value that
 * is absent still gets its field, with empty text.
 */
#include "metrics/Messages.h"

#include "tulmar/core/MemoryStatistics.h"
#include "tulmar/core/System.h"
#include "tulmar/string/ExportString.h"

#include <sys/utsname.h>

namespace Tulmar::Telemetry {

namespace {

/// The renderer settings usage data reports: render engine, primary and secondary solver, pass limit, ray depth.
constexpr i32 REPORTED_SETTINGS[] = {120, 102, 103, 144, 117};

String optionalText(const Optional<String>& text) {
    return text ? *text : String();
}

// A class `Sphere` occurring 3 times under the prefix `object.` becomes the field `object.Sphere`
// with the value 3.
void addClassCounts(Record& record, const String& prefix, const Stack<ClassCount>& counts) {
    for (const ClassCount& entry : counts) {
        record.add(prefix + entry.className, String::fromInt(entry.count));
    }
}

} // namespace

// Names may repeat, since `add` does not check for them; later fields of the same name are not
// reached.
Optional<String> Record::find(const String& name) const {
    for (const Field& field : fields) {
        if (field.name == name) {
            return field.value;
        }
    }
    return {};
}

String Record::toText() const {
    String text = kind;
    for (const Field& field : fields) {
        // Only the value goes through the export form; the kind and the names are written as they
        // are.
        text += String::fromAscii(" ") + field.name + String::fromAscii("=") + Str::getExportString(field.value);
    }
    return text;
}

SystemMessage SystemMessage::gatherData() {
    SystemMessage message;
    utsname names{};
    // If `uname` fails, the operating system stays empty and the rest is still gathered.
    if (uname(&names) == 0) {
        message.operatingSystem =
            String::fromUtf8(names.sysname) + String::fromAscii(" ") + String::fromUtf8(names.release);
    }
    message.processorCount = getSystemProcessorInformation().processorCount;
    // An unknown total is reported as 0.
    message.physicalMemoryBytes = i64(getMemoryStatistics().systemTotal.value_or(0));
    return message;
}

Record AppSessionBeginMessage::toRecord() const {
    Record record{String::fromAscii("AppSessionBegin"), {}};
    record.add(String::fromAscii("application"), applicationName);
    record.add(String::fromAscii("system.os"), system.operatingSystem);
    record.add(String::fromAscii("system.processors"), String::fromInt(system.processorCount));
    record.add(String::fromAscii("system.memory"), String::fromInt(system.physicalMemoryBytes));
    record.add(String::fromAscii("library.version"), libraryVersion);
    record.add(String::fromAscii("host.name"), host.name);
    record.add(String::fromAscii("host.version"), optionalText(host.version));
    for (const NamedVersion& plugin : plugins) {
        record.add(String::fromAscii("plugin.") + plugin.name, optionalText(plugin.version));
    }
    return record;
}

Record MaxSessionInfoMessage::toRecord() const {
    Record record{String::fromAscii("MaxSessionInfo"), {}};
    record.add(String::fromAscii("system.language"), language);
    return record;
}

RenderSettingsMessage::RenderSettingsMessage(const IRenderSettingsProvider& provider) {
    for (const i32 id : REPORTED_SETTINGS) {
        // Absent answers are kept too, so the list has one entry per reported id, in that order.
        settings.push(Setting{id, provider.getInt(id)});
    }
}

Record RenderBeginMessage::toRecord() const {
    Record record{String::fromAscii("RenderBegin"), {}};
    // Setting 120 with the value 2 becomes the field `setting.120` holding 2; without a value the
    // field is there but empty.
    for (const RenderSettingsMessage::Setting& setting : settings.settings) {
        record.add(String::fromAscii("setting.") + String::fromInt(setting.id),
                   setting.value ? String::fromInt(*setting.value) : String());
    }
    addClassCounts(record, String::fromAscii("object."), objectClasses);
    addClassCounts(record, String::fromAscii("material."), materialClasses);
    addClassCounts(record, String::fromAscii("texmap."), texmapClasses);
    record.add(String::fromAscii("workerThreads"), String::fromInt(workerThreads));
    record.add(String::fromAscii("dr.enable"), String::fromAscii(distributedRendering ? "true" : "false"));
    record.add(String::fromAscii("width"), String::fromInt(width));
    record.add(String::fromAscii("height"), String::fromInt(height));
    return record;
}

Record RenderEndMessage::toRecord() const {
    Record record{String::fromAscii("RenderEnd"), {}};
    record.add(String::fromAscii("endMode"), String::fromInt(endMode));
    record.add(String::fromAscii("peakMemory"), String::fromInt(peakMemoryBytes));
    // The statistics carry no names here, so the position serves as one: the first is
    // `statistic.0`.
    for (i32 i = 0; i < statistics.size(); ++i) {
        record.add(String::fromAscii("statistic.") + String::fromInt(i), String::fromInt(statistics[i]));
    }
    return record;
}

} // namespace Tulmar::Telemetry
