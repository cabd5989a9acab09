/*
 * Reads a whole file into memory, parses it as JSON and returns it as a shared read-only document.
 * Failures to open, read or parse leave as std::runtime_error with a text that starts with
 * shown_as.
 */
#include "content/ContentFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace dl {

std::string plain_json_message(const std::exception& e) {
    std::string m = e.what();
    if (m.starts_with("[json.exception.")) {
        if (auto end = m.find("] "); end != std::string::npos) m.erase(0, end + 2);
    }
    return m;
}

std::shared_ptr<const nlohmann::json> read_content_file(const std::filesystem::path& file, const std::string& shown_as) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(shown_as + ": cannot be read (" + std::strerror(errno) + ")");
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file passes both stream checks and is rejected by the parser instead.
    if (in.bad()) throw std::runtime_error(shown_as + ": cannot be read");
    try {
        // Comments are allowed: content is edited by hand.
        return std::make_shared<const nlohmann::json>(nlohmann::json::parse(text.str(), nullptr, true, true));
    } catch (const nlohmann::json::parse_error& e) {
        std::string m = plain_json_message(e);
        if (m.starts_with("parse error ")) m = "invalid JSON " + m.substr(12);
        throw std::runtime_error(shown_as + ": " + m);
    }
}

}  // namespace dl
