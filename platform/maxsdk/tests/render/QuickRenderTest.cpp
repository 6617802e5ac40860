/*
 * Runs the quick render against renderers, progress receivers and image formats that write down
 * how they are used, then compares those records with expected lists. The fixture puts known
 * output settings into the core interface, a test calls quickRender or the interface's
 * QuickRender, and the result comes back as a return value, an error text and the recorders'
 * fields. The core interface, its class directory, the element manager and the list of written
 * files are shared by the tests. Whatever a test registers or attaches there has to be taken out
 * again before the next test runs.
 */
#include <maxsdk/BitmapManager.h>
#include <maxsdk/INode.h>
#include <maxsdk/Interface.h>
#include <maxsdk/Light.h>
#include <maxsdk/ParamTypes.h>
#include <maxsdk/RenderElements.h>
#include <maxsdk/RendererQuickRender.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using MaxStandIn::RecordingProgress;

namespace {

/// A renderer that records its calls and what it was handed, fills the frame with one colour and
/// reports progress.
class RecordingRenderer : public Renderer {
public:
    Class_ID ClassID() override { return Class_ID(0x7e5700c1, 1); }
    int Open(INode* scene, INode* vnode, ViewParams* viewPar, RendParams& rp, HWND, DefaultLight* lights,
             int lightCount, RendProgressCallback* prog) override {
        // Logged before anything can throw, so a call that fails still shows up in the list of
        // calls.
        calls.push_back(L"Open");
        // assign replaces the lights of an earlier render. With lightCount 0 the range is empty
        // and so is the vector, which is how a second render with the same renderer shows that no
        // default lights came.
        defaultLights.assign(lights, lights + lightCount);
        openScene = scene;
        openView = vnode;
        openHadView = viewPar != nullptr;
        width = rp.width;
        height = rp.height;
        rendType = rp.rendType;
        elementMgr = rp.GetRenderElementMgr();
        effect = rp.effect;
        // Several tests render without a progress receiver, so prog can be null here and in
        // Render.
        if (prog) {
            prog->SetTitle(L"Preparing");
        }
        // The throw comes last so that the fields above are already filled when the host handles
        // the failure.
        if (throwIn == L"Open") {
            throw std::runtime_error("open broke");
        }
        // With openResult set to 0 the host must skip Render but still call Close.
        return openResult;
    }
    int Render(TimeValue t, Bitmap* tobm, FrameRendParams& frp, HWND, RendProgressCallback* prog,
               ViewParams*) override {
        calls.push_back(L"Render");
        renderTime = t;
        target = tobm;
        // The difference of the region's edges, which equals the output width when the whole frame
        // is rendered: 32 with the fixture's settings.
        regionWidth = frp.regxmax - frp.regxmin;
        if (throwIn == L"Render") {
            throw std::runtime_error("render broke");
        }
        // One colour everywhere lets a test judge the whole frame by reading a single pixel.
        tobm->Fill(BMM_Color_fl{0.25f, 0.5f, 0.75f, 1.f});
        if (prog) {
            prog->SetSceneStats(2, 0, 1, 3, 12);
            // Three reports are made: 0 of 2, 1 of 2 and 2 of 2. A receiver that aborts from its
            // second call stops the loop at done = 1.
            for (int done = 0; done <= 2; ++done) {
                if (prog->Progress(done, 2) != RENDPROG_CONTINUE) {
                    // An abort is answered with 0, which the host turns into a failed render with
                    // its own error text.
                    return 0;
                }
            }
        }
        return 1;
    }
    void Close(HWND, RendProgressCallback*) override {
        calls.push_back(L"Close");
        // Throws only after the call is logged, so a failing Close can be told from one that was
        // never made.
        if (throwIn == L"Close") {
            throw std::runtime_error("close broke");
        }
    }
    RendParamDlg* CreateParamDialog(IRendParams*, BOOL) override { return nullptr; }
    void ResetParams() override {}

