#pragma once

#include "VantorMax/core/RenderHost.h"
#include "VantorMax/parsers/DisplacementCollection.h"
#include "VantorMax/parsers/ExportRegistry.h"
#include "VantorMax/parsers/MtlState.h"
#include "VantorMax/parsers/NodeConversions.h"
#include "VantorMax/parsers/NodeMaterial.h"
#include "VantorMax/parsers/ParsedNode.h"

#include "VantorMaxShared/maps/TexmapToIMapConverter.h"

#include "max.h"
#include "maxsdk/ForeignPlugins.h"

#include "tulmar/core/Stack.h"
#include "tulmar/thread/Locks.h"
#include "tulmar/thread/Timer.h"
#include "vantor/core/IRenderingCore.h"
#include "vantor/scene/MaterialHandle.h"

#include <exception>
#include <map>
#include <memory>
#include <set>

namespace Tulmar::Vantor {

class RenderParams;
class ReferenceManager;
class FluidObjectAccess;

/// Whether the MultiScatter module with its four functions is loaded; searched for once per process.
bool loadMultiScatterFunctions();
/// The other renderer's directionality (0 to 1) as the emission's factor.
f32 orvoDirectionalityFactor(f32 directionality);
/// One of the two classes of the system's own scatter object.
bool isOwnScatterClass(const Class_ID& id);
class EmberonFdMediumParams;

/// The materials of one entry: a handle, a state (which carries the slot's displacement) and the render core's
/// displacement per material slot.
struct MaterialLists {
    Stack<SharedPtr<IMaterialHandle>> handles;
    Stack<MtlState> states;
    Stack<DisplacementData> displacement;
};

/// The render core's displacement of a material slot from its settings, the map converted for `node`: the
/// default displacement when the settings have no map.
DisplacementData displacementData(const DisplacementSettings& settings, TexmapToIMapConverter& converter, INode* node);

/// Turns the 3ds Max nodes of one render into the render core's scene: a full export, then interactive updates of
/// what changed. Lives from the render start to its end; parses run on the 3ds Max main thread and hand the nodes
/// to conversion tasks on the render core's worker threads.
class SceneParser final : public ISceneParser {
public:
    /// A parse's changed nodes with their order numbers (the count of nodes before them in the walk).
    using OrderedNodes = std::map<INode*, i32>;

    SceneParser(IRenderingCore& core, RenderParams& params, ReferenceManager& references, Bitmap* output);
    /// A parser for conversions outside a render's scene export (the material editor's preview): it tracks no
    /// references and writes no output.
    SceneParser(IRenderingCore& core, RenderParams& params);
    ~SceneParser() override;

    void parseFull(const RenderSelectedFilter& filter) override;
    /// The reference manager's sets; "changed" is numbered in set order.
    void parseScene(std::set<INode*> changed, std::set<INode*> moved, std::set<INode*> material,
                    std::set<AnimHandle> deleted, const RenderSelectedFilter& filter) override;
    void clearRenderState() override;
    std::vector<INode*> nodesWithObjectId() const override;

    /// The main parse over changed nodes that carry their order numbers (see parseChanged).
    void parseScene(OrderedNodes changed, std::set<INode*> moved, std::set<INode*> material,
                    std::set<AnimHandle> deleted, const RenderSelectedFilter& filter);

    /// Creates the render's texmap converter when it has none.
    void initMapConverter();
    /// The render's texmap converter; null before the first parse after a clear.
    TexmapToIMapConverter* mapConverter() const { return mConverter.get(); }
    /// The context over the render's texmap converter (no owner, warnings on); null while there is no converter.
    ConversionContext* conversionContext() override {
        return mConversionContext.converter != nullptr ? &mConversionContext : nullptr;
    }

    /// Whether the node (or `instanced`, when given) is to be converted.
    bool isNodeRendered(INode* node, INode* instanced = nullptr);
    /// The node's object transform at the render time, with motion samples over the shutter when it moves.
    AnimatedType<AffineTm> sampleNodeTransform(INode* node);
    /// One keep-alive step for long loops on the main thread (at most every 50 ms, offline renders only).
    void keepUiAlive();

    /// Converts the listed entries, in list order. With `evaluateTogether` (the entries of one conversion group) the
    /// entries' objects are evaluated first, under one hold of the parser lock, rather than each under its own.
    void parseNodes(const Stack<i32>& entryNumbers, bool evaluateTogether = false);
    /// Converts the material of a node (or of an instance, with its details) into `lists`, one handle and state per
    /// material slot; equal states share one converted material over the render.
    void convertNodeMaterial(Mtl* material, INode* node, const InstanceDetails* instance, MaterialLists& lists);
    /// Converts the material an entry renders (its instance's when it has one, else its node's) into `lists`.
    void convertNodeRecordMaterial(const ParsedNode& entry, MaterialLists& lists);
    /// The material of slot `slot` of `material`: the sub-material of multi-materials, followed down; null for a
    /// switched-off slot of a Multi/Sub-Object material.
    static Mtl* getSlotMaterial(Mtl* material, i32 slot, TimeValue t);
    /// The hair option of the node: its lowest hair modifier's, else the "hairPlanes" setting.
    bool testObjectOption(INode* node);

