/*
 * Exports the strands that a Hair and Fur modifier grows on a node as a hair primitive in a
 * geometry group of their own. parseHairFur drives the work: it disables the other nodes'
 * modifiers, has the plug-in write a scratch file, loads that file back as a hair set, then adds
 * instance, material and finally strands. The disabled modifiers and the file are both held by
 * guards, so an early return undoes them too. The default material relies on the strand geometry,
 * because its colour map blends by the w coordinate that fillHairStrands writes.
 */
#include "VantorMax/parsers/SceneParser.h"

#include "VantorMax/core/LogFunctions.h"
#include "VantorMax/core/RenderParams.h"
#include "VantorMax/core/RenderedMaterial.h"
#include "VantorMax/parsers/HairFurExport.h"
#include "VantorMax/parsers/HairFurStrandMaps.h"
#include "VantorMax/parsers/NodeAttributes.h"

#include "VantorMaxShared/ParamBlockHelpers.h"
#include "VantorMaxShared/SceneHelpers.h"

#include "maxsdk/ForeignPlugins.h"

#include "tulmar/io/Files.h"
#include "tulmar/io/StandardPaths.h"
#include "vantor/render/MessageIds.h"

#include <algorithm>
#include <memory>

namespace Tulmar::Vantor {

namespace {

constexpr DWORD MODIFIER_DISABLED = 0x20;

/// The other nodes' Hair and Fur modifiers, disabled while one node's strands are written and enabled again (with
/// a change notification each time) when the export ends, however it ends.
class OtherHairIsolation : public Noncopyable {
public:
    // The call in writeStrands passes a path and a time but no node, so the exported node has to
    // be singled out beforehand by switching off the modifiers of all others.
    OtherHairIsolation(INode* root, INode* exported) {
        enumerateNodeTree(
            root,
            [&](INode* node, i32) {
                if (node != exported) {
                    for (Modifier* const modifier : findModifiers(node, HairAndFur::HAIR_MOD_CLASS_ID)) {
                        modifier->SetAFlag(MODIFIER_DISABLED);
                        // Sent after the flag has changed, so that dependents which re-evaluate on
                        // the message see the new state; the destructor keeps the same order.
                        notify(*modifier);
                        mDisabled.push(modifier);
                    }
                }
                return true;
            },
            WALK_XREF_SCENES);
    }
    ~OtherHairIsolation() {
        for (Modifier* const modifier : mDisabled) {
            modifier->ClearAFlag(MODIFIER_DISABLED);
            notify(*modifier);
        }
    }

private:
    static void notify(Modifier& modifier) { modifier.NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE); }

