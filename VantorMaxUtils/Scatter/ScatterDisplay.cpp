/*
 * Draws the scatter object in the viewport for hosts of version 2015 and later. `PrepareDisplay`
 * reads the display settings and prepares the meshes that the chosen preview needs;
 * `UpdatePerNodeItems` then fills the container with render items for that preview and adds the
 * icon. Dots, wire boxes and point clouds are custom items that build their geometry in `Realize`,
 * whereas solid boxes and full meshes reuse the render items of a mesh under one matrix per
 * instance. All of them draw from the object's `core` result and its list of displayed instances.
 */
#include "VantorMaxUtils/Scatter/ScatterObject.h"

#if VANTOR_MAX_VERSION >= 2015

#include "VantorMaxShared/CustomItemBase.h"
#include "VantorMaxShared/CustomMarkerRenderItem.h"
#include "VantorMaxShared/LinesRenderItem.h"
#include "VantorMaxShared/NodeColors.h"
#include "VantorMaxUtils/Common/GeomObjectDisplay.h"

#include "tulmar/core/Exception.h"

#include <cmath>

namespace Tulmar::Vantor {

using namespace MaxSDK::Graphics;
using namespace Scatter;

namespace {

constexpr int MARKER_TYPE = 21;

// Each of the three low bits of `index` chooses the maximum on one axis. Index 5 is binary 101,
// which gives maximum x, minimum y and maximum z.
Point3 corner(const ModelResult& model, const int index) {
    return Point3((index & 1) ? model.boundingBoxMax.x : model.boundingBoxMin.x,
                  (index & 2) ? model.boundingBoxMax.y : model.boundingBoxMin.y,
                  (index & 4) ? model.boundingBoxMax.z : model.boundingBoxMin.z);
}

/// The object's icon; rebuilt only when the node's name or colour changed, and never with fewer primitives.
class IconItem final : public LinesRenderItem {
public:
    explicit IconItem(ScatterObject* object)
        : mObject(object) {}

    void Realize(DrawContext& dc) override {
        INode* node = dc.GetCurrentNode();
        const Color color = nodeDisplayColor(node);
        const String name = node && node->GetName() ? String(node->GetName()) : String();
        // `mDirty` starts as true, so the first call builds the lines; later calls reuse them
        // while name and colour match the stored pair.
        if (mDirty || name != mName || !mColor || *mColor != color) {
            mName = name;
            mColor = color;
            mDirty = false;
            rebuild(node, color);
        }
        // The base class comes last so that it works with the lines just rebuilt.
        LinesRenderItem::Realize(dc);
    }

private:
    void rebuild(INode* node, const Color& color) {
        ClearLines();
        const float s = mObject->params().floatOr(SP_ICON_SIZE, GetCOREInterface()->GetTime(), 1.f);
        Point3 last;
        ScatterObject::drawIcon(s, node, [&](const Stack<Point3>& points, const bool closed) {
            AddLineStrip(points.data(), AColor(color), size_t(points.size() - 1), closed, true);
            // The end of the latest strip is kept, so that the filler below lies on a point the
            // icon already has.
            last = points[points.size() - 1];
        });
        const size_t count = GetPrimitiveCount();
        if (count < mLastCount) {
            Stack<Point3> filler;
            filler.resize(i32(mLastCount - count + 1), last);
            AddLineStrip(filler.data(), AColor(color), size_t(filler.size()), false, true);
        }
        mLastCount = GetPrimitiveCount();
    }

    ScatterObject* mObject;
    String mName;
    Optional<Color> mColor;
    bool mDirty = true;
    size_t mLastCount = 0;
};

/// The wire boxes of one model's displayed instances, rebuilt when the model's colour changes.
class WireBoxItem final : public LinesRenderItem {
public:
    WireBoxItem(ScatterObject* object, const i32 model)
        : mObject(object)
        , mModel(model) {}

