/*
 * Expands the scatter objects of several plugins into one parsed entry per instance.
 * processScatterNode picks a bridge by the object's class; the bridge reads the plugin's
 * instances, leaves out those without a source node and hands source, transform and details to
 * appendInstance, which numbers the entry. MultiScatter stands apart: its proxies are read in one
 * pass that takes no node, and only after loadMultiScatterFunctions has found the module's
 * functions. Where a plugin has begin, end or release calls, they enclose the reading, so entries
 * take what they need before the closing call.
 */
#include "VantorMax/parsers/SceneParser.h"

#include "VantorMax/core/RenderParams.h"
#include "VantorMax/parsers/NodeConversionHelpers.h"

#include "VantorMaxShared/ScatterFpInterface.h"
#include "VantorMaxShared/SceneHelpers.h"

#include "maxsdk/ForeignPlugins.h"

#include "vantor/render/MessageIds.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

namespace Tulmar::Vantor {

namespace {

// Two classes share one bridge; their ids differ only in the last digit of the second part.
const Class_ID OWN_SCATTER_CLASS_IDS[] = {Class_ID(0x63b20069, 0x325e5220), Class_ID(0x63b20069, 0x325e5221)};

/// `samples` each applied after `tm`; static when they are.
AnimatedType<AffineTm> composed(const AnimatedType<AffineTm>& samples, const AffineTm& tm) {
    // A static input gives a static result with one product instead of a list of samples.
    if (samples.isStatic()) {
        return AnimatedType<AffineTm>(samples.staticValue() * tm);
    }
    return AnimatedType<AffineTm>(appendInstanceTransforms(samples, tm));
}

InstanceDetails detailsFrom(INode* source, INode* scatter, const i32 index) {
    InstanceDetails details;
    details.wireColor = wireColorToRgb(source->GetWireColor());
    details.material = source->GetMtl();
    // The source node recorded here is the scatter, not the instanced model; the model contributes
    // the wire colour and the material.
    details.sourceNode = scatter;
    details.instanceIndex = index;
    return details;
}

/// A render mesh the holder deletes when its object said so.
class RenderMeshHolder : public Noncopyable {
public:
    // Ownership is decided once, from the flag the object returned with the mesh. The class cannot
    // be copied, since a second holder would delete the same mesh again.
    RenderMeshHolder(::Mesh* mesh, const BOOL needDelete)
        : mMesh(mesh)
        , mOwned(needDelete != FALSE) {}
    ~RenderMeshHolder() {
        if (mOwned) {
            delete mMesh;
        }
    }

private:
    ::Mesh* mMesh;
    bool mOwned;
};

/// The MultiScatter module's exports, found once per process.
struct MultiScatterFunctions {
    // The four pointers are filled together or not at all.
    MultiScatter::CalculateScatterProxyFn calculate = nullptr;
    MultiScatter::FreeScatterProxyFn release = nullptr;
    MultiScatter::GetScatterProxyCountFn count = nullptr;
    MultiScatter::GetScatterProxyFn proxies = nullptr;
};
// Set by the first search whatever its outcome, so a module loaded after a failed search is not
// noticed in this process.
bool gMultiScatterSearched = false;
bool gMultiScatterAvailable = false;
MultiScatterFunctions gMultiScatter;

bool equalsIgnoringCase(const std::wstring& a, const std::wstring& b) {
    // The sizes are compared first because std::equal takes its range from a alone and would
    // otherwise read past a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const wchar_t x, const wchar_t y) {
               return std::towlower(wint_t(x)) == std::towlower(wint_t(y));
           });
}

template <typename F> F resolve(const HMODULE module, const char* name) {
    // A name the module does not export gives null, which the caller has to check. The cast
    // verifies nothing, so F must match the exported function's signature.
    return reinterpret_cast<F>(GetProcAddress(module, name));
}

} // namespace

