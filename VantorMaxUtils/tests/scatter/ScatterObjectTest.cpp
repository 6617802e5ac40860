// The scatter object's host slots: change notifications, validity, the render start, the MAXScript interfaces,
// the unsupported shallow copy and the display notification.

#include "ScatterFixture.h"

#include "VantorMaxShared/ClassDesc.h"

#include "maxsdk/TexmapFake.h"
#include "tulmar/core/Exception.h"

#include <functional>

namespace ScatterTest {
namespace {

// Every test starts with one plane and one box listed, so both node lists have an element 0 and a
// computation yields instances.
class ScatterObjectTest : public ScatterFixture {
protected:
    /// Whether a notification `message` about parameter `id` asks for a recompute.
    bool requests(const ParamID id, const RefMessage message) {
        // The scatter decides by the parameter its block reported last, so that has to be set up
        // before the message is sent by hand.
        lastNotified(id);
        PartID part = PART_ALL;
        scatter->NotifyRefChanged(FOREVER, pb(), part, message, TRUE);
        const bool requested = scatter->isRecomputeRequested();
        // Cleared so that the next case starts with nothing requested.
        scatter->cancelRecompute();
        return requested;
    }
    /// Makes `id` the block's last notified parameter (element 0) with nothing requested.
    void lastNotified(const ParamID id) {
        // Needs an element 0 in the list, which SetUp() provides.
        if (id == SP_DISTRIBUTION_OBJECTS || id == SP_SCATTERED_OBJECTS) {
            // A listed node that changes is what the block reports for its list.
            pb()->GetReferenceTarget(id, 0, 0)->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
        } else if (id == SP_DENSITY_MAP) {
            pb()->SetValue(id, 0, map);
        } else {
            pb()->SetValue(id, 0, 5);
        }
        // Changing the parameter has already notified the scatter through the block and may have
        // requested a recompute. Without this, requests() would report that one instead of the
        // answer to its own message.
        scatter->cancelRecompute();
    }

    // The base comes first: it creates the scatter whose block the plane and the box are appended
    // to.
    void SetUp() override {
        ScatterFixture::SetUp();
        addPlane();
        addModel();
        map = new MaxStandIn::FakeTexmap;
    }

    Texmap* map = nullptr;
};

TEST_F(ScatterObjectTest, ChangeNotificationsAskForARecomputeByMessageAndParameter) {
    struct Case {
        ParamID id;
        bool change;
        bool nodeListMessage;
        bool mapMessage;
    };
    // Message 80 for maps and node lists, 258 for the distribution list, 629 for maps and the distribution list.
    const Case cases[] = {{SP_DISTRIBUTION_OBJECTS, true, true, true},
                          {SP_SCATTERED_OBJECTS, true, false, false},
                          {SP_DENSITY_MAP, true, false, true},
                          {SP_COUNT, false, false, false}};
    // With automatic updates off, each row must answer no, whatever its table entry says.
    for (const bool automatic : {true, false}) {
        set(SP_AUTOMATIC_UPDATES, int(automatic));
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.id << " automatic " << automatic);
            EXPECT_EQ(requests(c.id, REFMSG_CHANGE), automatic && c.change);
            EXPECT_EQ(requests(c.id, 258), automatic && c.nodeListMessage);
            EXPECT_EQ(requests(c.id, 629), automatic && c.mapMessage);
            // A message the scatter does not know asks for nothing, even for parameters that react
            // to the others.
            EXPECT_FALSE(requests(c.id, 99));
        }
    }
}

TEST_F(ScatterObjectTest, ANotificationDuringItsOwnMapEvaluationIsIgnored) {
    // Calls back from inside Validity(), which lets the test send a notification while the scatter
    // is in the middle of evaluating its maps.
    struct ReportingMap : MaxStandIn::FakeTexmap {
        std::function<void()> onValidity;
        Interval Validity(TimeValue t) override {
            if (onValidity) {
                onValidity();
            }
            return MaxStandIn::FakeTexmap::Validity(t);
        }
    };
    auto* reporting = new ReportingMap;
    pb()->SetValue(SP_DENSITY_MAP, 0, static_cast<Texmap*>(reporting));
    // Plugging in the map may itself have requested a recompute, which would be mistaken for one
    // from the callback.
    scatter->cancelRecompute();
    // Starts as true so that the check below also fails when the callback is not reached at all.
    bool requestedInside = true;
    reporting->onValidity = [&] {
        EXPECT_TRUE(scatter->isEvaluating());
        PartID part = PART_ALL;
        scatter->NotifyRefChanged(FOREVER, pb(), part, REFMSG_CHANGE, TRUE);
        requestedInside = scatter->isRecomputeRequested();
    };
    scatter->ObjectValidity(0);
    EXPECT_FALSE(requestedInside);
    EXPECT_FALSE(scatter->isEvaluating()) << "restored afterwards";
    // Must come before requests(), which puts the fixture's own map into the slot in place of this
    // one. The callback also expects an evaluation to be running.
    reporting->onValidity = nullptr;
    EXPECT_TRUE(requests(SP_DENSITY_MAP, REFMSG_CHANGE)) << "outside the evaluation it counts";
}