    std::vector<std::wstring> calls;
    // What Open answers; 1 lets the render go on, 0 refuses it.
    int openResult = 1;
    // Name of the one call that throws, spelled as in the log: Open, Render or Close. Empty means
    // that no call throws.
    std::wstring throwIn;
    INode* openScene = nullptr;
    // Starts as a non-null marker so that a later nullptr proves that Open stored what it was
    // given. The marker is only for comparing and must not be dereferenced.
    INode* openView = reinterpret_cast<INode*>(1);
    bool openHadView = false;
    int width = 0;
    int height = 0;
    int rendType = -1;
    // The manager, the effect and the target are borrowed pointers, kept to compare identities;
    // the renderer never deletes them.
    IRenderElementMgr* elementMgr = nullptr;
    Effect* effect = nullptr;
    // Starts at -1, which no test here uses as a render time, so a render that never happened is
    // not mistaken for one at time 0.
    TimeValue renderTime = -1;
    Bitmap* target = nullptr;
    int regionWidth = 0;
    // Holds copies, so the lights can be examined after the render has returned and the host's
    // array may be gone.
    std::vector<DefaultLight> defaultLights;
};

// Gives each test a fresh renderer and progress recorder over the shared core interface.
// GoogleTest builds a new fixture object for every test, so recorded calls do not carry over,
// while the interface's settings do and need TearDown.
class QuickRender : public ::testing::Test {
protected:
    // The values differ from those TearDown restores, so a render that ignored the interface and
    // used the usual 640 by 480 at time 0 would be noticed.
    void SetUp() override {
        ip->SetRendWidth(32);
        ip->SetRendHeight(16);
        ip->SetRendType(RENDTYPE_SELECT);
        ip->SetTime(4800);
    }
    // Undoes what tests change in the shared interface, including the save flag and file name that
    // only some of them set. Releasing the last image matters to tests that expect none to exist.
    void TearDown() override {
        ip->SetRendWidth(640);
        ip->SetRendHeight(480);
        ip->SetRendType(RENDTYPE_NORMAL);
        ip->SetRendSaveFile(FALSE);
        ip->SetRendFileName(L"");
        ip->SetTime(0);
        MaxStandIn::releaseLastRenderedImage();
        MaxStandIn::releaseSceneEffects();
        TheManager->resetRecords();
    }
    Interface* ip = GetCOREInterface();
    RecordingRenderer renderer;
    RecordingProgress progress;
};

TEST_F(QuickRender, runsOpenRenderCloseWithTheSceneSettings) {
    // Starts with text in it to show that a successful render empties the error instead of leaving
    // it alone.
    std::wstring error = L"stale";
    // TIME_PosInfinity asks for the current time: the renderer is expected to see 4800, the time
    // set in SetUp.
    ASSERT_EQ(MaxStandIn::quickRender(&renderer, TIME_PosInfinity, nullptr, &progress, nullptr, &error), 1);
    EXPECT_EQ(error, L"");
    const std::vector<std::wstring> order{L"Open", L"Render", L"Close"};
    EXPECT_EQ(renderer.calls, order);
    EXPECT_EQ(renderer.openScene, ip->GetRootNode());
    EXPECT_EQ(renderer.openView, nullptr);
    EXPECT_TRUE(renderer.openHadView);
    EXPECT_EQ(renderer.width, 32);
    EXPECT_EQ(renderer.height, 16);
    EXPECT_EQ(renderer.rendType, RENDTYPE_SELECT);
    EXPECT_EQ(renderer.elementMgr, GetCurRenderElementMgr());
    EXPECT_EQ(renderer.effect, MaxStandIn::sceneEffects());
    // Rules out that the comparison above passed because both sides were null.
    EXPECT_NE(renderer.effect, nullptr);
    EXPECT_EQ(renderer.renderTime, 4800);
    EXPECT_EQ(renderer.regionWidth, 32);

    // Without a target the frame goes to the host's frame bitmap, which is shown.
    Bitmap* frame = MaxStandIn::lastRenderedImage();
    // Fatal on purpose, as the checks below dereference the frame.
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(renderer.target, frame);
    EXPECT_EQ(frame->Width(), 32);
    EXPECT_EQ(frame->Height(), 16);
    EXPECT_TRUE(frame->IsDisplayed());
    BMM_Color_fl pixel;
    // Pixel (31, 15) is the last one of a 32 by 16 frame, so reading it also shows that the fill
    // reached the far corner.
    frame->GetPixels(31, 15, 1, &pixel);
    EXPECT_EQ(pixel, (BMM_Color_fl{0.25f, 0.5f, 0.75f, 1.f}));

    // The title comes from Open and the rest from Render, so the list also proves that the same
    // receiver was passed to both calls, in that order.
    const std::vector<std::wstring> reported{L"title Preparing", L"stats 2 0 1 3 12", L"progress 0 2", L"progress 1 2",
                                             L"progress 2 2"};
    EXPECT_EQ(progress.calls(), reported);
}

// The host keeps its frame bitmap from one render to the next while the size is unchanged, and a
// new output width takes effect with the next render.
TEST_F(QuickRender, frameBitmapFollowsTheOutputSize) {
    MaxStandIn::quickRender(&renderer, 0);
    Bitmap* first = MaxStandIn::lastRenderedImage();
    MaxStandIn::quickRender(&renderer, 0);
    // The same pointer as before: a second render at 32 by 16 reuses the bitmap.
    EXPECT_EQ(MaxStandIn::lastRenderedImage(), first);
    ip->SetRendWidth(8);
    MaxStandIn::quickRender(&renderer, 0);
    ASSERT_NE(MaxStandIn::lastRenderedImage(), nullptr);
    EXPECT_EQ(MaxStandIn::lastRenderedImage()->Width(), 8);
}

TEST_F(QuickRender, givenTargetIsRenderedInto) {
    BitmapInfo bi;
    bi.SetWidth(4);
    bi.SetHeight(4);
    Bitmap* target = TheManager->Create(&bi);
    EXPECT_EQ(MaxStandIn::quickRender(&renderer, 160, target), 1);
    EXPECT_EQ(renderer.target, target);
    EXPECT_EQ(renderer.renderTime, 160);
    // A render into the caller's bitmap must not create a frame bitmap. This relies on TearDown
    // having released the image of any earlier test.
    EXPECT_EQ(MaxStandIn::lastRenderedImage(), nullptr);
    // The bitmap stays the caller's after the render, so the test has to let go of it, and only
    // after the pointer comparison.
    target->DeleteThis();
}

// Calls QuickRender on the interface, which has to find the renderer, the time and the target by
// itself when given no arguments.
TEST_F(QuickRender, theCoreInterfaceRendersTheCurrentFrameWithTheProductionRenderer) {
    auto* production = new RecordingRenderer();
    // Assigned to the shared interface, so it must be unassigned again at the end; the test itself
    // never deletes it.
    ip->AssignRenderer(RS_Production, production);
    EXPECT_EQ(ip->QuickRender(), 1);
    EXPECT_EQ(production->calls, (std::vector<std::wstring>{L"Open", L"Render", L"Close"}));
    EXPECT_EQ(production->renderTime, 4800);
    // With no target given, the interface also renders into the host's frame bitmap.
    EXPECT_EQ(production->target, MaxStandIn::lastRenderedImage());
    production->openResult = 0;
    EXPECT_EQ(ip->QuickRender(160, nullptr, &progress), 0) << "a renderer that cannot open fails the render";
    // Takes the renderer out of the shared interface; production is not used after this.
    ip->AssignRenderer(RS_Production, nullptr);
}

// Each row breaks the render at one point and lists the calls and the error text that must follow.
// Close is expected in every row, even when Open threw or answered 0, while Render is expected
// only after Open has succeeded.
TEST_F(QuickRender, failuresStillCloseAndAreReported) {
    struct Case {
        int openResult;
        std::wstring throwIn;
        // Number of the Progress call from which the receiver answers abort; the rows that are not
        // about aborting use 0.
        int abortAt;
        std::vector<std::wstring> calls;
        std::wstring error;
    };
    const Case cases[] = {
        {0, L"", 0, {L"Open", L"Close"}, L"The renderer could not start the render."},
        {1, L"Open", 0, {L"Open", L"Close"}, L"The renderer failed: open broke"},
        {1, L"Render", 0, {L"Open", L"Render", L"Close"}, L"The renderer failed: render broke"},
        {1, L"Close", 0, {L"Open", L"Render", L"Close"}, L"The renderer failed to close: close broke"},
        {1, L"", 2, {L"Open", L"Render", L"Close"}, L"The renderer could not render the frame."},
    };
    for (const Case& c : cases) {
        // A new renderer for each row keeps the calls of one case out of the next.
        RecordingRenderer failing;
        failing.openResult = c.openResult;
        failing.throwIn = c.throwIn;
        RecordingProgress abort;
        abort.abortAt(c.abortAt);
        std::wstring error;
        // Exceptions must end inside quickRender and come out as 0 with a text; one that escaped
        // would fail the test.
        EXPECT_EQ(MaxStandIn::quickRender(&failing, 0, nullptr, &abort, nullptr, &error), 0) << c.error;
        EXPECT_EQ(failing.calls, c.calls) << c.error;
        EXPECT_EQ(error, c.error);
    }
    std::wstring error;
    // A null renderer is refused with its own message instead of being called.
    EXPECT_EQ(MaxStandIn::quickRender(nullptr, 0, nullptr, nullptr, nullptr, &error), 0);
    EXPECT_EQ(error, L"There is no renderer to render with.");
}

TEST_F(QuickRender, aRenderersFailureTextIsReadAsUtf8) {
    // Only Render is replaced, so Open and Close still come from the recorder and the failure
    // happens in the middle of a normal run.
    struct NonAsciiFailure : RecordingRenderer {
        int Render(TimeValue, Bitmap*, FrameRendParams&, HWND, RendProgressCallback*, ViewParams*) override {
            // The two bytes c3 bc are the UTF-8 form of U+00FC. The literal is split because b and
            // e are hex digits: in one piece, the second escape would run on into the word and no
            // longer mean a single byte.
            throw std::runtime_error("Datei \xc3\xbc"
                                     "berschrieben");
        }
    } failing;
    std::wstring error;
    EXPECT_EQ(MaxStandIn::quickRender(&failing, 0, nullptr, nullptr, nullptr, &error), 0);
    EXPECT_EQ(error, L"The renderer failed: Datei \u00fcberschrieben");
}

// Checks the progress recorder that the other tests rely on. Calls are counted from 1, so
// abortAt(2) lets the first Progress through and aborts the second and the later one.
TEST_F(QuickRender, progressAnswersAbortFromTheChosenCall) {
    RecordingProgress prog;
    prog.abortAt(2);
    EXPECT_EQ(prog.Progress(0, 10), RENDPROG_CONTINUE);
    // The number of the call decides, not the value reported: this is the second call although it
    // reports 1.
    EXPECT_EQ(prog.Progress(1, 10), RENDPROG_ABORT);
    EXPECT_EQ(prog.Progress(2, 10), RENDPROG_ABORT);
    // Step and field reports are logged in the same list as progress, in the order they arrive.
    prog.SetStep(1, 3);
    prog.SetCurField(1);
    const std::vector<std::wstring> calls{L"progress 0 10", L"progress 1 10", L"progress 2 10", L"step 1 3",
                                          L"field 1"};
    EXPECT_EQ(prog.calls(), calls);
}

/// Answers every requirement it was given.
class Requirements : public IRendererRequirements {
public:
    // Uses the requirement's enum value as a bit position. A mask of 1u << kRequirement_NoVFB
    // therefore answers true for that requirement and false for the others.
    bool HasRequirement(const Renderer::Requirement r) override { return (mask >> int(r)) & 1; }
    unsigned mask = 0;
};

// A recording renderer that can also state requirements. A test sets the mask first, and the host
// then reads it through GetInterface.
class DemandingRenderer : public RecordingRenderer {
public:
    // Only the requirements id is answered here; any other id goes on to the base class, so the
    // renderer keeps the interfaces it already had.
    BaseInterface* GetInterface(Interface_ID id) override {
        return id == IRENDERERREQUIREMENTS_INTERFACE_ID ? &requirements : RecordingRenderer::GetInterface(id);
    }
    using RecordingRenderer::GetInterface;
    // A member, so the pointer handed out by GetInterface is valid only as long as the renderer
    // lives.
    Requirements requirements;
};

TEST_F(QuickRender, requirementsAreAskedThroughTheInterface) {
    DemandingRenderer demanding;
    demanding.requirements.mask = 1u << Renderer::kRequirement_NoVFB;
    EXPECT_TRUE(RendererHasRequirement(&demanding, Renderer::kRequirement_NoVFB));
    EXPECT_FALSE(RendererHasRequirement(&demanding, Renderer::kRequirement_NoPauseSupport));
    // A renderer without the interface has no requirements, and neither has a null one; both
    // answer false.
    EXPECT_FALSE(RendererHasRequirement(&renderer, Renderer::kRequirement_NoVFB));
    EXPECT_FALSE(RendererHasRequirement(nullptr, Renderer::kRequirement_NoVFB));

    ASSERT_EQ(MaxStandIn::quickRender(&demanding, 0), 1);
    ASSERT_NE(MaxStandIn::lastRenderedImage(), nullptr);
    // The frame is still rendered and kept, but a renderer that wants no frame window does not get
    // it shown.
    EXPECT_FALSE(MaxStandIn::lastRenderedImage()->IsDisplayed());
}

/// An image format that remembers what it was asked to write.
class CountingFormat : public BitmapIO {
public:
    int ExtCount() override { return 1; }
    const MCHAR* Ext(int) override { return L"cnt"; }
    const MCHAR* LongDesc() override { return L"Counting Format"; }
    // Logs the name, the frame number and the bitmap's width, joined by spaces. The width shows
    // whether the bitmap really had the output size.
    BMMRES Write(const int frame) override {
        written().push_back(std::wstring(bi.Name()) + L" " + std::to_wstring(frame) + L" " +
                            std::to_wstring(map->Width()));
        return BMMRES_SUCCESS;
    }
    // One list for all format objects, because the host creates them through the class descriptor
    // and a test never holds one. Entries stay until a test clears them.
    static std::vector<std::wstring>& written() {
        static std::vector<std::wstring> names;
        return names;
    }
};

// Makes the format known to the class directory, from which the host picks it by file extension.
class CountingFormatDesc : public ClassDesc {
public:
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return new CountingFormat(); }
    const MCHAR* ClassName() override { return L"Counting Format"; }
    SClass_ID SuperClassID() override { return BMM_IO_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(0x7e5700c2, 1); }
    const MCHAR* Category() override { return L"Render tests"; }
};