    void Realize(DrawContext& dc) override {
        INode* node = dc.GetCurrentNode();
        const TimeValue t = GetCOREInterface()->GetTime();
        const Stack<Color> colors = mObject->modelColors(node, t);
        // A model without an entry in the colour list is drawn white.
        const Color color = mModel < colors.size() ? colors[mModel] : Color(1.f, 1.f, 1.f);
        // `mColor` is empty in a new item, so its first call builds the boxes whatever the colour
        // is.
        if (!mColor || *mColor != color) {
            mColor = color;
            rebuild(node, t, color);
        }
        LinesRenderItem::Realize(dc);
    }

private:
    void rebuild(INode* node, const TimeValue t, const Color& color) {
        // Twelve pairs of corner numbers, one per box edge. The two numbers of a pair differ in a
        // single bit, so each edge runs along one axis: 0 to 1 along x, 1 to 3 along y, 0 to 4
        // along z. The order has to match the numbering in `corner`.
        static constexpr int EDGES[24] = {0, 1, 1, 3, 3, 2, 2, 0, 4, 5, 5, 7, 7, 6, 6, 4, 0, 4, 1, 5, 2, 6, 3, 7};
        ClearLines();
        const auto& core = *mObject->getCore();
        // The result may have lost the item's model since the item was made.
        if (mModel < 0 || mModel >= core.getModels().size()) {
            return;
        }
        // The lines are given relative to the node's object transform, so that transform is taken
        // out of each instance matrix. Vectors are multiplied from the left, so the instance
        // matrix is applied first and the inverse second.
        const Matrix3 toObject = node ? Inverse(node->GetObjectTM(t)) : Matrix3();
        const ModelResult& model = core.getModels()[mModel];
        std::vector<Point3> points;
        std::vector<int> indices;
        for (const i32 index : mObject->displayedInstances()) {
            if (core.getInstances()[index].modelIndex != mModel) {
                continue;
            }
            const Matrix3 tm = mObject->instanceMatrix(index) * toObject;
            // The indices of a box count from its own first corner. The third box starts at 16, so
            // its edge 1 to 3 becomes 17 to 19.
            const int first = int(points.size());
            for (int c = 0; c < 8; ++c) {
                points.push_back(corner(model, c) * tm);
            }
            for (const int e : EDGES) {
                indices.push_back(first + e);
            }
        }
        if (points.empty()) {
            return;
        }
        // The list takes a colour per point, so the one colour is repeated for all of them.
        const std::vector<AColor> colors(points.size(), AColor(color));
        AddLineList(points.data(), colors.data(), points.size(), indices.data(), indices.size());
    }

    ScatterObject* mObject;
    i32 mModel;
    Optional<Color> mColor;
};

/// A dot per displayed instance in its model's colour.
class DotsItem final : public CustomMarkerRenderItem {
public:
    explicit DotsItem(ScatterObject* object)
        : mObject(object) {}

    void Realize(DrawContext& dc) override {
        if (INode* node = dc.GetCurrentNode()) {
            // Markers are rebuilt on each call that has a node, so old ones must go first or they
            // would pile up.
            clearMarkers();
            SetMarkerType(MARKER_TYPE);
            const Stack<Color> colors = mObject->modelColors(node, dc.GetTime());
            const auto& core = *mObject->getCore();
            for (const i32 index : mObject->displayedInstances()) {
                const i32 model = core.getInstances()[index].modelIndex;
                // Instances whose model has no colour entry get no dot.
                if (model >= 0 && model < colors.size()) {
                    addMarker(mObject->instanceMatrix(index).GetTrans(), AColor(colors[model]));
                }
            }
        }
        CustomMarkerRenderItem::Realize(dc);
    }

private:
    ScatterObject* mObject;
};

/// The first points of one model's samples under each of its displayed instances.
class PointCloudItem final : public CustomMarkerRenderItem {
public:
    PointCloudItem(ScatterObject* object, const i32 model)
        : mObject(object)
        , mModel(model) {}

