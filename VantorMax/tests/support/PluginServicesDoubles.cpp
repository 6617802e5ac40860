// Test doubles of the renderer subsystems that the plug-in core calls but that are not part of the library yet.
// Each is weak, like the library's own neutral answers: once a subsystem's real definition is linked into a test
// program, it takes the double's place instead of clashing with it.

#include "VantorMax/tests/support/PluginServicesDoubles.h"

#include "max.h"

#include "tulmar/core/DebugLogger.h"

#include <stdexcept>

namespace Tulmar::Vantor {

namespace TestDoubles {

namespace {
std::mutex gMutex;
std::vector<std::string> gCalls;
std::string gFailingCall;
Optional<String> gHostVersion;
} // namespace

std::vector<std::string> recordedCalls() {
    std::lock_guard guard(gMutex);
    return gCalls;
}

void clearRecordedCalls() {
    std::lock_guard guard(gMutex);
    gCalls.clear();
}

void record(const std::string& call) {
    std::lock_guard guard(gMutex);
    gCalls.push_back(call);
    if (!gFailingCall.empty() && call.starts_with(gFailingCall)) {
        throw std::runtime_error(call + " failed");
    }
}

void failCall(const std::string& call) {
    std::lock_guard guard(gMutex);
    gFailingCall = call;
}

void setHostVersion(Optional<String> version) {
    std::lock_guard guard(gMutex);
    gHostVersion = std::move(version);
}

} // namespace TestDoubles

#define VANTOR_TEST_DOUBLE [[gnu::weak]]

VANTOR_TEST_DOUBLE void registerOfficialToolbar() {
    TestDoubles::record("registerOfficialToolbar");
}

VANTOR_TEST_DOUBLE void unregisterToolbarCallbacks() {
    TestDoubles::record("unregisterToolbarCallbacks");
}

VANTOR_TEST_DOUBLE String describeAnimatable(Animatable*) {
    return u"props.max";
}

namespace MaxTelemetryHelpers {

VANTOR_TEST_DOUBLE Telemetry::NamedVersion hostInfo() {
    TestDoubles::record("hostInfo");
    std::lock_guard guard(TestDoubles::gMutex);
    return Telemetry::NamedVersion{u"3ds Max", TestDoubles::gHostVersion};
}

VANTOR_TEST_DOUBLE Stack<Telemetry::NamedVersion> loadedPlugins() {
    Stack<Telemetry::NamedVersion> plugins;
    plugins.push(Telemetry::NamedVersion{u"VantorMax2015.dlr", String(u"3.1")});
    return plugins;
}

} // namespace MaxTelemetryHelpers

} // namespace Tulmar::Vantor