    /// The default lights of a material-editor render and the global volume material, at the end of every parse.
    void exportSceneWideItems();

    // Scatter objects, the system's own and other firms': each appends an entry per instance to `list`.
    void processScatter(INode* node, Stack<ParsedNode>& list);
    void processForestPack(INode* node, Stack<ParsedNode>& list);
    void processHostedScatter(INode* node, Stack<ParsedNode>& list);
    void processNeatScatter(INode* node, Stack<ParsedNode>& list);
    void processSiNiDisperse(INode* node, Stack<ParsedNode>& list);
    void processSiNiScatter(INode* node, Stack<ParsedNode>& list);
    void processSiNiClone(INode* node, Stack<ParsedNode>& list);
    /// The three SiNi instancers: the interface `id` and how it names source `i`.
    void processSiNi(INode* node, Stack<ParsedNode>& list, const Interface_ID& id,
                     const Function<INode*(SiNiInstancer::RenderFP&, int)>& sourceAt);
    /// The instances of every MultiScatter object, once the module's functions were loaded.
    void processMultiscatter(Stack<ParsedNode>& list);
    /// Sends the node to its scatter bridge by the class of its object; false when the node also (or only) needs
    /// a plain entry.
    bool processScatterNode(INode* node, Stack<ParsedNode>& list);

    /// The other renderer's light as emissive geometry of its shape.
    void parseForeignLight(ParsedNode& entry);

    /// The strands of the node's Hair and Fur modifier, written by the plug-in and read back by the bridge, as one
    /// hair geometry with its instance and material.
    void parseHairFur(ParsedNode& entry);

    // Fluid-simulator nodes: particles as primitives or a medium, volume grids as a medium or as geometry.
    void parseFluid(ParsedNode& entry, ::Object* object);
    /// The foam version check of a particle object; false when it is not converted.
    bool parseFluidFoamChecked(ParsedNode& entry, const FluidObjectAccess& access);
    /// The particles as a medium.
    void parseFluidFoam(ParsedNode& entry, const FluidObjectAccess& access);
    void parseFluidParticles(ParsedNode& entry, const FluidObjectAccess& access);
    void parseFluidVolume(ParsedNode& entry, ::Object* object, const FluidObjectAccess& access);
    /// Converts the entry (one of this parse's) like any geometry.
    void convertAsGeometry(ParsedNode& entry, ::Object* object);
    /// Geometry motion blur is on and the shutter spans time.
    bool motionBlurOn() const;
    /// Records a node whose geometry had a degenerate transform (any thread).
    void addZeroScaleNode(INode* node);

    NodeConversions& conversions() { return mConversions; }
    ExportRegistry& registry() { return mRegistry; }
    Stack<ParsedNode>& entries() { return mEntries; }
    /// Serialises 3ds Max evaluations of conversion tasks, the zero-scale set and the keep-alive.
    SimpleLock& parserLock() { return mParserLock; }
    IRenderingCore& core() { return mCore; }
    RenderParams& params() { return mParams; }
    /// The render's reference manager; null for a parser made without one.
    ReferenceManager* references() { return mReferences; }
    IScene& scene() { return *mCore.getScene(); }
    /// The render output bitmap; null for a render without one.
    Bitmap* output() const { return mOutput; }
    i32 entryCounter() const { return mEntryCounter; }
    /// For a render that resumes numbering (and tests of the wrap).
    void setEntryCounter(const i32 value) { mEntryCounter = value; }

private:
    /// Entries of one evaluated object whose material states build the same geometry: converted once.
    struct Batch {
        Stack<MtlState> states;
        /// The displacement of each material slot, shared by the entries as their states are.
        Stack<DisplacementData> displacement;
        Stack<i32> entries;
        /// The material handles of each entry.
        Stack<Stack<SharedPtr<IMaterialHandle>>> materials;
        GeometryKind kind = GeometryKind::MESH;
        ::Object* object = nullptr;
    };
    /// By the evaluated object's handle; the batches of one object in the order they were made.
    using BatchMap = std::map<AnimHandle, Stack<Batch>>;

