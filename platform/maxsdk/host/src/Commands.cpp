/*
 * Carries out a list of JSON commands against the running host: calls of published functions,
 * actions, and edits or queries of nodes, parameters, the time and sample slots. runCommands
 * parses the text and hands each entry to runCommand, which picks a handler by the key it finds.
 * The handlers share one convention: the returned string is the reason for a failure and empty
 * means success, while the text to print goes through `result`. The scene, reached through the
 * core interface, is what one command leaves behind for the next, so the order of the list
 * matters.
 */
#include "Commands.h"

#include "JsonText.h"
#include "Render.h"
#include "Session.h"

#include <maxsdk/Actions.h>
#include <maxsdk/DllDir.h>
#include <maxsdk/Exceptions.h>
#include <maxsdk/FunctionPublishing.h>
#include <maxsdk/INode.h>
#include <maxsdk/Interface.h>
#include <maxsdk/PickMode.h>
#include <maxsdk/SceneText.h>

#include <tulmar/thread/MainThread.h>

#include <cstdint>

#include <sstream>

namespace MaxHost {

namespace {

using nlohmann::json;

} // namespace

// The key names the type and the JSON kind of the value must agree with it. {"int": 2.0} is
// refused because 2.0 is not stored as an integer, while {"float": 2} is accepted because
// is_number holds for whole numbers too. `value` is loaded only on a match, so on false it is as
// the caller passed it.
bool readTypedValue(const json& argument, FPValue& value) {
    // Exactly one entry is required: an empty object has no first entry for the iterator below to
    // read, and with two the type would be ambiguous.
    if (!argument.is_object() || argument.size() != 1) {
        return false;
    }
    // Held by an iterator that lives on: the items view's proxy is gone at the end of its statement.
    const json::const_iterator entry = argument.begin();
    const std::string& type = entry.key();
    const json& given = entry.value();
    if (type == "int" && given.is_number_integer()) {
        value.Load(TYPE_INT, given.get<int>());
    } else if (type == "float" && given.is_number()) {
        value.Load(TYPE_FLOAT, given.get<double>());
    } else if (type == "bool" && given.is_boolean()) {
        value.Load(TYPE_BOOL, given.get<bool>() ? TRUE : FALSE);
    } else if (type == "string" && given.is_string()) {
        const std::wstring text = MaxStandIn::fromUtf8(given.get<std::string>());
        value.Load(TYPE_STRING, text.c_str());
    } else {
        return false;
    }
    return true;
}

namespace {

// Gives the type name followed by the value, such as "int 5" or "bool true". The type selects
// which member is read, because the members share storage and only the one that was loaded has a
// meaning.
std::string describe(const FPValue& result) {
    std::ostringstream text;
    switch (int(result.type)) {
    case TYPE_VOID:
        // The same word that commands without a value of their own report.
        return "done";
    case TYPE_INT:
        text << "int " << result.i;
        break;
    case TYPE_BOOL:
        text << "bool " << (result.i ? "true" : "false");
        break;
    case TYPE_FLOAT:
        text << "float " << result.f;
        break;
    case TYPE_DOUBLE:
        text << "double " << result.dbl;
        break;
    case TYPE_STRING:
    case TYPE_FILENAME:
        // A null string is printed as an empty one, since toUtf8 is handed a wide literal in its
        // place.
        text << "string " << MaxStandIn::toUtf8(result.s ? result.s : L"");
        break;
    default:
        // A type without a case is told by its number alone; the call still counts as a success.
        text << "value of type " << int(result.type);
    }
    return text.str();
}

// Checks the names and arguments first, then invokes the function, so a malformed command never
// reaches the plug-in. `result` is written only after FPS_OK; each earlier return carries a reason
// instead.
std::string callFunction(const json& command, const Session& session, std::string& result) {
    if (!command["interface"].is_string() || !command.contains("function") ||
        !command["function"].is_number_integer()) {
        return "it needs an \"interface\" name and a whole-number \"function\" id";
    }
    const std::string name = command["interface"].get<std::string>();
    FPInterface* fpi = session.findInterface(name);
    if (!fpi) {
        return "no interface named \"" + name + "\" is published";
    }
    FPParams params;
    // A command without "arguments" calls the function with an empty list. The empty list is a
    // named constant so that both arms of the conditional below are const lvalues and `arguments`
    // refers to the command's own list without copying it.
    const json none = json::array();
    const json& arguments = command.contains("arguments") ? command["arguments"] : none;
    if (!arguments.is_array()) {
        return "\"arguments\" is not a list";
    }
    for (size_t i = 0; i < arguments.size(); ++i) {
        FPValue value;
        if (!readTypedValue(arguments[i], value)) {
            // Positions are told from one: a bad entry at index 0 is "argument 1".
            return "argument " + std::to_string(i + 1) +
                   " is not one of {\"int\": N}, {\"float\": X}, {\"bool\": B}, {\"string\": S}";
        }
        params.params.append(value);
    }
    const FunctionID fid = command["function"].get<FunctionID>();
    FPValue value;
    FPStatus status = FPS_FAIL;
    // Invoke runs plug-in code, so whatever it throws is turned into the reason for this command's
    // failure. Left alone, the exception would unwind through runCommands and the message would
    // lose the command's number.
    try {
        status = fpi->Invoke(fid, value, &params);
    } catch (const MaxSDK::Util::Exception& e) {
        return "function " + std::to_string(fid) + " of \"" + name + "\" failed: " + MaxStandIn::toUtf8(e.GetMessage());
    } catch (const std::exception& e) {
        return "function " + std::to_string(fid) + " of \"" + name + "\" raised an exception: " + e.what();
    } catch (...) {
        return "function " + std::to_string(fid) + " of \"" + name + "\" raised an exception";
    }
    // An unknown id is told apart from a function that was found but failed, as the first usually
    // means a mistake in the command file.
    if (status == FPS_NO_SUCH_FUNCTION) {
        return "\"" + name + "\" has no function " + std::to_string(fid);
    }
    if (status != FPS_OK) {
        return "function " + std::to_string(fid) + " of \"" + name + "\" failed";
    }
    result = describe(value);
    return "";
}

std::string runAction(const json& command, std::string& result) {
    if (!command["actionTable"].is_number_integer() || !command.contains("action") ||
        !command["action"].is_number_integer()) {
        return "it needs a whole-number \"actionTable\" and \"action\"";
    }
    const int table = command["actionTable"].get<int>();
    const int action = command["action"].get<int>();
    // ExecuteAction answers only with yes or no, so the table is looked up first to give an
    // unregistered table its own message.
    if (!GetActionManager()->FindTable(table)) {
        return "no action table " + std::to_string(table) + " is registered";
    }
    BOOL ran = FALSE;
    try {
        ran = GetActionManager()->ExecuteAction(table, action);
    } catch (...) {
        return "action " + std::to_string(action) + " of table " + std::to_string(table) + " raised an exception";
    }
    if (!ran) {
        return "action " + std::to_string(action) + " of table " + std::to_string(table) +
               " is missing, disabled or did not run";
    }
    result = "done";
    return "";
}

/// The node a command's `key` names, or null with the reason.
INode* namedNode(const json& command, const char* key, std::string& error) {
    // Looking up a missing key of a const JSON object is undefined, so each key is asked for first.
    if (!command.contains(key) || !command[key].is_string()) {
        error = std::string("\"") + key + "\" is not a node name";
        return nullptr;
    }
    const std::string name = command[key].get<std::string>();
    INode* node = GetCOREInterface()->GetINodeByName(MaxStandIn::fromUtf8(name).c_str());
    if (!node) {
        error = "no node is named \"" + name + "\"";
    }
    return node;
}

/// {"set": NAME, "object": OBJECT or "node": NODE, "value": V}: a node's parameters are its object's.
std::string setValue(const json& command, const NamedObjects& named) {
    // The two contains calls are equal when both keys are given or neither is, so this refuses
    // both cases and leaves exactly one source for the target.
    if (!command["set"].is_string() || !command.contains("value") ||
        command.contains("object") == command.contains("node")) {
        return "it needs a parameter name (\"set\"), a \"value\" and either an \"object\" or a \"node\"";
    }
    ReferenceTarget* target = nullptr;
    if (command.contains("object")) {
        const auto found = command.contains("object") && command["object"].is_string()
                               ? named.find(command["object"].get<std::string>())
                               : named.end();
        if (found == named.end()) {
            return "\"object\" names no object of the scene description";
        }
        target = found->second;
    } else {
        std::string error;
        INode* node = namedNode(command, "node", error);
        if (!node) {
            return error;
        }
        target = node->GetObjectRef();
    }
    // The value is set at the current time, so a "time" command earlier in the list decides which
    // moment this one applies to.
    return setParameter(target, command["set"].get<std::string>(), command["value"], named,
                        GetCOREInterface()->GetTime());
}

/// {"node": NODE, "transform": rows}: the node's world transform at the current time.
std::string setTransform(const json& command) {
    std::string error;
    INode* node = namedNode(command, "node", error);
    if (!node) {
        return error;
    }
    // Filled row by row and given to the node only after all four rows have passed, so a bad last
    // row leaves the node where it was. The fourth row is the position: rows [1,0,0], [0,1,0],
    // [0,0,1], [10,0,0] put the node at x = 10 without rotation or scaling.
    Matrix3 tm;
    const json& rows = command["transform"];
    for (size_t row = 0; row < 4; ++row) {
        // When the outer list has the wrong shape a null value stands in for the row. The list is
        // then never indexed past its end, and the one check below covers both kinds of error.
        const json& values = rows.is_array() && rows.size() == 4 ? rows[row] : json();
        if (!values.is_array() || values.size() != 3 || !values[0].is_number() || !values[1].is_number() ||
            !values[2].is_number()) {
            return "\"transform\" is not four rows of three numbers";
        }
        tm.SetRow(int(row), Point3(values[0].get<float>(), values[1].get<float>(), values[2].get<float>()));
    }
    node->SetNodeTM(GetCOREInterface()->GetTime(), tm);
    return "";
}

/// {"addNode": NAME, "object": OBJECT}: a new node under the root holding an object of the description.
std::string addNode(const json& command, const NamedObjects& named) {
    if (!command["addNode"].is_string() || command["addNode"].get<std::string>().empty()) {
        return "\"addNode\" is not a node name";
    }
    const std::wstring name = MaxStandIn::fromUtf8(command["addNode"].get<std::string>());
    Interface* ip = GetCOREInterface();
    // Later commands find nodes by name, so a second node of the same name would make them
    // ambiguous. The check comes before the creation so that a refused command adds nothing.
    if (ip->GetINodeByName(name.c_str())) {
        return "a node is already named \"" + command["addNode"].get<std::string>() + "\"";
    }
    const auto found = command.contains("object") && command["object"].is_string()
                           ? named.find(command["object"].get<std::string>())
                           : named.end();
    // Null for a missing or unknown name and also for a described object that is not an Object,
    // which a node cannot hold; the message below covers both.
    auto* object = found == named.end() ? nullptr : dynamic_cast<Object*>(found->second);
    if (!object) {
        return "\"object\" names no object of the scene description that a node can hold";
    }
    INode* node = ip->CreateObjectNode(object);
    node->SetName(name.c_str());
    return "";
}

/// {"cloneNode": NODE, "name": COPY}: a copy of the node (`Interface::CloneNodes`, as a script's copy makes one),
/// renamed to `name` when given, which must be free.
std::string cloneNode(const json& command, std::string& result) {
    std::string error;
    INode* node = namedNode(command, "cloneNode", error);
    if (!node) {
        return error;
    }
    Interface* ip = GetCOREInterface();
    const bool named = command.contains("name");
    // The new name is checked for form and for being free before anything is cloned; otherwise a
    // refused command would already have left a copy in the scene.
    if (named && (!command["name"].is_string() || command["name"].get<std::string>().empty())) {
        return "\"name\" is not a node name";
    }
    if (named && ip->GetINodeByName(MaxStandIn::fromUtf8(command["name"].get<std::string>()).c_str())) {
        return "a node is already named \"" + command["name"].get<std::string>() + "\"";
    }
    INodeTab nodes;
    nodes.SetCount(1);
    nodes[0] = node;
    INodeTab copies;
    Point3 offset(0.f, 0.f, 0.f);
    // One node goes in, so exactly one copy is expected; the uses of copies[0] below rely on this.
    if (!ip->CloneNodes(nodes, offset, false, NODE_COPY, nullptr, &copies) || copies.Count() != 1) {
        return "the node was not cloned";
    }
    if (named) {
        copies[0]->SetName(MaxStandIn::fromUtf8(command["name"].get<std::string>()).c_str());
    }
    // Read back from the copy, so the line shows the name it really has, also when the command
    // gave none. Later commands can use that name.
    result = "node " + MaxStandIn::toUtf8(copies[0]->GetName());
    return "";
}

/// {"target": NODE}: the node's target (`INode::GetTarget`, as a script's `$node.target`); a node without one fails.
std::string nodeTarget(const json& command, std::string& result) {
    std::string error;
    INode* node = namedNode(command, "target", error);
    if (!node) {
        return error;
    }
    INode* target = node->GetTarget();
    if (!target) {
        return "\"" + command["target"].get<std::string>() + "\" has no target";
    }
    result = "node " + MaxStandIn::toUtf8(target->GetName());
    return "";
}

std::string deleteNode(const json& command) {
    std::string error;
    // namedNode sets `error` whenever it returns null and leaves it empty otherwise, so returning
    // `error` at the end serves both outcomes.
    INode* node = namedNode(command, "deleteNode", error);
    if (node) {
        GetCOREInterface()->DeleteNode(node);
    }
    return error;
}

std::string setTime(const json& command) {
    if (!command["time"].is_number_integer()) {
        return "\"time\" is not a whole number of ticks";
    }
    // A whole number can still be too large for a TimeValue; readTicks gives no value then, and
    // the time stays unchanged.
    const std::optional<TimeValue> t = readTicks(command["time"]);
    if (!t) {
        return "\"time\" is out of range";
    }
    GetCOREInterface()->SetTime(*t);
    return "";
}

/// {"renderSlot": N, "output": FILE}: the preview of a material editor sample slot, saved to FILE.
std::string renderSlot(const json& command, const Session& session, std::ostream& out, std::string& result) {
    if (!command["renderSlot"].is_number_integer() || !command.contains("output") || !command["output"].is_string()) {
        return "it needs a whole-number \"renderSlot\" and an \"output\" file name";
    }
    return renderSampleSlot(command["renderSlot"].get<int>(), command["output"].get<std::string>(), session, out,
                            result);
}

/// {"createByMouse": {"class": NAME ...}, "name": NODE}: an object created by the next mouse
/// sequence of the answer file.
std::string createByMouse(const json& command, std::string& result) {
    const bool named = command.contains("name");
    if (named && (!command["name"].is_string() || command["name"].get<std::string>().empty())) {
        return "\"name\" is not a node name";
    }
    Interface* ip = GetCOREInterface();
    const std::string name = named ? command["name"].get<std::string>() : "";
    // Asked before the mouse sequence is used, so that a taken name does not cost an answer or
    // create an object.
    if (named && ip->GetINodeByName(MaxStandIn::fromUtf8(name).c_str())) {
        return "a node is already named \"" + name + "\"";
    }
    const json& entry = command["createByMouse"];
    if (!entry.is_object()) {
        return "\"createByMouse\" does not name a class as a scene description's object does";
    }
    std::string error;
    ClassEntry* cls = findClass(entry, ip->GetDllDir().ClassDir(), "createByMouse", error);
    if (!cls) {
        return error;
    }
    const MaxStandIn::MouseCreation made = MaxStandIn::createByMouse(cls->CD());
    // An aborted creation is a valid outcome, not a failure: the command reports "aborted", the
    // name is not used and the following commands still run. It must be tested before the node,
    // whose absence is otherwise an error.
    if (made.aborted) {
        result = "aborted";
        return "";
    }
    if (!made.node) {
        return "creating by mouse: " + MaxStandIn::toUtf8(made.error);
    }
    if (named) {
        made.node->SetName(MaxStandIn::fromUtf8(name).c_str());
    }
    result = "node " + MaxStandIn::toUtf8(made.node->GetName());
    return "";
}

// The first key found in this order decides: a command with both "set" and "time" sets a parameter
// and its "time" is ignored. Handlers index their own key of the const object without asking
// whether it exists, which holds only because it was found here. A new command therefore needs its
// contains check here, and a key that no earlier check catches.
std::string runCommand(const json& command, const Session& session, const NamedObjects& named, std::ostream& out,
                       std::string& result) {
    if (!command.is_object()) {
        return "it is not a JSON object";
    }
    // Preset for the handlers that take no `result`; the others overwrite it when they have
    // something to tell.
    result = "done";
    if (command.contains("interface")) {
        return callFunction(command, session, result);
    }
    if (command.contains("actionTable")) {
        return runAction(command, result);
    }
    if (command.contains("set")) {
        return setValue(command, named);
    }
    if (command.contains("transform")) {
        return setTransform(command);
    }
    if (command.contains("addNode")) {
        return addNode(command, named);
    }
    if (command.contains("deleteNode")) {
        return deleteNode(command);
    }
    if (command.contains("cloneNode")) {
        return cloneNode(command, result);
    }
    if (command.contains("target")) {
        return nodeTarget(command, result);
    }
    if (command.contains("time")) {
        return setTime(command);
    }
    if (command.contains("renderSlot")) {
        return renderSlot(command, session, out, result);
    }
    if (command.contains("createByMouse")) {
        return createByMouse(command, result);
    }
    return "it is none of a function call (\"interface\"), an action (\"actionTable\"), a parameter (\"set\"), a "
           "transform (\"transform\"), a new node (\"addNode\"), a deletion (\"deleteNode\"), a copy "
           "(\"cloneNode\"), a node's target (\"target\"), a time (\"time\"), a sample slot render (\"renderSlot\") "
           "or a creation by mouse (\"createByMouse\")";
}

} // namespace

// Stops at the first failure. If the second of three commands fails, the line for the first has
// been printed and its changes stay, the returned reason starts with "command 2: ", and the third
// is not run.
std::string runCommands(const std::string& text, const Session& session, const NamedObjects& named, std::ostream& out) {
    json file;
    if (std::string error = parseJson(text, "the command file", file); !error.empty()) {
        return error;
    }
    if (!file.is_object() || !file.contains("commands") || !file["commands"].is_array()) {
        return "the command file has no \"commands\" list";
    }
    const json& commands = file["commands"];
    for (size_t i = 0; i < commands.size(); ++i) {
        std::string result;
        const std::string error = runCommand(commands[i], session, named, out, result);
        // Jobs the command queued for the main thread run before the next command.
        Tulmar::pumpMainThread();
        // Looked at only after the queue was pumped, so jobs queued by a failing command run as
        // well.
        if (!error.empty()) {
            return "command " + std::to_string(i + 1) + ": " + error;
        }
        out << "command\t" << i + 1 << '\t' << result << '\n';
        // The material editor shows what the command changed.
        refreshSampleSlots(out);
    }
    return "";
}

} // namespace MaxHost
