/*
 * Exercises the reference system by building small graphs of makers and targets, changing or
 * deleting links, and checking who is told, who is deleted and in what order. Nodes are linked
 * through ReplaceReference and record the messages that NotifyDependents or a deletion sends them.
 * Most graphs live on the heap and are torn down from the top, since a released target with no
 * dependents left deletes itself. Leaks show up by comparing the live count before and after, and
 * deletions by looking up a handle taken earlier, as the pointer itself may no longer be used.
 */
#include <max.h>
#include <maxsdk/Reference.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// One message as a dependent received it.
struct Heard {
    RefMessage message;
    PartID part;
    RefTargetHandle from;
    friend bool operator==(const Heard&, const Heard&) = default;
};

/// A target with `slots` references that records what it is told.
class Node : public ReferenceTarget {
public:
    explicit Node(int slots = 2, std::vector<RefMessage>* log = nullptr)
        : mRefs(size_t(slots), nullptr)
        , mLog(log) {}
    int NumRefs() override { return int(mRefs.size()); }
    RefTargetHandle GetReference(int i) override { return mRefs[size_t(i)]; }
    // Only stores the pointer. The bookkeeping of dependents belongs to ReplaceReference, so the
    // tests make and cut links through that and never call this directly.
    void SetReference(int i, RefTargetHandle target) override { mRefs[size_t(i)] = target; }
    SClass_ID SuperClassID() override { return superClass; }
    // Records the message before it decides on an answer, so a node with stop set still shows up
    // in the log once; the stop affects only those further up.
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle from, PartID& part, RefMessage message, BOOL) override {
        if (mLog) {
            mLog->push_back(message);
        }
        heard.push_back({message, part, from});
        lastPart = part;
        return stop ? REF_STOP : REF_SUCCEED;
    }
    // The copy gets the same slot count and log, but not superClass, stop or what was heard. Each
    // target goes through the remap, so two slots with one target end up with one copy. BaseClone
    // comes last here, which suffices because no child of a Node looks for its owner's copy while
    // being cloned.
    RefTargetHandle Clone(RemapDir& remap) override {
        auto* copy = new Node(NumRefs(), mLog);
        for (int i = 0; i < NumRefs(); ++i) {
            copy->ReplaceReference(i, remap.CloneRef(GetReference(i)));
        }
        BaseClone(this, copy, remap);
        return copy;
    }
    PartID lastPart = 0;
    std::vector<Heard> heard;
    SClass_ID superClass = 0;
    bool stop = false;

private:
    std::vector<RefTargetHandle> mRefs;
    // Not owned and may be null. Several nodes can share one log, which then shows the total of
    // their messages, so it must outlive every node that may still be told something.
    std::vector<RefMessage>* mLog;
};

TEST(References, NotifyReachesEveryDependentAndPropagates) {
    std::vector<RefMessage> log;
    const long live = Animatable::LiveCount();
    auto* leaf = new Node(0);
    auto* middle = new Node(1, &log);
    auto* top = new Node(1, &log);
    middle->ReplaceReference(0, leaf);
    top->ReplaceReference(0, middle);
    // The message climbs from leaf to middle and from middle to top, one log entry each. The leaf
    // has no log of its own.
    leaf->NotifyDependents(FOREVER, 0x10, REFMSG_CHANGE);
    EXPECT_EQ(log, (std::vector<RefMessage>{REFMSG_CHANGE, REFMSG_CHANGE}));
    EXPECT_EQ(top->lastPart, PartID(0x10));

    log.clear();
    // middle still records the message and then answers REF_STOP, so top is not told and the log
    // holds one entry instead of two.
    middle->stop = true;
    leaf->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    EXPECT_EQ(log.size(), 1u) << "REF_STOP ends the propagation";
    // Only top is deleted by hand: it releases middle, which has no other dependent and goes, and
    // that in turn releases leaf.
    top->DeleteThis();
    EXPECT_EQ(Animatable::LiveCount(), live) << "each released target without dependents deleted itself";
}

