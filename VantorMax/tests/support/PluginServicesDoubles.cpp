// Test doubles of the renderer subsystems that the plug-in core calls but that are not part of the library yet.
// Each is weak, like the library's own neutral answers: once a subsystem's real definition is linked into a test
// program, it takes the double's place instead of clashing with it.

#include "VantorMax/tests/support/PluginServicesDoubles.h"

#include "max.h"

#include "strewcore/Scatter.h"
#include "tulmar/core/DebugLogger.h"
#include "tulmar/core/Exception.h"
#include "vantor/core/Core.h"
#include "vantorui/Ui.h"

#include <stdexcept>

namespace Tulmar::Vantor {

namespace TestDoubles {

namespace {
std::mutex gMutex;
std::vector<std::string> gCalls;
std::string gFailingCall;
Optional<String> gHostVersion;

/// A descriptor object per index, so that the class list can be checked by identity.
ClassDesc* marker(const int list, const int index) {
    static char markers[4][64];
    return reinterpret_cast<ClassDesc*>(&markers[list][index]);
}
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

Stack<PropertyDescriptor> systemSettingDescriptors() {
    Stack<PropertyDescriptor> descriptors;
    const auto add = [&descriptors](const i32 id, const char16_t* key, Property value) {
        PropertyDescriptor descriptor;
        descriptor.type = id == 1095 ? PropertyType::STRING : id == 1153 ? PropertyType::BOOL : PropertyType::INT;
        descriptor.id = id;
        descriptor.key = key;
        descriptor.defaultValue = std::move(value);
        descriptor.flags = PropertyDescriptor::SYSTEM;
        descriptors.push(std::move(descriptor));
    };
    add(1095, u"system.language", Property(String(u"English")));
    add(1150, u"colorpicker.space", Property(i32(1)));
    add(1151, u"colorpicker.range", Property(i32(0)));
    add(1153, u"telemetry.enabled", Property(true));
    return descriptors;
}

void setHostVersion(Optional<String> version) {
    std::lock_guard guard(gMutex);
    gHostVersion = std::move(version);
}

ClassDesc* classMarker(const int list, const int index) {
    return marker(list, index);
}

} // namespace TestDoubles

#define VANTOR_TEST_DOUBLE [[gnu::weak]]

VANTOR_TEST_DOUBLE Stack<PropertyDescriptor> finalizeParamDefaults() {
    TestDoubles::record("finalizeParamDefaults");
    return TestDoubles::systemSettingDescriptors();
}

VANTOR_TEST_DOUBLE void registerParamBlocks() {
    // The blocks are built from the render core's catalogue, so every library they need must be running.
    TestDoubles::record(std::string("registerParamBlocks") + (Core::isStarted() ? " core" : "") +
                        (Ui::getApplicationContext() ? " ui" : "") +
                        (Scatter::getRecordedCalls().empty() ? "" : " scatter"));
}

VANTOR_TEST_DOUBLE void unregisterParamBlockNotification() {
    TestDoubles::record(std::string("unregisterParamBlockNotification") + (Core::isStarted() ? " core" : ""));
}

VANTOR_TEST_DOUBLE void registerDockedFbWindowClass() {
    TestDoubles::record("registerDockedFbWindowClass");
}

VANTOR_TEST_DOUBLE void unregisterDockedFbWindowClass() {
    TestDoubles::record("unregisterDockedFbWindowClass");
}

VANTOR_TEST_DOUBLE ClassDesc* imageFormatClassDesc(const i32 index) {
    if (index < 0 || index > 1) {
        TULMAR_STOP();
    }
    return TestDoubles::classMarker(3, index);
}

VANTOR_TEST_DOUBLE i32 renderElementClassCount() {
    return isDevelopmentEnviro() ? 34 : 32;
}

VANTOR_TEST_DOUBLE ClassDesc* renderElementClassDesc(const i32 index) {
    return TestDoubles::classMarker(1, index);
}

VANTOR_TEST_DOUBLE i32 bakeElementClassCount() {
    return 9;
}

VANTOR_TEST_DOUBLE ClassDesc* bakeElementClassDesc(const i32 index) {
    return TestDoubles::classMarker(2, index);
}

VANTOR_TEST_DOUBLE ClassDesc* vantorRendererClassDesc() {
    return TestDoubles::classMarker(0, 0);
}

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
