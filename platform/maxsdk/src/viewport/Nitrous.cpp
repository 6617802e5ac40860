/*
 * Render items turn lines, markers and meshes into vertex streams in Realize and submit them in
 * Display, where VirtualDevice stores each accepted call as a Draw with transformed points. Stream
 * 0 carries positions and an optional stream 1 carries colours. Display draws only what the last
 * Realize built, so a change to the source data needs another Realize. Handles share items by
 * reference count, and displayRenderItems at the end runs the whole sequence for a container.
 */
#include "maxsdk/Nitrous.h"

#include "maxsdk/Mesh.h"

#include <cstring>

namespace MaxSDK::Graphics {

// A zero stride is refused before anything changes, so the old contents survive a failed call.
// Without data the buffer is filled with zeros.
bool VertexBufferHandle::Initialize(const size_t stride, const size_t count, const void* data) {
    if (stride == 0) {
        return false;
    }
    mStride = stride;
    mBytes.assign(stride * count, 0);
    if (data && count) {
        std::memcpy(mBytes.data(), data, mBytes.size());
    }
    return true;
}

// Offset and count are in vertices, not bytes. With stride 12, offset 4 and count 2 the buffer
// must reach 72 bytes and the result points at byte 48. A short buffer grows, which can move its
// storage, so pointers from earlier calls must not be used afterwards.
unsigned char* VertexBufferHandle::Lock(const size_t offset, const size_t count) {
    if (!mStride) {
        return nullptr;
    }
    if ((offset + count) * mStride > mBytes.size()) {
        mBytes.resize((offset + count) * mStride);
    }
    return mBytes.data() + offset * mStride;
}

bool IndexBufferHandle::Initialize(const IndexType type, const size_t count, const void* data) {
    mValid = true;
    mType = type;
    mIndices.assign(count, 0);
    for (size_t i = 0; data && i < count; ++i) {
        // The type decides how wide each source element is, so the caller's array has to match it;
        // a short array passed under another type would be read past its end.
        mIndices[i] = type == IndexTypeShort ? static_cast<const unsigned short*>(data)[i]
                                             : static_cast<const unsigned int*>(data)[i];
    }
    return true;
}

namespace {

// Three primitives need 3 vertices as points, 6 as a line list, 4 as a strip and 9 as triangles.
// An empty strip needs none, not one.
size_t verticesOf(const PrimitiveType type, const size_t primitives) {
    switch (type) {
    case PrimitivePointList:
        return primitives;
    case PrimitiveLineList:
        return primitives * 2;
    case PrimitiveLineStrip:
        return primitives ? primitives + 1 : 0;
    case PrimitiveTriangleList:
        return primitives * 3;
    }
    return 0;
}

// Copying the bytes avoids any demand on the alignment of the buffer. The caller must have checked
// that the vertex exists and that the stride holds a T, as DrawPrimitive does.
template <typename T> T readAt(const VertexBufferHandle& buffer, const size_t vertex) {
    T value;
    std::memcpy(&value, buffer.data() + vertex * buffer.GetVertexStride(), sizeof(T));
    return value;
}

} // namespace

// Either the whole draw is stored or nothing is: each check returns false before the draw is added
// to mDraws.
bool VirtualDevice::DrawPrimitive(const PrimitiveType type, const size_t start, const size_t primitiveCount) {
    if (!mStreams || mStreams->empty() || mStreams->front().GetVertexStride() < sizeof(Point3)) {
        return false;
    }
    const VertexBufferHandle& positions = mStreams->front();
    // A second stream too narrow for an AColor is ignored, and the draw then carries just the
    // material colour.
    const VertexBufferHandle* colors =
        mStreams->size() > 1 && (*mStreams)[1].GetVertexStride() >= sizeof(AColor) ? &(*mStreams)[1] : nullptr;
    const size_t count = verticesOf(type, primitiveCount);
    // With an index buffer, start and count run over indices; without one they run over vertices.
    const size_t available = mIndices ? mIndices->GetNumberOfIndices() : positions.GetNumberOfVertices();
    if (start + count > available) {
        return false;
    }
    Draw draw{type, {}, {}, mMaterialColor, mDepthStencil};
    for (size_t i = start; i < start + count; ++i) {
        const size_t vertex = mIndices ? mIndices->index(i) : i;
        // The range check above covers only the number of indices, so the vertex each index names
        // is checked here as well. A colour stream shorter than the positions also rejects the
        // draw.
        if (vertex >= positions.GetNumberOfVertices() || (colors && vertex >= colors->GetNumberOfVertices())) {
            return false;
        }
        // Points are stored already transformed, so a later change of the world matrix does not
        // move earlier draws.
        draw.points.push_back(mWorld.PointTransform(readAt<Point3>(positions, vertex)));
        if (colors) {
            draw.colors.push_back(readAt<AColor>(*colors, vertex));
        }
    }
    mDraws.push_back(std::move(draw));
    return true;
}

// Dropping the last reference deletes the object, so it must have been made with new. The count is
// returned from a local because the members are gone by then.
long ICustomRenderItem::Release() {
    const long left = --mRefs;
    if (left <= 0) {
        delete this;
    }
    return left;
}

RenderItemHandle::RenderItemHandle(const RenderItemHandle& other)
    : mGroup(other.mGroup)
    , mMatrix(other.mMatrix)
    , mHasMatrix(other.mHasMatrix)
    , mMaterial(other.mMaterial)
    , mHasMaterial(other.mHasMaterial)
    , mConsolidation(other.mConsolidation) {
    // Goes through setItem so that the copy takes a reference of its own. Since setItem releases
    // what mItem held before, mItem must start out null.
    setItem(other.mItem);
}

RenderItemHandle& RenderItemHandle::operator=(const RenderItemHandle& other) {
    if (this != &other) {
        setItem(other.mItem);
        mGroup = other.mGroup;
        mMatrix = other.mMatrix;
        mHasMatrix = other.mHasMatrix;
        mMaterial = other.mMaterial;
        mHasMaterial = other.mHasMaterial;
        mConsolidation = other.mConsolidation;
    }
    return *this;
}

RenderItemHandle::~RenderItemHandle() {
    setItem(nullptr);
}

void RenderItemHandle::setItem(ICustomRenderItem* item) {
    // The new item gains its reference before the old one loses its own. If both are the same item
    // with a count of one, the other order would delete it while it is being assigned.
    if (item) {
        item->AddRef();
    }
    if (mItem) {
        mItem->Release();
    }
    mItem = item;
}

bool RenderItemHandleDecorator::Initialize(const RenderItemHandle& item) {
    if (!item.IsValid()) {
        return false;
    }
    setItem(item.GetCustomImplementation());
    SetVisibilityGroup(item.GetVisibilityGroup());
    return true;
}

void GenerateMeshRenderItemsContext::RemoveInvisibleMeshElementDescriptions(INode*) {
    // GenerateMeshRenderItems reads this flag and then leaves out the edge item.
    mRemovedInvisible = true;
}

namespace Utilities {

SplineConsolidationStrategy& SplineConsolidationStrategy::GetInstance() {
    static SplineConsolidationStrategy strategy;
    return strategy;
}

MeshEdgeConsolidationStrategy& MeshEdgeConsolidationStrategy::GetInstance() {
    static MeshEdgeConsolidationStrategy strategy;
    return strategy;
}

namespace {

/// Stream 0 positions, stream 1 colours.
void fillStreams(VertexBufferHandleArray& streams, const std::vector<Point3>& points,
                 const std::vector<AColor>& colors) {
    // Both streams are made afresh even when there are no colours; callers without colours cut the
    // array back to one stream.
    streams.assign(2, VertexBufferHandle());
    streams[0].Initialize(sizeof(Point3), points.size(), points.data());
    streams[1].Initialize(sizeof(AColor), colors.size(), colors.data());
}

void drawStreams(DrawContext& dc, const VertexBufferHandleArray& streams, const PrimitiveType type,
                 const size_t primitives, const AColor& material) {
    if (!primitives) {
        return;
    }
    VirtualDevice& device = dc.GetVirtualDevice();
    device.SetStreams(&streams);
    // Clears any index buffer an earlier draw left behind, so that the range starting at 0 counts
    // vertices of these streams.
    device.SetIndexBuffer(nullptr);
    device.SetMaterialColor(material);
    device.DrawPrimitive(type, 0, primitives);
    // The device holds only a pointer to the streams, which belong to the render item, so it is
    // taken back before the item can change or go away.
    device.SetStreams(nullptr);
}

} // namespace

void SplineRenderItem::AddLineStrip(const Point3* points, const AColor& color, const size_t count, const bool closed,
                                    const bool dashed) {
    // Gives every point the same colour, so that the overload below does all the work.
    const std::vector<AColor> colors(count, color);
    AddLineStrip(points, colors.data(), count, closed, dashed);
}

void SplineRenderItem::AddLineStrip(const Point3* points, const AColor* colors, const size_t count, const bool closed,
                                    const bool dashed) {
    if (!points || !colors || count < 2) {
        return;
    }
    // The strip is split into separate segments: four points give three, or four when closed.
    for (size_t i = 0; i + 1 < count; ++i) {
        mSegments.push_back({points[i], points[i + 1], colors[i], colors[i + 1], dashed});
    }
    // Closing two points would only draw the same segment a second time.
    if (closed && count > 2) {
        mSegments.push_back({points[count - 1], points[0], colors[count - 1], colors[0], dashed});
    }
}

void SplineRenderItem::AddLineList(const Point3* points, const AColor* colors, const size_t pointCount,
                                   const int* indices, const size_t indexCount, const bool dashed) {
    if (!points || !colors || !indices) {
        return;
    }
    // Indices are taken in pairs, and a last one without a partner is dropped.
    for (size_t i = 0; i + 1 < indexCount; i += 2) {
        const int a = indices[i];
        const int b = indices[i + 1];
        // An index outside the points would read past the caller's arrays: such a pair is left out.
        if (a < 0 || b < 0 || size_t(a) >= pointCount || size_t(b) >= pointCount) {
            continue;
        }
        mSegments.push_back({points[a], points[b], colors[a], colors[b], dashed});
    }
}

void SplineRenderItem::ClearLines() {
    mSegments.clear();
    // The streams go too; otherwise Display would go on drawing the removed lines until the next
    // Realize.
    mStreams.clear();
}

void SplineRenderItem::Realize(DrawContext&) {
    std::vector<Point3> points;
    std::vector<AColor> colors;
    for (const Segment& s : mSegments) {
        // Each segment adds two points and two colours, which keeps both streams the same length
        // as DrawPrimitive requires.
        points.insert(points.end(), {s.a, s.b});
        colors.insert(colors.end(), {s.ca, s.cb});
    }
    fillStreams(mStreams, points, colors);
}

void SplineRenderItem::Display(DrawContext& dc) {
    if (mStreams.empty()) {
        return;
    }
    drawStreams(dc, mStreams, PrimitiveLineList, mStreams[0].GetNumberOfVertices() / 2, AColor(1.f, 1.f, 1.f, 1.f));
}

MeshEdgeRenderItem::MeshEdgeRenderItem(Mesh* mesh, bool, bool)
    : mMesh(mesh) {}

// Collects the visible edges of the faces that are not hidden, two points per edge. An edge that
// is visible in two faces is added twice.
void MeshEdgeRenderItem::Realize(DrawContext&) {
    std::vector<Point3> points;
    const int vertexCount = mMesh ? mMesh->getNumVerts() : 0;
    for (int f = 0; mMesh && f < mMesh->getNumFaces(); ++f) {
        const Face& face = mMesh->faces[size_t(f)];
        if (face.Hidden()) {
            continue;
        }
        for (int e = 0; e < 3; ++e) {
            const DWORD a = face.v[e];
            const DWORD b = face.v[(e + 1) % 3];
            if (face.getEdgeVis(e) == EDGE_VIS && int(a) < vertexCount && int(b) < vertexCount) {
                points.insert(points.end(), {mMesh->verts[a], mMesh->verts[b]});
            }
        }
    }
    mEdges = points.size() / 2;
    fillStreams(mStreams, points, {});
    // The empty colour stream has to go: its stride is wide enough for DrawPrimitive to accept it
    // as colours, and with no vertices in it every draw would be rejected.
    mStreams.resize(1);
}

void MeshEdgeRenderItem::Display(DrawContext& dc) {
    if (!mStreams.empty()) {
        drawStreams(dc, mStreams, PrimitiveLineList, mEdges, mColor);
    }
}

void MarkerRenderItem::Realize(DrawContext&) {
    fillStreams(mStreams, mPoints, {});
    mStreams.resize(1);
}

void MarkerRenderItem::Display(DrawContext& dc) {
    if (!mStreams.empty()) {
        drawStreams(dc, mStreams, PrimitivePointList, mStreams[0].GetNumberOfVertices(), mColor);
    }
}

// Writes three positions per face without sharing vertices, so two triangles give six points. A
// hidden face, or one naming a vertex outside the mesh, is left out whole to keep the list in
// steps of three.
void MeshRenderItem::Realize(DrawContext&) {
    std::vector<Point3> points;
    const int vertexCount = mMesh ? mMesh->getNumVerts() : 0;
    for (int f = 0; mMesh && f < mMesh->getNumFaces(); ++f) {
        const Face& face = mMesh->faces[size_t(f)];
        if (face.Hidden() || int(face.v[0]) >= vertexCount || int(face.v[1]) >= vertexCount ||
            int(face.v[2]) >= vertexCount) {
            continue;
        }
        for (const DWORD v : face.v) {
            points.push_back(mMesh->verts[v]);
        }
    }
    mTriangles = points.size() / 3;
    fillStreams(mStreams, points, {});
    mStreams.resize(1);
}

void MeshRenderItem::Display(DrawContext& dc) {
    if (!mStreams.empty()) {
        drawStreams(dc, mStreams, PrimitiveTriangleList, mTriangles, mMaterial.GetColor());
    }
}

} // namespace Utilities

// Both items keep a pointer to the mesh and read it in Realize, so the mesh must outlive them.
void GenerateMeshRenderItems(Mesh& mesh, const GenerateMeshRenderItemsContext& context, IRenderItemContainer& items) {
    const auto add = [&](ICustomRenderItem* item) {
        CustomRenderItemHandle handle;
        handle.Initialize();
        handle.SetCustomImplementation(item);
        items.AddRenderItem(handle);
    };
    add(new Utilities::MeshRenderItem(&mesh));
    if (!context.removedInvisible()) {
        add(new Utilities::MeshEdgeRenderItem(&mesh));
    }
}

IDisplayManager* GetIDisplayManager() {
    static IDisplayManager manager;
    return &manager;
}

} // namespace MaxSDK::Graphics

namespace MaxStandIn {

void displayRenderItems(MaxSDK::Graphics::IRenderItemContainer& items, MaxSDK::Graphics::DrawContext& dc,
                        const Matrix3& nodeTM) {
    for (size_t i = 0; i < items.GetNumberOfRenderItems(); ++i) {
        // This handle is a copy with its own reference, which keeps the item alive through the
        // calls below.
        const MaxSDK::Graphics::RenderItemHandle handle = items.GetRenderItem(i);
        MaxSDK::Graphics::ICustomRenderItem* item = handle.GetCustomImplementation();
        if (!item) {
            continue;
        }
        // A matrix set on the handle replaces the node's matrix; the two are not multiplied.
        dc.SetWorldMatrix(handle.decoratorMatrix() ? *handle.decoratorMatrix() : nodeTM);
        item->Realize(dc);
        item->Display(dc);
    }
}

} // namespace MaxStandIn
