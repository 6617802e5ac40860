/*
 * Checks SharedPtr, WeakPtr and EnableSharedFromThis: who owns an object, when it is destroyed and
 * when its memory goes back. Tracked counts live instances, useCount shows the strong references,
 * and the allocator's byte count shows whether the control block is still held. The last strong
 * reference destroys the object, while weak ones keep only the block. The two threaded tests at
 * the end run these operations from eight threads at once. Since Tracked::live is shared by the
 * tests, each must leave it at 0 for the next.
 */
#include "tulmar/core/SharedPtr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <thread>
#include <unordered_set>
#include <vector>

using namespace Tulmar;

namespace {

/// Counts live instances so tests can see exactly when objects are destroyed.
struct Tracked {
    explicit Tracked(int value = 0)
        : value(value) {
        ++live;
    }
    // Copies must be counted as well, or their destructors would pull `live` below the true
    // number.
    Tracked(const Tracked& other)
        : value(other.value) {
        ++live;
    }
    ~Tracked() { --live; }
    int value;
    // Atomic because the last reference may be dropped on any of the test threads.
    static inline std::atomic<int> live{0};
};

struct Base {
    int base = 1;
};
// No virtual destructor on purpose: the deleter must still destroy the Derived.
struct Derived : Base, Tracked {
    int derived = 2;
};

struct Shape {
    virtual ~Shape() = default;
};
struct Circle : Shape {};
struct Square : Shape {};

struct Self : EnableSharedFromThis<Self>, Tracked {};

// Its 64-byte alignment exceeds the 16 bytes checked for ordinary objects, so makeShared has to
// pass it on.
struct alignas(64) Wide {
    char bytes[64];
};

struct Throws {
    // Throws once the memory for it is already taken, which makeShared must then return.
    Throws() { throw std::runtime_error("refused"); }
    char payload[100];
};

uintptr_t address(const void* p) {
    return reinterpret_cast<uintptr_t>(p);
}

} // namespace

TEST(SharedPtr, EmptyAndNullPointersOwnNothing) {
    int deleted = 0;
    const SharedPtr<int> empty;
    const SharedPtr<int> fromNullptr = nullptr;
    // A null pointer owns nothing even with a deleter, which is then not run; std::shared_ptr
    // would count 1 and run it.
    const SharedPtr<int> fromNullWithDeleter(static_cast<int*>(nullptr), [&](int*) { ++deleted; });
    for (const SharedPtr<int>* p : {&empty, &fromNullptr, &fromNullWithDeleter}) {
        EXPECT_FALSE(*p);
        EXPECT_EQ(p->get(), nullptr);
        EXPECT_EQ(p->useCount(), 0);
        EXPECT_TRUE(*p == nullptr);
    }
    EXPECT_EQ(deleted, 0);
}

TEST(SharedPtr, LastStrongReferenceDestroysTheObjectOnce) {
    {
        SharedPtr<Tracked> a = makeShared<Tracked>(7);
        EXPECT_EQ(a.useCount(), 1);
        SharedPtr<Tracked> b = a;
        SharedPtr<Tracked> c = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(a.useCount(), 2);
        a.reset();
        EXPECT_EQ(Tracked::live, 1);
        EXPECT_EQ(c->value, 7);
        c = c; // self-assignment keeps it
        EXPECT_EQ(c.useCount(), 1);
        c = nullptr;
        EXPECT_EQ(Tracked::live, 0);
    }
    EXPECT_EQ(Tracked::live, 0);
}

TEST(SharedPtr, CustomDeleterRunsOnceWithTheOwnedPointer) {
    int calls = 0;
    int* seen = nullptr;
    int value = 5;
    {
        // The object is a local variable, so the deleter records the pointer instead of deleting
        // it.
        SharedPtr<int> a(&value, [&](int* p) {
            ++calls;
            seen = p;
        });
        const WeakPtr<int> weak = a;
        SharedPtr<int> b = a;
        a.reset();
        EXPECT_EQ(calls, 0);
        b.reset();
        EXPECT_EQ(calls, 1); // the weak reference does not keep the object
        EXPECT_TRUE(weak.expired());
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, &value);
}

TEST(SharedPtr, BaseFromDerivedDestroysTheDerivedObject) {
    // The static type Base knows nothing of Tracked; only a deleter taken from the Derived* at
    // construction brings `live` back to 0.
    SharedPtr<Base> fromRaw(new Derived);
    SharedPtr<Base> fromMake = makeShared<Derived>();
    EXPECT_EQ(Tracked::live, 2);
    EXPECT_EQ(fromRaw->base, 1);
    SharedPtr<const Base> constView = fromMake;
    EXPECT_EQ(fromMake.useCount(), 2);
    fromRaw.reset();
    fromMake.reset();
    constView.reset();
    EXPECT_EQ(Tracked::live, 0);
}