bool isOwnScatterClass(const Class_ID& id) {
    return std::find(std::begin(OWN_SCATTER_CLASS_IDS), std::end(OWN_SCATTER_CLASS_IDS), id) !=
           std::end(OWN_SCATTER_CLASS_IDS);
}

ParsedNode& SceneParser::appendInstance(Stack<ParsedNode>& list, INode* source, AnimatedType<AffineTm> transform,
                                        InstanceDetails details) {
    // The entry takes the counter's present value; the counter then moves on for the next one.
    ParsedNode& entry = list.push(ParsedNode(source, mEntryCounter));
    // Added as unsigned so that the counter wraps: after 2147483647 comes -2147483648, where a
    // signed addition would be undefined.
    mEntryCounter = i32(u32(mEntryCounter) + 1u);
    entry.transformOverride = std::move(transform);
    entry.instance = std::make_unique<InstanceDetails>(std::move(details));
    return entry;
}

void SceneParser::processScatter(INode* node, Stack<ParsedNode>& list) {
    auto* const scatter = Scatter::scatterInterface(node->GetObjectRef());
    if (scatter == nullptr) {
        return;
    }
    const TimeValue t = time();
    // Brings the scatter up to the frame's time before instances are counted or read; the interval
    // covers that single instant.
    scatter->update(Interval(t, t), t);
    const i32 count = scatter->getInstanceCount();
    // An upper bound, as instances without a transform or a model add no entry.
    list.reserve(list.size() + count);
    for (i32 i = 0; i < count; ++i) {
        keepUiAlive();
        Scatter::FpInterface::InstanceRecord record;
        if (!scatter->getInstanceTransform(i, t, record)) {
            continue;
        }
        INode* const source = scatter->getModelNode(record.modelIndex);
        if (source == nullptr) {
            continue;
        }
        // The index is the scatter's own, not the position in the list: if instance 1 of 3 is
        // skipped, the entries carry 0 and 2.
        ParsedNode& entry = appendInstance(list, source, AnimatedType<AffineTm>(toAffineTm(record.transform)),
                                           detailsFrom(source, node, i));
        // The handle keeps the instance's record (and the result it belongs to) until its last copy goes.
        if (const SharedPtr<Scatter::InstancePrivateData> data = scatter->getInstance(i, t)) {
            // The handle receives only a plain pointer. The copy of data captured by the deleter
            // is what keeps the record alive, so the capture must stay even though the deleter's
            // body does not use it.
            entry.instance->instanceData = SharedPtr<OpaqueHandle>(
                new OpaqueHandle(data.get(), OpaqueHandle::typeHash<Scatter::InstancePrivateData>()),
                [data](OpaqueHandle* handle) { delete handle; });
        }
    }
}