TEST(References, NotifyTellsEachDirectDependentOnceWithinTheFilterAndPropagation) {
    // A leaf held by two holders of one super class and by a third of another; a grandparent holds the first.
    constexpr RefMessage REPARSE = 0x10290;
    constexpr PartID PART = 0x10;
    constexpr SClass_ID HOLDER_CLASS = 0xC10;
    constexpr SClass_ID OTHER_CLASS = 0xC20;
    struct Case {
        const char* what;
        SClass_ID sclass;
        BOOL propagate;
        // How many messages the third holder, of the other super class, should receive: 0 when the
        // filter leaves it out.
        size_t otherHears;
        // How many messages should arrive through a: 0 when propagation is off.
        size_t grandparentHears;
    };
    const Case cases[] = {
        {"every dependent, passed on", NOTIFY_ALL, TRUE, 1, 1},
        {"the holders' super class only", HOLDER_CLASS, TRUE, 0, 1},
        {"not passed on", NOTIFY_ALL, FALSE, 1, 0},
    };
    for (const Case& c : cases) {
        const long live = Animatable::LiveCount();
        auto* leaf = new Node(0);
        auto* a = new Node(1);
        auto* b = new Node(1);
        auto* other = new Node(1);
        auto* grandparent = new Node(1);
        for (Node* holder : {a, b, grandparent}) {
            holder->superClass = HOLDER_CLASS;
        }
        other->superClass = OTHER_CLASS;
        for (Node* holder : {a, b, other}) {
            holder->ReplaceReference(0, leaf);
        }
        grandparent->ReplaceReference(0, a);

        // a, b and other hear this directly from the leaf. The grandparent has no link to the leaf
        // and can hear it only by way of a, so it tells whether the message was passed on.
        leaf->NotifyDependents(FOREVER, PART, REPARSE, c.sclass, c.propagate);
        const std::vector<Heard> once{{REPARSE, PART, leaf}};
        EXPECT_EQ(a->heard, once) << c.what;
        EXPECT_EQ(b->heard, once) << c.what;
        EXPECT_EQ(other->heard.size(), c.otherHears) << c.what;
        if (c.otherHears == 1) {
            EXPECT_EQ(other->heard, once) << c.what;
        }
        // An assertion that ends the test, because the element is read by index just below.
        ASSERT_EQ(grandparent->heard.size(), c.grandparentHears) << c.what;
        if (c.grandparentHears == 1) {
            EXPECT_EQ(grandparent->heard[0].message, REPARSE) << c.what;
        }

        // The leaf outlives the first two deletions because a still refers to it. The grandparent
        // goes last and takes a, and with it the leaf, along.
        other->DeleteThis();
        b->DeleteThis();
        grandparent->DeleteThis();
        EXPECT_EQ(Animatable::LiveCount(), live) << c.what;
    }
}

TEST(References, ReplaceReleasesAndAutoDeletesTheFormerTarget) {
    const long before = Animatable::DestroyedCount();
    auto* holder = new Node(1);
    auto* first = new Node(0);
    // Taken while the target exists. After its deletion the pointer dangles, but the handle can
    // still be looked up and then gives null.
    const AnimHandle handle = Animatable::GetHandleByAnim(first);
    holder->ReplaceReference(0, first);
    EXPECT_EQ(Animatable::GetAnimByHandle(handle), first);
    holder->ReplaceReference(0, new Node(0));
    EXPECT_EQ(Animatable::GetAnimByHandle(handle), nullptr) << "the former target deleted itself";
    EXPECT_EQ(Animatable::DestroyedCount(), before + 1);
    holder->DeleteThis();
    // Three in all: the first target, its replacement and the holder itself.
    EXPECT_EQ(Animatable::DestroyedCount(), before + 3);
}

TEST(References, DeletedTargetClearsTheSlotsOfItsDependents) {
    std::vector<RefMessage> log;
    // Lives on the stack, so it is still there to be inspected after the target has gone.
    Node holder(2, &log);
    auto* target = new Node(0);
    holder.ReplaceReference(0, target);
    holder.ReplaceReference(1, target);
    // Counts references, not makers: one holder with two slots makes two. Notification works per
    // maker, which is why the log below has a single entry.
    EXPECT_EQ(target->NumDependents(), 2);
    target->DeleteThis();
    EXPECT_EQ(holder.GetReference(0), nullptr);
    EXPECT_EQ(holder.GetReference(1), nullptr);
    EXPECT_EQ(log, (std::vector<RefMessage>{REFMSG_TARGET_DELETED})) << "told once, whatever the slot count";
}

