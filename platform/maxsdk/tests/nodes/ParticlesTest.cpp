/*
 * Checks that the search for a particle flow object follows scripted delegates from object to
 * object and answers null when the chain holds no match, using wrappers on the stack with a chosen
 * class ID and delegate.
 */
#include <maxsdk/Particles.h>

#include <gtest/gtest.h>

namespace {

/// An object of a given class that may delegate to another (a scripted wrapper).
class Wrapper : public Object {
public:
    Wrapper(const Class_ID id, Object* delegate)
        : mId(id)
        , mDelegate(delegate) {}
    Class_ID ClassID() override { return mId; }
    Object* GetScriptedDelegate() override { return mDelegate; }
    void delegateTo(Object* delegate) { mDelegate = delegate; }

private:
    Class_ID mId;
    // Borrowed, not owned: the wrapped object has to outlive this one.
    Object* mDelegate;
};

TEST(ParticlesTest, TheParticleFlowObjectIsFoundOnTheObjectOrDownItsDelegateChain) {
    Wrapper group(PARTICLEGROUP_CLASSID, nullptr);
    Wrapper scripted(Class_ID(1, 2), &group);
    Wrapper twice(Class_ID(3, 4), &scripted);
    Wrapper plain(Class_ID(5, 6), nullptr);
    EXPECT_EQ(GetPFObject(&group), &group);
    EXPECT_EQ(GetPFObject(&twice), &group);
    EXPECT_EQ(GetPFObject(&plain), nullptr);
    EXPECT_EQ(GetPFObject(nullptr), nullptr);

    // A chain that loops is cut off.
    Wrapper loopA(Class_ID(7, 7), nullptr);
    Wrapper loopB(Class_ID(8, 8), &loopA);
    // Closes the ring A, B, A. Neither ID matches, so the walk needs a bound of its own to end.
    loopA.delegateTo(&loopB);
    EXPECT_EQ(GetPFObject(&loopA), nullptr);
    EXPECT_EQ(GetParticleObjectExtInterface(&plain), nullptr);
}

} // namespace
