#pragma once

#include "max.h"

#include "tulmar/core/Function.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/core/Stack.h"
#include "tulmar/thread/Locks.h"
#include "vantor/scene/IGeometryGroup.h"
#include "vantor/scene/MaterialData.h"

namespace Tulmar::Vantor {

class RenderParams;
class SceneParser;
struct NodeConversions;
struct ParsedNode;

/// One time step of a deforming mesh: the 3ds Max mesh, whether the export deletes it, and the lock under which
/// it is deleted (3ds Max evaluations are serialised by it).
struct MeshStep {
    ::Mesh* mesh = nullptr;
    bool owned = false;
    TimeValue time = 0;
    SimpleLock* lock = nullptr;
};

/// The geometry of `node`, whose evaluated object at the render time is `object`, as meshes in `group` (one time
/// step per geometry motion segment when the object deforms within the shutter). `particles`, when given,
/// receives each exported face's particle index. False when nothing was exported.
bool parseGeometryNode(SceneParser& parser, INode* node, ::Object* object, const Stack<DisplacementData>& displacement,
                       IGeometryGroup& group, Stack<i32>* particles);

/// The steps as one core mesh of `group`; a topology change between the steps drops the motion blur with a
/// warning. `particleObject`, when not null, exports step 0 into every step and fills `particles`.
bool parseMeshImpl(SceneParser& parser, INode* node, Stack<MeshStep>& steps,
                   const Stack<DisplacementData>& displacement, ::Object* particleObject, IGeometryGroup& group,
                   Stack<i32>* particles);

/// The strands of a hair object as a strand primitive of `group`; true when at least one point was exported.
bool parseStrandObject(::Object* object, INode* node, IGeometryGroup& group);

/// The elements of an instancing object as an element primitive of `group`, with one transform per motion step
/// unless `noMotionBlur`. False when the object has no element interface.
bool parseElementObject(SceneParser& parser, ::Object* object, INode* node, IGeometryGroup& group, bool noMotionBlur);

/// The times of the geometry motion steps of `object`: one per segment boundary over the shutter when geometry
/// motion blur applies to it, else the frame time alone.
Stack<TimeValue> geometryStepTimes(const RenderParams& params, ::Object& object);

/// Tells the user that `node` (may be null) changes topology within the shutter, so its motion blur (or, with a
/// velocity render element, its velocity) is not rendered.
void warnTopologyChange(INode* node, bool velocityElement);

/// Registers the entry's node with the group, and for an element entry also its source node, the node then being
/// marked as an element.
void registerEntryGroup(SceneParser& parser, const ParsedNode& entry, const SharedPtr<IGeometryGroup>& group);

/// Instances the group once per listed entry, in list order, and registers each entry's node (and an element
/// entry's source node) with the group.
Stack<SharedPtr<IInstance>> instanceGroup(SceneParser& parser, const Stack<i32>& entries,
                                          const SharedPtr<IGeometryGroup>& group);

/// A geometry row's conversion: one group for the batch of `entries`, filled from the first entry's node by `fill`
/// (removed again when that fails), then one instance per entry.
Stack<SharedPtr<IInstance>> convertBatch(SceneParser& parser, const Stack<i32>& entries,
                                         const Function<bool(INode*, IGeometryGroup&)>& fill);

/// Fills the geometry rows of the dispatcher with this module's conversions.
void installGeometryConversions(NodeConversions& conversions);

} // namespace Tulmar::Vantor
