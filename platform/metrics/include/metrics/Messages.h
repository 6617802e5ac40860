#pragma once

#include "metrics/IRenderSettingsProvider.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"

namespace Tulmar::Telemetry {

/// One message as a backend receives it: its kind and its fields in a fixed order, all as text.
struct Record {
    struct Field {
        String name;
        String value;
    };
    String kind;
    Stack<Field> fields;

    void add(const String& name, const String& value) { fields.push(Field{name, value}); }
    /// The value of the first field named `name`, if any.
    Optional<String> find(const String& name) const;
    /// One line: the kind, then `name=value` pairs separated by blanks, values in the quoted export form.
    String toText() const;
};

/// A name with the version the host found for it, when it found one.
struct NamedVersion {
    String name;
    Optional<String> version;
};

/// The machine the application runs on.
struct SystemMessage {
    String operatingSystem;
    i32 processorCount = 0;
    i64 physicalMemoryBytes = 0;

    /// Reads the running system.
    static SystemMessage gatherData();
};

struct AppSessionBeginMessage {
    String applicationName;
    SystemMessage system;
    /// The base library's version text.
    String libraryVersion;
    NamedVersion host;
    Stack<NamedVersion> plugins;

    Record toRecord() const;
};

/// What the host tells about its own session.
struct MaxSessionInfoMessage {
    /// Sent as "system.language".
    String language;

    Record toRecord() const;
};

/// The render settings that usage data reports, read from the renderer's provider.
struct RenderSettingsMessage {
    struct Setting {
        i32 id;
        Optional<i32> value;
    };
    Stack<Setting> settings;

    /// Reads the reported settings (render engine, solvers, pass limit, ray depth) through `provider`; a setting the
    /// provider does not know is reported as absent.
    explicit RenderSettingsMessage(const IRenderSettingsProvider& provider);
};

/// How often a class of scene entity occurs.
struct ClassCount {
    String className;
    i32 count = 0;
};

struct RenderBeginMessage {
    RenderSettingsMessage settings;
    Stack<ClassCount> objectClasses;
    Stack<ClassCount> materialClasses;
    Stack<ClassCount> texmapClasses;
    i32 workerThreads = 0;
    bool distributedRendering = false;
    i32 width = 0;
    i32 height = 0;

    Record toRecord() const;
};

struct RenderEndMessage {
    /// How the render ended, as the renderer codes it.
    i32 endMode = 0;
    /// The process's peak memory in bytes.
    i64 peakMemoryBytes = 0;
    /// The renderer's end-of-render statistics, in its own order.
    Stack<i64> statistics;

    Record toRecord() const;
};

} // namespace Tulmar::Telemetry
