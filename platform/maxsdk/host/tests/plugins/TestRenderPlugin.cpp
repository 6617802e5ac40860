// A plug-in file for the host's render and command tests: a renderer that fills the frame with a
// known pattern, an image format that writes it as text, a global utility that publishes an
// interface and an action table, one that declines to run, and a helper object created by mouse.
// It reports what happens to it as broadcasts of HOST_TEST_EVENT carrying a wide text, as the other
// test plug-in does.

#include <maxsdk/Actions.h>
#include <maxsdk/BitmapIO.h>
#include <maxsdk/ClassDesc.h>
#include <maxsdk/FunctionPublishing.h>
#include <maxsdk/Gamma.h>
#include <maxsdk/HostUi.h>
#include <maxsdk/INode.h>
#include <maxsdk/Interface.h>
#include <maxsdk/Mtl.h>
#include <maxsdk/Notify.h>
#include <maxsdk/PickMode.h>
#include <maxsdk/RenderElements.h>
#include <maxsdk/Renderer.h>
#include <iparamb2.h>
#include <maxsdk/StdMtls.h>
#include <maxsdk/Texmap.h>
#include <tulmar/thread/MainThread.h>

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// Six descriptors feed the host a renderer, an image writer, two utilities, a mouse-created helper
// and a render element, and what happens to them is broadcast as text under this code. The
// renderer counts the scene's nodes when opened and writes that count into each pixel, so Open has
// to run before Render. The image writer then turns the finished bitmap into text. The keeping
// utility's descriptor also owns the action table and the published functions. Descriptors create
// objects by the second part of their class id, which therefore has to agree with the switch in
// Desc::Create.
constexpr int HOST_TEST_EVENT = 0x7F000;

void report(const std::wstring& event) {
    const std::wstring text = L"Render: " + event;
    // The pointer is good only during the broadcast, as the text is a local of this function.
    BroadcastNotification(HOST_TEST_EVENT, const_cast<wchar_t*>(text.c_str()));
}

void reportElements(RendParams& rp);

// Counts the descendants and not the node itself; a null node gives 0. A root with two children,
// one of which has a child of its own, gives (1 + 1) + 1 = 3.
int countNodes(INode* node) {
    int count = 0;
    for (int i = 0; node && i < node->NumberOfChildren(); ++i) {
        count += 1 + countNodes(node->GetChildNode(i));
    }
    return count;
}

/// The class of the node's material and of its diffuse map.
std::wstring sampleMaterial(INode* node) {
    // These texts stay when there is nothing to name. A material that is not a StdMat2 is still
    // named, but its map is reported as none.
    MSTR mtl(L"no material");
    MSTR map(L"none");
    if (Mtl* material = node->GetMtl()) {
        material->GetClassName(mtl);
        auto* standard = dynamic_cast<StdMat2*>(material);
        // The standard map id is first translated into this material's own sub-map slot, since the
        // two numberings need not agree.
        if (Texmap* diffuse = standard ? standard->GetSubTexmap(int(standard->StdIDToChannel(ID_DI))) : nullptr) {
            diffuse->GetClassName(map);
        }
    }
    return std::wstring(mtl.data()) + L", diffuse map " + map.data();
}