void SceneParser::processForestPack(INode* node, Stack<ParsedNode>& list) {
    ::Object* const object = node->GetObjectRef();
    auto* const forestClass = static_cast<IGeomPluginClass*>(
        GetInterface(GEOMOBJECT_CLASS_ID, ForestPack::FOREST_CLASS_ID, FOREST_CLASS_INTERFACE_ID));
    auto* const forest = static_cast<ForestPack::IForestObject*>(object->GetInterface(FOREST_OBJECT_INTERFACE_ID));
    auto* const geometry = dynamic_cast<GeomObject*>(object);
    // All three are checked before Prepare and BeginRender, so this early return leaves no render
    // begun.
    if (forestClass == nullptr || forest == nullptr || geometry == nullptr) {
        return;
    }
    const TimeValue t = time();
    forestClass->Prepare();
    forest->BeginRender(t);
    BOOL needDelete = FALSE;
    ::Mesh* const mesh = geometry->GetRenderMesh(t, node, mParams.view, needDelete);
    // The mesh is not read here. The holder keeps it until the method returns, after EndRender,
    // and deletes it then if needDelete was set.
    const RenderMeshHolder holder(mesh, needDelete);
    int count = 0;
    const ForestPack::RenderItem* const items = forest->GetRenderItems(count);
    list.reserve(list.size() + count);
    // Sampled once for all items: an item's own transform is applied first and the forest node's
    // motion after it.
    const AnimatedType<AffineTm> samples = sampleNodeTransform(node);
    for (i32 i = 0; i < count; ++i) {
        const ForestPack::RenderItem& item = items[i];
        if (item.node == nullptr) {
            continue;
        }
        InstanceDetails details;
        details.wireColor = Rgb(item.color[0], item.color[1], item.color[2], 1.f);
        // An item may bring its own material, which goes before that of its node. The wire colour
        // also comes from the item, which is why detailsFrom is not used.
        details.material = item.mtl != nullptr ? item.mtl : item.node->GetMtl();
        details.sourceNode = node;
        details.instanceIndex = i;
        details.persistentId = i32(item.id);
        appendInstance(list, item.node, composed(samples, toAffineTm(item.tm.toMatrix3())), std::move(details));
    }
    // The item array must not be read from here on; the entries hold their own copies of colours
    // and transforms.
    forest->ReleaseItems();
    forest->EndRender(t);
}

void SceneParser::processHostedScatter(INode* node, Stack<ParsedNode>& list) {
    ::Object* const object = node->GetObjectRef();
    IParamBlock2* const block = object->GetParamBlockByID(0);
    auto* const scatter = static_cast<IHostedScatter*>(object->GetInterface(HOSTED_SCATTER_INTERFACE_ID));
    if (block == nullptr || scatter == nullptr) {
        return;
    }
    INode* source = nullptr;
    Interval valid = FOREVER;
    // Parameter 1 names the one node that all instances repeat; source stays null when none is
    // set.
    block->GetValue(1, time(), source, valid, 0);
    const i32 count = scatter->GetInstanceCount();
    if (source == nullptr || count == 0) {
        return;
    }
    list.reserve(list.size() + count);
    INode* host = nullptr;
    // Parameter 0 names the host whose motion carries the instances. Without a host the identity
    // leaves the placements as they are.
    block->GetValue(0, 0, host, valid, 0);
    const AnimatedType<AffineTm> samples = host != nullptr ? sampleNodeTransform(host) : AffineTm::identity();
    for (i32 i = 0; i < count; ++i) {
        // Matrix3 applies the left factor first: the base transform, then the instance's own, and
        // finally the host's inside composed.
        const Matrix3 placement = scatter->GetInstanceBaseTM(i) * scatter->GetInstanceTM(i);
        appendInstance(list, source, composed(samples, toAffineTm(placement)), detailsFrom(source, node, i));
    }
}

void SceneParser::processNeatScatter(INode* node, Stack<ParsedNode>& list) {
    ::Object* const object = node->GetObjectRef();
    const TimeValue t = time();
    // Comes before the interface is requested. RenderEnd has to follow on every path, so the cases
    // without instances are handled by conditions rather than by early returns.
    object->RenderBegin(t, 0);
    auto* const scatter =
        dynamic_cast<NeatScatter::NeatScatterRenderInterface*>(object->GetInterface(NEATSCATTER_RENDER_INTERFACE_ID));
    // A missing interface counts as zero instances, which also keeps GetInstances from being
    // called.
    const i32 count = scatter != nullptr ? scatter->GetInstanceCount() : 0;
    const NeatScatter::Instance* const instances = count > 0 ? scatter->GetInstances() : nullptr;
    if (instances != nullptr) {
        list.reserve(list.size() + count);
        for (i32 i = 0; i < count; ++i) {
            INode* const source = instances[i].node;
            if (source == nullptr) {
                continue;
            }
            appendInstance(list, source, AnimatedType<AffineTm>(toAffineTm(instances[i].tm.toMatrix3())),
                           detailsFrom(source, node, i));
        }
    }
    object->RenderEnd(t);
}

