/*
 * Converts nodes whose objects supply their own render data, through handlers that the install
 * function puts into the dispatcher's table. Proxies load their time steps into one mesh, and
 * fractals become a volume with one instance. Instancers are opened for rendering, and their
 * elements become instances of groups shared by source node. VR warps create no geometry: they are
 * added to the warp list of the storage output. Access to 3ds Max objects is partly guarded by the
 * parser lock, which is held for short blocks and released before geometry or materials are
 * converted.
 */
#include "VantorMax/parsers/PluginObjectExport.h"

#include "VantorMax/core/RenderParams.h"
#include "VantorMax/core/RenderedMaterial.h"
#include "VantorMax/imageFormats/DummyStorageIo.h"
#include "VantorMax/parsers/GeometryExport.h"
#include "VantorMax/parsers/MtlParamReader.h"
#include "VantorMax/parsers/NodeAttributes.h"
#include "VantorMax/parsers/NodeConversions.h"
#include "VantorMax/parsers/SceneParser.h"

#include "VantorMaxShared/ParamBlockHelpers.h"
#include "VantorMaxShared/PluginClassCast.h"
#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxUtils/FractalObject/FractalObject.h"
#include "VantorMaxUtils/Proxy/Proxy.h"
#include "VantorMaxUtils/VrWarp/VrWarpObject.h"

#include "maxsdk/CoreInterfaces.h"
#include "maxsdk/ForeignPlugins.h"

#include <map>

