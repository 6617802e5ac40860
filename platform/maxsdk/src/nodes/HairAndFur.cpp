// 3ds Max's Hair and Fur plug-in as the host offers it: the modifier, which turns the object below it into a hair
// object that grows one straight strand from the centre of each face along its normal, and the plug-in's core
// interface, whose function 15 writes the strands of every node that carries an enabled modifier to a file in the
// hair-and-fur bridge's scratch-file format.

#include "HairAndFur.h"

#include "BuiltInClass.h"

#include "maxsdk/CoreInterfaces.h"
#include "maxsdk/ForeignPlugins.h"
#include "maxsdk/INode.h"
#include "maxsdk/Interface.h"
#include "maxsdk/Modifier.h"
#include "maxsdk/ObjectTri.h"
#include "maxsdk/ParamBlock.h"
#include "maxsdk/ParamBlockDesc.h"
#include "maxsdk/SceneText.h"

#include <algorithm>
#include <fstream>
#include <iomanip>
#include <memory>
#include <vector>

namespace {

using namespace HairAndFur;

/// The modifier's own parameters beside the three the renderer reads (71, 72, 78).
enum GrowthParam : ParamID {
    // These numbers are the IDs that both hairAndFurBlock and ModifyObject use, so the two must
    // agree on them.
    PARAM_LENGTH = 1,
    PARAM_SEGMENTS = 2,
    PARAM_ROOT_RADIUS = 3,
    PARAM_TIP_RADIUS = 4,
    PARAM_ROOT_COLOR = 5,
    PARAM_TIP_COLOR = 6,
};

// Bit 5 of the modifier's flags, which growsHair tests to pass over a modifier that is switched
// off.
constexpr DWORD MODIFIER_DISABLED = 0x20;
// Reported by HairObject::ClassID. collectHair recognises the object by its C++ type instead and
// does not compare this ID.
const Class_ID HAIR_OBJECT_CLASS_ID(0x3b206c9c, 0x6edf4fa0);

/// The three per-strand values the plug-in exports beside the colours; the same for every strand.
constexpr float SCALAR_A = 0.5f;
constexpr float SCALAR_B = 1.f;
constexpr float SCALAR_C = 1.f;

// One hair: its points from root to tip, with a radius and a colour for each end. The points are
// in object space while a HairObject holds them, and in world space once collectHair has copied
// them out.
struct Strand {
    std::vector<Point3> points;
    float rootRadius = 0.f;
    float tipRadius = 0.f;
    Color root;
    Color tip;
};

/// What the modifier leaves in the pipeline: the strands it grew, in the object's space.
class HairObject : public GeomObject {
public:
    // Takes the vector by value and moves it on, so ModifyObject can hand over its strands without
    // copying the points.
    explicit HairObject(std::vector<Strand> strands)
        : mStrands(std::move(strands)) {}

    Class_ID ClassID() override { return HAIR_OBJECT_CLASS_ID; }
    void GetClassName(MSTR& name) override { name = MSTR(L"Hair Object"); }
    const std::vector<Strand>& strands() const { return mStrands; }
    // Bounds the strand points alone, in object space. The radii do not widen the box, and without
    // strands it stays as Init leaves it.
    void GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box) override {
        box.Init();
        for (const Strand& strand : mStrands) {
            for (const Point3& p : strand.points) {
                box += p;
            }
        }
    }

private:
    std::vector<Strand> mStrands;
};

// Declared ahead because the two descriptions need each other: the block's names this class as its
// owner, and this class creates modifiers whose constructor asks for the block's.
ClassDesc2& hairAndFurDesc();

// Built once, on the first call, and then shared by every modifier. It is not deleted, so
// references to it stay valid until the process ends.
ParamBlockDesc2& hairAndFurBlock() {
    static ParamBlockDesc2* desc = [] {
        auto* d = new ParamBlockDesc2(0, L"HairAndFurParameters", 0, &hairAndFurDesc(), 0);
        d->AddParam(PARAM_USE_OWN_MTL, L"useOwnMtl", TYPE_INT, 0, 0).Default(0);
        d->AddParam(PARAM_MTL, L"mtl", TYPE_MTL, 0, 0);
        d->AddParam(PARAM_EXPORT_MODE, L"exportMode", TYPE_STRING, 0, 0).Default(L"None");
        // The length, radii and colours are animatable, so ModifyObject reads them at the time it
        // is given. The segment count is not.
        d->AddParam(PARAM_LENGTH, L"length", TYPE_WORLD, P_ANIMATABLE, 0).Default(20.f);
        d->AddParam(PARAM_SEGMENTS, L"segments", TYPE_INT, 0, 0).Default(4);
        d->AddParam(PARAM_ROOT_RADIUS, L"rootRadius", TYPE_WORLD, P_ANIMATABLE, 0).Default(1.f);
        d->AddParam(PARAM_TIP_RADIUS, L"tipRadius", TYPE_WORLD, P_ANIMATABLE, 0).Default(0.5f);
        d->AddParam(PARAM_ROOT_COLOR, L"rootColor", TYPE_RGBA, P_ANIMATABLE, 0).Default(Color(0.25f, 0.15f, 0.05f));
        d->AddParam(PARAM_TIP_COLOR, L"tipColor", TYPE_RGBA, P_ANIMATABLE, 0).Default(Color(0.9f, 0.75f, 0.45f));
        return d;
    }();
    return *desc;
}