TEST(SharedPtr, MakeSharedUsesOneAlignedAllocation) {
    const u64 before = getTulmarAllocatedMemory();
    {
        SharedPtr<Tracked> small = makeShared<Tracked>();
        EXPECT_EQ(address(small.get()) % 16, 0u);
        // The block is the only allocation. Tracked holds one 4-byte int, padded to 16 so that the
        // block stays a multiple of its 16-byte alignment: 32 bytes in all.
        EXPECT_EQ(getTulmarAllocatedMemory() - before, sizeof(Detail::InplaceBlock<Tracked>));
        // The object follows the counts directly: a 16-byte block head, then the object.
        EXPECT_EQ(sizeof(Detail::InplaceBlock<Tracked>), 16 + 16u);

        SharedPtr<Wide> wide = makeShared<Wide>();
        EXPECT_EQ(address(wide.get()) % 64, 0u);
    }
    EXPECT_EQ(getTulmarAllocatedMemory(), before);
}

TEST(SharedPtr, MakeSharedReleasesTheBlockWhenTheConstructorThrows) {
    const u64 before = getTulmarAllocatedMemory();
    EXPECT_THROW(makeShared<Throws>(), std::runtime_error);
    EXPECT_EQ(getTulmarAllocatedMemory(), before);
}

TEST(SharedPtr, TheBlockOutlivesTheObjectWhileWeakReferencesRemain) {
    const u64 before = getTulmarAllocatedMemory();
    WeakPtr<Tracked> weak;
    {
        SharedPtr<Tracked> shared = makeShared<Tracked>(3);
        weak = shared;
        EXPECT_EQ(weak.useCount(), 1);
        EXPECT_EQ(weak.lock()->value, 3);
    }
    EXPECT_EQ(Tracked::live, 0);
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(weak.lock());
    // The object is gone, but `weak` still needs the counts, and they share one allocation with
    // it, so its bytes stay taken until the reset.
    EXPECT_GT(getTulmarAllocatedMemory(), before);
    weak.reset();
    EXPECT_EQ(getTulmarAllocatedMemory(), before);
}

TEST(SharedPtr, WeakConversionsKeepTheRightPointer) {
    SharedPtr<Derived> derived = makeShared<Derived>();
    WeakPtr<Derived> weakDerived = derived;
    const WeakPtr<Tracked> weakTracked = weakDerived; // a base at a non-zero offset
    const WeakPtr<Tracked> moved = WeakPtr<Derived>(derived);
    EXPECT_EQ(weakTracked.lock().get(), static_cast<Tracked*>(derived.get()));
    EXPECT_EQ(moved.lock().get(), static_cast<Tracked*>(derived.get()));
    derived.reset();
    // Converts when the object is already destroyed, so only the pointer may be adjusted, nothing
    // read through it.
    const WeakPtr<Tracked> afterExpiry = weakDerived;
    EXPECT_TRUE(afterExpiry.expired());
    EXPECT_FALSE(afterExpiry.lock());
}

TEST(SharedPtr, CastsShareOwnership) {
    SharedPtr<Shape> shape = makeShared<Circle>();
    const SharedPtr<Circle> circle = dynamicPointerCast<Circle>(shape);
    const SharedPtr<Square> square = dynamicPointerCast<Square>(shape);
    EXPECT_EQ(circle.get(), shape.get());
    EXPECT_FALSE(square);
    EXPECT_EQ(shape.useCount(), 2); // the failed cast holds nothing

    const SharedPtr<Shape> back = staticPointerCast<Shape>(circle);
    EXPECT_EQ(back, shape);
    EXPECT_EQ(shape.useCount(), 3);

    SharedPtr<Derived> derived = makeShared<Derived>();
    // Points into the middle of the Derived but counts on the same block.
    const SharedPtr<Tracked> part = staticPointerCast<Tracked>(derived);
    EXPECT_EQ(part.get(), static_cast<Tracked*>(derived.get()));
    derived.reset();
    EXPECT_EQ(Tracked::live, 1); // the part keeps the whole object
}

TEST(SharedPtr, ComparesAndHashesByPointer) {
    const SharedPtr<int> a = makeShared<int>(1);
    const SharedPtr<int> b = makeShared<int>(1);
    const SharedPtr<int> a2 = a;
    EXPECT_TRUE(a == a2);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    EXPECT_EQ(a < b, std::less<int*>()(a.get(), b.get()));
    EXPECT_TRUE(SharedPtr<int>() == nullptr);
    EXPECT_TRUE(a != nullptr);

    // `a2` equals `a` in pointer and hash, so three entries leave two.
    std::unordered_set<SharedPtr<int>> set{a, b, a2};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(set.count(a2), 1u);
}