    Stack<Modifier*> mDisabled;
};

/// A scratch file that is removed with its guard.
class ScratchFile : public Noncopyable {
public:
    explicit ScratchFile(Io::Path path)
        : mPath(std::move(path)) {}
    // A failed delete is ignored, as a destructor has no caller to report it to.
    ~ScratchFile() { (void)Io::deletePath(mPath); }
    const Io::Path& path() const { return mPath; }

private:
    Io::Path mPath;
};

/// Asks the Hair and Fur plug-in to write the scene's strands at `t` into `path`.
void writeStrands(const Io::Path& path, const TimeValue t) {
    FPInterface* const exporter = GetCOREInterface(HAIR_FP_INTERFACE_ID);
    // Nothing is reported here; parseHairFur judges success only by what it can load from the file
    // afterwards.
    if (exporter == nullptr) {
        return;
    }
    // Held in a local so that the characters behind c_str() stay alive until Invoke has returned.
    const std::wstring wide = path.nativeStr().toWide();
    FPParams params;
    FPValue value;
    value.Load(TYPE_STRING, wide.c_str());
    params.params.append(value);
    value.Load(TYPE_INT, int(t));
    params.params.append(value);
    value.Load(TYPE_INT, 1);
    params.params.append(value);
    exporter->Invoke(HairAndFur::FN_WRITE_STRANDS, t, &params);
}

/// A per-strand value as a material input: the constant when every strand has the same, else a strand map.
MaterialMapSlot strandSlot(const Stack<f32>& values) {
    // Needs at least one value, which parseHairFur ensures by returning early on zero strands. The
    // comparison is exact: {0.5, 0.5} becomes the scalar 0.5, {0.5, 0.6} a map. A NaN differs even
    // from itself, so such a list also goes to the map, which handles non-finite values.
    if (std::all_of(values.begin(), values.end(), [&](const f32 v) { return v == values[0]; })) {
        return MaterialMapSlot::scalar(values[0]);
    }
    const SharedPtr<HairFurStrandDataMap> map = makeShared<HairFurStrandDataMap>();
    map->data().set(map->data().strandData, values);
    return MaterialMapSlot(Rgb(), map);
}

/// The hair material of strands without one of their own: their colours along each strand and the bridge's three
/// per-strand values as glossiness, softness and coloured specular.
SharedPtr<HairMtlHandle> defaultHairMaterial(const HairFur::IHairSet& hair) {
    const i32 count = hair.getStrandCount();
    Stack<HairFurStrandColorMap::StrandColor> colours;
    Stack<f32> a, b, c;
    // One entry is pushed per strand, so the list index is the strand index by which the maps look
    // values up.
    for (i32 i = 0; i < count; ++i) {
        const Rgb tip = hair.getTipColor(i);
        const Rgb root = hair.getRootColor(i);
        colours.push({root, tip});
        a.push(hair.getScalarA(i));
        b.push(hair.getScalarB(i));
        c.push(hair.getScalarC(i));
    }
    const SharedPtr<HairMtlHandle> handle = makeShared<HairMtlHandle>();
    HairMtlData& data = handle->data();
    const SharedPtr<HairFurStrandColorMap> colourMap = makeShared<HairFurStrandColorMap>();
    // Setting the property also fills the list used in shading, through the observer that the
    // map's constructor registered.
    colourMap->data().set(colourMap->data().strandColors, std::move(colours));
    data.set(data.diffuse, MaterialMapSlot(Rgb(1.f, 1.f, 1.f, 1.f), colourMap));
    data.set(data.glossiness, strandSlot(a));
    data.set(data.softness, strandSlot(b));
    data.set(data.coloredSpecular, strandSlot(c));
    return handle;
}

} // namespace

void fillHairStrands(const HairFur::IHairSet& hair, HairGeometry& geometry) {
    const HairFur::RadiusRecord& radii = hair.getRadii();
    const i32 pointCount = hair.getPointCount();
    Stack<Pos> points;
    points.reserve(pointCount);
    for (i32 i = 0; i < pointCount; ++i) {
        points.push(hair.getPoint(i));
    }
    const HairFur::UvwRecord& uvws = hair.getUvws();
    // Even hair without mapping gets channel 0, since its w carries the position along the strand.
    const i32 channels = std::max<i32>(uvws.channelCount, 1);
    const i32 strandCount = hair.getStrandCount();
    Stack<Stack<Pos>*> buffers;
    for (i32 j = 0; j < channels; ++j) {
        buffers.push(&geometry.getUvwBuffer(j, pointCount));
    }
    // Start of the current strand in the mapping buffers, which are packed in strand order
    // whatever point ranges the hair set gives.
    i32 written = 0;
    for (i32 k = 0; k < strandCount; ++k) {
        const auto [first, end] = hair.getPointRange(k);
        // A one-point strand has no length to run along: its point counts as the root.
        const f32 span = end - first > 1 ? f32(end - first - 1) : 1.f;
        Stack<Pos>& strand = geometry.strandPoints(k);
        Stack<f32>& thickness = geometry.strandRadii(k);
        for (i32 l = first; l < end; ++l) {
            // Four points give u = 0, 1/3, 2/3 and 1; with root radius 2 and tip radius 1 the
            // radii are 2, 1.67, 1.33 and 1.
            const f32 u = f32(l - first) / span;
            strand.push(points[l]);
            thickness.push((1.f - u) * radii.root[k] + u * radii.tip[k]);
            for (i32 m = 0; m < channels; ++m) {
                // Set once per channel, at the first point; a strand with an empty range gets no
                // start index.
                if (l == first) {
                    geometry.setUvwStart(m, k, written);
                }
                // Coordinates are stored strand by strand: with 2 channels, channel 1 of strand 3
                // is entry 3 * 2 + 1 = 7. A channel or entry that isn't there falls back to a
                // default Pos.
                const i32 stored = k * i32(uvws.channelCount) + m;
                const Pos uvw = m < uvws.channelCount && stored < uvws.uvws.size() ? uvws.uvws[stored] : Pos();
                (*buffers[m])[written + (l - first)] = Pos(uvw.x, uvw.y, uvw.z + u);
            }
        }
        written += end - first;
    }
}