class HairAndFurModifier : public Modifier {
public:
    // Storing the block through ReplaceReference makes it reference 0, which ends up in mBlock.
    // The member's null initialiser has run by then and cannot wipe it.
    HairAndFurModifier() { ReplaceReference(0, CreateParameterBlock2(&hairAndFurBlock(), this)); }
    // The references must go here, while this class's SetReference is still the one that virtual
    // calls reach. In the base destructor mBlock would no longer be cleared.
    ~HairAndFurModifier() override { DeleteAllRefsFromMe(); }

    Class_ID ClassID() override { return HAIR_MOD_CLASS_ID; }
    void GetClassName(MSTR& name) override { name = MSTR(L"Hair and Fur"); }
    ChannelMask ChannelsUsed() override { return GEOM_CHANNEL | TOPO_CHANNEL; }
    ChannelMask ChannelsChanged() override { return GEOM_CHANNEL | TOPO_CHANNEL; }

    /// One strand of `segments` equal steps per face, from its centre along its normal.
    void ModifyObject(const TimeValue t, ModContext&, ObjectState* os, INode*) override {
        // Anything but a triangle object passes through unchanged. That includes the HairObject of
        // another Hair and Fur modifier further down the stack, so strands are not grown from
        // strands.
        auto* tri = dynamic_cast<TriObject*>(os->obj);
        if (!tri || !mBlock) {
            return;
        }
        const Mesh& mesh = tri->mesh;
        const float length = mBlock->GetFloat(PARAM_LENGTH, t);
        // At least one segment, because the step below divides by this number. A setting of 0
        // gives a strand with two points.
        const int segments = std::max(mBlock->GetInt(PARAM_SEGMENTS, t), 1);
        // The radii and colours are the same for every face, so they are read once and copied from
        // this pattern into each strand.
        Strand shape;
        shape.rootRadius = mBlock->GetFloat(PARAM_ROOT_RADIUS, t);
        shape.tipRadius = mBlock->GetFloat(PARAM_TIP_RADIUS, t);
        shape.root = mBlock->GetColor(PARAM_ROOT_COLOR, t);
        shape.tip = mBlock->GetColor(PARAM_TIP_COLOR, t);
        std::vector<Strand> strands;
        for (const Face& face : mesh.faces) {
            const Point3& a = mesh.verts[face.v[0]];
            const Point3& b = mesh.verts[face.v[1]];
            const Point3& c = mesh.verts[face.v[2]];
            // The side the hair grows on follows the order of the face's vertices: (0,0,0),
            // (1,0,0), (0,1,0) gives the normal (0,0,1).
            const Point3 normal = Normalize(CrossProd(b - a, c - a));
            const Point3 centre = (a + b + c) / 3.f;
            Strand strand = shape;
            // Both ends are included, which makes segments + 1 points. With the defaults, length
            // 20 and 4 segments, they lie 0, 5, 10, 15 and 20 units from the face.
            for (int i = 0; i <= segments; ++i) {
                strand.points.push_back(centre + normal * (length * float(i) / float(segments)));
            }
            strands.push_back(std::move(strand));
        }
        // The pipeline takes over the object that replaces its copy.
        os->obj = new HairObject(std::move(strands));
    }