// The common part of the three SiNi bridges, which differ only in the interface id and in how a
// source is fetched by index.
void SceneParser::processSiNi(INode* node, Stack<ParsedNode>& list, const Interface_ID& id,
                              const Function<INode*(SiNiInstancer::RenderFP&, int)>& sourceAt) {
    ::Object* const object = findBaseObject(node, time());
    auto* const sini = object != nullptr ? dynamic_cast<SiNiInstancer::RenderFP*>(object->GetInterface(id)) : nullptr;
    if (sini == nullptr) {
        return;
    }
    const f32 version = sini->GetVersion();
    // Written as a negated range so that a NaN version is refused too: 1.0 and 1.9 pass, 2.0 is
    // reported.
    if (!(version >= 1.f && version < 2.f)) {
        reportNodeProblem(node, MessageId::MESSAGE_80,
                          u"The version of SiNi software you are using is not yet supported by Vantor Renderer. The "
                          u"support will be added in future updates.");
        return;
    }
    Tab<INode*> sources;
    for (i32 i = 0; i < sini->GetSourceCount(); ++i) {
        INode* source = sourceAt(*sini, i);
        bool listed = false;
        for (int k = 0; k < sources.Count() && !listed; ++k) {
            listed = sources[k] == source;
        }
        // Instances refer to the list without repeats: sources A, B, A, C become A, B, C, and
        // index 2 then means C. A null source takes a place as well, so later indices do not
        // shift.
        if (!listed) {
            sources.Append(1, &source);
        }
    }
    const i32 count = sini->GetInstanceCount();
    list.reserve(list.size() + count);
    for (i32 j = 0; j < count; ++j) {
        if (!sini->IsInstanceValid(j)) {
            continue;
        }
        INode* const source = sources[sini->GetInstanceSourceIndex(j)];
        if (source == nullptr) {
            continue;
        }
        // The source's transform is applied first, the instance's after it.
        const Matrix3 m = sini->GetSourceTM(source) * sini->GetInstanceTM(j);
        InstanceDetails details = detailsFrom(source, node, j);
        // Replaces the source node's material that detailsFrom filled in.
        details.material = sini->GetInstanceMtl(j);
        appendInstance(list, source, AnimatedType<AffineTm>(toAffineTm(m)), std::move(details));
    }
}

void SceneParser::processSiNiDisperse(INode* node, Stack<ParsedNode>& list) {
    processSiNi(node, list, SINI_DISPERSE_INTERFACE_ID, [](SiNiInstancer::RenderFP& sini, const int i) {
        // The downcast is unchecked and holds only for the interface fetched under the id passed
        // with it; id, cast and getter have to be changed together.
        return static_cast<SiNiInstancer::DisperseRenderFP&>(sini).GetDisperseSource(i);
    });
}

void SceneParser::processSiNiScatter(INode* node, Stack<ParsedNode>& list) {
    processSiNi(node, list, SINI_SCATTER_INTERFACE_ID, [](SiNiInstancer::RenderFP& sini, const int i) {
        return static_cast<SiNiInstancer::ScatterRenderFP&>(sini).GetScatterSource(i);
    });
}

void SceneParser::processSiNiClone(INode* node, Stack<ParsedNode>& list) {
    processSiNi(node, list, SINI_CLONE_INTERFACE_ID, [](SiNiInstancer::RenderFP& sini, const int i) {
        return static_cast<SiNiInstancer::SiCloneRenderFP&>(sini).GetCloneSource(i);
    });
}