/// A maker with two slots that notes its number in a shared list whenever it is told of a change.
class Teller : public ReferenceMaker {
public:
    Teller(int number, std::vector<int>& told)
        : mNumber(number)
        , mTold(told) {}
    int NumRefs() override { return 2; }
    RefTargetHandle GetReference(int i) override { return mRefs[size_t(i)]; }
    void SetReference(int i, RefTargetHandle target) override { mRefs[size_t(i)] = target; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override {
        mTold.push_back(mNumber);
        return REF_SUCCEED;
    }

private:
    int mNumber;
    // Shared by all tellers of a test, so the order of its numbers is the order in which they were
    // told. The list must outlive them.
    std::vector<int>& mTold;
    RefTargetHandle mRefs[2] = {nullptr, nullptr};
};

TEST(References, DependentsAreToldInTheOrderTheyReferredToTheTarget) {
    // Makers 0, 1, 2 ... refer to one target in turn; some release it, then more refer to it, then others release it.
    // Whatever went, the rest are told in the order they referred to it.
    struct Case {
        const char* what;
        int first;
        std::vector<int> released;
        int more;
        std::vector<int> releasedLater;
    };
    std::vector<int> twoInThree;
    std::vector<int> backwards;
    std::vector<int> front;
    // Nine in ten of a thousand, each next one 389 further on: wherever the index keeps them, the rest are found.
    std::vector<int> scattered;
    // 389 and 1000 have no common factor, so the 900 numbers are all different. They begin 0, 389,
    // 778, 167 and leave 100 makers in place.
    for (int i = 0; i < 900; ++i) {
        scattered.push_back(i * 389 % 1000);
    }
    for (int i = 0; i < 100; ++i) {
        if (i < 60) {
            front.push_back(i);
        }
        if (i % 3 != 0) {
            twoInThree.push_back(i);
        }
        // Inserting at the front gives 99 down to 0. Leaving off the last element therefore spares
        // maker 0, and the last thirty elements are 29 down to 0.
        backwards.insert(backwards.begin(), i);
    }
    const Case cases[] = {
        {"a few, the first and a middle one released", 5, {0, 2}, 0, {}},
        {"many, the front released in order, then more", 100, front, 10, {60, 105, 99}},
        {"many, all but one released from the back", 100, {backwards.begin(), backwards.end() - 1}, 0, {}},
        {"many, two in three released, then more", 100, twoInThree, 20, {0, 104, 99, 3}},
        {"all released, then new ones", 30, {backwards.end() - 30, backwards.end()}, 3, {}},
        {"a few, then many more, the earliest released", 3, {1}, 60, {0, 2, 3, 62}},
        {"a thousand, nine in ten released scattered, then more", 1000, scattered, 50, {1, 1020, 999}},
    };
    for (const Case& c : cases) {
        // Declared before the makers, so it is destroyed after them and their references to it
        // stay valid.
        std::vector<int> told;
        std::vector<std::unique_ptr<Teller>> makers;
        // Refers to the target before any teller does and records nothing. It is the one extra
        // dependent in the count checked below, and it keeps the target referred to in the case
        // where every early teller lets go.
        SingleRefMaker keeper;
        auto* target = new Node(0);
        keeper.SetRef(target);
        const auto refer = [&](int count) {
            for (int i = 0; i < count; ++i) {
                // The number is the maker's index, so numbers keep rising across both calls of
                // refer: after 100 makers the next batch starts at 100.
                makers.push_back(std::make_unique<Teller>(int(makers.size()), told));
                makers.back()->ReplaceReference(0, target);
            }
        };
        const auto release = [&](const std::vector<int>& numbers) {
            for (const int number : numbers) {
                // FALSE asks for the former target not to be deleted on release, so the target can
                // be used again by the next batch.
                makers[size_t(number)]->ReplaceReference(0, nullptr, FALSE);
            }
        };
        refer(c.first);
        release(c.released);
        refer(c.more);
        // In the last case makers 1 and 999 were already released by the scattered list (509 * 389
        // ends in 001, 491 * 389 in 999). Clearing their empty slots must change nothing; only
        // 1020 gives up a link.
        release(c.releasedLater);
        // Built from the slots, independently of the target's own list. Makers referred to the
        // target in the order of their numbers, so walking them by number gives the order in which
        // they should be told.
        std::vector<int> expected;
        for (int number = 0; number < int(makers.size()); ++number) {
            if (makers[size_t(number)]->GetReference(0) == target) {
                expected.push_back(number);
            }
        }
        target->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
        EXPECT_EQ(told, expected) << c.what;
        EXPECT_EQ(target->NumDependents(), int(expected.size()) + 1) << c.what;
        // The remaining tellers still hold the target. It goes when the vector of makers is
        // destroyed at the end of the round.
        keeper.SetRef(nullptr);
    }
}

TEST(References, AMakerWithTwoReferencesIsToldOnceUntilItReleasesBoth) {
    // Maker 0 refers to the target twice, its second reference after all the others: releasing its first puts it
    // behind them. Below and above the length from which the target keeps its dependents indexed.
    for (const int others : {3, 40}) {
        std::vector<int> told;
        std::vector<std::unique_ptr<Teller>> makers;
        auto* target = new Node(0);
        // Runs up to and including others, so there is one maker more than that: maker 0 and the
        // others.
        for (int i = 0; i <= others; ++i) {
            makers.push_back(std::make_unique<Teller>(i, told));
            makers.back()->ReplaceReference(0, target);
        }
        // Maker 0 now stands at both ends of the order. Its first reference decides its place, and
        // it is told once: with three others the order is 0, 1, 2, 3.
        makers[0]->ReplaceReference(1, target);
        std::vector<int> inOrder;
        for (int i = 0; i <= others; ++i) {
            inOrder.push_back(i);
        }
        target->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
        EXPECT_EQ(told, inOrder) << others;

        told.clear();
        // Only the second reference of maker 0 is left, the latest of all, so the order becomes 1,
        // 2, 3, 0.
        makers[0]->ReplaceReference(0, nullptr, FALSE);
        target->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
        std::vector<int> behind(inOrder.begin() + 1, inOrder.end());
        behind.push_back(0);
        EXPECT_EQ(told, behind) << others;

        told.clear();
        // With its last reference gone maker 0 is not told at all, and the count falls to the
        // others alone.
        makers[0]->ReplaceReference(1, nullptr, FALSE);
        target->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
        EXPECT_EQ(told, std::vector<int>(inOrder.begin() + 1, inOrder.end())) << others;
        EXPECT_EQ(target->NumDependents(), others) << others;
        makers.clear(); // the last dependent gone, the target deletes itself
    }
}

TEST(References, DeleteAllRefsCutsBothDirections) {
    Node above(1);
    auto* target = new Node(1);
    auto* below = new Node(0);
    const AnimHandle belowHandle = Animatable::GetHandleByAnim(below);
    // above stays on the stack and keeps its slot, so the test can see that the target's deletion
    // of its links reached the dependent's side too.
    above.ReplaceReference(0, target, FALSE);
    target->ReplaceReference(0, below);
    // Clears the slot of above, which refers to the target, and releases below, which the target
    // refers to. With no dependent left, below deletes itself.
    target->DeleteAllRefs();
    EXPECT_EQ(above.GetReference(0), nullptr);
    EXPECT_EQ(target->GetReference(0), nullptr);
    EXPECT_EQ(Animatable::GetAnimByHandle(belowHandle), nullptr);
    EXPECT_EQ(target->NumDependents(), 0);
    // DeleteAllRefs leaves the target itself alive, and nothing refers to it any more, so it has
    // to be deleted by hand.
    target->DeleteThis();
}

TEST(References, CloneHierarchyCopiesSharedTargetsOnce) {
    auto* shared = new Node(0);
    auto* root = new Node(2);
    root->ReplaceReference(0, shared);
    root->ReplaceReference(1, shared);
    // The first slot makes the copy of shared and the remap hands the same copy to the second, so
    // the copied graph has the same shape as the original.
    auto* copy = static_cast<Node*>(CloneRefHierarchy(root));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetReference(0), shared);
    EXPECT_EQ(copy->GetReference(0), copy->GetReference(1));
    EXPECT_EQ(shared->NumDependents(), 2) << "the original keeps its own links";
    // Takes shared along, as both of its references came from root. The copy must not depend on
    // it, which the next check shows.
    root->DeleteThis();
    EXPECT_NE(Animatable::GetAnimByHandle(Animatable::GetHandleByAnim(copy->GetReference(0))), nullptr);
    copy->DeleteThis();
}

