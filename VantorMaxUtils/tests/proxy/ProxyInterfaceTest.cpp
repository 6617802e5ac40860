// What the user and scripts meet: "ProxyFp", the statistics text, the rollouts, the pick mode and the frame range
// dialog.

#include "ProxyFixture.h"
#include "TestMeshSource.h"

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxUtils/Proxy/ProxyCreation.h"
#include "VantorMaxUtils/Proxy/ProxyFp.h"
#include "VantorMaxUtils/Proxy/ProxyFrameRange.h"
#include "VantorMaxUtils/Proxy/ProxyInfo.h"
#include "VantorMaxUtils/Proxy/ProxyMainDlgProc.h"
#include "VantorMaxUtils/Proxy/ProxyPick.h"

#include "tulmar/io/Files.h"
#include "vantor/files/IMeshFile.h"

#include <winapi/UiStandIn.h>

#include <fstream>

namespace ProxyTest {
namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;

/// Samples of a triangle; with `growing` the last one has a second face.
class Triangles : public TestMeshSource {
public:
    Triangles(const i32 count, const bool growing)
        : TestMeshSource(count)
        , mGrowing(growing) {}
    Tulmar::Vantor::Io::MeshSnapshot sample(const i32 index) const override {
        Tulmar::Vantor::Io::MeshSnapshot mesh = triangleSample(0.f);
        // With `growing` and a count of 2, index 1 is the last sample: it carries face 0 twice and
        // so has 2 faces against the 1 face of sample 0. The positions never differ, so the face
        // count alone makes the topology change.
        if (mGrowing && index == sampleCount() - 1) {
            mesh.faces.push(mesh.faces[0]);
        }
        return mesh;
    }

private:
    bool mGrowing;
};

class ProxyInterfaceTest : public ProxyFixture {
protected:
    /// Writes `source` as `name` in the test's folder.
    Tulmar::Io::Path write(Tulmar::Vantor::Io::IMesh& source, const std::string& name) {
        const Tulmar::Io::Path path = at(name);
        // A fatal ASSERT_ macro needs a function returning void. This one returns the path, so a
        // failed write is recorded here and the test runs on.
        EXPECT_TRUE(writeProxyFile(source, path));
        return path;
    }
    void point(const Tulmar::Io::Path& path) {
        block()->SetValue(PROXY_FILENAME, 0, path.genericStr().toWide().c_str());
    }