void SceneParser::parseHairFur(ParsedNode& entry) {
    INode* const node = entry.node;
    const TimeValue t = time();
    const Stack<Modifier*> modifiers = findModifiers(node, HairAndFur::HAIR_MOD_CLASS_ID);
    if (modifiers.empty()) {
        return;
    }
    // Only the first modifier found supplies the parameters, even if the node has several.
    IParamBlock2* const block = modifiers[0]->GetParamBlock(0);
    if (readPbString(block, HairAndFur::PARAM_EXPORT_MODE, t) != u"None") {
        return;
    }
    const OtherHairIsolation isolation(mParams.sceneRoot, node);
    const Optional<Io::Path> folder = Io::StandardPaths::temporary();
    if (!folder) {
        return;
    }
    // Declared after the isolation, so the file is deleted before the other modifiers are enabled
    // again.
    const ScratchFile scratch(Io::createRandomNamedFile(*folder, u"tmp"));
    writeStrands(scratch.path(), t);

    const std::string shortPath = scratch.path().nativeUtf8();
    const std::unique_ptr<HairFur::IHairStack> stack(LoadMaxHairFur(shortPath.c_str()));
    // Null both when the file can't be loaded and when it holds no first set. The stack must
    // outlive the last use of this pointer, at the end of the function.
    const HairFur::IHairSet* const hair = stack ? stack->getHairSet(0) : nullptr;
    if (hair == nullptr) {
        logErrorWithAction(MessageId::INTERNAL_ERROR,
                           u"Loading Hair & Fur scratch file failed. Please contact Vantor support.\nOriginal path: " +
                               scratch.path().nativeStr() + u"\nShort path: " + String::fromUtf8(shortPath),
                           NONE, 1);
        return;
    }
    // Hair without strands is no error, but must stop here, before a group exists and before
    // strandSlot reads a first value.
    if (hair->getStrandCount() == 0) {
        return;
    }

    const SharedPtr<IGeometryGroup> group = scene().createGeometryGroup(entry.index, true);
    mRegistry.registerNodeGroup(Animatable::GetHandleByAnim(node), group);
    // Identity, because the points go into the geometry exactly as the hair set returns them.
    const SharedPtr<IInstance> instance = group->addInstance(AffineTm::identity(), OpaqueHandle::of(node));
    writeNodeAttributes(entry, *instance);

    ::Mtl* const own = block != nullptr && block->GetInt(HairAndFur::PARAM_USE_OWN_MTL, 0) != 0
                           ? dynamic_cast<::Mtl*>(block->GetReferenceTarget(HairAndFur::PARAM_MTL, 0))
                           : nullptr;
    // Null unless the modifier's switch is on and its parameter really holds a material; otherwise
    // the strands' own colours are used.
    if (own != nullptr) {
        MaterialLists lists;
        convertNodeMaterial(resolveRenderedMtl(own, t), node, entry.instance ? &*entry.instance : nullptr, lists);
        for (SharedPtr<IMaterialHandle>& material : lists.handles) {
            instance->addMaterial(std::move(material));
        }
    } else {
        instance->addMaterial(defaultHairMaterial(*hair));
    }

    fillHairStrands(*hair, group->createHair(0, hair->getStrandCount(), testObjectOption(node)));
}

} // namespace Tulmar::Vantor