TEST_F(ScatterObjectTest, ValidityIntersectsBlockNodesAndMaps) {
    // The block, the plane and the box set no limit on their own, so the bounds checked below come
    // from the map.
    EXPECT_EQ(scatter->ObjectValidity(0).Start(), FOREVER.Start());
    auto* limited = new MaxStandIn::FakeTexmap;
    limited->validity = Interval(-100, 200);
    pb()->SetValue(SP_SCALE_MAP, 0, static_cast<Texmap*>(limited));
    const Interval valid = scatter->ObjectValidity(0);
    EXPECT_EQ(valid.Start(), -100);
    EXPECT_EQ(valid.End(), 200);
}

TEST_F(ScatterObjectTest, UpdateAnswersByIntervalAndRecomputesOnlyWhenAsked) {
    EXPECT_EQ(scatter->update(Interval(0, 0), 0), 0);
    ASSERT_GT(scatter->getInstanceCount(), 0);
    const SharedPtr<StrewCore> first = scatter->getCore();
    struct Case {
        Interval valid;
        TimeValue t;
        int code;
        bool recomputed;
    };
    // The order of the rows matters. The first four rely on the result kept for time 0. The last
    // one makes 160 the kept time, after which any row asking for 160 would be answered with 0
    // like the first.
    const Case cases[] = {
        {Interval(5, 4), 0, 0, false},     // the kept result holds for the time
        {Interval(5, 4), 160, 2, false},   // empty
        {Interval(0, 100), 160, 3, false}, // outside
        {Interval(160, 161), 160, 4, false},
        {Interval(160, 160), 160, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Holding the old core keeps its memory in use, so a new core cannot reuse the address and
        // the pointer comparison is reliable.
        const SharedPtr<StrewCore> before = scatter->getCore();
        EXPECT_EQ(scatter->update(c.valid, c.t), c.code);
        EXPECT_EQ(scatter->getCore() != before, c.recomputed);
    }
    EXPECT_EQ(scatter->getComputedTime(), 160);
    // Inconsistent lists: 0 and nothing computed.
    const float extra = 1.f;
    // Two densities now stand against one listed plane. The return value is the same 0 as for
    // success, so the unchanged core and computed time are what show that nothing ran.
    pb()->Append(SP_DISTRIBUTION_DENSITY, 1, &extra);
    const SharedPtr<StrewCore> before = scatter->getCore();
    EXPECT_EQ(scatter->update(Interval(320, 320), 320), 0);
    EXPECT_EQ(scatter->getCore(), before);
    EXPECT_EQ(scatter->getComputedTime(), 160);
    EXPECT_NE(first, nullptr);
}

TEST_F(ScatterObjectTest, ARenderStartRecomputesTheKeptTimeOnce) {
    ASSERT_EQ(scatter->update(Interval(0, 0), 0), 0);
    const SharedPtr<StrewCore> kept = scatter->getCore();
    // At this point the kept result already matches time 0, and a plain update would reuse it. The
    // render start marks it as due once, and the next update uses up that mark.
    EXPECT_EQ(scatter->RenderBegin(0), 1);
    EXPECT_EQ(scatter->update(Interval(0, 0), 0), 0);
    EXPECT_NE(scatter->getCore(), kept) << "recomputed although the time was computed";
    const SharedPtr<StrewCore> again = scatter->getCore();
    scatter->update(Interval(0, 0), 0);
    EXPECT_EQ(scatter->getCore(), again) << "only once";
}

TEST_F(ScatterObjectTest, ScriptFunctionsDispatchByIdAndRefuseShortArgumentLists) {
    FpInterface* fp = scatterInterface(static_cast<::Object*>(scatter));
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(fp->GetDesc()->internal_name.str(), L"ScatterFpInterface");
    EXPECT_EQ(fp->GetDesc()->flags, FP_MIXIN);
    FPParams params;
    FPValue interval;
    Interval frame(0, 0);
    interval.Load(TYPE_INTERVAL, &frame);
    FPValue time;
    time.Load(TYPE_INT, 0);
    // The order is part of the script interface: interval first, then time.
    params.params.append(interval);
    params.params.append(time);
    FPValue result;
    // Has to come before the instance count is read through id 4 below. Id 1 empties the result
    // again, so it is called after the other queries.
    EXPECT_EQ(fp->Invoke(0, 0, result, &params), FPS_OK);
    EXPECT_EQ(result.i, 0);
    EXPECT_GT(scatter->getInstanceCount(), 0);
    EXPECT_EQ(fp->Invoke(2, 0, result, nullptr), FPS_OK);
    EXPECT_EQ(result.i, 1);
    FPParams index;
    FPValue zero;
    zero.Load(TYPE_INT, 0);
    index.params.append(zero);
    EXPECT_EQ(fp->Invoke(3, 0, result, &index), FPS_OK);
    EXPECT_EQ(result.n, pb()->GetReferenceTarget(SP_SCATTERED_OBJECTS, 0, 0));
    FPValue outside;
    outside.Load(TYPE_INT, 1);
    FPParams beyond;
    beyond.params.append(outside);
    // Index 1 is past the single listed box. That is still a successful call, with a null node as
    // its answer.
    EXPECT_EQ(fp->Invoke(3, 0, result, &beyond), FPS_OK);
    EXPECT_EQ(result.n, nullptr);
    EXPECT_EQ(fp->Invoke(4, 0, result, nullptr), FPS_OK);
    EXPECT_EQ(result.i, scatter->getInstanceCount());
    FPParams otherTime;
    FPValue later;
    later.Load(TYPE_INT, 160);
    otherTime.params.append(later);
    EXPECT_EQ(fp->Invoke(5, 0, result, &otherTime), FPS_OK);
    EXPECT_EQ(result.i, 1);
    EXPECT_EQ(fp->Invoke(1, 0, result, nullptr), FPS_OK);
    EXPECT_EQ(scatter->getInstanceCount(), 0) << "cleared";
    // Ids 0 to 5 are the known ones; the first id past them gives -1 and throws nothing.
    EXPECT_EQ(fp->Invoke(6, 0, result, nullptr), -1);
    for (const FunctionID id : {0, 3, 5}) {
        SCOPED_TRACE(id);
        // The list exists but holds no arguments, so reading the first one throws the SDK array's
        // own exception, which reaches the caller of Invoke.
        FPParams empty;
        try {
            fp->Invoke(id, 0, result, &empty);
            // Records the failure without leaving the test, so the remaining ids are still tried.
            ADD_FAILURE() << "no exception";
        } catch (const MaxSDK::Util::Exception& e) {
            EXPECT_EQ(e.GetMessage(),
                      L"Argument index out of bounds, passed into a MaxSDK::Array::operator[]");
        }
    }
}

/// The renderer's "VantorFp" as far as the scatter asks it.
class FakeVantorFp : public FPStaticInterface {
public:
    // Passing the owner ties the interface to that class descriptor, which is how a lookup by
    // class can find it.
    explicit FakeVantorFp(ClassDesc* owner)
        : FPStaticInterface(Interface_ID(0x0ab39874, 0x00937c45), L"VantorFp", 0, owner, FP_STATIC_METHODS) {
        AppendFunction(200, L"getVersionNumber", 0, TYPE_INT64);
        AppendFunction(201, L"getVersionString", 0, TYPE_STRING);
    }
    FPStatus _dispatch_fn(const FunctionID fid, TimeValue, FPValue& result, FPParams*) override {
        if (fid == 200) {
            // Larger than a signed 32-bit integer can hold (2147483647), so the value survives
            // only if it is forwarded as 64 bits throughout.
            result.Load(TYPE_INT64, std::int64_t(4200012345));
        } else {
            result.Load(TYPE_STRING, L"4.20 build 5");
        }
        return FPS_OK;
    }
};

TEST_F(ScatterObjectTest, TheStaticInterfaceForwardsTheRenderersVersion) {
    FPInterface* fp =
        GetInterface(GEOMOBJECT_CLASS_ID, Tulmar::Vantor::SCATTER_CLASS_ID, Interface_ID(0x05784ade, 0x6ace5786));
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(fp->GetDesc()->internal_name.str(), L"StaticFpInterface");
    FPValue number;
    FPValue text;
    ASSERT_EQ(fp->Invoke(0, number), FPS_OK);
    ASSERT_EQ(fp->Invoke(1, text), FPS_OK);
    // A missing renderer is not an error: the call succeeds and the number is 0.
    EXPECT_EQ(number.i64, 0) << "no renderer";
    EXPECT_EQ(std::wstring(text.s), L"");
    {
        // The descriptor is declared first and so outlives the interface that refers to it. The
        // same fp now gives other answers, so the renderer is looked up at the time of the call
        // and not remembered from the first one.
        RendererClassDesc renderer;
        FakeVantorFp vantorFp(&renderer);
        ASSERT_EQ(fp->Invoke(0, number), FPS_OK);
        ASSERT_EQ(fp->Invoke(1, text), FPS_OK);
        EXPECT_EQ(number.i64, 4200012345);
        EXPECT_EQ(std::wstring(text.s), L"4.20 build 5");
    }
    FPValue ignored;
    EXPECT_EQ(fp->Invoke(2, ignored), -1);
}

TEST_F(ScatterObjectTest, AShallowCopyStopsAtItsKnownPlace) {
    try {
        scatter->MakeShallowCopy(0);
        FAIL() << "no stop";
    } catch (const StopException& e) {
        // The stop carries its source position. The file is matched by a part of its path, so the
        // folder it was built in does not matter.
        EXPECT_EQ(e.line(), 591);
        EXPECT_NE(e.file().toWide().find(L"ScatterObjectBase"), std::wstring::npos);
    }
}

/// A dependent that records every notification it receives.
class RecordingDependent : public ReferenceMaker {
public:
    struct Received {
        Interval interval;
        PartID part;
        RefMessage message;
    };
    // ReplaceReference registers this object with the target and stores it through SetReference().
    // From then on the target's notifications arrive in NotifyRefChanged().
    explicit RecordingDependent(ReferenceTarget* target) { ReplaceReference(0, target); }
    // The references are dropped here, while this class's overrides are still in effect. Otherwise
    // the target would keep a pointer to a destroyed dependent.
    ~RecordingDependent() override { DeleteAllRefsFromMe(); }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return held; }
    void SetReference(int, RefTargetHandle target) override { held = target; }
    RefResult NotifyRefChanged(const Interval& interval, RefTargetHandle, PartID& part, const RefMessage message,
                               BOOL) override {
        received.push_back({interval, part, message});
        return REF_SUCCEED;
    }
    ReferenceTarget* held = nullptr;
    std::vector<Received> received;
};

