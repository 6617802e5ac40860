#pragma once

// Descriptors of the small classes that tests register with the host, and the target object that target nodes hold.

#include "VantorMaxShared/TargetableObject.h"

#include "max.h"

namespace TestClasses {

class TargetObject : public GeomObject {
public:
    Class_ID ClassID() override { return Tulmar::Vantor::TARGET_OBJECT_CLASS_ID; }
    RefTargetHandle Clone(RemapDir&) override { return new TargetObject; }
};

/// A descriptor of a test class, made by `make`.
template <typename Make> class TestClassDesc : public ClassDesc2 {
public:
    TestClassDesc(const SClass_ID superClass, const Class_ID id, Make make)
        : superClass(superClass)
        , id(id)
        , make(make) {}
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return make(); }
    const MCHAR* ClassName() override { return L"TestClass"; }
    SClass_ID SuperClassID() override { return superClass; }
    Class_ID ClassID() override { return id; }
    const MCHAR* Category() override { return L""; }

private:
    SClass_ID superClass;
    Class_ID id;
    Make make;
};

inline auto makeTarget = [] { return static_cast<void*>(new TargetObject); };
using TargetClassDesc = TestClassDesc<decltype(makeTarget)>;

/// Registers the target class for its lifetime.
class TargetClassRegistration {
public:
    TargetClassRegistration() { GetCOREInterface()->GetDllDir().ClassDir().addClass(&desc); }
    ~TargetClassRegistration() { GetCOREInterface()->GetDllDir().ClassDir().removeClass(&desc); }
    TargetClassRegistration(const TargetClassRegistration&) = delete;
    TargetClassRegistration& operator=(const TargetClassRegistration&) = delete;

private:
    TargetClassDesc desc{GEOMOBJECT_CLASS_ID, Tulmar::Vantor::TARGET_OBJECT_CLASS_ID, makeTarget};
};

} // namespace TestClasses
