/*
 * Implements editable curves and the control that holds a set of them. ICurve keeps its points
 * sorted by x, an order that Insert, SetPoint and SetNumPts maintain and GetValue depends on.
 * ICurveCtl owns the curves, starts new ones as the identity, and saves, loads and clones them
 * together with the x range. Save and Load must agree on the chunk layout. The descriptor at the
 * end lets the control be created by class.
 */
#include "maxsdk/Curve.h"

#include "MtlClasses.h"

#include "maxsdk/Persist.h"

#include <algorithm>

namespace {

constexpr USHORT RANGE_CHUNK = 0x100;
constexpr USHORT CURVE_CHUNK = 0x110;

// Straight from (0, 0) to (1, 1), so inputs in that range come back unchanged.
ICurve identityCurve() {
    ICurve curve;
    CurvePoint first;
    first.p = Point2(0.f, 0.f);
    CurvePoint last;
    last.p = Point2(1.f, 1.f);
    curve.Insert(first);
    curve.Insert(last);
    return curve;
}

IOResult readAll(ILoad* iload, void* data, const ULONG bytes) {
    ULONG read = 0;
    return iload->Read(data, bytes, &read);
}

} // namespace

void ICurve::SetNumPts(const int count) {
    mPoints.resize(size_t(std::max(count, 0)));
    sort();
}

CurvePoint ICurve::GetPoint(TimeValue, const int i) const {
    return i >= 0 && i < GetNumPts() ? mPoints[size_t(i)] : CurvePoint();
}

void ICurve::SetPoint(TimeValue, const int i, const CurvePoint& point) {
    if (i >= 0 && i < GetNumPts()) {
        mPoints[size_t(i)] = point;
        // A changed x can move the point, so index i may name a different point afterwards.
        sort();
    }
}

int ICurve::Insert(const CurvePoint& point) {
    // A point whose x is already present goes after the existing one: inserting 0.5 into 0, 0.5, 1
    // returns index 2.
    const auto at = std::upper_bound(mPoints.begin(), mPoints.end(), point.p.x,
                                     [](const float x, const CurvePoint& p) { return x < p.p.x; });
    // Taken before the insertion, which invalidates the iterators.
    const auto index = at - mPoints.begin();
    mPoints.insert(at, point);
    return int(index);
}

void ICurve::Delete(const int i) {
    if (i >= 0 && i < GetNumPts()) {
        mPoints.erase(mPoints.begin() + i);
    }
}

// Interpolates linearly between neighbouring points and holds the end values outside them; the
// tangents in and out play no part. With points (0, 0), (0.5, 0.8), (1, 1), x = 0.25 gives 0.4 and
// x = 0.75 gives 0.9.
float ICurve::GetValue(TimeValue, const float x) const {
    if (mPoints.empty()) {
        return 0.f;
    }
    if (x <= mPoints.front().p.x) {
        return mPoints.front().p.y;
    }
    for (size_t i = 1; i < mPoints.size(); ++i) {
        const Point2& a = mPoints[i - 1].p;
        const Point2& b = mPoints[i].p;
        if (x <= b.x) {
            return b.x > a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : b.y;
        }
    }
    return mPoints.back().p.y;
}

bool operator==(const ICurve& a, const ICurve& b) {
    // Passing both end iterators makes curves with different point counts unequal instead of
    // reading past the shorter one.
    return std::equal(a.mPoints.begin(), a.mPoints.end(), b.mPoints.begin(), b.mPoints.end(),
                      [](const CurvePoint& x, const CurvePoint& y) {
                          return x.p == y.p && x.in == y.in && x.out == y.out && x.flags == y.flags;
                      });
}

void ICurve::sort() {
    // Stability keeps points that share an x in their order, so a vertical step does not flip
    // direction.
    std::stable_sort(mPoints.begin(), mPoints.end(),
                     [](const CurvePoint& a, const CurvePoint& b) { return a.p.x < b.p.x; });
}

ICurveCtl::ICurveCtl(const int count) {
    SetNumCurves(count);
}

