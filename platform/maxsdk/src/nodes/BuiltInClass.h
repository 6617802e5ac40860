#pragma once

// The descriptors of the classes the host itself provides.

#include "maxsdk/ClassDesc.h"

namespace MaxStandIn::Detail {

/// A host class: its identity and how to make one.
class BuiltInClass : public ClassDesc2 {
public:
    using Maker = Animatable* (*)();
    BuiltInClass(const MCHAR* name, const SClass_ID superClass, const Class_ID id, const MCHAR* category, Maker make)
        : mName(name)
        , mSuperClass(superClass)
        , mId(id)
        , mCategory(category)
        , mMake(make) {}
    int IsPublic() override { return 1; }
    /// The made object as an Animatable, which is how the host takes what descriptors make.
    void* Create(BOOL) override { return mMake(); }
    const MCHAR* ClassName() override { return mName; }
    SClass_ID SuperClassID() override { return mSuperClass; }
    Class_ID ClassID() override { return mId; }
    const MCHAR* Category() override { return mCategory; }
    const MCHAR* InternalName() override { return mName; }

private:
    const MCHAR* mName;
    SClass_ID mSuperClass;
    Class_ID mId;
    const MCHAR* mCategory;
    Maker mMake;
};

} // namespace MaxStandIn::Detail
