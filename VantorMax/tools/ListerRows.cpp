/*
 * Gives each listed light or scatter node a row that reads and writes parameter block 0 of the
 * node's base object at the current time. A notifier owned by the row watches the node through a
 * weak reference and turns scene messages into change events, which reach the row's listener
 * through the main-thread queue. Without a node or block, parameter reads fall back to zero and
 * writes do nothing, so a row may outlive its node.
 */
#include "VantorMax/tools/ListerRows.h"

#include "VantorMaxShared/HostVersion.h"
#include "VantorMaxShared/ScatterFpInterface.h"
#include "VantorMaxShared/rendererTools/RendererMaxUtils.h"
#include "VantorMaxShared/scatter/ScatterParams.h"
#include "VantorMaxUtils/Light/LightParams.h"

#include "tulmar/math/Blackbody.h"
#include "tulmar/thread/MainThread.h"

#include <utility>

namespace Tulmar::Vantor {

namespace {

using namespace Scatter;

/// A change message with this part only announces the next one, which the row then does not report.
constexpr PartID PART_ANNOUNCEMENT = 4096;
/// Further messages the dialog hears about: the node's name, selection and display changed.
constexpr RefMessage ROW_MESSAGES[] = {128, 247, 528};

// Parameter reads and writes all use this time, so an animated parameter shows and changes its
// value at the current frame.
TimeValue now() {
    return GetCOREInterface()->GetTime();
}

::Object* baseObjectOf(INode* node) {
    ::Object* const object = node != nullptr ? node->GetObjectRef() : nullptr;
    // Looks below any modifiers on the node, because the parameters shown in the rows belong to
    // the light or scatter object itself.
    return object != nullptr ? object->FindBaseObject() : nullptr;
}

// Nested messages (a row's own reaction changing the scene) pass straight on.
bool gInNotification = false;

} // namespace

bool isNodeOfClass(INode* node, const Class_ID& id) {
    if (node == nullptr) {
        return false;
    }
    ::Object* const object = node->EvalWorldState(now()).obj;
    // Tests the result of the whole modifier stack at the current time, whereas the rows read the
    // base object. A light whose stack ends in another class is therefore not matched.
    return object != nullptr && object->ClassID() == id;
}

// Sorts an object by its validity at `t`: 1 no object, 2 empty interval, 3 interval that misses
// `t`, 4 interval that holds `t` and has a duration above 1, 0 interval that holds `t` and is no
// longer than that. The order matters, as an empty interval has to be told apart before `t` is
// looked up in it. getInstanceCount accepts 0 and 4.
i32 validityClass(::Object* object, const TimeValue t) {
    if (object == nullptr) {
        return 1;
    }
    const Interval validity = object->ObjectValidity(t);
    if (validity.Empty()) {
        return 2;
    }
    if (!validity.InInterval(t)) {
        return 3;
    }
    return validity.Duration() > 1 ? 4 : 0;
}

/// Watches the row's node without keeping it and queues the row's events for the dialog.
class NodeChangeNotifier final : public MaxSDK::SingleWeakRefMaker {
public:
    // The listener box is held weakly, so the notifier never prolongs the life of the row's
    // listener. SetRef starts the watch and comes after the members are ready.
    NodeChangeNotifier(INode* node, const bool scatter, std::weak_ptr<ListerNode::ListenerBox> listener)
        : mScatter(scatter)
        , mListener(std::move(listener)) {
        SetRef(node);
    }

    RefResult NotifyRefChanged(const Interval& interval, RefTargetHandle target, PartID& part, const RefMessage message,
                               const BOOL propagate) override {
        if (!gInNotification) {
            const bool was = std::exchange(gInNotification, true);
            // Puts the flag back on every way out of the block, including an exception from
            // handle(). A flag left set would silence all rows, since they share it.
            struct Restore {
                bool value;
                ~Restore() { gInNotification = value; }
            } restore{was};
            handle(part, message);
        }
        // The base class sees every message, including nested ones that handle() was not given.
        return SingleWeakRefMaker::NotifyRefChanged(interval, target, part, message, propagate);
    }

private:
    void handle(const PartID part, const RefMessage message) {
        if (message == REFMSG_CHANGE) {
            // The announcement is matched by its exact value, and before the mask test, so that it
            // is never taken for a change itself.
            if (part == PART_ANNOUNCEMENT) {
                mSkip = true;
            } else if ((part & PART_ALL) != 0) {
                // One announcement swallows one change: the sequence announcement, change, change
                // queues a single event, for the last. A change without any bit of PART_ALL
                // neither queues an event nor uses up the skip.
                if (mSkip) {
                    mSkip = false;
                } else {
                    queue({i32(message), changedParamId()});
                }
            }
            return;
        }
        for (const RefMessage rowMessage : ROW_MESSAGES) {
            if (message == rowMessage) {
                // These messages concern no parameter, so the id is 0 and the listener has to go
                // by the message.
                queue({i32(message), 0});
            }
        }
    }

