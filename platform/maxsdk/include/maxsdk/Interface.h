#pragma once

// The core interface: the host application as plug-ins see it.

#include "maxsdk/DllDir.h"
#include "maxsdk/InterfaceCallbacks.h"
#include "maxsdk/Point.h"
#include "maxsdk/Tab.h"
#include "maxsdk/Time.h"

#include <functional>

class Atmospheric;
class Bitmap;
class INode;
class MtlBase;
class MtlBaseLib;
class Object;
class RendProgressCallback;
class Renderer;
class ShadowType;
class Texmap;

using INodeTab = Tab<INode*>;

/// How CloneNodes copies the objects.
enum CloneType { NODE_COPY = 0, NODE_INSTANCE = 1, NODE_REFERENCE = 2, NODE_NONE = 3 };
/// Which renderer slot GetRenderer answers.
enum RenderSettingID { RS_Production = 0, RS_MEdit = 1, RS_IReshade = 2 };

// Folders (GetDir).
inline constexpr int APP_FONT_DIR = 0;
inline constexpr int APP_SCENE_DIR = 1;
inline constexpr int APP_IMPORT_DIR = 2;
inline constexpr int APP_EXPORT_DIR = 3;
inline constexpr int APP_HELP_DIR = 4;
inline constexpr int APP_EXPRESSION_DIR = 5;
inline constexpr int APP_PREVIEW_DIR = 6;
inline constexpr int APP_IMAGE_DIR = 7;
inline constexpr int APP_SOUND_DIR = 8;
inline constexpr int APP_PLUGCFG_DIR = 9;
inline constexpr int APP_MAXSTART_DIR = 10;
inline constexpr int APP_VPOST_DIR = 11;
inline constexpr int APP_DRIVERS_DIR = 12;
inline constexpr int APP_AUTOBACK_DIR = 13;
inline constexpr int APP_MATLIB_DIR = 14;
inline constexpr int APP_SCRIPTS_DIR = 15;
inline constexpr int APP_STARTUPSCRIPTS_DIR = 16;
inline constexpr int APP_RENDER_PRESETS_DIR = 30;
inline constexpr int APP_TEMP_DIR = 31;
inline constexpr int APP_MAX_SYS_ROOT_DIR = 36;
inline constexpr int APP_DIR_COUNT = 40;

// Units.
inline constexpr int UNITS_INCHES = 0;
inline constexpr int UNITS_FEET = 1;
inline constexpr int UNITS_MILES = 2;
inline constexpr int UNITS_MILLIMETERS = 3;
inline constexpr int UNITS_CENTIMETERS = 4;
inline constexpr int UNITS_METERS = 5;
inline constexpr int UNITS_KILOMETERS = 6;
inline constexpr int UNITDISP_GENERIC = 0;
inline constexpr int UNITDISP_METRIC = 1;
inline constexpr int UNITDISP_US = 2;
inline constexpr int UNITDISP_CUSTOM = 3;

// Redraw flags.
inline constexpr DWORD REDRAW_BEGIN = 1u << 0;
inline constexpr DWORD REDRAW_INTERACTIVE = 1u << 1;
inline constexpr DWORD REDRAW_END = 1u << 2;
inline constexpr DWORD REDRAW_NORMAL = 1u << 3;

// Render types (GetRendType).
inline constexpr int RENDTYPE_NORMAL = 0;
inline constexpr int RENDTYPE_REGION = 1;
inline constexpr int RENDTYPE_BLOWUP = 2;
inline constexpr int RENDTYPE_SELECT = 3;
inline constexpr int RENDTYPE_REGIONCROP = 4;
inline constexpr int RENDTYPE_REGION_SEL = 7;
inline constexpr int RENDTYPE_CROP_SEL = 8;
inline constexpr int RENDTYPE_BAKE_SEL = 9;

inline constexpr int NUM_MATERIAL_SLOTS = 24;

class PickModeCallback;
class PickNodeCallback;
class CommandMode;
class ExclList;
class IActionManager;
class LogSys;
class SelectFilterCallback;
class DisplayFilterCallback;
class ViewWindow;
class ViewExp;
class IRollupWindow;

