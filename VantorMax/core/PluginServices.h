#pragma once

// Operations that the plug-in core calls in the renderer's other subsystems (render settings, frame-buffer windows
// and image formats, render elements, the renderer class and the renderer tools). Each subsystem defines its own;
// the core's tests replace them with doubles.

#include "metrics/Messages.h"
#include "tulmar/core/Stack.h"
#include "vantor/props/PropertyDescriptor.h"

class Animatable;
class ClassDesc;

namespace Tulmar::Vantor {

// Render settings.
/// The renderer's property descriptor records, handed to the render core with the application context.
Stack<PropertyDescriptor> finalizeParamDefaults();
/// Builds and registers the renderer's parameter blocks and their notification.
void registerParamBlocks();
void unregisterParamBlockNotification();

// Frame-buffer windows and image formats.
void registerDockedFbWindowClass();
void unregisterDockedFbWindowClass();
/// 0: the layered EXR format, 1: the JPEG format.
ClassDesc* imageFormatClassDesc(i32 index);

// Render elements.
i32 renderElementClassCount();
ClassDesc* renderElementClassDesc(i32 index);
i32 bakeElementClassCount();
ClassDesc* bakeElementClassDesc(i32 index);

// The renderer class.
/// The descriptor of the class "VantorRenderer".
ClassDesc* vantorRendererClassDesc();

// Renderer tools.
void registerOfficialToolbar();
void unregisterToolbarCallbacks();
/// Names the XRef scene that holds `object`.
String describeAnimatable(Animatable* object);

namespace MaxTelemetryHelpers {
/// {"3ds Max", version of the 3ds Max executable when known}.
Telemetry::NamedVersion hostInfo();
/// The plug-in files 3ds Max has loaded, with their versions when known.
Stack<Telemetry::NamedVersion> loadedPlugins();
} // namespace MaxTelemetryHelpers

} // namespace Tulmar::Vantor
