#pragma once

#include "max.h"

#include "tulmar/core/String.h"

namespace Tulmar::Vantor {

// The steps of the scene check (`runSceneCheck`, RendererServices.h). Each reports what it finds to the error
// window and answers false when it reported a problem.

/// Animated parameters of `block` without a controller; the entries select `node` when one is given.
bool checkParamBlock(IParamBlock2* block, const String& entityName, INode* node);
/// `checkParamBlock` over every parameter block of `animatable`.
bool checkParamBlocks(Animatable* animatable, const String& entityName, INode* node);
/// The node, its materials and maps, its modifiers and its objects.
bool checkNode(INode* node);
/// A warning for a node whose base object is the Ivy Generator.
bool checkIvyGenerator(INode* node);

} // namespace Tulmar::Vantor