TEST_F(ScatterObjectTest, InvalidatingTheDisplayNotifiesOnceAndRedrawsAtTheCurrentTime) {
    RecordingDependent dependent(scatter);
    GetCOREInterface()->SetTime(320, FALSE);
    // Read after the time change, so the difference below counts the redraws of
    // invalidateDisplay() alone.
    const int redraws = GetCOREInterface()->redrawCount();
    scatter->invalidateDisplay();
    ASSERT_EQ(dependent.received.size(), 1u);
    EXPECT_EQ(dependent.received[0].interval.Start(), FOREVER.Start());
    EXPECT_EQ(dependent.received[0].interval.End(), FOREVER.End());
    EXPECT_EQ(dependent.received[0].part, PartID(0x800037ff));
    EXPECT_EQ(dependent.received[0].message, RefMessage(0x50));
    EXPECT_EQ(GetCOREInterface()->redrawCount(), redraws + 1);
    // The time was moved away from 0 above so that a redraw at a fixed time 0 would be noticed.
    EXPECT_EQ(GetCOREInterface()->lastRedrawTime(), 320);
    EXPECT_EQ(GetCOREInterface()->lastRedrawFlags(), 8u);
    // The notification may also have requested a recompute, which is not to be left for the
    // teardown.
    scatter->cancelRecompute();
}

