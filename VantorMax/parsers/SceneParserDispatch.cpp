/*
 * Turns a list of scene entries into renderer instances. parseNodes evaluates each entry under
 * mParserLock; dispatchEntry then runs without that lock and either calls the conversion
 * registered for the object's kind or puts renderable geometry into a batch map that belongs to
 * the call. After the last entry, convertBatches creates the instances of each batch and writes
 * attributes and materials onto them. Entries travel as indexes into mEntries, and a batch's
 * entries and materials lists run parallel. An exception from evaluation, dispatch or a geometry
 * conversion is logged against a node and the loop goes on.
 */
#include "VantorMax/parsers/SceneParser.h"

#include "VantorMax/core/LogFunctions.h"
#include "VantorMax/core/RenderParams.h"
#include "VantorMax/core/RenderedMaterial.h"
#include "VantorMax/parsers/NodeAttributes.h"
#include "VantorMax/parsers/SceneParserTables.h"

#include "VantorMaxShared/maps/AttributeKeys.h"

#include "maxsdk/Exceptions.h"

#include <exception>
#include <utility>

namespace Tulmar::Vantor {

namespace {

const Class_ID INSTANCER_CLASS_ID(0x39712def, 0x10a72959);
const Interface_ID INSTANCER_INTERFACE(0x54617e51, 0x67454c0c);
const Class_ID PARTICLE_FLOW_CLASS_ID(0x50320c9a, 0x00000000);

// Pairs a class id with the kind it is dispatched as; several ids may share one kind.
struct ClassRow {
    Class_ID id;
    NodeKind kind;
};

/// The rows found by the class alone, before and after the 3ds Max light row.
const ClassRow ROWS_BEFORE_LIGHTS[] = {{Class_ID(0xa81b220e, 0x7964d0a3), NodeKind::FRACTAL},
                                       {Class_ID(0x3b206c9c, 0x6edf4fa0), NodeKind::HAIR_AND_FUR},
                                       {Class_ID(0x48a3d5f0, 0x56f871ca), NodeKind::VR_WARP},
                                       {Class_ID(0x7c3a3c80, 0x09cf576f), NodeKind::SUN},
                                       {Class_ID(0x423045e5, 0x294c5879), NodeKind::OWN_LIGHT},
                                       {Class_ID(0x3c5575a1, 0x5fd602df), NodeKind::OTHER_RENDERER_LIGHT}};
// Consulted only for objects whose superclass is not LIGHT_CLASS_ID, because the light test in
// entryKind returns first. Five ids share FLUID, so they all reach the same conversion.
const ClassRow ROWS_AFTER_LIGHTS[] = {
    {Class_ID(0x3d0e8887, 0x7cf284dd), NodeKind::FLUID}, {Class_ID(0x36ce56e3, 0x293601bd), NodeKind::FLUID},
    {Class_ID(0x3fd938d0, 0x69a6747f), NodeKind::FLUID}, {Class_ID(0x7a100fac, 0x92fb1bcc), NodeKind::FLUID},
    {Class_ID(0x2ccd1923, 0x342e7058), NodeKind::FLUID}, {Class_ID(0x560dea7e, 0x16c414c4), NodeKind::VOLUME_GRID}};
const Class_ID FUMEFX_CLASS_ID(0x35cb3c1b, 0x56b616b1);
const Class_ID MISSING_LIGHT_CLASS_ID(0xffffffff, 0);
const Class_ID STRANDS_CLASS_ID(0x596c46de, 0x49056d4a);
const Class_ID ELEMENTS_CLASS_ID(0x65c071fc, 0x27dc3eb0);
const Class_ID PROXY_CLASS_ID(0x2b0264bc, 0x05ec07f5);

constexpr i32 FUMEFX_MESSAGE = 0;
constexpr i32 CONVERSION_FAILED_MESSAGE = 0;

// Linear search that returns the first match. The array is taken by reference so that N is
// deduced, and a row can be added without updating a count.
template <size_t N> Optional<NodeKind> findRow(const ClassRow (&rows)[N], const Class_ID& id) {
    for (const ClassRow& row : rows) {
        if (row.id == id) {
            return row.kind;
        }
    }
    return NONE;
}

/// The entry row of the dispatch table for the object, or nothing for geometry and unknown objects.
Optional<NodeKind> entryKind(const NodeConversions& conversions, INode* node, ::Object* object) {
    const Class_ID id = object->ClassID();
    const SClass_ID superClass = object->SuperClassID();
    ::Object* const reference = node->GetObjectRef();
    // The class id alone is not enough: the node's object reference must also offer the interface.
    // If it does not, the object falls through to the tests below and can still end up as
    // geometry.
    if (id == INSTANCER_CLASS_ID && reference != nullptr && reference->GetInterface(INSTANCER_INTERFACE) != nullptr) {
        return NodeKind::INSTANCER;
    }
    // The predicate is optional and is tested before it is called. Without one, or when it
    // declines the node, the particle row does not apply.
    if (id == PARTICLE_FLOW_CLASS_ID && conversions.acceptsParticleFlow && conversions.acceptsParticleFlow(node)) {
        return NodeKind::PARTICLE_FLOW;
    }
    // Has to come before the superclass test: a class listed here that also has LIGHT_CLASS_ID as
    // its superclass would otherwise be reported as MAX_LIGHT.
    if (const Optional<NodeKind> row = findRow(ROWS_BEFORE_LIGHTS, id)) {
        return row;
    }
    if (superClass == LIGHT_CLASS_ID) {
        // A light of a missing class, as scenes of the other renderer leave them.
        return id == MISSING_LIGHT_CLASS_ID ? NodeKind::OTHER_RENDERER_LIGHT : NodeKind::MAX_LIGHT;
    }
    return findRow(ROWS_AFTER_LIGHTS, id);
}

// Chooses the conversion for an object that has no entry row. The kind is also part of what
// separates batches, so two nodes sharing one object but given different kinds are converted
// apart.
GeometryKind geometryKind(const NodeConversions& conversions, INode* node, const Class_ID& id) {
    if (id == STRANDS_CLASS_ID) {
        return GeometryKind::STRANDS;
    }
    if (id == ELEMENTS_CLASS_ID) {
        return GeometryKind::ELEMENTS;
    }
    // A proxy that the predicate declines, or that finds no predicate set, is converted as an
    // ordinary MESH instead of being dropped.
    if (id == PROXY_CLASS_ID && conversions.acceptsProxy && conversions.acceptsProxy(node)) {
        return GeometryKind::PROXY;
    }
    return GeometryKind::MESH;
}

// Rethrows the stored exception to recover its type, then takes the text from the first handler
// that fits. The pointer must not be null; the callers pass std::current_exception() from inside a
// catch block.
String describeFailure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const MaxSDK::Util::Exception& e) {
        return String(e.GetMessage());
    } catch (const std::exception& e) {
        return String::fromUtf8(e.what());
    } catch (...) {
        return u"unknown error";
    }
}

} // namespace