/// The host application. There is one per process; GetCOREInterface() returns it.
///
/// The scene members keep their state in the scene stand-in (see INode.h); the object model part
/// (GetDllDir, CreateInstance) is what plug-in loading uses.
class Interface {
public:
    Interface() = default;
    Interface(const Interface&) = delete;
    Interface& operator=(const Interface&) = delete;
    virtual ~Interface() = default;

    /// The loaded plug-in files and the class directory.
    virtual DllDir& GetDllDir() { return mDllDir; }
    /// A new object of a registered class (ClassDesc::Create(FALSE)); null when the class is unknown.
    virtual void* CreateInstance(SClass_ID superClass, Class_ID id);

    // Time.
    TimeValue GetTime();
    void SetTime(TimeValue t, BOOL redraw = TRUE);
    Interval GetAnimRange();
    void SetAnimRange(Interval range);
    /// Each callback is listed once; a null one is ignored. A callback may unregister itself (or
    /// another) while it is being called.
    void RegisterTimeChangeCallback(TimeChangeCallback* tc);
    void UnRegisterTimeChangeCallback(TimeChangeCallback* tc);

    // Nodes and selection.
    /// The scene's root node; made on first use.
    INode* GetRootNode();
    /// Null when no live node of the scene has the handle.
    INode* GetINodeByHandle(ULONG handle);
    INode* GetINodeByName(const MCHAR* name);
    int GetSelNodeCount();
    /// Null for an index outside the selection.
    INode* GetSelNode(int i);
    /// Selects `node` (clearing the rest with `clearSel`); undoable.
    void SelectNode(INode* node, int clearSel = 1);
    /// Selects (`sel`) or deselects every node in `nodes`; undoable.
    void SelectNodeTab(INodeTab& nodes, BOOL sel, BOOL redraw = TRUE);
    void ClearNodeSelection(BOOL redraw = TRUE);
    /// A new node under the root holding `obj`, with a unique name made from the object's class name.
    INode* CreateObjectNode(Object* obj);
    /// Removes the node from the scene; its children move to its parent. Broadcasts NOTIFY_NODE_DELETED.
    void DeleteNode(INode* node, BOOL redraw = TRUE, BOOL overrideSlaves = FALSE);
    /// Copies `nodes` (with their children when `expandHierarchies`) under their parents, moved by
    /// `offset`; the objects are copied, or shared for NODE_INSTANCE. `resultSource` receives the
    /// originals and `resultTarget` the copies, in the same order. False when `nodes` is empty.
    bool CloneNodes(INodeTab& nodes, Point3& offset, bool expandHierarchies = true, CloneType cloneType = NODE_COPY,
                    INodeTab* resultSource = nullptr, INodeTab* resultTarget = nullptr);
    /// Makes `name` unique among the scene's node names by appending or raising a 3-digit number.
    void MakeNameUnique(MSTR& name);

    // Files and modes.
    const MSTR& GetCurFileName();
    const MSTR& GetCurFilePath();
    /// Records the path (name and folder); the host's scene writer does the writing.
    void SetCurFilePath(const MSTR& path);
    /// Writes the scene to `fname` through the scene-file writer; TRUE on success.
    int SaveToFile(const MCHAR* fname, BOOL clearNeedSaveFlag = TRUE, BOOL useNewFile = TRUE);
    BOOL IsNetServer();
    void SetNetServer(BOOL on);
    /// With `checkServerMode`, a network server is always quiet.
    BOOL GetQuietMode(BOOL checkServerMode = TRUE);
    void SetQuietMode(BOOL quiet);
    HWND GetMAXHWnd();

    // Folders.
    /// Empty for an unknown folder.
    const MCHAR* GetDir(int which);
    void SetDir(int which, const MCHAR* dir);
    const MCHAR* GetProjectFolderDir();
    void SetProjectFolderDir(const MCHAR* dir);

    // Units.
    /// How many units of `type` (UNITS_...) one system unit is (25.4 millimetres in an inch scene).
    double GetMasterScale(int type);
    void GetMasterUnitInfo(int* type, float* scale);
    void SetMasterUnitInfo(int type, float scale);
    int GetUnitDisplayType();
    void SetUnitDisplayType(int type);

