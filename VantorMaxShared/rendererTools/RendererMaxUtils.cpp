/*
 * Connects the renderer to the state of 3ds Max: views, node selection, modifier stacks, XRef
 * scenes, installed scripts and interface items. The functions are largely independent and share a
 * few helpers: forEachModifier serves both modifier queries, xrefFileOfTree the XRef lookup, and
 * versionNumbers the choice of the script to run. No scene state is kept between calls. Failure is
 * reported as an empty or null value, an Expected error or an exception, depending on the
 * function.
 */
#include "VantorMaxShared/rendererTools/RendererMaxUtils.h"

#include "VantorMaxShared/HostVersion.h"
#include "VantorMaxShared/SceneHelpers.h"

#include "tulmar/core/Exception.h"
#include "tulmar/io/Files.h"
#include "tulmar/win/Registry.h"

#include "winapi/Keyboard.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <regex>
#include <utility>

namespace Tulmar::Vantor {

namespace {

const Class_ID XREF_OBJECT_CLASS_ID(0x92aab38c, 0);

/// A modifier switched off (0x200) or switched off in renders (0x20).
constexpr DWORD MODIFIER_OFF_FLAGS = 0x220;

/// Calls `visit` for each modifier of the node's stack, top first, until it answers false.
template <typename Visit> void forEachModifier(INode* node, Visit&& visit) {
    ::Object* object = node->GetObjectRef();
    // Modifiers sit in derived objects, which can be chained. The loop descends through them until
    // it reaches an object of another kind, or null.
    while (auto* const derived = dynamic_cast<IDerivedObject*>(object)) {
        for (int i = 0; i < derived->NumModifiers(); ++i) {
            if (!visit(derived->GetModifier(i))) {
                return;
            }
        }
        object = derived->GetObjRef();
    }
}

constexpr ParamID ENVIRONMENT_MODE = 1057;
constexpr ParamID ENVIRONMENT_MAP_COUNT = 1111;
constexpr i32 MULTIPLE_ENVIRONMENT_MAPS = 2;

bool keyHeld(const int key) {
    // GetKeyState sets the high bit of its 16-bit result while the key is down, which makes the
    // value negative; the low bit is only the toggle state.
    return GetKeyState(key) < 0;
}

bool isSelected(INode* node) {
    Interface* const max = GetCOREInterface();
    for (int i = 0, count = max->GetSelNodeCount(); i < count; ++i) {
        if (max->GetSelNode(i) == node) {
            return true;
        }
    }
    return false;
}

/// The file of the XRef scene of `owner`'s XRef trees (searched depth first) whose tree is `top`; empty when none.
String xrefFileOfTree(INode* owner, INode* top) {
    for (int i = 0, count = owner->GetXRefFileCount(); i < count; ++i) {
        INode* const tree = owner->GetXRefTree(i);
        if (tree == nullptr) {
            continue;
        }
        if (tree == top) {
            return String(owner->GetXRefFile(i).GetFileName());
        }
        if (String inner = xrefFileOfTree(tree, top); !inner.isEmpty()) {
            return inner;
        }
    }
    return String();
}

/// The numbers of a version text ("10", "2.1b") in order, for comparing versions number by number.
std::vector<u64> versionNumbers(const std::string& text) {
    std::vector<u64> numbers;
    for (size_t i = 0; i < text.size();) {
        if (!std::isdigit(u8(text[i]))) {
            ++i;
            continue;
        }
        u64 value = 0;
        for (; i < text.size() && std::isdigit(u8(text[i])); ++i) {
            // The cap keeps a long run of digits from wrapping round to a small number: 2^60 * 10
            // + 9 still fits in 64 bits, and the value then stays at 2^60.
            value = std::min<u64>(value * 10 + u64(text[i] - '0'), u64(1) << 60);
        }
        numbers.push_back(value);
    }
    return numbers;
}

} // namespace

ViewParams viewParamsFromView(ViewExp& view, INode*& camera) {
    ViewParams params;
    // Every bit set: no transform of a previous frame to blur from.
    const f32 none = std::bit_cast<f32>(~u32(0));
    // This bit pattern is a NaN, unequal even to itself, so the marker can be recognized by its
    // bits or a NaN test but not with ==.
    params.prevAffineTM = Matrix3(Point3(none, none, none), Point3(none, none, none), Point3(none, none, none),
                                  Point3(none, none, none));
    view.GetAffineTM(params.affineTM);
    params.projType = view.IsPerspView() ? PROJ_PERSPECTIVE : PROJ_PARALLEL;
    params.hither = 0.f;
    params.yon = std::numeric_limits<f32>::infinity();
    params.distance = view.GetFocalDist();
    params.fov = view.GetFOV();
    auto* const view13 = dynamic_cast<ViewExp13*>(&view);
    params.zoom = view13 != nullptr ? view13->GetZoom() : params.fov;
    params.nearRange = 0.f;
    params.farRange = 500.f;
    camera = view.GetViewCamera();
    return params;
}

Optional<FloatRect> viewportImageRect(ViewExp& view) {
    auto* const view13 = dynamic_cast<ViewExp13*>(&view);
    if (view13 == nullptr || view13->Execute(ViewExp13::kEXECUTE_GET_VIEWEXP_13) == 0) {
        return NONE;
    }
    Interface* const core = GetCOREInterface();
    i32 index = -1;
    for (int i = 0; i < core->getNumViewports() && index < 0; ++i) {
        if (&core->getViewExp(i) == &view) {
            index = i;
        }
    }
    auto* const panels = static_cast<IViewPanelManager*>(GetCOREInterface(VIEWPANEL_MANAGER_INTERFACE));
    IViewPanel* const panel = panels != nullptr ? panels->GetActiveViewPanel() : nullptr;
    RECT pixels{};
    // An empty pixel rectangle is refused because its width and height are divisors below.
    if (panel == nullptr || !panel->GetViewportRect(index, pixels) || pixels.right == pixels.left ||
        pixels.bottom == pixels.top) {
        return NONE;
    }
    GraphicsWindow* const window = view13->getGW();
    const f32 w = f32(window->getWinSizeX());
    const f32 h = f32(window->getWinSizeY());
    const Box2D film = view13->GetFloatViewRect();
    // Film units per pixel, used to extend the film rectangle to the whole window. With film x
    // from 0 to 1 over pixels 100 to 500 in a window 800 wide, sx is 0.0025 and the result runs
    // from 0 - 100 * 0.0025 = -0.25 to 700 * 0.0025 = 1.75.
    const f32 sx = (film.pmax.x - film.pmin.x) / f32(pixels.right - pixels.left);
    const f32 sy = (film.pmax.y - film.pmin.y) / f32(pixels.bottom - pixels.top);
    return FloatRect{film.pmin.x - f32(pixels.left) * sx, film.pmin.y - f32(pixels.top) * sy,
                     (w - f32(pixels.left)) * sx + film.pmin.x, (h - f32(pixels.top)) * sy + film.pmin.y};
}

// Alt takes precedence and removes the node; Shift comes next and toggles it; Ctrl adds it. With
// none of them held, the node replaces the selection.
void selectNodesByKeyState(INode* node) {
    NodeSelection mode = NodeSelection::REPLACE;
    if (keyHeld(VK_MENU)) {
        mode = NodeSelection::REMOVE;
    } else if (!keyHeld(VK_SHIFT)) {
        mode = keyHeld(VK_CONTROL) ? NodeSelection::ADD : NodeSelection::REPLACE;
    } else {
        mode = isSelected(node) ? NodeSelection::REMOVE : NodeSelection::ADD;
    }
    selectNodes(Stack<INode*>{node}, i32(mode));
}

bool isNodeInScene(INode* node, const i32 walkFlags) {
    bool found = false;
    enumerateNodeTree(
        GetCOREInterface()->GetRootNode(),
        [&](INode* candidate, i32) {
            // The flag is assigned anew at each visited node, so the result relies on the walk
            // ending once the callback returns false.
            found = candidate == node;
            return !found;
        },
        walkFlags);
    return found;
}

::Object* resolveScriptedLight(::Object* object) {
    // A delegate may itself be a scripted light, so unwrapping repeats until the object is
    // something else. A missing delegate also ends the loop and makes the result null.
    while (auto* const scripted = dynamic_cast<MSPluginLight*>(object)) {
        object = dynamic_cast<::Object*>(scripted->get_delegate());
    }
    return object;
}

NodeSet copyExclList(const ExclList& list) {
    NodeSet set;
    set.include = (list.Flags() & 1) != 0;
    for (int i = 0; i < list.Count(); ++i) {
        enumerateNodeTree(
            list[i],
            [&](INode* node, i32) {
                set.nodes.insert(realNode(node));
                return true;
            },
            WALK_XREF_SCENES);
    }
    return set;
}

std::vector<Modifier*> collectModifiers(INode* node) {
    std::vector<Modifier*> modifiers;
    forEachModifier(node, [&](Modifier* modifier) {
        modifiers.push_back(modifier);
        return true;
    });
    return modifiers;
}

bool hasEnabledModifierOfClass(INode* node, const std::set<Class_ID>& classes) {
    bool found = false;
    forEachModifier(node, [&](Modifier* modifier) {
        // Either flag bit is enough to rule a modifier out, so one that is off only in renders
        // does not count. Stopping at the first hit keeps a later modifier from overwriting the
        // result.
        found = classes.contains(modifier->ClassID()) && !modifier->TestAFlag(MODIFIER_OFF_FLAGS);
        return !found;
    });
    return found;
}

bool isXRefObjectNode(INode* node) {
    Object* const object = node != nullptr ? node->GetObjectRef() : nullptr;
    return object != nullptr && object->ClassID() == XREF_OBJECT_CLASS_ID;
}

String xrefSceneFileOfNode(INode* node) {
    if (node == nullptr) {
        return String();
    }
    INode* top = node;
    // The topmost ancestor identifies the scene a node belongs to. When it is not the tree of an
    // XRef scene, the search below finds nothing and the result is empty.
    while (INode* const parent = top->GetParentNode()) {
        top = parent;
    }
    return xrefFileOfTree(GetCOREInterface()->GetRootNode(), top);
}

i32 environmentMapCount(IParamBlock2* block, const TimeValue t) {
    i32 mode = block->GetInt(ENVIRONMENT_MODE, t);
    const ParamDef& def = block->GetParamDef(ENVIRONMENT_MODE);
    // A stored mode outside the parameter's declared range gives way to the default, and that mode
    // then decides whether the count is read.
    if (mode < def.range_low.i || mode > def.range_high.i) {
        mode = def.def.i;
    }
    return mode == MULTIPLE_ENVIRONMENT_MAPS ? block->GetInt(ENVIRONMENT_MAP_COUNT, t) : 1;
}

std::span<const u16> ignoredParameterIds() {
    // Static storage keeps the returned span valid after the call.
    static constexpr u16 ids[] = {401, 415, 429, 404, 430, 414};
    return ids;
}

f32 fileOutputGamma() {
    return gammaMgr.IsEnabled() ? gammaMgr.GetFileOutGamma() : 1.f;
}

Expected<Io::Path> installedScriptsDir() {
    const i32 year = maxVersionYear();
    if (const Optional<Io::Path> install = WinApi::maxInstallPath(year)) {
        return *install / Io::Path(u"scripts") / Io::Path(u"VantorRenderer");
    }
    return Unexpected(u"Unexpectedly failed to get 3ds Max " + String::fromInt(year) + u" installation directory.");
}

void runInstalledScript(const Io::Path& folder, const String& baseName) {
    const std::string base = baseName.toLower().asUtf8();
    const std::regex pattern(base + "_v.*\\.ms");
    struct Match {
        Io::Path path;
        std::string lowerPath;
        std::vector<u64> version;
    };
    std::vector<Match> matches;
    for (const Io::Path& file : Io::getFiles(folder)) {
        const std::string name = file.fileName().toLower().asUtf8();
        // The whole lower-case name must match. For the base "tool", "tool_v10.ms" has 11
        // characters: the version starts at 4 + 2 = 6 and is 11 - 4 - 5 = 2 long, which gives
        // "10". The 5 counts "_v" and ".ms".
        if (std::regex_match(name, pattern)) {
            // The version is what follows "_v" up to the extension.
            const std::string version = name.substr(base.size() + 2, name.size() - base.size() - 5);
            matches.push_back({file, file.genericStr().toLower().asUtf8(), versionNumbers(version)});
        }
    }
    if (matches.empty()) {
        throw Exception(u"There is no " + baseName + u"_v*.ms MAXScript script installed in " + folder.nativeStr() +
                        u". Please, try to run installer to fix it.");
    }
    // The newest version runs (v10 after v9); equal versions go by the path, compared as Windows does.
    const Match& newest = *std::ranges::max_element(matches, [](const Match& a, const Match& b) {
        // The lists compare number by number, so 2.10 is newer than 2.9, and 2 is older than 2.1
        // because a shorter list with the same start comes first.
        return a.version != b.version ? a.version < b.version : a.lowerPath < b.lowerPath;
    });
    // Zeroed, so the buffer reads as an empty message when nothing is written to it;
    // scriptFailureMessage then leaves out the brackets.
    MCHAR error[FILEIN_ERROR_MESSAGE_SIZE] = {};
    const std::wstring path = newest.path.nativeStr().toWide();
    if (filein_script_ex(path.c_str(), error, FILEIN_ERROR_MESSAGE_SIZE) == 0) {
        throw Exception(scriptFailureMessage(newest.path, String(error)));
    }
}

String scriptFailureMessage(const Io::Path& path, const String& detail) {
    String text = u"Execution of MAXScript script " + path.nativeStr() + u" has failed";
    if (!detail.isEmpty()) {
        text += u" (" + detail + u")";
    }
    return text + u". Please, try to run installer to fix it.";
}

String scriptStringLiteral(const String& text) {
    std::u16string literal = u"\"";
    // Without the escapes MAXScript would read part of the text as control characters: in C:\temp
    // the \t would become a tab. A quote would end the literal early.
    for (const char16_t c : text.units()) {
        switch (c) {
        case u'"':
            literal += u"\\\"";
            break;
        case u'\\':
            literal += u"\\\\";
            break;
        case u'\n':
            literal += u"\\n";
            break;
        case u'\r':
            literal += u"\\r";
            break;
        case u'\t':
            literal += u"\\t";
            break;
        default:
            literal += c;
        }
    }
    return String(literal + u"\"");
}

void runStartObjectCreation(const String& className) {
    const std::wstring script = (u"startObjectCreation " + className).toWide();
    ExecuteMAXScriptScript(script.c_str(), FALSE, nullptr);
}

INode* createCameraFromView(ViewExp& view, const TimeValue t) {
    static const Class_ID PRODUCT_CAMERA_CLASS_ID(0xa5843284, 0x654834cc);
    Matrix3 viewTm;
    view.GetAffineTM(viewTm);
    Interface* const core = GetCOREInterface();
    auto* const camera = static_cast<CameraObject*>(core->CreateInstance(CAMERA_CLASS_ID, PRODUCT_CAMERA_CLASS_ID));
    // Checked before a node is created, so a missing class adds nothing to the scene.
    if (camera == nullptr) {
        throw Exception(u"The VantorCam class is not available.");
    }
    camera->SetFOV(t, view.GetFOV());
    camera->SetTDist(t, view.GetFocalDist());
    INode* const node = core->CreateObjectNode(camera);
    // The view's matrix leads from world to view space, while a node transform leads from the
    // object to the world, hence the inverse.
    Matrix3 cameraTm = viewTm.Inverse();
    node->SetNodeTM(t, cameraTm);
    view.SetViewCamera(node);
    return node;
}

MaxIcon* loadActionIcon(const String& fileName) {
    auto* icon = new MaxBmpFileIcon(fileName.toWide().c_str(), 1);
    // An icon without images is deleted here and reported as null; otherwise the caller receives
    // the newly allocated icon.
    if (icon->GetNumImages() > 0) {
        return icon;
    }
    delete icon;
    return nullptr;
}

void deleteActionItem(ActionItem*& item) {
    if (item != nullptr) {
        // The caller's pointer is cleared before DeleteThis runs, so code reached during the
        // deletion already sees null, and a second call does nothing.
        std::exchange(item, nullptr)->DeleteThis();
    }
}

} // namespace Tulmar::Vantor
