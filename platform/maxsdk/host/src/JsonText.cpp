#include "JsonText.h"

#include <algorithm>

namespace MaxHost {

std::string parseJson(const std::string& text, const std::string& what, nlohmann::json& value) {
    try {
        value = nlohmann::json::parse(text);
        return "";
    } catch (const nlohmann::json::parse_error& error) {
        // The parser counts the bytes it read; the last one is where the text goes wrong.
        const size_t at = std::min<size_t>(error.byte > 0 ? error.byte - 1 : 0, text.size());
        const size_t newline = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
        const size_t lineStart = newline == std::string::npos ? 0 : newline + 1;
        const auto line = 1 + std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n');
        std::string reason = what + " is not valid JSON at line " + std::to_string(line) + ", column " +
                             std::to_string(at - lineStart + 1);
        // What the parser found follows the position in its own message.
        const std::string message = error.what();
        if (const size_t column = message.find("column "); column != std::string::npos) {
            if (const size_t detail = message.find(": ", column); detail != std::string::npos) {
                reason += message.substr(detail);
            }
        }
        return reason;
    } catch (const nlohmann::json::exception& error) {
        // Well-formed text the parser still refuses (a number beyond the range of a double, say) has no position.
        const std::string message = error.what();
        const size_t detail = message.find("] ");
        return what + " is not valid JSON: " + (detail == std::string::npos ? message : message.substr(detail + 2));
    }
}

} // namespace MaxHost
