// A plug-in file of stand-ins for other firms' scene objects that renderers meet in scenes: a hair object with the
// strand interface, an instancing object with the element interfaces, and a particle system whose render mesh holds
// its particles' shapes. Each has fixed geometry, so that a scene description only places it.

#include <maxsdk/ClassDesc.h>
#include <maxsdk/ForeignPlugins.h>
#include <maxsdk/Mesh.h>
#include <maxsdk/Object.h>
#include <maxsdk/Particles.h>

#include <vector>

namespace {

/// Twelve strands standing on the x axis from -33 to 33, 40 units tall in two straight segments, 4 units thick at
/// the root and 2 at the tip.
class StrandFake final : public GeomObject, public Strands::IStrandSource {
public:
    static constexpr int STRANDS = 12;
    Class_ID ClassID() override { return Class_ID(0x596c46de, 0x49056d4a); }
    void GetClassName(MSTR& name) override { name = MSTR(L"Strand Fake"); }
    BaseInterface* GetInterface(const Interface_ID id) override {
        return id == STRAND_INTERFACE_ID ? static_cast<Strands::IStrandSource*>(this) : GeomObject::GetInterface(id);
    }
    using GeomObject::GetInterface;
    int NumStrands() override { return STRANDS; }
    int NumSegments(const int strand) override { return strand >= 0 && strand < STRANDS ? 2 : 0; }
    int NumChannels(int) override { return 0; }
    Strands::Segment GetSegment(const int strand, const int segment) override {
        Strands::Segment s;
        const float x = -33.f + 6.f * float(strand);
        for (int i = 0; i < 4; ++i) {
            s.points[i] = Point3(x, 0.f, 20.f * float(segment) + 20.f * float(i) / 3.f);
        }
        s.startThickness = 4.f - float(segment);
        s.endThickness = 3.f - float(segment);
        return s;
    }
    float EvalChannel(int, int, float) override { return 0.f; }
    float GetChannelBase(int, int) override { return 0.f; }
};

/// One group of three elements of size 8 on the x axis at -20, 0 and 20.
class ElementFake final : public GeomObject, public Elements::IElementGroups, public Elements::IElementMapping {
public:
    Class_ID ClassID() override { return Class_ID(0x65c071fc, 0x27dc3eb0); }
    void GetClassName(MSTR& name) override { name = MSTR(L"Element Fake"); }
    void* GetInterface(const ULONG id) override {
        if (id == I_ELEMENT_GROUPS) {
            return static_cast<Elements::IElementGroups*>(this);
        }
        return id == I_ELEMENT_MAPPING ? static_cast<Elements::IElementMapping*>(this) : GeomObject::GetInterface(id);
    }
    using GeomObject::GetInterface;
    int NumGroups() override { return 1; }
    int NumElements(const int group) override { return group == 0 ? 3 : 0; }
    Elements::Element GetElement(const int group, const int element) override {
        Elements::Element e;
        if (group == 0 && element >= 0 && element < 3) {
            e.tm = ScaleMatrix(Point3(8.f, 8.f, 8.f));
            e.tm.SetTrans(Point3(-20.f + 20.f * float(element), 0.f, 0.f));
        }
        return e;
    }
    float GetBaseValue() override { return 1.f; }
    ICurve* GetValueCurve() override { return nullptr; }
    Texmap* GetValueMap() override { return nullptr; }
    int NumMapChannels() override { return 1; }
    Point3 GetUVW(int, int, int) override { return Point3(0.5f, 0.5f, 0.f); }
};

/// A particle system of the particle-flow class with two particles: a young one (age 10 of 100 ticks) whose square
/// lies at x -20 and an old one (age 90 of 100) at x 20, each a 30-unit square in the z = 0 plane facing +z. Its
/// render mesh holds the two squares one after another; it has no particle-flow object of its own, so renderers
/// take it as geometry.
class ParticleFake final : public GeomObject, public IParticleObjectExt {
public:
    ParticleFake() {
        const float h = 15.f;
        mShape.setNumVerts(4);
        mShape.setVert(0, Point3(-h, -h, 0.f));
        mShape.setVert(1, Point3(h, -h, 0.f));
        mShape.setVert(2, Point3(h, h, 0.f));
        mShape.setVert(3, Point3(-h, h, 0.f));
        mShape.setNumFaces(2);
        mShape.faces[0].setVerts(0, 1, 2);
        mShape.faces[1].setVerts(0, 2, 3);
    }
    Class_ID ClassID() override { return Class_ID(0x50320c9a, 0); }
    void GetClassName(MSTR& name) override { name = MSTR(L"Particle Fake"); }
    BOOL IsParticleSystem() override { return TRUE; }
    BaseInterface* GetInterface(const Interface_ID id) override {
        return id == PARTICLEOBJECTEXT_INTERFACE ? static_cast<IParticleObjectExt*>(this)
                                                 : GeomObject::GetInterface(id);
    }
    using GeomObject::GetInterface;
    Mesh* GetRenderMesh(TimeValue, INode*, View&, BOOL& needDelete) override {
        auto* const mesh = new Mesh();
        mesh->setNumVerts(8);
        mesh->setNumFaces(4);
        for (int p = 0; p < 2; ++p) {
            for (int v = 0; v < 4; ++v) {
                mesh->setVert(4 * p + v, mShape.getVert(v) + PLACES[p]);
            }
            for (int f = 0; f < 2; ++f) {
                const Face& face = mShape.faces[f];
                mesh->faces[2 * p + f].setVerts(int(face.v[0]) + 4 * p, int(face.v[1]) + 4 * p, int(face.v[2]) + 4 * p);
                mesh->faces[2 * p + f].setEdgeVisFlags(1, 1, 1);
            }
        }
        needDelete = TRUE;
        return mesh;
    }
    bool UpdateParticles(INode*, TimeValue) override { return true; }
    int NumParticles() override { return 2; }
    Mesh* GetParticleShapeByIndex(const int i) override { return i >= 0 && i < 2 ? &mShape : nullptr; }
    bool GetParticleTMByIndex(const int i, Matrix3& tm) override {
        if (i < 0 || i >= 2) {
            return false;
        }
        tm = TransMatrix(PLACES[i]);
        return true;
    }
    TimeValue GetParticleAgeByIndex(const int i) override { return i == 0 ? 10 : 90; }
    TimeValue GetParticleLifeSpanByIndex(int) override { return 100; }
    Point3* GetParticleSpeedByIndex(int) override { return nullptr; }
    Point3* GetParticlePositionByIndex(const int i) override {
        mPosition = i >= 0 && i < 2 ? PLACES[i] : Point3();
        return &mPosition;
    }

private:
    static inline const Point3 PLACES[2] = {Point3(-20.f, 0.f, 0.f), Point3(20.f, 0.f, 0.f)};
    Mesh mShape;
    Point3 mPosition;
};

class Desc final : public ClassDesc2 {
public:
    Desc(const wchar_t* name, const Class_ID id, Object* (*make)())
        : mName(name)
        , mId(id)
        , mMake(make) {}
    int IsPublic() override { return TRUE; }
    void* Create(BOOL) override { return mMake(); }
    const MCHAR* ClassName() override { return mName; }
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
    Class_ID ClassID() override { return mId; }
    const MCHAR* Category() override { return L"Foreign objects"; }

private:
    const wchar_t* mName;
    Class_ID mId;
    Object* (*mMake)();
};

Desc strandDesc(L"Strand Fake", Class_ID(0x596c46de, 0x49056d4a),
                [] { return static_cast<Object*>(new StrandFake()); });
Desc elementDesc(L"Element Fake", Class_ID(0x65c071fc, 0x27dc3eb0),
                 [] { return static_cast<Object*>(new ElementFake()); });
Desc particleDesc(L"Particle Fake", Class_ID(0x50320c9a, 0), [] { return static_cast<Object*>(new ParticleFake()); });

ClassDesc* const classes[] = {&strandDesc, &elementDesc, &particleDesc};

} // namespace

extern "C" {

const MCHAR* LibDescription() {
    return L"Foreign objects test plug-in";
}

int LibNumberClasses() {
    return int(sizeof(classes) / sizeof(classes[0]));
}

ClassDesc* LibClassDesc(int i) {
    return classes[i];
}

ULONG LibVersion() {
    return 0x42680011u;
}
}