    // Redraw.
    /// Counts the redraw and calls the redraw callbacks, unless scene redraw is disabled.
    void RedrawViews(TimeValue t, DWORD vpFlags = REDRAW_NORMAL, ReferenceTarget* change = nullptr);
    int redrawCount();
    /// The time and flags of the last counted redraw.
    TimeValue lastRedrawTime();
    DWORD lastRedrawFlags();
    void DisableSceneRedraw();
    void EnableSceneRedraw();
    int IsSceneRedrawDisabled();
    void RegisterRedrawViewsCallback(RedrawViewsCallback* cb);
    void UnRegisterRedrawViewsCallback(RedrawViewsCallback* cb);

    // Recorded UI state.
    void DisableAccelerators();
    void EnableAccelerators();
    BOOL AreAcceleratorsEnabled();
    /// The viewport menu of view window `hwnd` at `pt` (client coordinates); recorded (MaxStandIn::viewMenusShown).
    void PutUpViewMenu(HWND hwnd, POINT pt);
    void RegisterDlgWnd(HWND hwnd);
    int UnRegisterDlgWnd(HWND hwnd);
    BOOL isDlgWndRegistered(HWND hwnd);
    /// Recorded only: the headless host has no message loop of its own to run.
    void ProcessPendingMessages();
    int processPendingMessagesCount();
    int GetSpinnerPrecision();
    void SetSpinnerPrecision(int digits);
    float GetSpinnerSnap();
    void SetSpinnerSnap(float snap);
    BOOL GetSpinnerSnapOn();
    void SetSpinnerSnapOn(BOOL on);

    // Rendering state.
    /// The renderer in the slot; with `create`, a missing production renderer is made from the
    /// first registered renderer class (null when there is none).
    Renderer* GetRenderer(RenderSettingID id, bool create = true);
    Renderer* GetProductionRenderer() { return GetRenderer(RS_Production); }
    Renderer* GetCurrentRenderer(bool create = true) { return GetRenderer(RS_Production, create); }
    /// Installs `renderer` (taken over) as the slot's renderer; the former one is deleted.
    void AssignRenderer(RenderSettingID id, Renderer* renderer);
    void AssignCurRenderer(Renderer* renderer) { AssignRenderer(RS_Production, renderer); }
    int GetRendWidth();
    void SetRendWidth(int width);
    int GetRendHeight();
    void SetRendHeight(int height);
    /// Width / height × pixel aspect.
    float GetRendImageAspect();
    /// The pixel aspect.
    float GetRendApect();
    void SetRendApect(float aspect);
    BOOL GetRendShowVFB();
    void SetRendShowVFB(BOOL on);
    int GetRendType();
    void SetRendType(int type);
    BOOL GetRendSaveFile();
    void SetRendSaveFile(BOOL on);
    /// The name of the render output file.
    const MCHAR* GetRendFileName();
    void SetRendFileName(const MCHAR* name);
    BOOL GetRendHidden();
    void SetRendHidden(BOOL on);
    BOOL GetRendAtmosphere();
    void SetRendAtmosphere(BOOL on);
    BOOL GetRendDisplacement();
    void SetRendDisplacement(BOOL on);
    /// Renders frame `t` (TIME_PosInfinity: the current time) with the production renderer into
    /// `rtarget` (null: the host's frame bitmap), as the render button does; 1 when it succeeded.
    int QuickRender(TimeValue t = TIME_PosInfinity, Bitmap* rtarget = nullptr, RendProgressCallback* prog = nullptr);
    /// The bitmap of the last render shown in the rendered-frame window; null before any.
    Bitmap* GetLastRenderedImage();
    /// The render setup window: the "Common" and "Elements" tabs, the production renderer's tabs and its parameter
    /// dialog (MaxStandIn::renderSetupDialog). Opening an open window does nothing.
    void OpenRenderDialog();
    /// The "Common" tab's switches and the renderer's parameter dialog take effect, then the window closes.
    void CloseRenderDialog();
    /// The renderer's parameter dialog rejects its values, then the window closes.
    void CancelRenderDialog();
    BOOL RenderDialogOpen();
    /// The "Common" tab's switches (render hidden, atmospherics, displacement) become the settings above and the
    /// renderer's parameter dialog accepts its values; the window stays open.
    void CommitRenderDialogParameters();

