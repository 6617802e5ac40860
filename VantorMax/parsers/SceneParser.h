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
class EmberonFdMediumParams;

/// The materials of one entry: a handle, a state and a displacement per material slot.
struct MaterialLists {
    Stack<SharedPtr<IMaterialHandle>> handles;
    Stack<MtlState> states;
    Stack<DisplacementSettings> displacements;

    void clear() {
        handles.clear();
        states.clear();
        displacements.clear();
    }
};

/// Turns the 3ds Max nodes of one render into the render core's scene: a full export, then interactive updates of
/// what changed. Lives from the render start to its end; parses run on the 3ds Max main thread and hand the nodes
/// to conversion tasks on the render core's worker threads.
class SceneParser final : public ISceneParser {
public:
    /// A parse's changed nodes with their order numbers (the count of nodes before them in the walk).
    using OrderedNodes = std::map<INode*, i32>;

    SceneParser(IRenderingCore& core, RenderParams& params, ReferenceManager& references, Bitmap* output);
    ~SceneParser() override;

    void parseFull(const RenderSelectedFilter& filter) override;
    /// The reference manager's sets; "changed" is numbered in set order.
    void parseScene(std::set<INode*> changed, std::set<INode*> moved, std::set<INode*> material,
                    std::set<AnimHandle> deleted, const RenderSelectedFilter& filter) override;
    void clearRenderState() override;
    std::vector<INode*> nodesWithObjectId() const override;

    /// The main parse.
    void parseScene(OrderedNodes changed, std::set<INode*> moved, std::set<INode*> material,
                    std::set<AnimHandle> deleted, const RenderSelectedFilter& filter);

    /// Creates the render's texmap converter when it has none.
    void initMapConverter();
    /// The render's texmap converter; null before the first parse after a clear.
    TexmapToIMapConverter* mapConverter() const override { return mConverter.get(); }

    /// Whether the node (or `instanced`, when given) is to be converted.
    bool isNodeRendered(INode* node, INode* instanced = nullptr);
    /// The node's object transform at the render time, with motion samples over the shutter when it moves.
    AnimatedType<AffineTm> sampleNodeTransform(INode* node);
    /// One keep-alive step for long loops on the main thread (at most every 50 ms, offline renders only).
    void keepUiAlive();

    /// Converts the listed entries, in list order.
    void parseNodes(const Stack<i32>& entryNumbers);
    /// Converts the material of a node (or of an instance, with its details) into `lists`, one handle, state and
    /// displacement per material slot; equal states share one converted material over the render.
    void convertNodeMaterial(Mtl* material, INode* node, const InstanceDetails* instance, MaterialLists& lists);
    /// The material of slot `slot` of `material`: the sub-material of multi-materials, followed down; null for a
    /// switched-off slot of a Multi/Sub-Object material.
    static Mtl* getSlotMaterial(Mtl* material, i32 slot, TimeValue t);
    /// The hair option of the node: its lowest hair modifier's, else the "hairPlanes" setting.
    bool testObjectOption(INode* node);

    /// The default lights of a material-editor render and the global volume material, at the end of every parse.
    void exportSceneWideItems();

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
    ReferenceManager& references() { return mReferences; }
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
        Stack<i32> entries;
        /// The material handles of each entry.
        Stack<Stack<SharedPtr<IMaterialHandle>>> materials;
        GeometryKind kind = GeometryKind::MESH;
        ::Object* object = nullptr;
    };
    /// By the evaluated object's handle; the batches of one object in the order they were made.
    using BatchMap = std::map<AnimHandle, Stack<Batch>>;

    void removeNode(AnimHandle handle, std::set<AnimHandle>& target);
    bool passesFilter(INode* node) const;
    void collectPlainEntries(const std::vector<std::pair<INode*, i32>>& nodes);
    void prepareEntries(std::set<INode*>& serialNodes, bool multithreaded, Stack<Stack<i32>>& groups,
                        Stack<i32>& serial);
    void convertGroups(const Stack<Stack<i32>>& groups);
    void reportZeroScale();
    void updateMovedNode(INode* node, std::set<AnimHandle>& pending);
    void updateMaterialOnly(INode* node, std::set<AnimHandle>& pending);
    void dispatchEntry(i32 entryNumber, BatchMap& batches);
    void collectGeometryEntry(BatchMap& batches, bool isGeometry, ::Object* object, ParsedNode& entry, i32 entryNumber,
                              GeometryKind kind);
    void convertBatches(BatchMap& batches);
    void reportFumeFx(INode* node);
    void checkFluidInteractive(INode* node, ::Object* object, const FluidObjectAccess& access);
    void addFluidMedium(ParsedNode& entry, const SharedPtr<EmberonFdMediumParams>& params);
    void exportDefaultLights();
    /// The material editor's background colour, or the environment entries of the render settings.
    void exportBackground();
    void reportConversionFailure(INode* node, const std::exception_ptr& error);
    TimeValue time() const;
    bool inMaterialEditor() const;
    bool interactive() const;

    IRenderingCore& mCore;
    RenderParams& mParams;
    ReferenceManager& mReferences;
    Bitmap* mOutput;
    ExportRegistry mRegistry;
    Timer mUiTimer{50};
    std::set<INode*> mZeroScaleNodes;
    SimpleLock mParserLock;
    RenderSelectedFilter mFilter;
    i32 mEntryCounter = 0;
    std::set<INode*> mNodesByObjectId;
    std::unique_ptr<TexmapToIMapConverter> mConverter;
    /// Serialises material resolution and conversion on a cache miss.
    SimpleLock mMaterialLock;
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