/// Pixel (x, y) is (x, y, nodes, 1), where nodes is the number of nodes under the scene's root.
class PatternRenderer : public Renderer {
public:
    Class_ID ClassID() override { return Class_ID(0x7E5700F1, 1); }
    void GetClassName(MSTR& name) override { name = MSTR(L"Pattern Renderer"); }
    int Open(INode* scene, INode* vnode, ViewParams*, RendParams& rp, HWND, DefaultLight*, const int defaultLights,
             RendProgressCallback* prog) override {
        // Kept for Render, which gets no scene and writes this count into the blue channel.
        mNodes = countNodes(scene);
        std::wstring sample;
        // In the material editor the node passed beside the scene is the sample object, so its
        // material is described; in other renders it is reported as the view.
        if (rp.inMtlEdit && vnode) {
            sample = L", material editor sample " + std::wstring(vnode->GetName()) + L" with " + sampleMaterial(vnode);
        } else if (vnode) {
            sample = L", view " + std::wstring(vnode->GetName());
        }
        if (!rp.inMtlEdit && rp.envMap) {
            MSTR map;
            rp.envMap->GetClassName(map);
            sample += L", environment " + std::wstring(map.data());
        }
        if (!rp.inMtlEdit && defaultLights > 0) {
            sample += L", " + std::to_wstring(defaultLights) + L" default lights";
        }
        report(L"open " + std::to_wstring(rp.width) + L"x" + std::to_wstring(rp.height) + L", " +
               std::to_wstring(mNodes) + L" nodes" + sample);
        // Called after the line about opening, so the lines about elements follow it in the
        // broadcasts.
        reportElements(rp);
        if (prog) {
            prog->SetTitle(L"Pattern");
        }
        return 1;
    }
    int Render(TimeValue, Bitmap* tobm, FrameRendParams&, HWND, RendProgressCallback* prog, ViewParams*) override {
        const int height = tobm->Height();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < tobm->Width(); ++x) {
                const BMM_Color_fl pixel{float(x), float(y), float(mNodes), 1.f};
                tobm->PutPixels(x, y, 1, &pixel);
            }
            // Progress is told after each full row, counting from 1. A cancel at the first call
            // leaves row 0 written and the rest untouched, and the 0 returned tells the host that
            // the render did not finish.
            if (prog && prog->Progress(y + 1, height) != RENDPROG_CONTINUE) {
                return 0;
            }
        }
        return 1;
    }
    void Close(HWND, RendProgressCallback*) override { report(L"close"); }
    RendParamDlg* CreateParamDialog(IRendParams*, BOOL) override { return nullptr; }
    void ResetParams() override {}

private:
    int mNodes = 0;
};

/// "pattern W H", then one line "r g b a" per pixel, row by row.
class PatternImage : public BitmapIO {
public:
    int ExtCount() override { return 1; }
    const MCHAR* Ext(int) override { return L"pat"; }
    const MCHAR* LongDesc() override { return L"Pattern Image"; }
    const MCHAR* ShortDesc() override { return L"Pattern"; }
    int Capability() override { return int(BMMIO_WRITER | BMMIO_EXTENSION); }
    BMMRES Write(int) override {
        const std::wstring wide(bi.Name());
        std::FILE* file = std::fopen(std::string(wide.begin(), wide.end()).c_str(), "w");
        if (!file) {
            return BMMRES_IOERROR;
        }
        std::fprintf(file, "pattern %d %d\n", map->Width(), map->Height());
        for (int y = 0; y < map->Height(); ++y) {
            for (int x = 0; x < map->Width(); ++x) {
                BMM_Color_fl pixel;
                map->GetPixels(x, y, 1, &pixel);
                // %g drops trailing zeros, so a pixel at (2, 5) in a scene of 3 nodes reads "2 5 3
                // 1" if the bitmap holds floats.
                std::fprintf(file, "%g %g %g %g\n", pixel.r, pixel.g, pixel.b, pixel.a);
            }
        }
        // The result of closing counts too, because buffered text may reach the disk only here and
        // a full disk would show up now.
        return std::fclose(file) == 0 ? BMMRES_SUCCESS : BMMRES_IOERROR;
    }
};

// One class serves two descriptors: the flag decides whether it asks to stay, and which name its
// reports carry.
class TestUtility : public GUP {
public:
    explicit TestUtility(const bool keep)
        : mKeep(keep) {}
    ~TestUtility() override { report(std::wstring(mKeep ? L"keeper" : L"quitter") + L" deleted"); }
    DWORD Start() override {
        report(std::wstring(mKeep ? L"keeper" : L"quitter") + L" start");
        if (mKeep) {
            reportSettings();
            // Runs once the host pumps its main-thread queue.
            Tulmar::executeInMainThread([] { report(L"queued job ran"); }, Tulmar::MAIN_THREAD_QUEUED);
        }
        // The second result tells the host that the utility has done its work and need not be
        // kept.
        return mKeep ? GUPRESULT_KEEP : GUPRESULT_NOKEEP;
    }
    void Stop() override { report(std::wstring(mKeep ? L"keeper" : L"quitter") + L" stop"); }

private:
    /// What the host's start-up settings made of the core interface and the environment.
    static void reportSettings() {
        Interface* ip = GetCOREInterface();
        // Starting values that a real unit setting would not have, so the report shows if the call
        // left them alone.
        int unitType = -1;
        float unitScale = 0.f;
        ip->GetMasterUnitInfo(&unitType, &unitScale);
        WCHAR slave[64] = {};
        WCHAR temp[MAX_PATH + 1] = {};
        // The length is 0 when the variable is not set, and the report then says "(none)".
        const DWORD slaveLength = GetEnvironmentVariableW(L"VantorDrSlave", slave, 64);
        GetTempPathW(MAX_PATH + 1, temp);
        report(L"quiet " + std::to_wstring(ip->GetQuietMode(FALSE)) + L", net server " +
               std::to_wstring(ip->IsNetServer()) + L", gamma " + std::to_wstring(gammaMgr.GetFileOutGamma()) +
               L", units " + std::to_wstring(unitType) + L" " + std::to_wstring(unitScale) + L", images " +
               ip->GetDir(APP_IMAGE_DIR) + L", plug-in settings " + ip->GetDir(APP_PLUGCFG_DIR) + L", temp " +
               ip->GetDir(APP_TEMP_DIR) + L" " + temp + L", slave " + (slaveLength ? slave : L"(none)"));
    }