    // Environment.
    Point3 GetBackGround(TimeValue t, Interval& valid);
    void SetBackGround(TimeValue t, Point3 color);
    BOOL GetUseEnvironmentMap();
    void SetUseEnvironmentMap(BOOL on);
    Texmap* GetEnvironmentMap();
    void SetEnvironmentMap(Texmap* map);
    int NumAtmospheric();
    Atmospheric* GetAtmospheric(int i);
    void AddAtmosphere(Atmospheric* atmos);
    void DeleteAtmosphere(int i);
    ShadowType* GetGlobalShadowGenerator();
    void SetGlobalShadowGenerator(ShadowType* generator);

    /// The material editor slot `slot` (0..23); null when empty or outside.
    MtlBase* GetMtlSlot(int slot);
    void PutMtlToMtlEditor(MtlBase* mtl, int slot);
    /// Appends the materials of the library file `name` (MaxStandIn::saveMaterialLib's format) to `lib`, creating
    /// them through the class directory; 0 when the file cannot be read (nothing is appended then) or `lib` is null.
    int LoadMaterialLib(const MCHAR* name, MtlBaseLib* lib = nullptr);

    // User interface services; defined with the user interface and viewport code they lead to.
    void SetPickMode(PickModeCallback* mode);
    void ClearPickMode();
    PickModeCallback* GetCurPickMode();
    CommandMode* GetCommandMode();
    void SetStdCommandMode(int id);
    INode* PickNode(HWND hwnd, IPoint2 pt, PickNodeCallback* filter = nullptr);
    BOOL DoExclusionListDialog(ExclList* list, BOOL doShadows = TRUE);
    /// The material/map browser: the chosen material or map, or null with `cancel` set
    /// (MaxStandIn::scriptMaterialBrowser).
    MtlBase* DoMaterialBrowseDlg(HWND parent, DWORD flags, BOOL& newMat, BOOL& cancel);
    IActionManager* GetActionManager();
    LogSys* Log();
    BOOL ProgressStart(const MCHAR* title, BOOL dispBar, DWORD (*fn)(void*), void* arg);
    void ProgressUpdate(int percent, BOOL showPercent = TRUE, const MCHAR* title = nullptr);
    void ProgressEnd();
    BOOL GetCancel();
    void SetCancel(BOOL cancel);
    BOOL RegisterSelectFilterCallback(SelectFilterCallback* filter);
    void UnRegisterSelectFilterCallback(SelectFilterCallback* filter);
    BOOL RegisterDisplayFilterCallback(DisplayFilterCallback* filter);
    void UnRegisterDisplayFilterCallback(DisplayFilterCallback* filter);
    BOOL RegisterViewWindow(ViewWindow* window);
    BOOL UnRegisterViewWindow(ViewWindow* window);
    ViewExp& GetActiveViewExp();
    int getActiveViewportIndex();
    int getNumViewports();
    /// The view of index `i` (as getActiveViewportIndex counts); the active view for an index outside the views.
    ViewExp& getViewExp(int i);
    IRollupWindow* GetCommandPanelRollup();

private:
    DllDir mDllDir;
};

/// The core interface as object editing sees it: the same object.
class IObjParam : public Interface {};

/// The process's core interface.
Interface* GetCOREInterface();

// The later forms of the core interface are the same object.
using Interface7 = Interface;
using Interface8 = Interface;
using Interface9 = Interface;
using Interface10 = Interface;
using Interface11 = Interface;
using Interface12 = Interface;
using Interface13 = Interface;
inline Interface7* GetCOREInterface7() {
    return GetCOREInterface();
}
inline Interface10* GetCOREInterface10() {
    return GetCOREInterface();
}
inline Interface11* GetCOREInterface11() {
    return GetCOREInterface();
}
inline Interface13* GetCOREInterface13() {
    return GetCOREInterface();
}

/// Units of `type` per system unit; the same as GetCOREInterface()->GetMasterScale(type).
double GetMasterScale(int type);
/// The value (in system units) as text in the display units: generic "12.500", metric in meters
/// "0.318m", US in inches "12.500\"". The text is valid until the thread's next call.
const MCHAR* FormatUniverseValue(float value);

namespace MaxStandIn {

/// The window that GetMAXHWnd answers from now on; null (the default) when the host shows none.
void setMainWindow(HWND window);
/// Answers the material/map browser from now on with what `answer` gives for the browse flags (null: cancelled);
/// without an answer the browser is cancelled.
void scriptMaterialBrowser(std::function<MtlBase*(DWORD flags)> answer);

} // namespace MaxStandIn