    /// A changed node of a parse with its handle and its order number.
    struct ChangedNode {
        AnimHandle handle;
        INode* node;
        i32 order;
    };
    /// The nodes a parse converts: the changed ones, sorted by handle and each once, and those added as the parse
    /// goes (which may repeat changed ones).
    struct PendingNodes {
        const std::vector<ChangedNode>& changed;
        std::set<AnimHandle> added;

        bool contains(AnimHandle handle) const;
    };
    /// The main parse over the changed nodes in any order.
    void parseChanged(std::vector<ChangedNode> changed, std::set<INode*> moved, std::set<INode*> material,
                      std::set<AnimHandle> deleted, const RenderSelectedFilter& filter);
    /// The pending nodes that are still in the scene and pass the filter, ordered by order number, the nodes without
    /// one first in handle order.
    std::vector<std::pair<INode*, i32>> orderedPendingNodes(const PendingNodes& pending,
                                                            const std::set<AnimHandle>& deleted) const;
    void removeNode(AnimHandle handle, std::set<AnimHandle>& target);
    bool passesFilter(INode* node) const;
    /// The node list: plain entries and the instances of scatter objects.
    void collectPlainEntries(const std::vector<std::pair<INode*, i32>>& nodes, bool multiScatterAffected);
    /// The scatter bridge of a node, its failure reported with the node; false when the node needs a plain entry.
    bool collectScatterEntries(INode* node);
    ParsedNode& appendInstance(Stack<ParsedNode>& list, INode* source, AnimatedType<AffineTm> transform,
                               InstanceDetails details);
    void prepareEntries(std::set<INode*>& serialNodes, bool multithreaded, Stack<Stack<i32>>& groups,
                        Stack<i32>& serial);
    void convertGroups(const Stack<Stack<i32>>& groups);
    void reportZeroScale();
    void updateMovedNode(INode* node, PendingNodes& pending);
    void updateMaterialOnly(INode* node, PendingNodes& pending);
    /// What an entry's node evaluates to at the render time; a null object for a node that evaluates to none.
    struct EvaluatedEntry {
        ::Object* object = nullptr;
        SClass_ID superClass = 0;
        Class_ID id;
        bool convertsToMesh = false;
    };
    /// Evaluates the entry's node and samples its transform (an entry without an instance part); the caller holds
    /// the parser lock.
    EvaluatedEntry evaluateEntry(ParsedNode& entry);
    /// The node's transform samples; with `restoreState` false the caller evaluates the node at the render time
    /// next, which leaves 3ds Max's cached state there as the sampling's own evaluation would.
    AnimatedType<AffineTm> sampleNodeTransform(INode* node, bool restoreState);
    void dispatchEntry(i32 entryNumber, const EvaluatedEntry& evaluated, BatchMap& batches);
    void collectGeometryEntry(BatchMap& batches, bool isGeometry, ::Object* object, ParsedNode& entry, i32 entryNumber,
                              GeometryKind kind);
    void convertBatches(BatchMap& batches);
    void reportFumeFx(INode* node);
    void checkFluidInteractive(INode* node, ::Object* object, const FluidObjectAccess& access);
    void addFluidMedium(ParsedNode& entry, const SharedPtr<EmberonFdMediumParams>& params);
    SceneParser(IRenderingCore& core, RenderParams& params, ReferenceManager* references, Bitmap* output);
    void exportDefaultLights();
    /// The material editor's background colour, or the environment entries of the render settings.
    void exportBackground();
    void reportConversionFailure(INode* node, const std::exception_ptr& error);
    TimeValue time() const;
    bool inMaterialEditor() const;
    bool interactive() const;

    IRenderingCore& mCore;
    RenderParams& mParams;
    ReferenceManager* mReferences;
    Bitmap* mOutput;
    ExportRegistry mRegistry;
    Timer mUiTimer{50};
    std::set<INode*> mZeroScaleNodes;
    SimpleLock mParserLock;
    RenderSelectedFilter mFilter;
    i32 mEntryCounter = 0;
    std::set<INode*> mNodesByObjectId;
    std::unique_ptr<TexmapToIMapConverter> mConverter;
    /// Follows `mConverter`.
    ConversionContext mConversionContext{nullptr, nullptr, {}, true};
    MaterialCache mMaterialCache;
    DisplacementCache mDisplacementCache;
    NodeConversions mConversions;
    Stack<ParsedNode> mEntries;
    /// The FumeFX nodes already reported in this parse.
    std::set<INode*> mFumeFxReported;
    SimpleLock mFumeFxLock;
};

/// What the texmap converter calls when a bitmap file of a running render changed on disk and is reloaded: stops
/// the render (with an error message unless it is interactive) and waits until it stopped.
void stopRenderOnMapChange(IRenderingCore& core, bool interactive, const String& path);

} // namespace Tulmar::Vantor
