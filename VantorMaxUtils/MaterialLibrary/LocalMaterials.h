#pragma once

#include "tulmar/core/Expected.h"
#include "tulmar/core/String.h"

#include "max.h"

namespace Tulmar::Vantor::MaterialLibrary {

class Plugin;

/// A new material for catalogue entry `index`, ready to enter the scene: a clone of the entry's material in the local
/// material resource (loaded into the plug-in on first need), named uniquely in the scene and converted to the
/// scene's units. The caller owns it. An error text instead when the entry cannot be made. Quiet mode is on while
/// this runs and goes back to what it was however it ends.
Expected<Mtl*> getMaterialInstance(Plugin& plugin, i32 index);

/// The material-library id stored in the material's first parameter block; empty when it holds none.
String getMaterialLibraryId(Mtl* mtl);
/// Whether the material has a material-library id parameter and its value is `id` exactly.
bool hasMaterialLibraryId(Mtl* mtl, const String& id);

/// The material that the node's hair-and-fur modifier gives its hair; null when it has none or uses no own material.
Mtl* getHairModifierMaterial(INode* node);

/// Gives `mtl` a name that no material of the scene (sub-materials and hair materials included) has.
void makeMaterialNameUnique(Mtl* mtl);

/// Converts the world distances of the material's tree and of its maps from the library's units to the scene's.
void scaleToSceneUnits(Mtl* mtl);

} // namespace Tulmar::Vantor::MaterialLibrary