TEST_F(ScatterObjectTest, NamesAndRegistration) {
    EXPECT_EQ(std::wstring(scatter->GetObjectName()), L"VantorScatter");
    MSTR name;
    scatter->InitNodeName(name);
    EXPECT_EQ(name.str(), L"Vantor Scatter");
    EXPECT_EQ(std::wstring(Tulmar::Vantor::scatterClassDesc().ClassName()), L"VScatter");
    EXPECT_EQ(std::wstring(Tulmar::Vantor::scatterClassDesc().Category()), L"Vantor");
    EXPECT_EQ(scatter->ClassID(), Class_ID(0x63b20069, 0x325e5220));
    EXPECT_EQ(scatter->SuperClassID(), GEOMOBJECT_CLASS_ID);
    RemapDir remap;
    auto* clone = static_cast<ScatterObject*>(scatter->Clone(remap));
    ASSERT_NE(clone, nullptr);
    // A shared block would let edits to the clone change the original. The clone has its own, with
    // the listed box carried over.
    EXPECT_NE(clone->getParamBlock(), pb());
    EXPECT_EQ(clone->getParamBlock()->Count(SP_SCATTERED_OBJECTS), 1);
    // The clone was not given a node, so deleting the fixture's node does not remove it and the
    // test has to.
    clone->DeleteThis();
}

} // namespace
} // namespace ScatterTest
