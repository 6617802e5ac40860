/*
 * Defines what the renderer's commands do and collects them into one action table. Commands with
 * preconditions test them when they run, not when the table is built: some throw, and `guarded`
 * turns the exception into an error dialog, while others show the dialog themselves and return.
 * Docking the interactive view first runs a generated MAXScript that triggers another action by
 * its menu text, and only then starts rendering.
 */
#include "VantorMax/tools/RendererActions.h"

#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/maxApi/VantorFp.h"

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/HostVersion.h"
#include "VantorMaxShared/rendererTools/RendererMaxUtils.h"

#include "tulmar/core/Exception.h"
#include "tulmarwx/MessageDialog.h"

namespace Tulmar::Vantor {

namespace {

const String TABLE_NAME = u"Vantor Renderer";
// This sentence and the next follow an action's own prefix, which ends in a line break, whether
// `guarded` joins them or the action does.
const String SELECT_RENDERER = u"Select Vantor as an active renderer first.";
const String RENDER_RUNNING = u"Rendering is already in progress.";
const String INTERNAL_ERROR_TAIL = u" This is an internal toolbar error. Please, report it to Vantor Support.";

// The lookup in `showMaterialLibrary` needs both ids and the superclass id below to match what the
// library publishes.
const Class_ID MATERIAL_LIBRARY_CLASS_ID(0x552E486E, 0x23A5460A);
const Interface_ID MATERIAL_LIBRARY_FP_ID(0x057A44DE, 0x62CE5EE5);
constexpr SClass_ID MATERIAL_LIBRARY_SUPER_CLASS_ID = 0x10E0;

void showActionError(const String& message) {
    Wx::showOkDialog(GetCOREInterface()->GetMAXHWnd(), u"Vantor Renderer Action", message, Wx::ICON_ERROR);
}

bool isVantorActive() {
    Renderer* const renderer = GetCOREInterface()->GetProductionRenderer();
    // Having no production renderer counts as not active.
    return renderer != nullptr && renderer->ClassID() == VANTOR_RENDERER_CLASS_ID;
}

bool isRenderRunning() {
    const MaxEnvironment* const environment = MaxEnvironment::instance();
    // Without an environment, no render counts as running.
    return environment != nullptr && environment->isRenderInProgress();
}

void requireVantorActive() {
    if (!isVantorActive()) {
        throw Exception(SELECT_RENDERER);
    }
}

void requireNoRender() {
    if (isRenderRunning()) {
        throw Exception(RENDER_RUNNING);
    }
}

bool activeViewportValid() {
    Interface* const core = GetCOREInterface();
    const int index = core->getActiveViewportIndex();
    // With 4 viewports the indices 0 to 3 pass, while -1 and 4 fail.
    return index >= 0 && index < core->getNumViewports();
}

/// Runs `body`, showing what it raises after the action's own sentence `prefix`.
Function<void()> guarded(String prefix, Function<void()> body) {
    // Both arguments are moved into the closure, which runs long after this call has returned.
    // `Exception` is caught first so that its own message is shown as it is; other standard
    // exceptions go through the text conversion.
    return [prefix = std::move(prefix), body = std::move(body)]() {
        try {
            body();
        } catch (const Exception& e) {
            showActionError(prefix + e.message());
        } catch (const std::exception& e) {
            showActionError(prefix + tulmarExceptionToString(e));
        }
    };
}

Function<void()> startCreation(const String& className) {
    // The name is captured by value, since the caller's string may be a temporary that is gone
    // when the button is pressed.
    return [className]() { runStartObjectCreation(className); };
}

Function<void()> runScript(const String& baseName, const String& prefix) {
    return guarded(prefix, [baseName]() {
        // The folder is looked up on each run, and a failed lookup becomes an exception so that
        // `guarded` can show its text.
        Expected<Io::Path> folder = installedScriptsDir();
        if (!folder) {
            throw Exception(folder.error());
        }
        runInstalledScript(*folder, baseName);
    });
}

void showMaterialLibrary() {
    FPInterface* const library =
        GetInterface(MATERIAL_LIBRARY_SUPER_CLASS_ID, MATERIAL_LIBRARY_CLASS_ID, MATERIAL_LIBRARY_FP_ID);
    // A missing interface, a missing description and an unknown function name all end as
    // `FP_NO_FUNCTION`, so one test covers them and `library` is not null at the call below.
    FPInterfaceDesc* const desc = library != nullptr ? library->GetDesc() : nullptr;
    const FunctionID function = desc != nullptr ? desc->FindFn(L"showBrowserIfPossible") : FP_NO_FUNCTION;
    if (function == FP_NO_FUNCTION) {
        throw Exception(u"The Vantor material library is not available: the Vantor scene objects plug-in is not "
                        u"loaded.");
    }
    FPValue show;
    show.Load(TYPE_BOOL, TRUE);
    FPParams params;
    params.params.append(show);
    library->Invoke(function, &params);
}

void dockInteractiveRendering() {
    // The checks come before the script because docking changes the viewport; a refused command
    // leaves the layout as it was.
    requireVantorActive();
    requireNoRender();
    if (!activeViewportValid()) {
        throw Exception(u"Make sure that there is not already docked an extended view.");
    }
    FPValue result;
    const std::wstring script = menuActionScript(u"Vantor Interactive").toWide();
    if (!ExecuteMAXScriptScript(script.c_str(), FALSE, &result)) {
        throw Exception(u"MAXScript execution has failed." + INTERNAL_ERROR_TAIL);
    }
    // `result.i` is meaningful only for a boolean, so the type is tested before the value.
    if (result.type != TYPE_BOOL) {
        throw Exception(u"Result of executed MAXScript is not bool value." + INTERNAL_ERROR_TAIL);
    }
    // The script gives false when no enabled action was found or when executing it reported false.
    if (result.i == 0) {
        throw Exception(u"Make sure that it is not already docked in some other viewport.");
    }
    // Comes last, since it renders into the view that the script has just docked; action 10 passes
    // false to render in the VFB.
    startInteractiveRendering(true);
}

void createCameraFromActiveView() {
    Interface* const core = GetCOREInterface();
    // The index is tested first, so the active view is not requested when there is none.
    if (!activeViewportValid() || !core->GetActiveViewExp().IsPerspView()) {
        showActionError(u"Creating VantorCam is supported only from a Perspective view.");
        return;
    }
    const TimeValue t = core->GetTime();
    // Creation and selection share one hold, which makes them a single undo step.
    theHold.Begin();
    try {
        INode* const node = createCameraFromView(core->GetActiveViewExp(), t);
        Stack<ULONG> handles;
        handles.push(node->GetHandle());
        selectNodesByHandle(handles, 0);
        core->RedrawViews(t, REDRAW_NORMAL);
    } catch (...) {
        // The hold has to be closed on this path too; the exception then travels on to `guarded`,
        // which shows it.
        theHold.Accept(L"Create VantorCam");
        throw;
    }
    theHold.Accept(L"Create VantorCam");
}

void showVfbAction() {
    // A running render is no obstacle here, unlike for the commands that start one.
    if (!isVantorActive()) {
        showActionError(u"Unable to show Vantor VFB.\n" + SELECT_RENDERER);
        return;
    }
    vantorFpInterface().showVfb(true);
}

void setupLightMix() {
    // Tests only for a running render; which renderer is active does not matter here.
    if (isRenderRunning()) {
        showActionError(u"Unable to setup Vantor Interactive LightMix.\n" + RENDER_RUNNING);
        return;
    }
    vantorFpInterface().showLightMixSetupDialog();
}

ActionDefinition action(const i32 id, const String& name, Function<void()> run) {
    return ActionDefinition{id, name, name, TABLE_NAME, std::move(run)};
}

} // namespace

String menuActionScript(const String& menuText) {
    // The search ends at the first item with a matching menu text: if that item is disabled, the
    // result is undefined and later matches are not tried. The `and` in the last line then skips
    // the execution, so the script gives false instead of failing on an undefined pair. `menuText`
    // is pasted between the quotes unchanged and must therefore be plain text without quotes or
    // backslashes.
    return u"(\n"
           u"    fn findActionIdPair menuText = (\n"
           u"        for t = 1 to actionMan.numActionTables do (\n"
           u"            local table = actionMan.getActionTable t\n"
           u"            for i = 1 to table.numActionItems do (\n"
           u"                local item = table.getActionItem i\n"
           u"                if (item.getMenuText()) == menuText do (\n"
           u"                    if not item.isEnabled do return undefined\n"
           u"                    return #(table.id, item.id)\n"
           u"                )\n"
           u"            )\n"
           u"        )\n"
           u"        undefined\n"
           u"    )\n"
           u"    local actionIdPair = findActionIdPair \"" +
           menuText +
           u"\"\n"
           u"    (actionIdPair != undefined) and (actionMan.executeAction actionIdPair[1] (actionIdPair[2] as string))\n"
           u")";
}

ActionTableImpl* buildActionTable() {
    Stack<ActionDefinition> definitions;
    // The ids are lasting: toolbar layouts and saved shortcuts refer to them, so a new command
    // needs a new id and existing ones must not be renumbered.
    definitions.push(action(0, u"Add VantorLight", startCreation(u"VantorLight")));
    definitions.push(action(1, u"Add VantorSun", startCreation(u"VantorSun")));
    definitions.push(action(2, u"Add VantorCam", startCreation(u"VantorCam")));
    definitions.push(action(3, u"Add VScatter", startCreation(u"VScatter")));
    definitions.push(action(4, u"Show unified Vantor Lister", []() { vantorFpInterface().showListerDialog(0); }));
    definitions.push(action(5, u"Add VProxy", startCreation(u"VProxy")));
    definitions.push(action(6, u"Run Vantor Proxy Exporter",
                            runScript(u"VantorProxyExporter", u"Unable to run Vantor Proxy Exporter.\n")));
    definitions.push(
        action(7, u"Run Vantor Converter", runScript(u"VantorConverter", u"Unable to run Vantor Converter.\n")));
    definitions.push(action(8, u"Open Vantor Material Library",
                            guarded(u"Unable to open Vantor Material Library.\n", showMaterialLibrary)));
    definitions.push(action(9, u"Start interactive rendering in active viewport",
                            guarded(u"Unable to dock and start interactive rendering in active viewport.\n",
                                    dockInteractiveRendering)));
    definitions.push(action(10, u"Start interactive rendering in Vantor VFB",
                            guarded(u"Unable to start interactive rendering in Vantor VFB.\n", []() {
                                // Makes the same two checks as docking, but needs neither a valid
                                // viewport nor the script.
                                requireVantorActive();
                                requireNoRender();
                                startInteractiveRendering(false);
                            })));
    definitions.push(action(11, u"Create VantorCam from active perspective view",
                            guarded(u"Unable to create VantorCam.\n", createCameraFromActiveView)));
    // Passed without `guarded`, as is action 14, because these functions show their own refusals.
    definitions.push(action(12, u"Show Vantor VFB", showVfbAction));
    definitions.push(action(13, u"Resume last render", guarded(u"Unable to resume last render.\n", []() {
                                requireVantorActive();
                                requireNoRender();
                                vantorFpInterface().resumeRender();
                            })));
    definitions.push(action(14, u"Setup Vantor Interactive LightMix", setupLightMix));
    return createActionTable(TABLE_NAME, VANTOR_ACTION_TABLE_ID, std::move(definitions), 0);
}

} // namespace Tulmar::Vantor