    bool mKeep;
};

class SayAction : public ActionItem {
public:
    SayAction(const int id, const bool enabled)
        : mId(id)
        , mEnabled(enabled) {}
    int GetId() override { return mId; }
    // Does not look at mEnabled; a caller that respects disabled actions has to ask IsEnabled()
    // first.
    BOOL ExecuteAction() override {
        report(L"action " + std::to_wstring(mId));
        return TRUE;
    }
    void GetButtonText(MSTR& text) override { text = MSTR(L"Say"); }
    void GetMenuText(MSTR& text) override { text = MSTR(L"Say"); }
    void GetDescriptionText(MSTR& text) override { text = MSTR(L"Reports that it ran"); }
    void GetCategoryText(MSTR& text) override { text = MSTR(L"Host tests"); }
    BOOL IsEnabled() override { return mEnabled; }
    // Requires that the action was made with new, as the table's constructor does.
    void DeleteThis() override { delete this; }

private:
    int mId;
    bool mEnabled;
};

class Disc;

/// Point 0 places the disc, point 1 (dragging, then the release) sizes it; releasing where it was
/// pressed aborts.
class DiscCreator : public CreateMouseCallBack {
public:
    int proc(ViewExp* vpt, int msg, int point, int, IPoint2 m, Matrix3& mat) override;
    Disc* disc = nullptr;
};

/// A helper object sized by a drag in a viewport.
class Disc : public HelperObject {
public:
    Class_ID ClassID() override { return Class_ID(0x7E5700F1, 5); }
    void GetClassName(MSTR& name) override { name = MSTR(L"Pattern Disc"); }
    CreateMouseCallBack* GetCreateMouseCallBack() override {
        // All discs share this one creator, which points at the disc that asked last. Only one
        // disc can be in creation at a time, and the creator does not own it.
        static DiscCreator creator;
        creator.disc = this;
        return &creator;
    }
    float radius = 0.f;
};

int DiscCreator::proc(ViewExp* vpt, const int msg, const int point, int, const IPoint2 m, Matrix3& mat) {
    // Handled first, as an abort needs neither the viewport nor the disc.
    if (msg == MOUSE_ABORT) {
        report(L"disc creation aborted");
        return CREATE_ABORT;
    }
    if (msg != MOUSE_POINT && msg != MOUSE_MOVE) {
        return CREATE_CONTINUE;
    }
    IPoint2 snapped;
    const Point3 p = vpt->SnapPoint(m, snapped);
    if (point == 0) {
        // The matrix carries the centre from this call to the later ones, so the caller must pass
        // the same matrix throughout the drag.
        mat.SetTrans(p);
        return CREATE_CONTINUE;
    }
    // Pressing at (10, 0) and dragging to (13, 4) in one plane gives the length of (3, 4), a
    // radius of 5. Each move updates it, so the disc follows the mouse before the release.
    disc->radius = Length(p - mat.GetTrans());
    if (msg == MOUSE_MOVE) {
        return CREATE_CONTINUE;
    }
    // Numbers are cut to whole ones for the text only. A radius of 0.6 is reported as 0 but still
    // completes the creation, since the test below uses the float.
    report(L"disc radius " + std::to_wstring(int(disc->radius)) + L" at " + std::to_wstring(int(mat.GetTrans().x)) +
           L" " + std::to_wstring(int(mat.GetTrans().y)));
    return disc->radius > 0.f ? CREATE_STOP : CREATE_ABORT;
}