// Entry numbers index mEntries. With evaluateTogether the whole list is evaluated under one hold
// of the lock; otherwise the lock is taken and released once per entry. In both cases dispatch and
// conversion happen after the lock is released.
void SceneParser::parseNodes(const Stack<i32>& entryNumbers, const bool evaluateTogether) {
    // A group's nodes are many and each evaluation is short: workers that queued for the parser lock once per node
    // waited longer than they worked.
    Stack<EvaluatedEntry> evaluated;
    // Parallel to evaluated: a null pointer at i means that entry i was evaluated, anything else
    // is the exception it raised.
    Stack<std::exception_ptr> failures;
    if (evaluateTogether) {
        evaluated.reserve(entryNumbers.size());
        failures.reserve(entryNumbers.size());
        LockGuard guard(mParserLock);
        for (const i32 n : entryNumbers) {
            try {
                evaluated.push(evaluateEntry(mEntries[n]));
                failures.push(nullptr);
            } catch (...) {
                // An empty placeholder keeps both lists in step with entryNumbers. If entry 1 of 3
                // fails, entry 2 is still found at index 2.
                evaluated.push(EvaluatedEntry());
                failures.push(std::current_exception());
            }
        }
    }
    // Local to this call, so only entries passed in the same list can share a batch.
    BatchMap batches;
    for (i32 i = 0; i < entryNumbers.size(); ++i) {
        const i32 n = entryNumbers[i];
        try {
            if (evaluateTogether) {
                if (failures[i]) {
                    // Raised again here so that a failure from the joint evaluation is reported by
                    // the same handler as one from dispatch.
                    std::rethrow_exception(failures[i]);
                }
                dispatchEntry(n, evaluated[i], batches);
            } else {
                EvaluatedEntry one;
                {
                    LockGuard guard(mParserLock);
                    one = evaluateEntry(mEntries[n]);
                }
                dispatchEntry(n, one, batches);
            }
        } catch (...) {
            reportConversionFailure(mEntries[n].node, std::current_exception());
        }
    }
    // Geometry has only been collected so far; it is converted here, once every entry that can
    // join a batch has been seen.
    convertBatches(batches);
}

