#pragma once

// The script bridge. The stand-in runs no script language: each text is answered from the canned
// results a test or the host registered for exactly that text, and every text asked is recorded.

#include "maxsdk/FPValue.h"

#include <string>
#include <vector>

/// Runs `script`. TRUE with `result` (when given) set to the registered answer; FALSE for a
/// registered failure and for a text nobody registered, leaving `result` untouched.
BOOL ExecuteMAXScriptScript(const MCHAR* script, BOOL quietErrors = FALSE, FPValue* result = nullptr);

/// How many characters (with the terminator) filein_script_ex writes to an error buffer of unstated size.
inline constexpr int FILEIN_ERROR_MESSAGE_SIZE = 256;

/// Runs the script file `fileName`. On failure `errorMessage` (when given) receives the reason,
/// cut to `errorMessageSize` characters including the terminator; on success it becomes empty.
BOOL filein_script_ex(const MCHAR* fileName, MCHAR* errorMessage, int errorMessageSize = FILEIN_ERROR_MESSAGE_SIZE);

/// The script preferences that decide whether scenes may run the scripts embedded in them. Load
/// reads the stored preferences, Save stores this object's.
class MAXScriptPrefs {
public:
    void LoadMAXScriptPreferences();
    void SaveMAXScriptPreferences();

    /// Scripts stored in a scene run when the scene is loaded or saved.
    bool loadSaveSceneScripts = true;
    /// Persistent globals stored in a scene are restored when it is loaded.
    bool loadSavePersistentGlobals = true;
};

/// The macro recorder, which writes the user's actions into the listener as script. The stand-in
/// records no actions; it keeps the switch: each Disable needs its Enable before the recorder is
/// enabled again.
class MacroRecorder {
public:
    void Enable() {
        if (mDisabled > 0) {
            --mDisabled;
        }
    }
    void Disable() {
        ++mDisabled;
        ++mTimesDisabled;
    }
    BOOL Enabled() const { return mDisabled == 0; }

    /// Stand-in only: how often Disable was called.
    int timesDisabled() const { return mTimesDisabled; }

private:
    int mDisabled = 0;
    int mTimesDisabled = 0;
};

extern MacroRecorder* macroRecorder;

namespace MaxStandIn {

/// A script text as it was asked for.
struct ExecutedScript {
    std::wstring text;
    bool quietErrors;
};

/// Answers `script` with TRUE and `result` from now on.
void setScriptResult(const MCHAR* script, const FPValue& result);
/// Answers `script` with FALSE from now on.
void setScriptFailure(const MCHAR* script);
/// Every text ExecuteMAXScriptScript was given, in order.
const std::vector<ExecutedScript>& executedScripts();

/// Answers the script file `fileName` with success, or with failure and `errorMessage`.
void setFileInResult(const MCHAR* fileName, bool succeeds, const MCHAR* errorMessage = L"");
/// Every file filein_script_ex was given, in order.
const std::vector<std::wstring>& fileInScripts();

/// The stored script preferences.
MAXScriptPrefs& storedScriptPrefs();

/// Forgets every answer and record, restores the default preferences and enables the macro recorder.
void resetScripts();

} // namespace MaxStandIn