/// Keeps a plain pointer to its owner, which its copy takes from the owner's copy in the remap.
class OwnedChild : public ReferenceTarget {
public:
    RefTargetHandle Clone(RemapDir& remap) override {
        auto* copy = new OwnedChild();
        // Only looks the owner up and does not clone it, so the owner must have entered its copy
        // in the remap before this runs.
        copy->owner = remap.FindMapping(owner);
        BaseClone(this, copy, remap);
        return copy;
    }
    // Not reported as a reference: this class declares no slots. A real reference back to the
    // owner would close a loop, which the reference system refuses.
    RefTargetHandle owner = nullptr;
};

/// Holds one child, and makes itself known to the remap before the child is copied.
class ChildOwner : public ReferenceTarget {
public:
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override { return i == 0 ? mChild : nullptr; }
    void SetReference(int i, RefTargetHandle target) override {
        if (i == 0) {
            mChild = target;
        }
    }
    RefTargetHandle Clone(RemapDir& remap) override {
        auto* copy = new ChildOwner();
        // Has to come before CloneRef. That call runs OwnedChild::Clone, which asks the remap for
        // this owner's copy; in the other order there would be no entry to find.
        BaseClone(this, copy, remap);
        copy->ReplaceReference(0, remap.CloneRef(mChild));
        return copy;
    }

private:
    RefTargetHandle mChild = nullptr;
};