    i32 changedParamId() const {
        IParamBlock2* const block = rowBlock();
        if (block == nullptr) {
            // Tells the listener that something changed but no parameter can be named.
            return -1;
        }
        // Must be asked while the message is being handled: by the time the queued event runs,
        // another parameter may have been the last to notify. The id therefore travels inside the
        // event.
        const ParamID id = block->LastNotifyParamID();
        if (mScatter) {
            // The volume mode's columns are the surface mode's.
            switch (id) {
            case SP_VOLUME_COUNT:
                return SP_SURFACE_COUNT;
            case SP_INSTANCES_USE_DENSITY_VOLUME:
                return SP_INSTANCES_USE_DENSITY;
            case SP_VOLUME_CUBE_SIZE:
                return SP_DENSITY_SQUARE_SIZE;
            default:
                break;
            }
        }
        return i32(id);
    }

    IParamBlock2* rowBlock() const {
        ::Object* const object = baseObjectOf(static_cast<INode*>(GetRef()));
        return object != nullptr ? object->GetParamBlock(0) : nullptr;
    }

    void queue(const RowChange change) {
        // The dialog is never called from inside a scene message; the row may be gone when the event runs.
        executeInMainThread(
            [listener = mListener, change] {
                // The row owns the box, so a failed lock means the row is gone. The box can also
                // exist before a listener was set, hence the second test.
                if (const std::shared_ptr<ListerNode::ListenerBox> box = listener.lock()) {
                    if (box->listener) {
                        box->listener(change);
                    }
                }
            },
            MAIN_THREAD_QUEUED);
    }