/// A format whose write fails the way 3ds Max formats report: through ProcessImageIOError.
class ReportingFormat : public CountingFormat {
public:
    const MCHAR* Ext(int) override { return L"rep"; }
    // Hands the number 14 to the common error routine and returns that routine's answer, so a test
    // can check that the number itself reaches the error text.
    BMMRES Write(int) override { return ProcessImageIOError(&bi, 14); }
};

// Inherits everything but the identity. The second part of the Class_ID must differ from the
// base's, as both share a super class and the directory refuses a duplicate.
class ReportingFormatDesc : public CountingFormatDesc {
public:
    void* Create(BOOL) override { return new ReportingFormat(); }
    const MCHAR* ClassName() override { return L"Reporting Format"; }
    Class_ID ClassID() override { return Class_ID(0x7e5700c2, 2); }
};

TEST_F(QuickRender, outputFileIsWrittenThroughItsFormat) {
    CountingFormatDesc desc;
    // The directory keeps the address of this local descriptor, so it has to be removed before the
    // test returns.
    ip->GetDllDir().ClassDir().addClass(&desc);
    ip->SetRendSaveFile(TRUE);
    ip->SetRendFileName(L"out/frame.cnt");
    EXPECT_EQ(MaxStandIn::quickRender(&renderer, 0), 1);
    ip->GetDllDir().ClassDir().removeClass(&desc);
    const std::vector<std::wstring> written{L"out/frame.cnt -2000000 32"};
    EXPECT_EQ(CountingFormat::written(), written);
    // The output was closed after the frame.
    EXPECT_EQ(MaxStandIn::lastRenderedImage()->NumOutputs(), 0);
}

