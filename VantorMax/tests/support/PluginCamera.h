#pragma once

#include "max.h"

namespace Tulmar::Vantor::TestSupport {

/// A camera of the scene-objects plug-in, made by its built library as 3ds Max would; the renderer reaches it by
/// Class_ID, as it reaches every camera of a scene.
::Object* newPluginCamera();

/// An object of the scene-objects plug-in's class (`superClass`, `id`), made by its built library.
::Object* newPluginSceneObject(SClass_ID superClass, const Class_ID& id);

/// A material of the scene-objects plug-in's class `id`, made by its built library.
::Mtl* newPluginMaterial(const Class_ID& id);
/// A modifier of the scene-objects plug-in's class `id`, made by its built library.
Modifier* newPluginModifier(const Class_ID& id);

/// A light (or sun) of the scene-objects plug-in's class `id`, made by its built library.
::Object* newPluginLight(const Class_ID& id);
/// A texture map of the scene-objects plug-in's class `id`, made by its built library.
Texmap* newPluginTexmap(const Class_ID& id);

/// Makes every class of the scene-objects plug-in's built library known to 3ds Max (after its LibInitialize), so
/// that CreateInstance makes them; once per process. False when the library did not load.
bool registerPluginClasses();

} // namespace Tulmar::Vantor::TestSupport