    bool mScatter;
    bool mSkip = false;
    std::weak_ptr<ListerNode::ListenerBox> mListener;
};

// The notifier's initializer reads mListener, so the box has to be initialized first. It is
// created empty and filled by setListener.
ListerNode::ListerNode(INode* node, const bool scatter)
    : mListener(std::make_shared<ListenerBox>())
    , mNotifier(std::make_unique<NodeChangeNotifier>(node, scatter, mListener)) {}

ListerNode::~ListerNode() {
    // Ends the watch while the notifier is still a complete object, before the members are
    // destroyed.
    mNotifier->SetRef(nullptr);
}

// The result can be null and is looked up anew on each use; callers test it and do not store it.
INode* ListerNode::node() const {
    return static_cast<INode*>(mNotifier->GetRef());
}

// Nodes that are instances of one object share this block, so a write through one row changes the
// others as well.
IParamBlock2* ListerNode::block() const {
    ::Object* const object = baseObjectOf(node());
    return object != nullptr ? object->GetParamBlock(0) : nullptr;
}

bool ListerNode::getBool(const ParamID id) const {
    return getInt(id) != 0;
}

i32 ListerNode::getInt(const ParamID id) const {
    IParamBlock2* const pb = block();
    // A missing block reads as 0, which getBool turns into false; callers cannot tell it from a
    // stored 0.
    return pb != nullptr ? pb->GetInt(id, now()) : 0;
}

f32 ListerNode::getFloat(const ParamID id) const {
    IParamBlock2* const pb = block();
    return pb != nullptr ? pb->GetFloat(id, now()) : 0.f;
}

void ListerNode::setBool(const ParamID id, const bool value) {
    setInt(id, value ? 1 : 0);
}

namespace {

// A template because SetValue is overloaded by value type; the setters convert their argument to
// the host's type before calling. The value is written at the current time and the views are
// redrawn once for each write.
template <typename T> void writeAndRedraw(IParamBlock2* const pb, const ParamID id, const T& value) {
    if (pb == nullptr) {
        return;
    }
    const TimeValue t = now();
    pb->SetValue(id, t, value);
    GetCOREInterface()->RedrawViews(t, REDRAW_NORMAL);
}

} // namespace

void ListerNode::setInt(const ParamID id, const i32 value) {
    writeAndRedraw(block(), id, int(value));
}

void ListerNode::setFloat(const ParamID id, const f32 value) {
    writeAndRedraw(block(), id, float(value));
}

void ListerNode::setColor(const ParamID id, const Color& value) {
    writeAndRedraw(block(), id, value);
}

void ListerNode::setListener(RowChangedListener listener) {
    // The listener is put into the box shared with the notifier, so a new one also receives events
    // that are already queued, and an empty one silences them.
    mListener->listener = std::move(listener);
}

String ListerNode::name() const {
    INode* const n = node();
    return n != nullptr ? String(n->GetName()) : String();
}

void ListerNode::renameNode(const String& name) {
    INode* const n = node();
    if (n == nullptr) {
        return;
    }
    // Through MAXScript, so that the rename is recorded and undoable as a user's rename is.
    const std::wstring script = L"(maxOps.getNodeByHandle " + std::to_wstring(n->GetHandle()) + L").name = " +
                                scriptStringLiteral(name).toWide();
    // The script runs with errors kept quiet; if it fails, the name is set directly so that the
    // rename still takes place.
    if (!ExecuteMAXScriptScript(script.c_str(), TRUE, nullptr)) {
        n->SetName(name.toWide().c_str());
    }
}

bool ListerNode::selected() const {
    INode* const n = node();
    return n != nullptr && n->Selected() != 0;
}

void ListerNode::selectNode(const bool selected) {
    if (INode* const n = node()) {
        // Adds this node to the selection or takes it out; the rest of the selection is left
        // alone.
        selectNodes(Stack<INode*>{n}, selected ? i32(NodeSelection::ADD) : i32(NodeSelection::REMOVE));
    }
}

// Light rows.

bool LightListerNode::getEnabled() const {
    return getBool(LIGHT_ON);
}
void LightListerNode::setEnabled(const bool value) {
    setBool(LIGHT_ON, value);
}
f32 LightListerNode::getIntensity() const {
    return getFloat(LIGHT_INTENSITY);
}
void LightListerNode::setIntensity(const f32 value) {
    setFloat(LIGHT_INTENSITY, value);
}
i32 LightListerNode::getIntensityUnits() const {
    return getInt(LIGHT_INTENSITY_UNITS);
}
// The light converts its intensity to the new units itself.
void LightListerNode::setIntensityUnits(const i32 value) {
    setInt(LIGHT_INTENSITY_UNITS, value);
}
i32 LightListerNode::getColorMode() const {
    return getInt(LIGHT_COLOR_MODE);
}
void LightListerNode::setColorMode(const i32 value) {
    setInt(LIGHT_COLOR_MODE, value);
}
Rgb LightListerNode::getColor() const {
    // In Kelvin mode the stored colour is not what the light shows, so the colour is computed from
    // the temperature. In the other modes LIGHT_COLOR is read, and a missing block gives black.
    if (getInt(LIGHT_COLOR_MODE) == i32(LightColorMode::KELVIN)) {
        return blackbodyColor(getFloat(LIGHT_BLACKBODY_TEMP));
    }
    IParamBlock2* const pb = block();
    const Color color = pb != nullptr ? pb->GetColor(LIGHT_COLOR, now()) : Color(0.f, 0.f, 0.f);
    return Rgb(color.r, color.g, color.b);
}
// A colour the user picks replaces the black body's.
void LightListerNode::setColor(const Rgb& value) {
    // Without the change of mode getColor would go on returning the black body's colour and the
    // picked one would not show. A light in another mode keeps its mode.
    if (getInt(LIGHT_COLOR_MODE) == i32(LightColorMode::KELVIN)) {
        setInt(LIGHT_COLOR_MODE, i32(LightColorMode::DIRECT));
    }
    // Qualified because this class's setColor for Rgb hides the base class's version that takes a
    // parameter id.
    ListerNode::setColor(LIGHT_COLOR, Color(value.r, value.g, value.b));
}
f32 LightListerNode::getTemperature() const {
    return getFloat(LIGHT_BLACKBODY_TEMP);
}
// Writes the temperature only; unlike setColor it does not change the colour mode, so outside
// Kelvin mode getColor returns the same colour as before.
void LightListerNode::setTemperature(const f32 value) {
    setFloat(LIGHT_BLACKBODY_TEMP, value);
}
i32 LightListerNode::getShape() const {
    return getInt(LIGHT_SHAPE);
}
// The light adjusts its size parameters to the new shape itself.
void LightListerNode::setShape(const i32 value) {
    setInt(LIGHT_SHAPE, value);
}
bool LightListerNode::getTwoSidedEmission() const {
    return getBool(LIGHT_TWOSIDED);
}
void LightListerNode::setTwoSidedEmission(const bool value) {
    setBool(LIGHT_TWOSIDED, value);
}
f32 LightListerNode::getDirectionality() const {
    return getFloat(LIGHT_DIRECTIONALITY);
}
void LightListerNode::setDirectionality(const f32 value) {
    setFloat(LIGHT_DIRECTIONALITY, value);
}
bool LightListerNode::getVisibleDirectly() const {
    return getBool(LIGHT_VISIBLE_DIRECTLY);
}
void LightListerNode::setVisibleDirectly(const bool value) {
    setBool(LIGHT_VISIBLE_DIRECTLY, value);
}
bool LightListerNode::getVisibleInReflections() const {
    return getBool(LIGHT_VISIBLE_REFL);
}
void LightListerNode::setVisibleInReflections(const bool value) {
    setBool(LIGHT_VISIBLE_REFL, value);
}
bool LightListerNode::getVisibleInRefractions() const {
    return getBool(LIGHT_VISIBLE_REFR);
}
void LightListerNode::setVisibleInRefractions(const bool value) {
    setBool(LIGHT_VISIBLE_REFR, value);
}
bool LightListerNode::getVisibleCaustics() const {
    return getBool(LIGHT_VISIBLE_CAUSTICS);
}
void LightListerNode::setVisibleCaustics(const bool value) {
    setBool(LIGHT_VISIBLE_CAUSTICS, value);
}
bool LightListerNode::getOccludeOtherLights() const {
    return getBool(LIGHT_OCCLUDE_OTHER_LIGHTS);
}
void LightListerNode::setOccludeOtherLights(const bool value) {
    setBool(LIGHT_OCCLUDE_OTHER_LIGHTS, value);
}
bool LightListerNode::getIesEnabled() const {
    return getBool(LIGHT_IES_ON);
}
void LightListerNode::setIesEnabled(const bool value) {
    setBool(LIGHT_IES_ON, value);
}

// Scatter rows. The count and density columns show the parameters of the current scatter type: volumes have their
// own, surfaces and splines share theirs.

bool ScatterListerNode::inVolume() const {
    // Read from the block on each call, so the count and density columns follow a change of type
    // at once.
    return getInt(SP_SCATTER_TYPE) == SCATTER_IN_VOLUME;
}

String ScatterListerNode::nodeNames(const ParamID list) const {
    IParamBlock2* const pb = block();
    Stack<String> names;
    // Without a block the count is 0 and the loop, which uses the block unchecked, does not run.
    const i32 count = pb != nullptr ? pb->Count(list) : 0;
    for (i32 i = 0; i < count; ++i) {
        // Empty slots and targets that are not nodes are left out: a list of Tree, an empty slot
        // and Bush gives "Tree, Bush".
        if (auto* const listed = dynamic_cast<INode*>(pb->GetReferenceTarget(list, now(), i))) {
            names.push(String(listed->GetName()));
        }
    }
    return String::join(names, u", ");
}

bool ScatterListerNode::getEnabled() const {
    return getBool(SP_ENABLE);
}
void ScatterListerNode::setEnabled(const bool value) {
    setBool(SP_ENABLE, value);
}
i32 ScatterListerNode::getScatterType() const {
    return getInt(SP_SCATTER_TYPE);
}
// Also decides which parameters the count and density accessors use from now on. No values are
// carried over here, so those columns may show different numbers after a switch to or from volume.
void ScatterListerNode::setScatterType(const i32 value) {
    setInt(SP_SCATTER_TYPE, value);
}
String ScatterListerNode::getDistributionObjectNames() const {
    return nodeNames(SP_DISTRIBUTION_OBJECTS);
}
String ScatterListerNode::getModelNames() const {
    return nodeNames(SP_SCATTERED_OBJECTS);
}
i32 ScatterListerNode::getPrevizType() const {
    return getInt(SP_PREVIZ_TYPE);
}
void ScatterListerNode::setPrevizType(const i32 value) {
    setInt(SP_PREVIZ_TYPE, value);
}
i32 ScatterListerNode::getDisplayCount() const {
    return getInt(SP_DISPLAY_COUNT);
}
void ScatterListerNode::setDisplayCount(const i32 value) {
    setInt(SP_DISPLAY_COUNT, value);
}
f32 ScatterListerNode::getPointCloudFraction() const {
    return getFloat(SP_POINT_CLOUD_FRACTION);
}
void ScatterListerNode::setPointCloudFraction(const f32 value) {
    setFloat(SP_POINT_CLOUD_FRACTION, value);
}
// SP_COUNT is one parameter for all scatter types, unlike the value behind getCount.
i32 ScatterListerNode::getMaximumCount() const {
    return getInt(SP_COUNT);
}
void ScatterListerNode::setMaximumCount(const i32 value) {
    setInt(SP_COUNT, value);
}
i32 ScatterListerNode::getSurfaceType() const {
    return getInt(SP_SURFACE_TYPE);
}
void ScatterListerNode::setSurfaceType(const i32 value) {
    setInt(SP_SURFACE_TYPE, value);
}
i32 ScatterListerNode::getCount() const {
    return getInt(inVolume() ? SP_VOLUME_COUNT : SP_SURFACE_COUNT);
}
void ScatterListerNode::setCount(const i32 value) {
    // The type at the time of the call picks the target, so a caller that changes both type and
    // count has to set the type first.
    setInt(inVolume() ? SP_VOLUME_COUNT : SP_SURFACE_COUNT, value);
}
bool ScatterListerNode::getUseDensity() const {
    return getBool(inVolume() ? SP_INSTANCES_USE_DENSITY_VOLUME : SP_INSTANCES_USE_DENSITY);
}
void ScatterListerNode::setUseDensity(const bool value) {
    // Has to choose by the same test as getUseDensity, or an edit would land in a parameter that
    // the column does not show.
    setBool(inVolume() ? SP_INSTANCES_USE_DENSITY_VOLUME : SP_INSTANCES_USE_DENSITY, value);
}
f32 ScatterListerNode::getDensitySize() const {
    // The size is a cube's for volumes and a square's otherwise, so the two are kept apart and not
    // converted into each other.
    return getFloat(inVolume() ? SP_VOLUME_CUBE_SIZE : SP_DENSITY_SQUARE_SIZE);
}
void ScatterListerNode::setDensitySize(const f32 value) {
    setFloat(inVolume() ? SP_VOLUME_CUBE_SIZE : SP_DENSITY_SQUARE_SIZE, value);
}
String ScatterListerNode::getDistributionDescription() const {
    switch (getInt(SP_SCATTER_TYPE)) {
    case SCATTER_IN_VOLUME:
        return u"In volume";
    case SCATTER_ON_SPLINES:
        return u"On splines";
    default:
        // The surface type matters only here, as volumes and splines return earlier. Every surface
        // type other than the UV pattern is described as random.
        return getInt(SP_SURFACE_TYPE) == SURFACE_UV_PATTERN ? u"On surfaces, UV pattern" : u"On surfaces, random";
    }
}
i32 ScatterListerNode::getSeed() const {
    return getInt(SP_SEED);
}
void ScatterListerNode::setSeed(const i32 value) {
    setInt(SP_SEED, value);
}
bool ScatterListerNode::getTemporalConsistency() const {
    return getBool(SP_TEMPORAL_CONSISTENCY);
}
void ScatterListerNode::setTemporalConsistency(const bool value) {
    setBool(SP_TEMPORAL_CONSISTENCY, value);
}
bool ScatterListerNode::getCollisionDetection() const {
    return getBool(SP_COLLISION_DETECT);
}
void ScatterListerNode::setCollisionDetection(const bool value) {
    setBool(SP_COLLISION_DETECT, value);
}
bool ScatterListerNode::getAutomaticUpdates() const {
    return getBool(SP_AUTOMATIC_UPDATES);
}
// getInstanceCount does not consult this flag before it asks for an update.
void ScatterListerNode::setAutomaticUpdates(const bool value) {
    setBool(SP_AUTOMATIC_UPDATES, value);
}

// Only an object valid at the current time is rebuilt; the count of any other is not known.
i32 ScatterListerNode::getInstanceCount() {
    ::Object* const object = baseObjectOf(node());
    const TimeValue t = now();
    const i32 validity = validityClass(object, t);
    // A null object has class 1 and leaves here too, so the code below always has an object.
    if (validity != 0 && validity != 4) {
        return 0;
    }
    FpInterface* const scatter = scatterInterface(object);
    if (scatter == nullptr) {
        return 0;
    }
    // The update limited to the current time comes before the count is read, so that the count
    // belongs to this frame. Reading this column can therefore cost a rebuild.
    scatter->update(Interval(t, t), t);
    return scatter->getInstanceCount();
}

} // namespace Tulmar::Vantor
