#pragma once

// Particle systems as renderers read them.

#include "maxsdk/FunctionPublishing.h"
#include "maxsdk/Matrix3.h"
#include "maxsdk/Object.h"

class Mesh;

#define PARTICLEOBJECTEXT_INTERFACE Interface_ID(0x2c712d9f, 0x7bc54cb0)

/// A particle group of the event-driven particle system.
inline const Class_ID PARTICLEGROUP_CLASSID(0x50320c9a, 0);

/// What a particle system tells a renderer about its particles (GetInterface(PARTICLEOBJECTEXT_INTERFACE)).
class IParticleObjectExt : public BaseInterface {
public:
    Interface_ID GetID() override { return PARTICLEOBJECTEXT_INTERFACE; }
    /// Brings the particles to time t for `node`; false when that failed.
    virtual bool UpdateParticles(INode* node, TimeValue t) = 0;
    virtual int NumParticles() = 0;
    /// The particle's shape; null for a particle without one.
    virtual Mesh* GetParticleShapeByIndex(int i) = 0;
    /// The particle's placement; false for an index outside the particles.
    virtual bool GetParticleTMByIndex(int i, Matrix3& tm) = 0;
    virtual TimeValue GetParticleAgeByIndex(int i) = 0;
    virtual TimeValue GetParticleLifeSpanByIndex(int i) = 0;
    /// Units per tick; null for an index outside the particles.
    virtual Point3* GetParticleSpeedByIndex(int i) = 0;
    virtual Point3* GetParticlePositionByIndex(int i) = 0;
    /// The material id the particle's shape is rendered with; -1 when the system gives the particle none.
    virtual int GetParticleMtlIDByIndex(int) { return -1; }
};

inline IParticleObjectExt* GetParticleObjectExtInterface(InterfaceServer* object) {
    return object ? static_cast<IParticleObjectExt*>(object->GetInterface(PARTICLEOBJECTEXT_INTERFACE)) : nullptr;
}

/// The particle-flow object behind `obj`: the object itself when it is a particle group, the first
/// particle group up its scripted delegate chain otherwise; null when there is none.
Object* GetPFObject(Object* obj);
