#include "Answers.h"

#include "Commands.h"
#include "JsonText.h"

#include <maxsdk/ExclList.h>
#include <maxsdk/FunctionPublishing.h>
#include <maxsdk/INode.h>
#include <maxsdk/Interface.h>
#include <maxsdk/MaxScript.h>
#include <maxsdk/PickMode.h>
#include <maxsdk/SceneText.h>

#include <windows.h>

#include <nlohmann/json.hpp>

#include <map>
#include <vector>

namespace MaxHost {

namespace {

using nlohmann::json;

/// The answer file as a JSON object, or the reason.
std::string parse(const std::string& text, json& file) {
    if (std::string error = parseJson(text, "the answer file", file); !error.empty()) {
        return error;
    }
    if (!file.is_object()) {
        return "the answer file is not a JSON object";
    }
    // Unknown keys are refused rather than skipped, so a misspelt entry such as "pick" shows up as
    // an error. Both phases accept all five keys, though each uses only its own.
    for (const auto& [key, value] : file.items()) {
        if (key != "messageBoxes" && key != "scripts" && key != "picks" && key != "exclusionDialog" && key != "mouse") {
            return "the answer file has an unknown entry \"" + key + "\"";
        }
    }
    return "";
}

/// The list under `key` (empty when absent), or the reason.
std::string list(const json& file, const char* key, json& items) {
    // A key that is present with null is not a list and is refused; only a missing key gives the
    // empty list.
    items = file.contains(key) ? file[key] : json::array();
    return items.is_array() ? "" : std::string("\"") + key + "\" is not a list";
}

/// One mouse sequence: steps {"point": [x, y]}, {"move": ...}, {"freeMove": ...} or {"abort": ...}
/// in window coordinates of the active view. False when it has another form.
bool readMouseSequence(const json& given, MaxStandIn::MouseSteps& steps) {
    static const std::map<std::string, int> messages{
        {"point", MOUSE_POINT}, {"move", MOUSE_MOVE}, {"freeMove", MOUSE_FREEMOVE}, {"abort", MOUSE_ABORT}};
    if (!given.is_array()) {
        return false;
    }
    for (const json& step : given) {
        // Exactly one key per step, since the entry at begin() is the only one looked at.
        if (!step.is_object() || step.size() != 1) {
            return false;
        }
        // Held by an iterator that lives on: the items view's proxy is gone at the end of its statement.
        const json::const_iterator entry = step.begin();
        const std::string& kind = entry.key();
        const json& at = entry.value();
        const auto message = messages.find(kind);
        if (message == messages.end() || !at.is_array() || at.size() != 2 || !at[0].is_number_integer() ||
            !at[1].is_number_integer()) {
            return false;
        }
        // A step {"move": [10, 20]} becomes MOUSE_MOVE with IPoint2(10, 20). Steps added before a
        // bad one stay in the output, so a caller has to discard them when the result is false.
        steps.emplace_back(message->second, IPoint2(at[0].get<int>(), at[1].get<int>()));
    }
    return true;
}

/// Nodes by name, or the reason.
std::string nodes(const json& names, const char* where, std::vector<INode*>& found) {
    for (const json& name : names) {
        // The is_string test comes first because get<std::string>() throws on any other JSON type.
        INode* node = name.is_string()
                          ? GetCOREInterface()->GetINodeByName(MaxStandIn::fromUtf8(name.get<std::string>()).c_str())
                          : nullptr;
        if (!node) {
            return std::string(where) + ": " +
                   (name.is_string() ? "no node is named \"" + name.get<std::string>() + "\""
                                     : std::string("a node name is not a text"));
        }
        // Nodes keep the order of the names, and a name given twice is added twice.
        found.push_back(node);
    }
    return "";
}

} // namespace

std::string feedEarlyAnswers(const std::string& text) {
    json file;
    json boxes;
    json scripts;
    if (std::string error = parse(text, file); !error.empty()) {
        return error;
    }
    if (std::string error = list(file, "messageBoxes", boxes); !error.empty()) {
        return error;
    }
    if (std::string error = list(file, "scripts", scripts); !error.empty()) {
        return error;
    }
    // Everything is checked before anything is fed, so that a refused file leaves no answers behind.
    for (const json& answer : boxes) {
        if (!answer.is_number_integer() || answer.get<int>() < IDOK || answer.get<int>() > IDNO) {
            return "\"messageBoxes\" holds an answer that is not a button id from 1 (IDOK) to 7 (IDNO)";
        }
    }
    // Both run parallel to scripts by index: the checking loop fills them and the feeding loop at
    // the end reads them, so no result is converted twice.
    std::vector<FPValue> results(scripts.size());
    std::vector<bool> failing(scripts.size());
    for (size_t i = 0; i < scripts.size(); ++i) {
        const json& entry = scripts[i];
        // Only the literal true counts: with "fails": false or "fails": 1 the entry still needs a
        // typed result.
        const bool fails = entry.is_object() && entry.contains("fails") && entry["fails"] == true;
        failing[i] = fails;
        // Converting the result is part of the check, and results[i] is filled on the way. A
        // failing entry needs no result, and one given anyway is not looked at.
        if (!entry.is_object() || !entry.contains("script") || !entry["script"].is_string() ||
            (!fails && (!entry.contains("result") || !readTypedValue(entry["result"], results[i])))) {
            return "script answer " + std::to_string(i + 1) +
                   " needs a \"script\" text and a typed \"result\" (or \"fails\": true)";
        }
    }
    json mouse;
    if (std::string error = list(file, "mouse", mouse); !error.empty()) {
        return error;
    }
    std::vector<MaxStandIn::MouseSteps> sequences(mouse.size());
    for (size_t i = 0; i < mouse.size(); ++i) {
        if (!readMouseSequence(mouse[i], sequences[i])) {
            return "mouse sequence " + std::to_string(i + 1) +
                   " is not a list of steps {\"point\"|\"move\"|\"freeMove\"|\"abort\": [x, y]}";
        }
    }
    // No step from here on returns an error, which is what keeps the feeding all or nothing.
    for (const json& answer : boxes) {
        WinApiStandIn_QueueMessageBoxAnswer(answer.get<int>());
    }
    for (const MaxStandIn::MouseSteps& steps : sequences) {
        MaxStandIn::queueMouseSequence(steps);
    }
    for (size_t i = 0; i < scripts.size(); ++i) {
        const std::wstring script = MaxStandIn::fromUtf8(scripts[i]["script"].get<std::string>());
        if (failing[i]) {
            MaxStandIn::setScriptFailure(script.c_str());
        } else {
            MaxStandIn::setScriptResult(script.c_str(), results[i]);
        }
    }
    return "";
}

std::string feedSceneAnswers(const std::string& text) {
    json file;
    json picks;
    if (std::string error = parse(text, file); !error.empty()) {
        return error;
    }
    if (std::string error = list(file, "picks", picks); !error.empty()) {
        return error;
    }
    std::vector<INode*> picked;
    if (std::string error = nodes(picks, "\"picks\"", picked); !error.empty()) {
        return error;
    }
    // An explicit null is treated like a missing entry: dialog is null in both cases and no dialog
    // outcome is scripted.
    const json dialog = file.contains("exclusionDialog") ? file["exclusionDialog"] : json();
    const json none = json::array();
    // A const json must not be indexed with a key it lacks, hence the contains tests. The empty
    // list is a named object so that this reference has something lasting to bind to.
    const json& listed = dialog.is_object() && dialog.contains("nodes") ? dialog["nodes"] : none;
    const bool ok = dialog.is_object() && dialog.contains("ok") && dialog["ok"] == true;
    const bool include = dialog.is_object() && dialog.contains("include") && dialog["include"] == true;
    std::vector<INode*> listedNodes;
    if (!dialog.is_null()) {
        if (!dialog.is_object() || !listed.is_array()) {
            return "\"exclusionDialog\" needs \"ok\" and a list of \"nodes\"";
        }
        if (std::string error = nodes(listed, "\"exclusionDialog\"", listedNodes); !error.empty()) {
            return error;
        }
    }
    // An empty pick list makes no call, so it does not replace nodes placed earlier.
    if (!picked.empty()) {
        MaxStandIn::placeNodesUnder(picked);
    }
    if (!dialog.is_null()) {
        MaxStandIn::scriptExclusionDialog(ok, listedNodes, include);
    }
    return "";
}

void takeBackSceneAnswers() {
    MaxStandIn::placeNodesUnder({});
    // Sequences no creation used would otherwise answer a later run's creations.
    MaxStandIn::clearMouseSequences();
    // A cancelled dialog leaves the list alone, as no script does.
    MaxStandIn::scriptExclusionDialog(false);
}

} // namespace MaxHost
