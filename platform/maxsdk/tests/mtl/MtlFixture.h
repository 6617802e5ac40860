/*
 * Gives the material tests a shared base that creates maps and materials by class ID, remembers
 * them, and frees them when the test ends. Each object is stored with its animatable handle, which
 * lets the cleanup tell a living object from one that its owner has already deleted. A colour
 * comparison with a tolerance is shared as well.
 */
#pragma once

#include <maxsdk/ClassDesc.h>
#include <maxsdk/ParamBlock.h>
#include <maxsdk/ShadeContextPoint.h>
#include <maxsdk/StdMaps.h>
#include <maxsdk/StdMtls.h>

#include <gtest/gtest.h>

#include <vector>

namespace MtlTest {

/// Makes objects of the area's classes and frees them (with what they hold) at the end of a test.
class MtlFixture : public ::testing::Test {
protected:
    ~MtlFixture() override {
        // Runs after the test's locals and the derived fixture's members are gone. Later objects
        // go first. Deleting one object may take others with it, so each handle is looked up just
        // before use; the stored pointer is only compared until the handle proves the object
        // alive.
        for (auto it = mMade.rbegin(); it != mMade.rend(); ++it) {
            if (Animatable::GetAnimByHandle(it->second) == it->first) {
                it->first->DeleteAllRefs();
                it->first->DeleteThis();
            }
        }
    }

    static ClassDesc* findClass(const SClass_ID super, const Class_ID id) {
        for (ClassDesc* cd : MaxStandIn::mtlAreaClasses()) {
            // Both IDs must match, since a class ID identifies a class only within its superclass.
            if (cd->SuperClassID() == super && cd->ClassID() == id) {
                return cd;
            }
        }
        return nullptr;
    }

    template <typename T> T* make(const SClass_ID super, const Class_ID id) {
        ClassDesc* cd = findClass(super, id);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return one. An unknown class therefore yields null, which the caller has to handle.
        EXPECT_NE(cd, nullptr);
        auto* object = cd ? static_cast<MtlBase*>(cd->Create(FALSE)) : nullptr;
        keep(object);
        // The object is kept before this cast, so a wrong T gives null but the object is still
        // freed.
        return dynamic_cast<T*>(object);
    }
    Texmap* map(const Class_ID id) { return make<Texmap>(TEXMAP_CLASS_ID, id); }
    Mtl* mtl(const Class_ID id) { return make<Mtl>(MATERIAL_CLASS_ID, id); }
    void keep(ReferenceTarget* object) {
        if (object) {
            mMade.emplace_back(object, Animatable::GetHandleByAnim(object));
        }
    }

    /// A shading point at texture coordinates (u, v) on channel 1, looking down at a surface facing up.
    MaxStandIn::PointShadeContext at(const float u, const float v) {
        MaxStandIn::PointShadeContext sc;
        sc.setUVW(Point3(u, v, 0.f));
        // Normal and view are left at the defaults of PointShadeContext.
        sc.point = Point3(u, v, 0.f);
        return sc;
    }

private:
    std::vector<std::pair<ReferenceTarget*, AnimHandle>> mMade;
};

inline void expectColor(const AColor& actual, const AColor& expected, const float tolerance = 1e-5f) {
    // The tolerance is absolute, and a NaN in any channel fails the comparison.
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

} // namespace MtlTest