// Covers three outcomes with saving switched on: no format for the extension, a format that
// reports a failure, and a renderer for which the host writes nothing.
TEST_F(QuickRender, outputFileThatCannotBeWrittenFailsTheRender) {
    ip->SetRendSaveFile(TRUE);
    ip->SetRendFileName(L"/tmp/no-format-for-this.xyz");
    std::wstring error;
    // The renderer itself succeeds here; the result is 0 only because the file could not be
    // written.
    EXPECT_EQ(MaxStandIn::quickRender(&renderer, 0, nullptr, nullptr, nullptr, &error), 0);
    EXPECT_EQ(error, L"The render output could not be written to /tmp/no-format-for-this.xyz (error 4).");

    // What the format reported is told, not just that it took care of the error.
    ReportingFormatDesc reporting;
    ip->GetDllDir().ClassDir().addClass(&reporting);
    ip->SetRendFileName(L"/tmp/reported.rep");
    EXPECT_EQ(MaxStandIn::quickRender(&renderer, 0, nullptr, nullptr, nullptr, &error), 0);
    ip->GetDllDir().ClassDir().removeClass(&reporting);
    EXPECT_EQ(error, L"The render output could not be written to /tmp/reported.rep (error 1: the format reported 14).");

    // A renderer that saves its own output is not second-guessed.
    DemandingRenderer saving;
    // The output name still ends in rep, whose format has just been removed, so this render can
    // only succeed if the host skips writing.
    saving.requirements.mask = 1u << Renderer::kRequirement_DontSaveRenderOutput;
    EXPECT_EQ(MaxStandIn::quickRender(&saving, 0), 1);
}