    /// Calls "ProxyFp" function `fid` with the arguments loaded by `load`.
    FPValue call(const FunctionID fid, const std::function<void(FPParams&)>& load = {}) {
        FPParams params;
        // An omitted `load` is an empty std::function, and calling one throws. The function under
        // test then gets an empty parameter list.
        if (load) {
            load(params);
        }
        FPValue result;
        // FPS_OK says just that the call was dispatched. What the function itself answers, a
        // result code or a text, is in `result` and is left to the caller to compare.
        EXPECT_EQ(proxyFpInterface().Invoke(fid, result, &params), FPS_OK);
        return result;
    }
    static FPValue nodeValue(INode* node) {
        FPValue value;
        value.Load(TYPE_INODE, node);
        return value;
    }
    static FPValue textValue(const wchar_t* text) {
        FPValue value;
        value.Load(TYPE_FILENAME, text);
        return value;
    }
};

TEST_F(ProxyInterfaceTest, TheScriptInterfaceAnswersItsResultCodesAndTexts) {
    // Quiet mode goes on before the first call, since many of the calls below are meant to fail.
    GetCOREInterface()->SetQuietMode(TRUE);
    ProxyFp& fp = proxyFpInterface();
    EXPECT_EQ(fp.GetID(), PROXY_FP_INTERFACE_ID);
    EXPECT_EQ(fp.FindFn(L"fromSceneAnimated"), 1);
    const FPFunctionDef* const animated = fp.GetFnDef(1);
    // Fatal, because params[6] is read next. The seven parameters are the two nodes, the path and
    // the four integers that the last call of this test passes.
    ASSERT_EQ(animated->params.Count(), 7);
    EXPECT_TRUE(animated->params[6]->HasRange());
    EXPECT_EQ(animated->params[6]->range_high.i, 200);

    const std::wstring path = at("fp.vgeo").genericStr().toWide();
    const auto fromScene = [&](INode* proxyNode, INode* source) {
        return call(0,
                    [&](FPParams& p) {
                        p.params.append(nodeValue(proxyNode));
                        p.params.append(nodeValue(source));
                        p.params.append(textValue(path.c_str()));
                    })
            .i;
    };
    // The three bad argument pairs share the code 1. They run before the successful call, so the
    // proxy is still without a file when its name and duplicate functions are tried below.
    EXPECT_EQ(fromScene(nullptr, mSourceNode), 1) << "no proxy";
    EXPECT_EQ(fromScene(mSourceNode, mSourceNode), 1) << "not a proxy";
    EXPECT_EQ(fromScene(mProxyNode, nullptr), 1) << "no source node";

    // `withArgument` separates an empty argument list from a null node: with false nothing is
    // appended, and the function answers with its text about the required parameter.
    const auto name = [&](const FunctionID fid, INode* node, const bool withArgument = true) {
        return String(call(fid, [&](FPParams& p) {
                          if (withArgument) {
                              p.params.append(nodeValue(node));
                          }
                      }).s);
    };
    // Function 4 answers 1 for a null node, 2 for a node that is no proxy, 3 for a proxy not yet
    // made from a scene object, and 0 on success. The last two come from the same node, before and
    // after fromScene.
    const auto duplicate = [&](INode* node) {
        return call(4, [&](FPParams& p) { p.params.append(nodeValue(node)); }).i;
    };
    EXPECT_EQ(name(2, nullptr, false), String(u"[ERROR] 1 parameter - pointer to proxy node - is required"));
    EXPECT_EQ(name(3, mSourceNode), String(u"[ERROR] Provided node is not a Vantor Proxy"));
    // A proxy that was not made from a node has an empty source name, without an error text. The
    // same call gives "Box01" once fromScene has run.
    EXPECT_EQ(name(2, mProxyNode), String());
    EXPECT_EQ(duplicate(nullptr), 1);
    EXPECT_EQ(duplicate(mSourceNode), 2);
    EXPECT_EQ(duplicate(mProxyNode), 3);

    // The time must be set before the proxy is made, because the animation offset is taken from
    // it: 800 ticks at 160 ticks a frame is frame 5.
    GetCOREInterface()->SetTime(800);
    EXPECT_EQ(fromScene(mProxyNode, mSourceNode), 0);
    EXPECT_EQ(name(2, mProxyNode), String(u"Box01"));
    EXPECT_EQ(name(3, mProxyNode), String(u"[none]"));
    EXPECT_FLOAT_EQ(block()->GetFloat(PROXY_ANIMATION_OFFSET), 5.f) << "made at frame 5";
    EXPECT_EQ(duplicate(mProxyNode), 0);

    // The integers 5 and 3 give a range that ends before it starts. It has to fail with code 1 and
    // leave no file behind, which the check on none.vgeo confirms.
    const FPValue backwards = call(1, [&](FPParams& p) {
        p.params.append(nodeValue(mProxyNode));
        p.params.append(nodeValue(mSourceNode));
        p.params.append(textValue(at("none.vgeo").genericStr().toWide().c_str()));
        for (const int value : {5, 3, 10, 1}) {
            FPValue v;
            v.Load(TYPE_INT, value);
            p.params.append(v);
        }
    });
    EXPECT_EQ(backwards.i, 1) << "a range without samples";
    EXPECT_FALSE(Tulmar::Io::fileExists(at("none.vgeo")));
}

TEST_F(ProxyInterfaceTest, TheInfoTextDescribesTheFile) {
    EXPECT_EQ(proxyInfoText(proxy()), String(u"[No proxy loaded]"));

    Triangles single(1, false);
    point(write(single, "static.vgeo"));
    // Pointing the proxy at a file reads enough to tell static from animated but keeps no sample
    // in memory, hence "Unloaded".
    EXPECT_EQ(proxyInfoText(proxy()), String(u"Static proxy\r\n\r\nUnloaded from RAM\r\n"));
    int faces = 0;
    int verts = 0;
    // Called for its side effect: counting needs the mesh, so the sample is read and the text
    // changes to "Loaded in RAM" with 3 vertices and 1 face. The two counts are not looked at.
    proxy().PolygonCount(0, faces, verts);
    EXPECT_EQ(proxyInfoText(proxy()), String(u"Static proxy\r\n\r\nLoaded in RAM\r\n Vertices: 3\r\n Faces: 1"));

    Triangles three(3, false);
    point(write(three, "three.vgeo"));
    // At 30 frames a second 3 frames last 0.1 seconds. The 2 frames of the next file last 0.067
    // seconds, which one decimal also shows as 0.1.
    EXPECT_EQ(proxyInfoText(proxy()), String(u"Animated proxy\r\n Samples: 3 Duration:\r\n  Seconds: 0.1\r\n"
                                             u"  Frames: 3.0\r\n\r\nUnloaded from RAM\r\n"));

    Triangles growing(2, true);
    point(write(growing, "growing.vgeo"));
    EXPECT_EQ(proxyInfoText(proxy()),
              String(u"Animated proxy\r\n Changing topology\r\n Samples: 2 Duration:\r\n  Seconds: 0.1\r\n"
                     u"  Frames: 2.0\r\n\r\nUnloaded from RAM\r\n"));

    // The folder has to be registered before the bare name is set, or the name could not be
    // resolved. The "Path:" line appears here because the stored name differs from the path it
    // resolves to; with the full paths above it is left out.
    IFileResolutionManager::GetInstance()->AddSearchFolder(String::fromUtf8(mFolder.string()).toWide().c_str());
    block()->SetValue(PROXY_FILENAME, 0, L"static.vgeo");
    EXPECT_EQ(proxyInfoText(proxy()),
              u"Static proxy\r\n Path: " + at("static.vgeo").genericStr() + u"\r\n\r\nUnloaded from RAM\r\n");

    // The face names two vertices while the file holds one, so it can't be read as a mesh. The
    // temporary stream is destroyed at the end of the statement, which flushes and closes the file
    // before the proxy opens it.
    std::ofstream(at("broken.obj").toStd()) << "v 0 0 0\nf 1 2\n";
    point(at("broken.obj"));
    // A file that fails to parse still leaves a file object, since that object carries the error
    // text. A null here would mean "no proxy loaded" instead.
    ASSERT_NE(proxy().getFile(), nullptr);
    EXPECT_EQ(proxyInfoText(proxy()), u"Error: " + proxy().getFile()->errorText() + u"\r\nUnloaded from RAM\r\n");
}

TEST_F(ProxyInterfaceTest, TheMainRolloutFollowsTheDisplayMethodAndEndsThePickModeWhenClosed) {
    IParamMap2* const map = CreateCPParamMap2(0, block(), GetCOREInterface(), moduleInstance, MAKEINTRESOURCEW(5595),
                                              L"Vantor Proxy", 0, proxyMainDlgProc());
    ASSERT_NE(map, nullptr);
    HWND const dialog = map->GetHWnd();
    struct Case {
        int previz;
        bool keepInMemory;
        bool pointCloud;
    };
    for (const Case c : {Case{0, true, false}, Case{2, true, true}, Case{3, false, false}}) {
        block()->SetValue(PROXY_PREVIZ_TYPE, 0, c.previz);
        // The enabled states are read straight after this, so the rollout must have caught up with
        // the new display method by then.
        map->Invalidate();
        // IsWindowEnabled returns a BOOL, where any nonzero value means true, so it is turned into
        // a bool before it is compared.
        EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog, 5367)) != FALSE, c.keepInMemory) << c.previz;
        EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog, 5369)) != FALSE, c.pointCloud) << c.previz;
    }
    // This is the message a button sends its parent when clicked: the control id and BN_CLICKED in
    // wParam, the button's handle in lParam.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(5371, BN_CLICKED), LPARAM(GetDlgItem(dialog, 5371)));
    EXPECT_TRUE(proxyPick().isActive());
    // The pick mode is reached through proxyPick() and outlives the rollout, so closing the
    // rollout has to end it. Otherwise a later click in a view would still be taken as a pick.
    DestroyCPParamMap2(map);
    EXPECT_FALSE(proxyPick().isActive());
}