void SceneParser::reportConversionFailure(INode* node, const std::exception_ptr& error) {
    logObjectError(node, CONVERSION_FAILED_MESSAGE,
                   u"Scene node could not be converted: " + describeFailure(error) + u"\nOffending scene node: " +
                       String(node->GetName()),
                   u"Select node");
}

// Must be called with mParserLock held. An entry that has an instance is not sampled, so its
// transformOverride has to be set beforehand: collectGeometryEntry dereferences it without a test.
SceneParser::EvaluatedEntry SceneParser::evaluateEntry(ParsedNode& entry) {
    // Sampled here rather than while the main thread prepares the entries: under the lock that the evaluation
    // holds anyway, on the thread that converts the entry.
    if (!entry.instance) {
        // Passing false skips the evaluation that would bring the node back to the render time.
        // That works because EvalWorldState at time() follows directly below, so the sampling has
        // to stay ahead of it.
        entry.transformOverride = sampleNodeTransform(entry.node, false);
    }
    EvaluatedEntry evaluated;
    evaluated.object = entry.node->EvalWorldState(time()).obj;
    if (evaluated.object != nullptr) {
        evaluated.superClass = evaluated.object->SuperClassID();
        evaluated.id = evaluated.object->ClassID();
        // Asked while the lock is held, since dispatchEntry runs without it.
        evaluated.convertsToMesh = evaluated.object->CanConvertToType(triObjectClassID) != 0;
    }
    return evaluated;
}

// Tries the entry rows first, then FumeFX, then geometry; the first that applies ends the
// dispatch. A null object, or one that fits none of them, produces nothing and logs nothing.
void SceneParser::dispatchEntry(const i32 entryNumber, const EvaluatedEntry& evaluated, BatchMap& batches) {
    ParsedNode& entry = mEntries[entryNumber];
    ::Object* const object = evaluated.object;
    if (object == nullptr) {
        return;
    }
    const Class_ID id = evaluated.id;
    // An object of another superclass counts as geometry if it can convert to a triangle mesh. The
    // multiscatter class is excluded even when it could, so it is never meshed here.
    const bool isGeometry =
        (evaluated.superClass == GEOMOBJECT_CLASS_ID || evaluated.convertsToMesh) && id != MULTISCATTER_CLASS_ID;
    if (const Optional<NodeKind> kind = entryKind(mConversions, entry.node, object)) {
        // A kind without a registered conversion is skipped, and the return below keeps it from
        // being meshed. A FLUID object with no FLUID conversion therefore yields nothing, even if
        // it converts to a mesh.
        if (NodeConversions::EntryConversion& conversion = mConversions[*kind]) {
            conversion(*this, entry, object);
        }
        return;
    }
    // Checked ahead of geometry so that such an object gives an error message and not a mesh.
    if (id == FUMEFX_CLASS_ID) {
        reportFumeFx(entry.node);
        return;
    }
    if (isGeometry) {
        collectGeometryEntry(batches, isGeometry, object, entry, entryNumber,
                             geometryKind(mConversions, entry.node, id));
    }
}

// Logs the error once per node for as long as mFumeFxReported keeps it, however many entries or
// threads arrive with that node.
void SceneParser::reportFumeFx(INode* node) {
    {
        LockGuard guard(mFumeFxLock);
        // The insertion is both test and mark, so two threads with the same node cannot both pass.
        // The lock covers only the set; the logging happens after it is released.
        if (!mFumeFxReported.insert(node).second) {
            return;
        }
    }
    const Stack<LogAction> actions = makeSelectAction({node}, u"Select node");
    logErrorWithAction(FUMEFX_MESSAGE,
                       u"FumeFX no longer supports Vantor Rederer. As a workaround you can export FumeFX objects to "
                       u"VDB files and then render those using Vantor Volume Grid.\nOffending scene node: " +
                           String(node->GetName()),
                       actions.empty() ? Optional<LogAction>() : actions[0], 1);
}