    int NumParamBlocks() override { return 1; }
    // The block's index, its ID, its reference number and its sub-animatable number are all 0, and
    // each of these accessors leads to the same pointer.
    IParamBlock2* GetParamBlock(const int i) override { return i == 0 ? mBlock : nullptr; }
    IParamBlock2* GetParamBlockByID(const BlockID id) override { return id == 0 ? mBlock : nullptr; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(const int i) override { return i == 0 ? mBlock : nullptr; }
    // A target that is not a parameter block leaves mBlock null, and ModifyObject then lets the
    // object pass unchanged.
    void SetReference(const int i, RefTargetHandle target) override {
        if (i == 0) {
            mBlock = dynamic_cast<IParamBlock2*>(target);
        }
    }
    int NumSubs() override { return 1; }
    Animatable* SubAnim(const int i) override { return GetReference(i); }

private:
    IParamBlock2* mBlock = nullptr;
};

ClassDesc2& hairAndFurDesc() {
    static MaxStandIn::Detail::BuiltInClass desc(L"Hair and Fur", OSM_CLASS_ID, HAIR_MOD_CLASS_ID, L"",
                                                 []() -> Animatable* { return new HairAndFurModifier(); });
    return desc;
}

/// Whether the node's modifier stack holds a Hair and Fur modifier that is not disabled.
bool growsHair(INode* node) {
    // Derived objects can be stacked, each with modifiers of its own, so the walk goes down
    // through GetObjRef until it meets an object that is not derived. One enabled modifier
    // anywhere on the way is enough.
    for (Object* object = node->GetObjectRef(); object && object->SuperClassID() == GEN_DERIVOB_CLASS_ID;) {
        auto* derived = dynamic_cast<IDerivedObject*>(object);
        if (!derived) {
            break;
        }
        for (int i = 0; i < derived->NumModifiers(); ++i) {
            Modifier* modifier = derived->GetModifier(i);
            if (modifier && modifier->ClassID() == HAIR_MOD_CLASS_ID && !modifier->TestAFlag(MODIFIER_DISABLED)) {
                return true;
            }
        }
        object = derived->GetObjRef();
    }
    return false;
}

// Walks the tree depth first and appends a node's own strands before those of its children. Nodes
// without an enabled modifier are not evaluated at all.
void collectHair(INode* node, const TimeValue t, std::vector<Strand>& out) {
    if (growsHair(node)) {
        ObjectState os = node->EvalWorldState(t);
        // An enabled modifier does not guarantee hair: over an object that is not a triangle mesh
        // ModifyObject changes nothing, and the node adds no strands.
        if (auto* hair = dynamic_cast<HairObject*>(os.obj)) {
            const Matrix3 tm = os.GetTM() ? *os.GetTM() : Matrix3();
            // Copied by value on purpose: the strands belong to the object in the pipeline, and
            // moving their points to world space in place would alter it for its other users.
            for (Strand strand : hair->strands()) {
                for (Point3& p : strand.points) {
                    p = p * tm;
                }
                out.push_back(std::move(strand));
            }
        }
    }
    for (int i = 0; i < node->NumberOfChildren(); ++i) {
        collectHair(node->GetChildNode(i), t, out);
    }
}

// Writes text, one line per strand followed by one per point. The header holds no strand count,
// but each strand line starts with its number of points. A strand with the default settings starts
// with "strand 5" and ends with "0.5 1 1 1 0.5": the three scalars, then the root and tip radius.
void writeStrands(std::ostream& out, const std::vector<Strand>& strands) {
    const auto colour = [&](const Color& c) { out << ' ' << c.r << ' ' << c.g << ' ' << c.b; };
    // Nine significant digits are enough for a float to read back as exactly the same value.
    out << std::setprecision(9) << "hairfur 1\nchannels 0\n";
    for (const Strand& strand : strands) {
        out << "strand " << strand.points.size();
        colour(strand.root);
        colour(strand.tip);
        out << ' ' << SCALAR_A << ' ' << SCALAR_B << ' ' << SCALAR_C << ' ' << strand.rootRadius << ' '
            << strand.tipRadius << '\n';
        for (const Point3& p : strand.points) {
            out << "point " << p.x << ' ' << p.y << ' ' << p.z << '\n';
        }
    }
}

/// The plug-in's core interface; function 15 (path, time, flag) writes the strands and answers TRUE, or FALSE when
/// the file cannot be written.
class HairExporter : public FPStaticInterface {
public:
    // Registers itself on construction and unregisters on destruction, so the interface can be
    // found exactly as long as this object lives.
    HairExporter()
        : FPStaticInterface(HAIR_FP_INTERFACE_ID, L"HairExporter", 0, nullptr, 0) {
        RegisterCOREInterface(this);
    }
    ~HairExporter() override { UnRegisterCOREInterface(this); }

    FPStatus _dispatch_fn(const FunctionID fid, TimeValue, FPValue& result, FPParams* p) override {
        if (fid != FN_WRITE_STRANDS) {
            return FPS_NO_SUCH_FUNCTION;
        }
        const FPValue& path = p->params[0];
        const FPValue& time = p->params[1];
        // The types are checked before the values are used, since an FPValue holds its value in a
        // member chosen by its type. The third parameter is not read.
        if (path.type != TYPE_STRING || time.type != TYPE_INT || !path.s) {
            return FPS_FAIL;
        }
        std::vector<Strand> strands;
        collectHair(GetCOREInterface()->GetRootNode(), TimeValue(time.i), strands);
        // Binary mode keeps each line end a single '\n' instead of the pair that text mode writes
        // on Windows.
        std::ofstream file(MaxStandIn::toUtf8(path.s), std::ios::binary);
        writeStrands(file, strands);
        // Closed before the stream is tested, because closing flushes the buffer and a write that
        // fails there shows up only then. A file that could not be opened also leaves the stream
        // failed. Either way the call itself returns FPS_OK, and the result carries the FALSE.
        file.close();
        result.type = TYPE_BOOL;
        result.i = file ? TRUE : FALSE;
        return FPS_OK;
    }
};

} // namespace

ClassDesc* GetHairAndFurModDesc() {
    return &hairAndFurDesc();
}

namespace MaxStandIn {

// The caller owns the exporter, and destroying it takes the interface out of the core's list.
std::unique_ptr<FPInterface> makeHairAndFurExporter() {
    return std::make_unique<HairExporter>();
}

} // namespace MaxStandIn