TEST_F(QuickRender, aSceneWithoutLightsGetsTheDefaultLightsPlacedByTheView) {
    // A node without an object: the scene is not empty, but it holds no light.
    INode* holder = ip->CreateObjectNode(nullptr);
    ASSERT_EQ(MaxStandIn::quickRender(&renderer, 0), 1);
    // Fatal on purpose, since the checks below index into the vector.
    ASSERT_EQ(renderer.defaultLights.size(), size_t(MaxStandIn::DEFAULT_LIGHT_COUNT));
    // The default view is the world's: the key light up and to the left, the fill down and to the right.
    EXPECT_EQ(renderer.defaultLights[0].tm.GetTrans(), Point3(-100.f, 100.f, 0.f));
    EXPECT_EQ(renderer.defaultLights[1].tm.GetTrans(), Point3(100.f, -100.f, 0.f));
    EXPECT_EQ(renderer.defaultLights[0].ls.intens, 1.f);
    EXPECT_EQ(renderer.defaultLights[1].ls.intens, 0.5f);
    EXPECT_EQ(renderer.defaultLights[1].ls.color, Color(1.f, 1.f, 1.f));

    // A light anywhere in the scene, also below another node, lights it instead.
    INode* lamp = ip->CreateObjectNode(new StdLight(OMNI_LIGHT));
    // Below the holder the lamp is no longer a direct child of the root, so the search for lights
    // has to descend the tree.
    holder->AttachChild(lamp, FALSE);
    ASSERT_EQ(MaxStandIn::quickRender(&renderer, 0), 1);
    EXPECT_TRUE(renderer.defaultLights.empty());
    // The nodes belong to the shared scene; a lamp left behind would switch off the default lights
    // for later tests.
    ip->DeleteNode(lamp, FALSE);
    ip->DeleteNode(holder, FALSE);
}