class Desc : public ClassDesc2 {
public:
    Desc(const wchar_t* name, const SClass_ID superClass, const Class_ID id)
        : mName(name)
        , mSuperClass(superClass)
        , mId(id) {}
    int IsPublic() override { return TRUE; }
    void* Create(BOOL) override {
        // Because the result passes through void*, an object has to be converted to the base class
        // the receiver will cast back to before it is returned; otherwise the pointer could be off
        // where bases have different addresses.
        switch (mId.PartB()) {
        case 1:
            return static_cast<Renderer*>(new PatternRenderer());
        case 2:
            return new PatternImage();
        case 3:
            return static_cast<GUP*>(new TestUtility(true));
        case 5:
            return static_cast<Object*>(new Disc());
        default:
            // Reached by the quitting utility, whose id has 4 as its second part. A new descriptor
            // without a case of its own would land here too.
            return static_cast<GUP*>(new TestUtility(false));
        }
    }
    const MCHAR* ClassName() override { return mName; }
    SClass_ID SuperClassID() override { return mSuperClass; }
    Class_ID ClassID() override { return mId; }
    const MCHAR* Category() override { return L"Host tests"; }
    // Only the keeping utility offers a table, so the host has no index to pass to
    // GetActionTable() for the others.
    int NumActionTables() override { return mId.PartB() == 3 ? 1 : 0; }
    ActionTable* GetActionTable(int) override;

private:
    const wchar_t* mName;
    SClass_ID mSuperClass;
    Class_ID mId;
};

Desc rendererDesc(L"Pattern Renderer", RENDERER_CLASS_ID, Class_ID(0x7E5700F1, 1));
Desc imageDesc(L"Pattern Image", BMM_IO_CLASS_ID, Class_ID(0x7E5700F1, 2));
Desc keeperDesc(L"Keeping Utility", GUP_CLASS_ID, Class_ID(0x7E5700F1, 3));
Desc quitterDesc(L"Quitting Utility", GUP_CLASS_ID, Class_ID(0x7E5700F1, 4));
Desc discDesc(L"Pattern Disc", HELPER_CLASS_ID, Class_ID(0x7E5700F1, 5));

/// Action 1 runs; action 2 is disabled.
class TestActions : public ActionTable {
public:
    TestActions()
        : ActionTable(0x7E57, kActionMainUIContext, MSTR(L"Host test actions")) {
        AppendOperation(new SayAction(1, true));
        AppendOperation(new SayAction(2, false));
    }
};

ActionTable* Desc::GetActionTable(int) {
    // Built at the first request and shared by later ones, so its actions are created once.
    static TestActions table;
    return &table;
}

/// add(int, int) → int, half(float) → float, greet(string) → string, negate(bool) → bool.
class TestInterface : public FPStaticInterface {
public:
    // Takes the address of keeperDesc, which ties the published functions to that class.
    TestInterface()
        : FPStaticInterface(Interface_ID(0x7E5700F1, 0x10), L"HostTestFp", 0, &keeperDesc, 0) {
        // The ids 1 to 4 given here must match the cases in _dispatch_fn, and the order of
        // AddParam sets the index in params.
        FPFunctionDef& add = AppendFunction(1, L"add", 0, TYPE_INT);
        add.AddParam(L"a", 0, TYPE_INT);
        add.AddParam(L"b", 0, TYPE_INT);
        AppendFunction(2, L"half", 0, TYPE_FLOAT).AddParam(L"x", 0, TYPE_FLOAT);
        AppendFunction(3, L"greet", 0, TYPE_STRING).AddParam(L"name", 0, TYPE_STRING);
        AppendFunction(4, L"negate", 0, TYPE_BOOL).AddParam(L"on", 0, TYPE_BOOL);
    }
    FPStatus _dispatch_fn(FunctionID fid, TimeValue, FPValue& result, FPParams* p) override {
        switch (fid) {
        case 1:
            // Reads both arguments without checking their number or type, so the caller must pass
            // what the definition above declares: add(2, 3) gives 5.
            result.Load(TYPE_INT, p->params[0].i + p->params[1].i);
            return FPS_OK;
        case 2:
            result.Load(TYPE_FLOAT, double(p->params[0].f / 2.f));
            return FPS_OK;
        case 3: {
            const std::wstring text = L"hello " + std::wstring(p->params[0].s);
            result.Load(TYPE_STRING, text.c_str());
            return FPS_OK;
        }
        case 4:
            // A boolean arrives in the integer member; any value but 0 counts as on and gives
            // FALSE.
            result.Load(TYPE_BOOL, p->params[0].i ? FALSE : TRUE);
            return FPS_OK;
        default:
            return FPS_NO_SUCH_FUNCTION;
        }
    }
};