bool loadMultiScatterFunctions() {
    if (gMultiScatterSearched) {
        return gMultiScatterAvailable;
    }
    // Set before the search, so that a failure is remembered as well.
    gMultiScatterSearched = true;
    DllDir& dlls = GetCOREInterface()->GetDllDir();
    for (int i = 0; i < dlls.Count(); ++i) {
        const DllDesc* const dll = dlls[i];
        if (dll == nullptr || !equalsIgnoringCase(dll->GetFileName(), MultiScatter::MODULE_NAME)) {
            continue;
        }
        const HMODULE module = dll->GetHandle();
        MultiScatterFunctions found;
        found.calculate = resolve<MultiScatter::CalculateScatterProxyFn>(module, "calculateScatterProxy");
        found.release = resolve<MultiScatter::FreeScatterProxyFn>(module, "freeScatterProxy");
        found.count = resolve<MultiScatter::GetScatterProxyCountFn>(module, "getScatterProxyCount");
        found.proxies = resolve<MultiScatter::GetScatterProxyFn>(module, "getScatterProxy");
        // A module lacking one of the functions is passed over and the search goes on;
        // gMultiScatter never holds a partial set.
        if (found.calculate && found.release && found.count && found.proxies) {
            gMultiScatter = found;
            gMultiScatterAvailable = true;
            break;
        }
    }
    return gMultiScatterAvailable;
}

void SceneParser::processMultiscatter(Stack<ParsedNode>& list) {
    if (!gMultiScatterAvailable) {
        return;
    }
    // The proxies have to be calculated before they are counted or fetched, and release below also
    // runs when no array came back.
    gMultiScatter.calculate(time());
    const i32 count = gMultiScatter.count();
    const MultiScatter::Proxy* const proxies = gMultiScatter.proxies();
    if (proxies != nullptr) {
        list.reserve(list.size() + count);
        for (i32 i = 0; i < count; ++i) {
            const MultiScatter::Proxy& proxy = proxies[i];
            if (proxy.node == nullptr) {
                continue;
            }
            InstanceDetails details;
            details.wireColor = Rgb(proxy.color[0], proxy.color[1], proxy.color[2], 1.f);
            details.material = proxy.node->GetMtl();
            // Unlike in the other bridges, this is the instanced node itself, as no scatter node
            // is known here.
            details.sourceNode = proxy.node;
            // The proxy's own id, which need not follow the loop index.
            details.instanceIndex = i32(proxy.id);
            appendInstance(list, proxy.node, AnimatedType<AffineTm>(toAffineTm(proxy.tm.toMatrix3())),
                           std::move(details));
            // Marked by handle rather than by pointer; a node with several proxies is marked once
            // for each of them.
            mRegistry.markMultiScatterNode(Animatable::GetHandleByAnim(proxy.node));
        }
    }
    gMultiScatter.release();
}

bool SceneParser::processScatterNode(INode* node, Stack<ParsedNode>& list) {
    ::Object* const object = node->GetObjectRef();
    // A node without an object gets a default id instead of a call through null. Several bridges
    // use the object without a null check and rely on the class match made here.
    const Class_ID id = object != nullptr ? object->ClassID() : Class_ID();
    if (isOwnScatterClass(id)) {
        processScatter(node, list);
    } else if (id == ForestPack::FOREST_CLASS_ID) {
        processForestPack(node, list);
    } else if (id == HOSTED_SCATTER_CLASS_ID) {
        processHostedScatter(node, list);
    } else if (id == NeatScatter::NEATSCATTER_CLASS_ID) {
        processNeatScatter(node, list);
    } else if (id == SiNiInstancer::SCATTER_CLASS_ID) {
        processSiNiScatter(node, list);
    } else if (id == SiNiInstancer::DISPERSE_CLASS_ID) {
        processSiNiDisperse(node, list);
    } else if (id == SiNiInstancer::CLONE_CLASS_ID) {
        processSiNiClone(node, list);
        // Clone entries are in the list by now, yet the answer is the same as for a node that is
        // no scatter. The result therefore does not tell whether the list grew, just as true does
        // not promise that a bridge appended something.
        return false;
    } else {
        return false;
    }
    return true;
}

} // namespace Tulmar::Vantor