/// A render element whose file the host writes.
class FileElement : public MaxRenderElement {
public:
    Class_ID ClassID() override { return Class_ID(0x7e5700c3, 1); }
};

// Follows element files through a render: the host prepares a bitmap for the element, the renderer
// sees it, the file is written after the frame and the bitmap is let go.
TEST_F(QuickRender, enabledElementsWithAFileAreWrittenAfterTheFrame) {
    CountingFormatDesc desc;
    ip->GetDllDir().ClassDir().addClass(&desc);
    // The list outlives the tests, so entries from an earlier one have to go first.
    CountingFormat::written().clear();
    IRenderElementMgr* manager = GetCurRenderElementMgr();
    struct Case {
        const MCHAR* file;
        BOOL enabled;
    };
    // Only the first of the three may produce a file: the second is disabled and the third has no
    // file name.
    for (const Case c : {Case{L"out/frame_albedo.cnt", TRUE}, Case{L"out/frame_off.cnt", FALSE}, Case{nullptr, TRUE}}) {
        auto* element = new FileElement();
        element->SetEnabled(c.enabled);
        if (c.file) {
            PBBitmap named{MSTR(c.file)};
            PBBitmap* value = &named;
            element->SetPBBitmap(value);
        }
        // The manager deletes its elements, which is why they are allocated with new and never
        // deleted here.
        manager->AddRenderElement(element);
    }
    // The renderer finds each file's bitmap, of the output size, while it renders.
    struct ElementRenderer : RecordingRenderer {
        int Render(TimeValue t, Bitmap* tobm, FrameRendParams& frp, HWND hwnd, RendProgressCallback* prog,
                   ViewParams* view) override {
            PBBitmap* output = nullptr;
            GetCurRenderElementMgr()->GetRenderElement(0)->GetPBBitmap(output);
            // Falls back to 0 when the element has no file or no bitmap yet, which is the expected
            // result when nothing is saved.
            elementWidth = output && output->bm ? output->bm->Width() : 0;
            return RecordingRenderer::Render(t, tobm, frp, hwnd, prog, view);
        }
        int elementWidth = 0;
    } elementRenderer;
    ip->SetRendSaveFile(TRUE);
    ip->SetRendFileName(L"out/frame.cnt");
    EXPECT_EQ(MaxStandIn::quickRender(&elementRenderer, 0), 1);
    EXPECT_EQ(elementRenderer.elementWidth, 32);
    // The order counts: the frame's own file comes first, then the element's.
    const std::vector<std::wstring> written{L"out/frame.cnt -2000000 32", L"out/frame_albedo.cnt -2000000 32"};
    EXPECT_EQ(CountingFormat::written(), written);
    PBBitmap* output = nullptr;
    manager->GetRenderElement(0)->GetPBBitmap(output);
    ASSERT_NE(output, nullptr);
    // The element keeps its file entry, but its bitmap is gone once the render is over.
    EXPECT_EQ(output->bm, nullptr);

    // Without saving there is nothing to write the elements for.
    CountingFormat::written().clear();
    ip->SetRendSaveFile(FALSE);
    EXPECT_EQ(MaxStandIn::quickRender(&elementRenderer, 0), 1);
    // The width is read anew in each render, so 0 shows that no bitmap was prepared this time.
    EXPECT_EQ(elementRenderer.elementWidth, 0);
    EXPECT_TRUE(CountingFormat::written().empty());
    // The manager is shared and TearDown does not empty it, so the elements have to be removed
    // here.
    manager->RemoveAllRenderElements();
    ip->GetDllDir().ClassDir().removeClass(&desc);
}

} // namespace