TEST(SharedPtr, ResetWithDeleterReplacesTheObject) {
    int deleted = 0;
    SharedPtr<Tracked> p = makeShared<Tracked>(1);
    // The custom deleter replaces the default one, so it must delete the object itself.
    p.reset(new Tracked(2), [&](Tracked* t) {
        ++deleted;
        delete t;
    });
    EXPECT_EQ(Tracked::live, 1);
    EXPECT_EQ((*p).value, 2);
    p.reset(new Tracked(3));
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(p->value, 3);
    p.reset();
    EXPECT_EQ(Tracked::live, 0);
}

TEST(EnableSharedFromThis, SelfReferenceIsSetByEitherWayOfSharing) {
    // The self reference has to be set both when the object is built in the block and when a raw
    // pointer is adopted.
    const std::function<SharedPtr<Self>()> makers[] = {[] { return makeShared<Self>(); },
                                                       [] { return SharedPtr<Self>(new Self); }};
    for (const auto& make : makers) {
        SharedPtr<Self> owner = make();
        const SharedPtr<Self> self = owner->sharedFromThis();
        EXPECT_EQ(self, owner);
        EXPECT_EQ(owner.useCount(), 2);
        const Self& constSelf = *owner;
        EXPECT_EQ(constSelf.sharedFromThis().get(), owner.get());

        const WeakPtr<Self> weak = owner->weakFromThis();
        owner.reset();
        EXPECT_FALSE(weak.expired()); // `self` still holds it
    }
    EXPECT_EQ(Tracked::live, 0);
}

TEST(EnableSharedFromThis, UnsharedObjectHasNoSelfReference) {
    Self standalone;
    // No SharedPtr owns an object on the stack, so there is nothing to share.
    EXPECT_THROW(standalone.sharedFromThis(), std::bad_weak_ptr);
    EXPECT_TRUE(standalone.weakFromThis().expired());

    SharedPtr<Self> owner = makeShared<Self>();
    // Copying must not copy the self reference, or the copy would hand out owners of the original.
    const Self copy(*owner); // a copy is another object
    EXPECT_TRUE(copy.weakFromThis().expired());

    WeakPtr<Self> weak = owner->weakFromThis();
    owner.reset();
    EXPECT_TRUE(weak.expired());
}

TEST(SharedPtr, EightThreadsCopyResetAndLockOneObject) {
    constexpr int THREADS = 8;
    constexpr int ROUNDS = 20000;
    const SharedPtr<Tracked> shared = makeShared<Tracked>(42);
    const WeakPtr<Tracked> weakShared = shared;
    std::atomic<int> wrongValues{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < ROUNDS; ++i) {
                // Copying `shared` from many threads is allowed as long as none of them changes
                // that handle itself; only the counts are contended.
                SharedPtr<Tracked> copy = shared;
                WeakPtr<Tracked> weak = copy;
                SharedPtr<Tracked> locked = weakShared.lock();
                if (!locked || locked->value != 42 || weak.lock() != copy) {
                    ++wrongValues;
                }
                copy.reset();
                weak.reset();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrongValues, 0);
    // A lost increment or decrement in the 8 * 20000 rounds would show here as a count other than
    // 1.
    EXPECT_EQ(shared.useCount(), 1);
    EXPECT_EQ(Tracked::live, 1);
}

TEST(SharedPtr, EightThreadsRaceLockAgainstExpiry) {
    constexpr int THREADS = 8;
    constexpr int ROUNDS = 500;
    // An object expires once, so each round needs a fresh one; its value is the round number,
    // which exposes a lock that reaches a wrong object.
    for (int round = 0; round < ROUNDS; ++round) {
        SharedPtr<Tracked> owner = makeShared<Tracked>(round);
        const WeakPtr<Tracked> weak = owner;
        std::atomic<int> started{0};
        std::atomic<int> wrongValues{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < THREADS; ++t) {
            // Each thread takes its own strong reference and drops it: whoever drops last
            // destroys the object while the others may be locking the weak one.
            threads.emplace_back([&, mine = owner]() mutable {
                // Holds all eight at the gate so that their resets overlap.
                ++started;
                // Yield while waiting: on a loaded machine a spinning thread can keep the last one from starting.
                while (started < THREADS) {
                    std::this_thread::yield();
                }
                mine.reset();
                // Either answer is right, null or a live object; what may not happen is a lock on
                // a destroyed one.
                if (const SharedPtr<Tracked> locked = weak.lock(); locked && locked->value != round) {
                    ++wrongValues;
                }
            });
        }
        // The main thread drops its reference as well, perhaps before the threads do; `mine` keeps
        // the object until then.
        owner.reset();
        for (std::thread& thread : threads) {
            thread.join();
        }
        // Checked after the joins: a failing ASSERT returns, and destroying a joinable std::thread
        // would end the process.
        ASSERT_EQ(wrongValues, 0);
        ASSERT_TRUE(weak.expired());
        ASSERT_EQ(Tracked::live, 0);
    }
}
