#pragma once

#include "max.h"

#include "tulmar/core/Stack.h"

namespace Tulmar::Vantor {

// Walks of the 3ds Max scene that the post-load upgrade of older scenes needs, each from the scene's root node.

/// Whether a node uses bloom and glare of its own: the system's camera by its own switches, else the first camera
/// modifier by its switches 259 and 268. XRef scenes are walked too.
bool sceneUsesBloomGlare();
/// Whether a node's material has a displacement map or a node carries a displacement modifier; no when 3ds Max's
/// render option for displacement is off.
bool sceneUsesDisplacement();
/// Multiplies screenSize (108) and worldSize (109) of every displacement modifier by 2/3, once per modifier.
void scaleDisplacementModifiers();
/// The nodes whose material tree holds a portal material, in walk order (XRef scenes too).
Stack<INode*> findPortalNodes();

inline const Class_ID VANTOR_CAMERA_MOD_CLASS_ID(0xa387449c, 0x1deded8f);
inline const Class_ID VANTOR_DISPLACEMENT_MOD_CLASS_ID(0xab654816, 0x55168506);
inline const Class_ID VANTOR_PORTAL_MTL_CLASS_ID(0x76666506, 0x448ade9d);

} // namespace Tulmar::Vantor