TEST(References, BaseCloneLetsAChildFindItsOwnersCopy) {
    auto* owner = new ChildOwner();
    auto* child = new OwnedChild();
    child->owner = owner;
    owner->ReplaceReference(0, child);
    auto* copy = CloneRefHierarchy(owner);
    ASSERT_NE(copy, nullptr);
    auto* copiedChild = static_cast<OwnedChild*>(copy->GetReference(0));
    ASSERT_NE(copiedChild, nullptr);
    EXPECT_NE(copiedChild, child);
    // The plain pointer leads to the new owner, while the original child still points to the old
    // one.
    EXPECT_EQ(copiedChild->owner, copy);
    EXPECT_EQ(child->owner, owner);
    owner->DeleteThis();
    copy->DeleteThis();
}

TEST(References, EnumeratesDependentsTransitivelyUnlessSkipped) {
    struct Collect : DependentEnumProc {
        std::vector<ReferenceMaker*> seen;
        ReferenceMaker* skip = nullptr;
        int proc(ReferenceMaker* maker) override {
            seen.push_back(maker);
            // 0 goes on to the dependents of this maker and 2 leaves them out. With skip set to a,
            // the walk records a but never gets to b and c.
            return maker == skip ? 2 : 0;
        }
    };
    auto* leaf = new Node(0);
    auto* a = new Node(1);
    auto* b = new Node(1);
    auto* c = new Node(1);
    a->ReplaceReference(0, leaf);
    b->ReplaceReference(0, a);
    c->ReplaceReference(0, b);
    Collect all;
    // The chain is leaf, a, b, c, each referred to by the next. Only a refers to leaf directly, so
    // b and c can be met only by going upwards.
    leaf->DoEnumDependents(&all);
    EXPECT_EQ(all.seen, (std::vector<ReferenceMaker*>{a, b, c}));
    Collect skipped;
    skipped.skip = a;
    leaf->DoEnumDependents(&skipped);
    EXPECT_EQ(skipped.seen, (std::vector<ReferenceMaker*>{a}));
    c->DeleteThis();
}

} // namespace