TEST_F(ProxyInterfaceTest, ThePickFilterTakesConvertibleObjectsThatAreNoProxies) {
    INode* const mesh = GetCOREInterface()->CreateObjectNode(CreateNewTriObject());
    INode* const flat = GetCOREInterface()->CreateObjectNode(new Unconvertible);
    EXPECT_TRUE(proxyPick().Filter(mesh));
    EXPECT_TRUE(proxyPick().Filter(mSourceNode));
    // A proxy converts to a triangle object too, so convertibility alone would let it through; the
    // filter has to refuse it separately.
    EXPECT_FALSE(proxyPick().Filter(mProxyNode));
    EXPECT_FALSE(proxyPick().Filter(flat));
    EXPECT_FALSE(proxyPick().Filter(nullptr));

    // A static object is made at the current frame, without the range dialog, into the file "Save as" gives.
    Wx::DialogScript::push(Wx::DialogAnswer::path(at("picked.vgeo")));
    proxyPick().start(mProxy, nullptr);
    // The refused proxy node lies under the cursor together with the mesh, so the pick has to pass
    // over it and take the mesh. The dialog answer was queued earlier because the click itself
    // brings up "Save as".
    MaxStandIn::placeNodesUnder({mProxyNode, mesh});
    EXPECT_TRUE(MaxStandIn::clickInView(IPoint2(10, 10)));
    EXPECT_FALSE(proxyPick().isActive());
    // Fatal, because element 0 is read next. A size of 1 also shows that no second scripted dialog
    // came up.
    ASSERT_EQ(Wx::DialogScript::shown().size(), 1u);
    EXPECT_EQ(Wx::DialogScript::shown()[0].title, String(u"Save as"));
    EXPECT_TRUE(Tulmar::Io::fileExists(at("picked.vgeo")));
    EXPECT_EQ(String(block()->GetStr(PROXY_FILENAME)), at("picked.vgeo").genericStr());
}