    void Realize(DrawContext& dc) override {
        if (INode* node = dc.GetCurrentNode()) {
            const TimeValue t = dc.GetTime();
            const float fraction = mObject->params().floatOr(SP_POINT_CLOUD_FRACTION, t, 1.f);
            // Has to run before `modelSamples` is read below, so that the samples belong to the
            // time being drawn.
            mObject->updateModelDisplayData(t);
            clearMarkers();
            SetMarkerType(MARKER_TYPE);
            const Stack<Color> colors = mObject->modelColors(node, t);
            const auto& allSamples = mObject->modelSamples();
            // The result may have lost the item's model since the item was made.
            const bool known = mModel >= 0 && mModel < allSamples.size() && mModel < colors.size();
            // An unknown model uses this empty list. `k` is then 0 and the loop skips every
            // instance before it would index the colours.
            const Stack<Pos> none;
            const Stack<Pos>& samples = known ? allSamples[mModel] : none;
            // The number of points is rounded down: 10 samples at a fraction of 0.25 give 2. The
            // same leading samples are used under each instance.
            const i32 k = i32(std::trunc(float(samples.size()) * fraction));
            const auto& core = *mObject->getCore();
            for (const i32 index : mObject->displayedInstances()) {
                if (k <= 0 || core.getInstances()[index].modelIndex != mModel) {
                    continue;
                }
                const Matrix3 tm = mObject->instanceMatrix(index);
                // The second bound holds when a fraction above 1 makes `k` larger than the sample
                // list.
                for (i32 i = 0; i < k && i < samples.size(); ++i) {
                    addMarker(Point3(samples[i].x, samples[i].y, samples[i].z) * tm, AColor(colors[mModel]));
                }
            }
        }
        CustomMarkerRenderItem::Realize(dc);
    }

private:
    ScatterObject* mObject;
    i32 mModel;
};

/// One decorator per item of `display` and displayed instance, under the matrix `place` gives it.
bool addDecorators(IMeshDisplay2* display, UpdateNodeContext& nodeContext, GenerateMeshRenderItemsContext& meshContext,
                   const Stack<Matrix3>& places, IRenderItemContainer& container) {
    if (!display) {
        return false;
    }
    // The mesh's items are generated once and shared by all places; only the offset matrix differs
    // between decorators. Two items at three places give six decorators. An empty list of places
    // adds nothing and still counts as success.
    IRenderItemContainer items;
    display->GetRenderItems(meshContext, nodeContext, items);
    for (size_t i = 0; i < items.GetNumberOfRenderItems(); ++i) {
        for (const Matrix3& place : places) {
            RenderItemHandleDecorator decorator;
            decorator.Initialize(items.GetRenderItem(i));
            decorator.SetOffsetMatrix(place);
            container.AddRenderItem(decorator);
        }
    }
    return true;
}

} // namespace

bool ScatterObject::PrepareDisplay(const UpdateDisplayContext& context) {
    const TimeValue t = context.GetDisplayTime();
    // Must come first, because the choice of preview below relies on `displayPreviz`.
    readDisplaySettings(t);
    // These two previews draw from data kept per model, which has to be current before the meshes
    // are prepared below.
    if (displayPreviz == PREVIZ_FULL || displayPreviz == PREVIZ_POINT_CLOUD) {
        updateModelDisplayData(t);
    }
    GenerateMeshRenderItemsContext meshContext;
    if (displayPreviz == PREVIZ_FULL) {
        for (Mesh& mesh : meshes) {
            IMeshDisplay2* display = meshDisplay(mesh);
            // One mesh that cannot be prepared fails the whole call.
            if (!display || !display->PrepareDisplay(meshContext)) {
                return false;
            }
        }
    }
    if (displayPreviz == PREVIZ_BOX) {
        IMeshDisplay2* display = meshDisplay(cube);
        if (!display || !display->PrepareDisplay(meshContext)) {
            return false;
        }
    }
    return true;
}

bool ScatterObject::UpdatePerNodeItems(const UpdateDisplayContext& context, UpdateNodeContext& nodeContext,
                                       IRenderItemContainer& container) {
    // The items are made anew on each update, so their stored colours start empty and their
    // geometry is built again from the current result.
    container.ClearAllRenderItems();
    const int type = params().readValidatedInt(SP_PREVIZ_TYPE, context.GetDisplayTime()).value_or(PREVIZ_WIRE_BOX);
    GenerateMeshRenderItemsContext meshContext;
    meshContext.RemoveInvisibleMeshElementDescriptions(nodeContext.GetNode());
    const auto& models = core->getModels();
    switch (type) {
    case PREVIZ_NONE:
        break;
    case PREVIZ_DOT:
        addCustomRenderItem(container, new DotsItem(this));
        break;
    case PREVIZ_BOX: {
        Stack<Matrix3> places;
        for (const i32 index : displayedInstances()) {
            // The left matrix is applied first: the cube is fitted to the model's bounding box and
            // then moved to the instance. A single cube mesh therefore serves all models.
            places.push(unitCubeOnto(models[core->getInstances()[index].modelIndex]) * instanceMatrix(index));
        }
        if (!addDecorators(meshDisplay(cube), nodeContext, meshContext, places, container)) {
            return false;
        }
        break;
    }
    case PREVIZ_WIRE_BOX:
        // One item per model, since each item has a single colour and picks out its own instances
        // by model index.
        for (i32 m = 0; m < models.size(); ++m) {
            addCustomRenderItem(container, new WireBoxItem(this, m));
        }
        break;
    case PREVIZ_FULL:
        // `meshes` is indexed by model number in the loop, so it has to match the current models
        // before the loop starts.
        updateModelDisplayData(context.GetDisplayTime());
        for (i32 m = 0; m < models.size(); ++m) {
            Stack<Matrix3> places;
            for (const i32 index : displayedInstances()) {
                if (core->getInstances()[index].modelIndex == m) {
                    places.push(instanceMatrix(index));
                }
            }
            if (!addDecorators(meshDisplay(meshes[m]), nodeContext, meshContext, places, container)) {
                // Earlier models may already have added their items; clearing them avoids leaving
                // a partly filled container behind a failed update.
                container.ClearAllRenderItems();
                return false;
            }
        }
        break;
    case PREVIZ_POINT_CLOUD:
        for (i32 m = 0; m < models.size(); ++m) {
            addCustomRenderItem(container, new PointCloudItem(this, m));
        }
        break;
    default:
        Tulmar::Detail::throwStopException("Scatter/Scatter", 1312);
    }
    // Added after the switch, so the icon is there for each preview type, including the one that
    // shows no instances.
    addCustomRenderItem(container, new IconItem(this));
    return true;
}

} // namespace Tulmar::Vantor

#endif