namespace {

TEST(References, LoopsAreRefused) {
    auto* a = new Node(1);
    auto* b = new Node(1);
    EXPECT_EQ(a->ReplaceReference(0, a), REF_FAIL) << "a target may not refer to itself";
    ASSERT_EQ(a->ReplaceReference(0, b), REF_SUCCEED);
    // a already refers to b, so this link would close a loop. The refusal must leave no trace on
    // either side: the slot of b stays empty and a gains no dependent.
    EXPECT_EQ(b->ReplaceReference(0, a), REF_FAIL);
    EXPECT_EQ(b->GetReference(0), nullptr);
    EXPECT_EQ(a->NumDependents(), 0);
    a->DeleteThis(); // releases b as well
}

TEST(References, DestroyingAMakerSurvivesCascadingDeletesOfItsTargets) {
    // top refers to first and leaf; first refers to leaf. Releasing first releases leaf's last
    // real dependent only after top's own link to leaf is gone.
    const long live = Animatable::LiveCount();
    auto* leaf = new Node(0);
    auto* first = new Node(1);
    auto* top = new Node(2);
    first->ReplaceReference(0, leaf);
    top->ReplaceReference(0, leaf);
    top->ReplaceReference(1, first);
    // The leaf has two dependents, top and first. It may go only when both have let go, and the
    // second release happens inside the deletion of first, while top is itself being destroyed.
    top->DeleteThis();
    EXPECT_EQ(Animatable::LiveCount(), live);
}

TEST(References, ReleasedTargetsGoInTheOrderNestedDeletesWouldStartThem) {
    // holder -> root -> (a, b); a -> (a1, shared); b -> (shared, b1). The holder's release deletes them all; each
    // one's orphans go before the next one waiting: depth first, in slot order, `shared` once b releases it.
    std::vector<const char*> gone;
    struct Logged : Node {
        Logged(const char* tag, std::vector<const char*>& gone)
            : Node(2)
            , tag(tag)
            , gone(gone) {}
        // Released slot by slot, as the scene's nodes and controllers release theirs.
        ~Logged() override {
            // Noted before the release below, so an object comes ahead of the targets that its own
            // deletion sets free.
            gone.push_back(tag);
            // Done in this destructor because the slots belong to the Node base and still exist
            // here. Once the base has been destroyed there is nothing left to walk.
            DeleteAllRefsFromMe();
        }
        const char* tag;
        std::vector<const char*>& gone;
    };
    // Made before the live count is taken and still alive at the end, so it is in both counts and
    // only the six logged objects matter.
    Node holder(1);
    const long live = Animatable::LiveCount();
    auto* root = new Logged("root", gone);
    auto* a = new Logged("a", gone);
    auto* b = new Logged("b", gone);
    auto* a1 = new Logged("a1", gone);
    auto* b1 = new Logged("b1", gone);
    auto* shared = new Logged("shared", gone);
    a->ReplaceReference(0, a1);
    a->ReplaceReference(1, shared);
    b->ReplaceReference(0, shared);
    b->ReplaceReference(1, b1);
    root->ReplaceReference(0, a);
    root->ReplaceReference(1, b);
    holder.ReplaceReference(0, root);
    holder.DeleteReference(0);
    // Turned into strings so that the comparison is by text and not by the address of the
    // literals.
    const std::vector<std::string> order(gone.begin(), gone.end());
    EXPECT_EQ(order, (std::vector<std::string>{"root", "a", "a1", "b", "shared", "b1"}));
    EXPECT_EQ(Animatable::LiveCount(), live);
}

} // namespace