TEST_F(ProxyInterfaceTest, TheFrameRangeDialogKeepsItsLastChoice) {
    const auto press = [](HWND dialog, const int id) {
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
    };
    // askProxyFrameRange returns once its dialog is closed, so the input has to be queued
    // beforehand and runs while the dialog is open. Capturing by reference works because the step
    // ends within that call.
    WinApiStandIn_queueDialogStep([&](HWND dialog) {
        // BM_SETCHECK does not clear the other buttons of a radio group, so the old choice is
        // unchecked by hand.
        SendDlgItemMessageW(dialog, 6289, BM_SETCHECK, BST_UNCHECKED, 0);
        SendDlgItemMessageW(dialog, 6291, BM_SETCHECK, BST_CHECKED, 0);
        ISpinnerControl* const from = GetISpinner(GetDlgItem(dialog, 6293));
        from->SetValue(4, FALSE);
        ReleaseISpinner(from);
        ISpinnerControl* const to = GetISpinner(GetDlgItem(dialog, 6295));
        // FALSE sets the value without notifying the dialog, so for a moment the range reads from
        // 4 to 2.
        to->SetValue(2, FALSE);
        ReleaseISpinner(to);
        // Reports that the user let go of spinner 6293, the "from" value. By the time the range is
        // returned, "to" has been raised from 2 to 4.
        SendMessageW(dialog, CC_SPINNER_BUTTONUP, 6293, 0);
        press(dialog, 6297);
    });
    const Optional<ProxyFrameRange> first = askProxyFrameRange(mSourceNode);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->from, 4);
    EXPECT_EQ(first->to, 4) << "\"to\" is raised to \"from\"";

    bool customChecked = false;
    WinApiStandIn_queueDialogStep([&](HWND dialog) {
        // Read before the button is pressed, as the press closes the dialog. Nothing is set in
        // this step, so the check mark and the 4 below can come only from the earlier choice.
        customChecked = SendDlgItemMessageW(dialog, 6291, BM_GETCHECK, 0, 0) == BST_CHECKED;
        press(dialog, 6297);
    });
    const Optional<ProxyFrameRange> second = askProxyFrameRange(mSourceNode);
    EXPECT_TRUE(customChecked);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->from, 4);

    // Button 6296 closes the dialog without a choice, and the caller gets an empty Optional, not
    // the remembered range.
    WinApiStandIn_queueDialogStep([&](HWND dialog) { press(dialog, 6296); });
    EXPECT_FALSE(askProxyFrameRange(mSourceNode));
}

} // namespace
} // namespace ProxyTest