void ICurveCtl::SetNumCurves(const int count) {
    // Existing curves are kept when the count grows; only the added ones start as the identity. A
    // negative count leaves none.
    mCurves.resize(size_t(std::max(count, 0)), identityCurve());
}

ICurve* ICurveCtl::GetControlCurve(const int i) {
    // The pointer leads into the vector, so SetNumCurves or Load can leave it dangling.
    return i >= 0 && i < GetNumCurves() ? &mCurves[size_t(i)] : nullptr;
}

IOResult ICurveCtl::Save(ISave* isave) {
    ULONG written = 0;
    isave->BeginChunk(RANGE_CHUNK);
    IOResult result = isave->Write(&mXRange, sizeof(mXRange), &written);
    isave->EndChunk();
    for (const ICurve& curve : mCurves) {
        if (result != IO_OK) {
            return result;
        }
        isave->BeginChunk(CURVE_CHUNK);
        // Each curve chunk holds the point count, then six floats and the flags for each point.
        // Load reads the same sequence, so a change here needs the same change there.
        const int count = curve.GetNumPts();
        result = isave->Write(&count, sizeof(count), &written);
        for (int i = 0; i < count && result == IO_OK; ++i) {
            const CurvePoint point = curve.GetPoint(0, i);
            const float values[6] = {point.p.x, point.p.y, point.in.x, point.in.y, point.out.x, point.out.y};
            result = isave->Write(values, sizeof(values), &written);
            if (result == IO_OK) {
                result = isave->Write(&point.flags, sizeof(point.flags), &written);
            }
        }
        isave->EndChunk();
    }
    return result;
}

IOResult ICurveCtl::Load(ILoad* iload) {
    // Curves gather in a local list and replace mCurves only at the end, so a failed load leaves
    // the old curves in place. Data without curve chunks leaves the control with none.
    std::vector<ICurve> curves;
    for (;;) {
        const IOResult opened = iload->OpenChunk();
        if (opened == IO_END) {
            break;
        }
        if (opened != IO_OK) {
            return opened;
        }
        IOResult result = IO_OK;
        if (iload->CurChunkID() == RANGE_CHUNK) {
            result = readAll(iload, &mXRange, sizeof(mXRange));
        } else if (iload->CurChunkID() == CURVE_CHUNK) {
            ICurve curve;
            int count = 0;
            result = readAll(iload, &count, sizeof(count));
            for (int i = 0; i < count && result == IO_OK; ++i) {
                float values[6] = {};
                CurvePoint point;
                result = readAll(iload, values, sizeof(values));
                if (result == IO_OK) {
                    result = readAll(iload, &point.flags, sizeof(point.flags));
                }
                point.p = Point2(values[0], values[1]);
                point.in = Point2(values[2], values[3]);
                point.out = Point2(values[4], values[5]);
                // Points were saved in sorted order, and Insert puts equal x values after each
                // other, so the original order comes back.
                curve.Insert(point);
            }
            curves.push_back(curve);
        }
        if (result != IO_OK || iload->CloseChunk() != IO_OK) {
            return IO_ERROR;
        }
    }
    mCurves = std::move(curves);
    return IO_OK;
}

RefTargetHandle ICurveCtl::Clone(RemapDir& remap) {
    // Starts with no curves, since the assignment below replaces the whole list.
    auto* copy = new ICurveCtl(0);
    copy->mCurves = mCurves;
    copy->mXRange = mXRange;
    BaseClone(this, copy, remap);
    return copy;
}

namespace MaxStandIn {

namespace {

class CurveControlDesc : public ClassDesc2 {
public:
    int IsPublic() override { return 0; }
    // The loading flag can be ignored, because Load replaces this single identity curve anyway.
    void* Create(BOOL) override { return new ICurveCtl(1); }
    const MCHAR* ClassName() override { return L"CurveControl"; }
    SClass_ID SuperClassID() override { return CURVECTL_SUPERCLASS_ID; }
    Class_ID ClassID() override { return CURVE_CONTROL_CLASS_ID; }
    const MCHAR* Category() override { return L""; }
};

} // namespace

ClassDesc2& curveControlDesc() {
    static CurveControlDesc desc;
    return desc;
}

} // namespace MaxStandIn
