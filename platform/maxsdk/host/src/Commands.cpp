#include "Commands.h"

#include "Session.h"

#include <maxsdk/Actions.h>
#include <maxsdk/Exceptions.h>
#include <maxsdk/FunctionPublishing.h>
#include <maxsdk/SceneText.h>

#include <nlohmann/json.hpp>

#include <sstream>

namespace MaxHost {

namespace {

using nlohmann::json;

/// One typed argument, {"int": 2}, {"float": 0.5}, {"bool": true} or {"string": "text"}; false when
/// it is none of them.
bool readArgument(const json& argument, FPValue& value) {
    if (!argument.is_object() || argument.size() != 1) {
        return false;
    }
    const auto& [type, given] = *argument.items().begin();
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

std::string describe(const FPValue& result) {
    std::ostringstream text;
    switch (int(result.type)) {
    case TYPE_VOID:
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
        text << "string " << MaxStandIn::toUtf8(result.s ? result.s : L"");
        break;
    default:
        text << "value of type " << int(result.type);
    }
    return text.str();
}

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
    const json none = json::array();
    const json& arguments = command.contains("arguments") ? command["arguments"] : none;
    if (!arguments.is_array()) {
        return "\"arguments\" is not a list";
    }
    for (size_t i = 0; i < arguments.size(); ++i) {
        FPValue value;
        if (!readArgument(arguments[i], value)) {
            return "argument " + std::to_string(i + 1) +
                   " is not one of {\"int\": N}, {\"float\": X}, {\"bool\": B}, {\"string\": S}";
        }
        params.params.append(value);
    }
    const FunctionID fid = command["function"].get<FunctionID>();
    FPValue value;
    FPStatus status = FPS_FAIL;
    try {
        status = fpi->Invoke(fid, value, &params);
    } catch (const MaxSDK::Util::Exception& e) {
        return "function " + std::to_string(fid) + " of \"" + name + "\" failed: " + MaxStandIn::toUtf8(e.GetMessage());
    } catch (const std::exception& e) {
        return "function " + std::to_string(fid) + " of \"" + name + "\" raised an exception: " + e.what();
    } catch (...) {
        return "function " + std::to_string(fid) + " of \"" + name + "\" raised an exception";
    }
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

} // namespace

std::string runCommands(const std::string& text, const Session& session, std::ostream& out) {
    const json file = json::parse(text, nullptr, false);
    if (file.is_discarded()) {
        return "the command file is not valid JSON";
    }
    if (!file.is_object() || !file.contains("commands") || !file["commands"].is_array()) {
        return "the command file has no \"commands\" list";
    }
    const json& commands = file["commands"];
    for (size_t i = 0; i < commands.size(); ++i) {
        const json& command = commands[i];
        std::string result;
        std::string error;
        if (command.is_object() && command.contains("interface")) {
            error = callFunction(command, session, result);
        } else if (command.is_object() && command.contains("actionTable")) {
            error = runAction(command, result);
        } else {
            error = "it is neither a function call (\"interface\") nor an action (\"actionTable\")";
        }
        if (!error.empty()) {
            return "command " + std::to_string(i + 1) + ": " + error;
        }
        out << "command\t" << i + 1 << '\t' << result << '\n';
    }
    return "";
}

} // namespace MaxHost