namespace {

/// Records the order in which an enumeration meets objects, by their tag.
struct Collector : RefEnumProc {
    std::vector<ReferenceMaker*> seen;
    ReferenceMaker* skip = nullptr;
    ReferenceMaker* halt = nullptr;
    int proc(ReferenceMaker* maker) override {
        seen.push_back(maker);
        // The object was noted above, so one that skips or halts still appears in the list. Halt
        // is tested first and wins if both point to the same object.
        return maker == halt ? REF_ENUM_HALT : maker == skip ? REF_ENUM_SKIP : REF_ENUM_CONTINUE;
    }
};

class RefHierarchy : public testing::Test {
protected:
    // root -> (a, b); a -> shared; b -> shared
    RefHierarchy() {
        // The member initialisers below have already run, so all four nodes exist when they are
        // linked here.
        a->ReplaceReference(0, shared);
        b->ReplaceReference(0, shared);
        root->ReplaceReference(0, a);
        root->ReplaceReference(1, b);
    }
    // Deleting root releases a and b, and with them shared, so the tests of this fixture delete
    // nothing themselves.
    ~RefHierarchy() override { root->DeleteThis(); }
    Node* shared = new Node(0);
    Node* a = new Node(1);
    Node* b = new Node(1);
    Node* root = new Node(2);
};

TEST_F(RefHierarchy, VisitsDepthFirstInSlotOrderAndEachObjectOnce) {
    Collector all;
    root->EnumRefHierarchy(all);
    // shared is met below a, the first slot, and is passed over when b leads to it again.
    EXPECT_EQ(all.seen, (std::vector<ReferenceMaker*>{root, a, shared, b}));
}

TEST_F(RefHierarchy, SkipAndHaltStopTheWalk) {
    Collector skipping;
    // Skipping a leaves out only the way through it: shared is still reached, now through b and
    // therefore after it.
    skipping.skip = a;
    root->EnumRefHierarchy(skipping);
    EXPECT_EQ(skipping.seen, (std::vector<ReferenceMaker*>{root, a, b, shared}));
    Collector halting;
    halting.halt = a;
    root->EnumRefHierarchy(halting);
    EXPECT_EQ(halting.seen, (std::vector<ReferenceMaker*>{root, a}));
}

TEST_F(RefHierarchy, AnOpenEnumerationVisitsSharedObjectsOnceAcrossHierarchies) {
    Collector run;
    // While the enumeration is open, the objects already visited are remembered from one call to
    // the next. shared was met below a, so the walk from b passes over it.
    run.BeginEnumeration();
    a->EnumRefHierarchy(run);
    b->EnumRefHierarchy(run);
    run.EndEnumeration();
    EXPECT_EQ(run.seen, (std::vector<ReferenceMaker*>{a, shared, b}));
    Collector separate;
    a->EnumRefHierarchy(separate);
    b->EnumRefHierarchy(separate);
    // a, shared, b and shared again.
    EXPECT_EQ(separate.seen.size(), 4u) << "each call without an open enumeration starts afresh";
}

TEST(SingleRefMakers, StrongKeepsAliveAndWeakOnlyWatches) {
    auto* target = new Node(0);
    const AnimHandle handle = Animatable::GetHandleByAnim(target);
    {
        MaxSDK::SingleWeakRefMaker watcher;
        watcher.SetRef(target);
        {
            SingleRefMaker holder;
            // The only strong reference. When this inner scope ends the target deletes itself,
            // although the watcher still refers to it.
            holder.SetRef(target);
            MSTR name;
            watcher.GetClassName(name);
            EXPECT_EQ(name, MSTR(L"MaxSDK.SingleWeakRefMaker"));
        }
        // Asked by handle, since target must not be dereferenced from here on.
        EXPECT_EQ(Animatable::GetAnimByHandle(handle), nullptr) << "the weak watcher does not keep it alive";
        EXPECT_EQ(watcher.GetRef(), nullptr) << "and learns that it went away";
    }
    auto* watched = new Node(0);
    {
        MaxSDK::SingleWeakRefMaker watcher;
        watcher.SetRef(watched);
    }
    EXPECT_NE(Animatable::GetAnimByHandle(Animatable::GetHandleByAnim(watched)), nullptr)
        << "releasing a weak reference deletes nothing";
    // Never strongly held, so no release could have deleted it.
    watched->DeleteThis();
}

TEST(AProperties, AreStoredPerAnimatableUntilCleared) {
    Node node(0);
    int value = 7;
    node.SetAProperty(80, &value);
    // The property is the bare pointer: the same address comes back.
    EXPECT_EQ(node.GetAProperty(80), &value);
    node.ClearAProperty(80);
    EXPECT_EQ(node.GetAProperty(80), nullptr);
}

} // namespace
