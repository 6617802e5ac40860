#pragma once

// The usage data the renderer gathers from 3ds Max and from its own settings for the messages of the metrics
// library: the settings provider of the render-begin message, the host and plug-in versions of the session-begin
// message, the scene's class counts and the render-end statistics. Nothing is cached: every call reads anew, on the
// thread that sends the message.

#include "VantorMax/core/PluginServices.h"

#include "metrics/IRenderSettingsProvider.h"
#include "metrics/Messages.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"

namespace Tulmar::Vantor {

class IRenderingCore;
class MaxSettings;

namespace MaxTelemetryHelpers {

/// The renderer's settings as the render-settings message reads them: each getter reads the id at time 0 and
/// answers only for a property of its own type; a read that throws answers nothing.
class MaxRenderSettingsProvider final : public Telemetry::IRenderSettingsProvider {
public:
    explicit MaxRenderSettingsProvider(const MaxSettings& settings)
        : mSettings(settings) {}

    Optional<i32> getInt(i32 id) const override;
    Optional<bool> getBool(i32 id) const override;
    Optional<f32> getFloat(i32 id) const override;
    Optional<String> getString(i32 id) const override;
    Optional<Pos> getPos(i32 id) const override;

private:
    const MaxSettings& mSettings;
};

/// How often each 3ds Max class occurs in the scene, each table sorted by class name with unique names. An
/// instanced object, a shared material or a shared map counts once.
struct SceneClassCounts {
    /// Scene objects and atmospheric effects.
    Stack<Telemetry::ClassCount> objects;
    Stack<Telemetry::ClassCount> materials;
    Stack<Telemetry::ClassCount> texmaps;
};
SceneClassCounts countSceneClasses();

/// The 30 values the render-end message reports about the render `core` finished.
Stack<i64> renderEndStatistics(IRenderingCore& core);

} // namespace MaxTelemetryHelpers

/// The render-end code of the render value `value` the core reports for a finished render.
i32 telemetryRenderMode(i32 value);

/// The version 3ds Max reads from the file at `path` ("17.0.0.630"); none when the script fails or answers no
/// text. The path may hold any character: it is quoted as a script string.
Optional<String> getFileVersion(const String& path);

} // namespace Tulmar::Vantor