namespace Tulmar::Vantor {

namespace {

constexpr i32 PROXY_PREVIZ_FULL_MESH = 3;

/// Ends the instancer's render-time access however the conversion leaves.
struct InstancerAccess {
    Instancer::IInstancerRender& render;
    INode* node;
    ~InstancerAccess() { render.EndRender(node); }
};

/// The entry that stands for element `index` of an instancer: the instancer's node, the element's placement, its
/// source and material.
ParsedNode elementEntry(const ParsedNode& instancer, const Instancer::Element& element, const i32 index) {
    // All elements carry the instancer's own entry number; instanceIndex is what tells them apart.
    ParsedNode entry(instancer.node, instancer.index);
    entry.transformOverride = AnimatedType<AffineTm>(toAffineTm(element.tm));
    entry.instance = std::make_unique<InstanceDetails>();
    InstanceDetails& details = *entry.instance;
    // The source is used without a null test, so callers must skip elements that have none.
    details.wireColor = wireColorToRgb(element.source->GetWireColor());
    // The element's own material wins; the source node's is the fallback, and it may be null too.
    details.material = element.mtl != nullptr ? element.mtl : element.source->GetMtl();
    details.sourceNode = element.source;
    details.instanceIndex = index;
    return entry;
}

} // namespace

bool isProxyHandled(INode* node, const TimeValue t) {
    Proxy* const proxy = pluginClassCast<Proxy>(findBaseObject(node, t));
    IParamBlock2* const block = proxy != nullptr ? proxy->GetParamBlock(0) : nullptr;
    if (block == nullptr) {
        return false;
    }
    // Either condition is enough. Both parameters are read at time 0, while t serves only to find
    // the base object.
    return readPblockInt(block, PROXY_CACHE_IN_RAM, 0) ||
           readPblockIntInRange(block, PROXY_PREVIZ_TYPE, 0) == PROXY_PREVIZ_FULL_MESH;
}

bool loadProxySteps(const Stack<TimeValue>& times, const ProxyStepLoad& load,
                    const Stack<DisplacementData>& displacement, IGeometryGroup& group) {
    // The loader is sized for all steps up front, and each step is loaded under its own index. If
    // the second of three steps fails, the function returns before outputTo, so the group receives
    // nothing from the first.
    IMeshToIGeometryGroupLoader loader(times.size());
    for (i32 step = 0; step < times.size(); ++step) {
        if (!load(times[step], step, loader)) {
            return false;
        }
    }
    return loader.outputTo(displacement, group);
}

bool parseProxyGeometry(SceneParser& parser, INode* node, const Stack<DisplacementData>& displacement,
                        IGeometryGroup& group) {
    Proxy* proxy = nullptr;
    Stack<TimeValue> times;
    {
        LockGuard guard(parser.parserLock());
        proxy = pluginClassCast<Proxy>(findBaseObject(node, parser.params().time));
        if (proxy == nullptr) {
            return false;
        }
        // The times are worked out under the lock along with the proxy lookup; the loading itself
        // runs after the lock is released.
        times = geometryStepTimes(parser.params(), *proxy);
    }
    return loadProxySteps(
        times,
        [proxy](const TimeValue t, const i32 step, IMeshToIGeometryGroupLoader& loader) {
            return proxy->loadToGeometryGroupLoader(t, step, loader);
        },
        displacement, group);
}

bool convertNodeGeometry(SceneParser& parser, INode* source, const Stack<DisplacementData>& displacement,
                         IGeometryGroup& group) {
    ::Object* object = nullptr;
    {
        LockGuard guard(parser.parserLock());
        // The object is evaluated at the frame time under the lock, then converted outside it.
        object = source->EvalWorldState(parser.params().time).obj;
    }
    if (object == nullptr) {
        return false;
    }
    return parseGeometryNode(parser, source, object, displacement, group, nullptr);
}

void parseInterfaceScatter(SceneParser& parser, ParsedNode& entry) {
    auto* const render = dynamic_cast<Instancer::IInstancerRender*>(
        GetInterface(GEOMOBJECT_CLASS_ID, INSTANCER_PLUGIN_CLASS_ID, INSTANCER_INTERFACE_ID));
    if (render == nullptr) {
        return;
    }
    const TimeValue t = parser.params().time;
    {
        LockGuard guard(parser.parserLock());
        // A failed begin is still paired with an end. It is called by hand because the guard
        // object does not exist yet.
        if (!render->BeginRender(entry.node, t)) {
            render->EndRender(entry.node);
            return;
        }
    }
    // Declared before the groups and after the failure exit, so the end call runs once, after
    // everything below has been destroyed. The element array is a reference obtained from the
    // instancer and is used only within that span.
    const InstancerAccess access{*render, entry.node};
    MaxSDK::Array<Instancer::Element>& elements = render->GetElements(entry.node);
    // Null for a source whose conversion failed.
    std::map<INode*, SharedPtr<IGeometryGroup>> groups;
    for (size_t i = 0; i < elements.length(); ++i) {
        const Instancer::Element& element = elements.at(i);
        if (element.source == nullptr) {
            continue;
        }
        const ParsedNode elementRecord = elementEntry(entry, element, i32(i));
        // Materials are converted for each element, since two elements of one source may carry
        // different ones. Only the geometry is shared.
        MaterialLists lists;
        parser.convertNodeMaterial(resolveRenderedMtl(elementRecord.instance->material, t), element.source,
                                   &*elementRecord.instance, lists);
        // The null entry is made before the conversion and stays null if that fails, so later
        // elements of the source are skipped without a retry. Three elements over two good sources
        // give two groups and three instances.
        auto [found, added] = groups.emplace(element.source, nullptr);
        if (added) {
            // The source's geometry is displaced as its first element's materials say.
            SharedPtr<IGeometryGroup> group = parser.scene().createGeometryGroup(entry.index, false);
            if (convertNodeGeometry(parser, element.source, lists.displacement, *group)) {
                found->second = std::move(group);
            } else {
                parser.scene().removeObject(*group);
            }
        }
        if (!found->second) {
            continue;
        }
        const SharedPtr<IInstance> instance =
            found->second->addInstance(*elementRecord.transformOverride, OpaqueHandle::of(entry.node));
        writeNodeAttributes(elementRecord, *instance);
        // The lists belong to this element alone, so the handles can be moved out.
        for (SharedPtr<IMaterialHandle>& material : lists.handles) {
            instance->addMaterial(std::move(material));
        }
        // Runs once per element, so a shared group is passed here repeatedly.
        registerEntryGroup(parser, elementRecord, found->second);
    }
}

void parseFractalObject(SceneParser& parser, ParsedNode& entry, ::Object* object) {
    FractalObject* const fractal = pluginClassCast<FractalObject>(object);
    if (fractal == nullptr) {
        return;
    }
    const TimeValue t = parser.params().time;
    const SharedPtr<IGeometryGroup> group = parser.scene().createGeometryGroup(entry.index, true);
    // The transform override is dereferenced without a test; the parse must have evaluated the
    // entry first.
    const SharedPtr<IInstance> instance = group->addInstance(*entry.transformOverride, OpaqueHandle::of(entry.node));
    writeNodeAttributes(entry, *instance);
    const auto config = makeShared<VolumeFractalObjectConfig>();
    {
        LockGuard guard(parser.parserLock());
        // Filling the configuration may need the node's maps converted, so the fractal is given a
        // context built on the parser's map converter.
        ConversionContext context(parser.mapConverter(), entry.node, {}, true);
        Interval valid = FOREVER;
        fractal->fillVolumeConfig(*config, t, &context, valid);
    }
    // The configuration is attached only once it is filled.
    group->setVolume(config);
    MaterialLists lists;
    parser.convertNodeMaterial(resolveRenderedMtl(entry.node->GetMtl(), t), entry.node,
                               entry.instance ? &*entry.instance : nullptr, lists);
    for (SharedPtr<IMaterialHandle>& material : lists.handles) {
        instance->addMaterial(std::move(material));
    }
    registerEntryGroup(parser, entry, group);
}

void parseVrWarp(SceneParser& parser, ParsedNode& entry, ::Object* object) {
    // Relies on the scene's camera data having been set before the warps are parsed.
    const CameraData camera = parser.scene().cameraData();
    if (!camera.get(camera.vrEnabled)) {
        return;
    }
    VrWarpObject* const warp = pluginClassCast<VrWarpObject>(object);
    DummyStorageIo* const storage = findDummyStorageIo(parser.output());
    IParamBlock2* const block = warp != nullptr ? warp->GetParamBlock(0) : nullptr;
    if (block == nullptr || storage == nullptr) {
        return;
    }
    const RenderParams& params = parser.params();
    const TimeValue t = params.time;
    INode* target = nullptr;
    Interval valid = FOREVER;
    block->GetValue(WARP_PICK_CAMERA, t, target, valid);
    INode* const renderCamera = params.viewNode;
    // The null test matters when the render has no view node: two null pointers would otherwise
    // compare equal and pass.
    if (target == nullptr || target != renderCamera) {
        return;
    }
    // Being the picked camera is not enough; the warp's include or exclude list must let it
    // through as well.
    if (!readNodeTabParam(block, WARP_CAMERA_LIST, WARP_INCLUDE_MOD).passes(OpaqueHandle::of(renderCamera))) {
        return;
    }
    // Stays empty unless the override is on, which keeps "no override" distinct from a depth of 0.
    Optional<f32> radius;
    if (block->GetInt(WARP_DEPTH_OVERRIDE, t) != 0) {
        radius = block->GetFloat(WARP_DEPTH, t);
    }
    Point3 position;
    {
        LockGuard guard(parser.parserLock());
        // Only the node's position is used; its rotation and scale are dropped.
        position = entry.node->GetNodeTM(t).GetTrans();
    }
    storage->warpList().addWarp(Pos(position.x, position.y, position.z), block->GetFloat(WARP_SIZE, t), radius,
                                readPbString(block, WARP_NAME, t), readPbString(block, WARP_TARGET, t));
}

void installPluginObjectConversions(NodeConversions& conversions, const RenderParams& params) {
    // The parameters are captured by reference, so they must outlive the table. The time is read
    // at each call, not at installation.
    conversions.acceptsProxy = [&params](INode* node) { return isProxyHandled(node, params.time); };
    conversions[GeometryKind::PROXY] = [](SceneParser& parser, const Stack<i32>& entries, ::Object*,
                                          const Stack<DisplacementData>& displacement) {
        return convertBatch(parser, entries, [&](INode* node, IGeometryGroup& group) {
            return parseProxyGeometry(parser, node, displacement, group);
        });
    };
    // The evaluated object is ignored, since the instancer is reached through its interface and
    // the entry's node.
    conversions[NodeKind::INSTANCER] = [](SceneParser& parser, ParsedNode& entry, ::Object*) {
        parseInterfaceScatter(parser, entry);
    };
    conversions[NodeKind::FRACTAL] = parseFractalObject;
    conversions[NodeKind::VR_WARP] = parseVrWarp;
}

} // namespace Tulmar::Vantor
