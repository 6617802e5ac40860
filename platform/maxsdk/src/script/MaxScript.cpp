/*
 * Answers script calls from tables filled in advance instead of running any script. The setters
 * store an answer under the exact script text or file name, and the two execute functions look it
 * up and log the call. Answers, logs and preferences share one state that lasts until
 * resetScripts, and access to it is not locked.
 */
#include "maxsdk/MaxScript.h"

#include <algorithm>
#include <map>

namespace {

struct ScriptAnswer {
    bool succeeds = false;
    FPValue result;
};

struct FileInAnswer {
    bool succeeds = false;
    std::wstring errorMessage;
};

struct ScriptState {
    std::map<std::wstring, ScriptAnswer> answers;
    std::vector<MaxStandIn::ExecutedScript> executed;
    std::map<std::wstring, FileInAnswer> fileInAnswers;
    std::vector<std::wstring> fileIns;
    MAXScriptPrefs prefs;
};

ScriptState& state() {
    // Created on first use, so it is ready even for calls made while other static objects are
    // being set up.
    static ScriptState scripts;
    return scripts;
}

void writeMessage(MCHAR* buffer, const int size, const std::wstring& message) {
    if (!buffer || size <= 0) {
        return;
    }
    // The size includes the terminator: with size 4, "Failed" becomes "Fai".
    const size_t count = std::min(message.size(), size_t(size - 1));
    std::copy_n(message.begin(), count, buffer);
    buffer[count] = L'\0';
}

MacroRecorder theMacroRecorder;

} // namespace

MacroRecorder* macroRecorder = &theMacroRecorder;

BOOL ExecuteMAXScriptScript(const MCHAR* script, const BOOL quietErrors, FPValue* result) {
    if (!script) {
        return FALSE;
    }
    ScriptState& scripts = state();
    // Logged before the lookup, so scripts without an answer appear too.
    scripts.executed.push_back({script, quietErrors != FALSE});
    const auto answer = scripts.answers.find(script);
    // An unknown script and a prepared failure look the same to the caller, and result is left
    // untouched.
    if (answer == scripts.answers.end() || !answer->second.succeeds) {
        return FALSE;
    }
    if (result) {
        *result = answer->second.result;
    }
    return TRUE;
}

BOOL filein_script_ex(const MCHAR* fileName, MCHAR* errorMessage, const int errorMessageSize) {
    if (!fileName) {
        writeMessage(errorMessage, errorMessageSize, L"No script file was given.");
        return FALSE;
    }
    ScriptState& scripts = state();
    scripts.fileIns.emplace_back(fileName);
    const auto answer = scripts.fileInAnswers.find(fileName);
    if (answer == scripts.fileInAnswers.end()) {
        writeMessage(errorMessage, errorMessageSize, L"Cannot run the script file " + std::wstring(fileName) + L".");
        return FALSE;
    }
    // Success writes an empty message, so the buffer keeps no older text.
    writeMessage(errorMessage, errorMessageSize, answer->second.succeeds ? L"" : answer->second.errorMessage);
    return answer->second.succeeds ? TRUE : FALSE;
}

void MAXScriptPrefs::LoadMAXScriptPreferences() {
    *this = state().prefs;
}

void MAXScriptPrefs::SaveMAXScriptPreferences() {
    state().prefs = *this;
}

namespace MaxStandIn {

void setScriptResult(const MCHAR* script, const FPValue& result) {
    state().answers[script ? script : L""] = {true, result};
}

void setScriptFailure(const MCHAR* script) {
    state().answers[script ? script : L""] = {false, FPValue()};
}

const std::vector<ExecutedScript>& executedScripts() {
    return state().executed;
}

void setFileInResult(const MCHAR* fileName, const bool succeeds, const MCHAR* errorMessage) {
    state().fileInAnswers[fileName ? fileName : L""] = {succeeds, errorMessage ? errorMessage : L""};
}

const std::vector<std::wstring>& fileInScripts() {
    return state().fileIns;
}

MAXScriptPrefs& storedScriptPrefs() {
    return state().prefs;
}

void resetScripts() {
    // Assigned in place, so macroRecorder and the references returned by executedScripts,
    // fileInScripts and storedScriptPrefs stay valid and show the cleared state.
    state() = ScriptState();
    theMacroRecorder = MacroRecorder();
}

} // namespace MaxStandIn