// Adds the entry to a batch of its object, opening a new one when none fits. Entries share a batch
// when object, kind and displacements agree: if entries 4, 7 and 9 have the same object and kind
// but 9 is displaced differently, the batches are {4, 7} and {9}.
void SceneParser::collectGeometryEntry(BatchMap& batches, const bool isGeometry, ::Object* object, ParsedNode& entry,
                                       const i32 entryNumber, const GeometryKind kind) {
    if (!isGeometry || !object->IsRenderable()) {
        return;
    }
    const AnimatedType<AffineTm>& transform = *entry.transformOverride;
    // Only a static transform is tested. A node that fails is recorded with addZeroScaleNode and
    // gets no instance; an animated transform goes on unchecked.
    if (transform.isStatic() && !isRegular(transform.staticValue())) {
        addZeroScaleNode(entry.node);
        return;
    }
    // Resolved on the thread that converts the entry, so that the materials of many entries convert in parallel.
    MaterialLists lists;
    convertNodeRecordMaterial(entry, lists);
    // Keyed by the object's handle, so nodes that evaluate to the same object meet in one list,
    // whichever node came first.
    Stack<Batch>& ofObject = batches[Animatable::GetHandleByAnim(object)];
    for (Batch& batch : ofObject) {
        if (batch.kind == kind && sameDisplacements(batch.states, lists.states)) {
            batch.entries.push(entryNumber);
            // Pushed together with the entry number: convertBatches reads materials[i] for
            // entries[i].
            batch.materials.push(std::move(lists.handles));
            return;
        }
    }
    Batch& batch = ofObject.push(Batch());
    // States and displacement come from the entry that opens the batch and stand for those that
    // join later.
    batch.states = std::move(lists.states);
    batch.displacement = std::move(lists.displacement);
    batch.entries.push(entryNumber);
    batch.materials.push(std::move(lists.handles));
    batch.kind = kind;
    batch.object = object;
}

// Each conversion must return its instances in the order of batch.entries, with a null in the
// place of an entry that has none. Leaving the place out would shift the later instances onto the
// wrong nodes and materials.
void SceneParser::convertBatches(BatchMap& batches) {
    static constexpr u64 MATERIAL_STATE_KEY = hashAttributeKey(AttributeKeys::MATERIAL_STATE);
    static constexpr u64 PARTICLE_FACES_KEY = hashAttributeKey(AttributeKeys::PFLOW_PRIMITIVE);
    for (auto& [handle, ofObject] : batches) {
        for (Batch& batch : ofObject) {
            NodeConversions::GeometryConversion& conversion = mConversions[batch.kind];
            if (!conversion) {
                continue;
            }
            Stack<SharedPtr<IInstance>> instances;
            try {
                instances = conversion(*this, batch.entries, batch.object, batch.displacement);
            } catch (...) {
                // The failure loses the whole batch, but the message names only the node of its
                // first entry.
                reportConversionFailure(mEntries[batch.entries[0]].node, std::current_exception());
                continue;
            }
            Stack<std::pair<AnimHandle, SharedPtr<IInstance>>> movable;
            movable.reserve(batch.entries.size());
            // One record for every instance of the batch: they share the states.
            const AttributeValue states = encodeMtlStates(batch.states);
            // The double bound allows a conversion to return fewer instances than entries; the
            // entries beyond them are left without one.
            for (i32 i = 0; i < instances.size() && i < batch.entries.size(); ++i) {
                if (!instances[i]) {
                    continue;
                }
                const ParsedNode& entry = mEntries[batch.entries[i]];
                IInstance& instance = *instances[i];
                // A particle system's conversion leaves the particle of each face on the instance; the node's
                // attributes replace the instance's whole set, so it is written again after them.
                const AttributeValue* const written = instance.attributes().get(PARTICLE_FACES_KEY);
                const bool hasParticleFaces = written != nullptr;
                AttributeValue particleFaces;
                if (hasParticleFaces) {
                    // Copied before writeNodeAttributes, because the pointer refers to the set
                    // that call replaces.
                    particleFaces = *written;
                }
                writeNodeAttributes(entry, instance);
                // Follows writeNodeAttributes for the same reason: set earlier, it would be lost
                // with the replaced set.
                instance.setAttribute(MATERIAL_STATE_KEY, states);
                if (hasParticleFaces) {
                    instance.setAttribute(PARTICLE_FACES_KEY, std::move(particleFaces));
                }
                // Any materials the conversion left are removed first, so the instance ends up
                // with exactly the entry's list, in its order.
                instance.clearMaterials();
                for (const SharedPtr<IMaterialHandle>& material : batch.materials[i]) {
                    instance.addMaterial(material);
                }
                // Only an entry that stands for the node itself is registered under the node's
                // handle; one with an instance is left out.
                if (!entry.instance) {
                    movable.push({Animatable::GetHandleByAnim(entry.node), instances[i]});
                }
            }
            mRegistry.setMovableInstances(movable);
        }
    }
}

} // namespace Tulmar::Vantor