// Built while the file is being loaded, after keeperDesc, because globals in one source file are
// initialised in order of definition.
TestInterface testInterface;

/// A render element with a node list and a number, which reports them when the render begins.
class ElementDesc : public ClassDesc2 {
public:
    ElementDesc()
        : mBlock(0, L"elementParams", 0, this, P_AUTO_CONSTRUCT) {
        // Matches PatternElement, whose only reference, number 0, is the block.
        mBlock.SetRefNo(0);
        // reportElements() reads the parameters by these ids, 1 for the lights and 2 for the
        // depth, so they have to change together.
        mBlock.AddParam(1, L"lights", TYPE_INODE_TAB, 0, 0);
        mBlock.AddParam(2, L"depth", TYPE_FLOAT, 0, 0);
        AddParamBlockDesc(&mBlock);
    }
    int IsPublic() override { return TRUE; }
    // Defined further down, since it needs the full PatternElement, which in turn uses
    // elementDesc.
    void* Create(BOOL) override;
    const MCHAR* ClassName() override { return L"Pattern Element"; }
    SClass_ID SuperClassID() override { return RENDER_ELEMENT_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(0x7E5700F1, 6); }
    const MCHAR* Category() override { return L"Host tests"; }

private:
    ParamBlockDesc2 mBlock;
};

ElementDesc elementDesc;

class PatternElement : public MaxRenderElement {
public:
    // The block arrives through SetReference(). That works from here because mBlock has already
    // had its null initialiser by the time the body runs.
    PatternElement() { elementDesc.MakeAutoParamBlocks(this); }
    Class_ID ClassID() override { return elementDesc.ClassID(); }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return mBlock; }
    // Ignores the index, as there is one reference, and expects a parameter block or null.
    void SetReference(int, RefTargetHandle target) override { mBlock = static_cast<IParamBlock2*>(target); }
    int NumParamBlocks() override { return 1; }
    IParamBlock2* GetParamBlock(int) override { return mBlock; }

private:
    IParamBlock2* mBlock = nullptr;
};

void* ElementDesc::Create(BOOL) {
    return static_cast<IRenderElement*>(new PatternElement());
}

/// What the render elements hold, reported at the render's start.
void reportElements(RendParams& rp) {
    IRenderElementMgr* manager = rp.GetRenderElementMgr();
    // A render without an element manager reports nothing here.
    for (int i = 0; manager && i < manager->NumRenderElements(); ++i) {
        IRenderElement* element = manager->GetRenderElement(i);
        // An element without a block still gets its line, with an empty list of lights and depth
        // 0.
        IParamBlock2* block = element->NumParamBlocks() > 0 ? element->GetParamBlock(0) : nullptr;
        std::wstring lights;
        for (int k = 0; block && k < block->Count(1); ++k) {
            // An empty entry, or one that is not a node, appears as "none" and keeps its place: a
            // light named Key followed by an empty entry gives "Key,none".
            auto* light = dynamic_cast<INode*>(block->GetReferenceTarget(1, 0, k));
            lights += std::wstring(k ? L"," : L"") + (light ? light->GetName() : L"none");
        }
        // The depth is cut to a whole number, so 2.7 is reported as 2.
        report(L"element " + std::wstring(element->ElementName()) + L" lights " + lights + L" depth " +
               std::to_wstring(block ? int(block->GetFloat(2)) : 0));
    }
}

// The position here is the index that LibClassDesc() takes, and the count follows from the array's
// size, so a new class needs only an entry.
ClassDesc* const classes[] = {&rendererDesc, &imageDesc, &keeperDesc, &quitterDesc, &discDesc, &elementDesc};

} // namespace

extern "C" {

const MCHAR* LibDescription() {
    return L"Render test plug-in";
}

int LibNumberClasses() {
    return int(sizeof(classes) / sizeof(classes[0]));
}

ClassDesc* LibClassDesc(int i) {
    // Not range-checked: the index must be from 0 to LibNumberClasses() - 1.
    return classes[i];
}

ULONG LibVersion() {
    return 0x42680010u;
}
}
