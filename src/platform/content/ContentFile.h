#pragma once
// Reading content files: one message naming the file for an unreadable file or bad JSON.
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace dl {

// Throws std::runtime_error "content/scenes/X.json: invalid JSON at line 3, column 7: ...".
std::shared_ptr<const nlohmann::json> read_content_file(const std::filesystem::path& file, const std::string& shown_as);

// nlohmann's message without its "[json.exception...]" prefix.
std::string plain_json_message(const std::exception& e);

}  // namespace dl
