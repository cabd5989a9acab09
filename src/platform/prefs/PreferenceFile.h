#pragma once
// The SQLite file behind a PreferenceStore: opens (or repairs by moving aside) prefs.sqlite in a
// data folder, loads its rows and writes changed rows in one transaction.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "prefs/PreferenceValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace dl {

class PreferenceFile {
public:
    struct Row {
        std::string key;
        PreferenceValue value;
    };

    static constexpr const char* file_name = "prefs.sqlite";

    // Creates the folder and opens the file in it. A damaged file is moved aside and a fresh one
    // started. Returns null, having logged one line, when no file can be used at all.
    static std::unique_ptr<PreferenceFile> open(const std::filesystem::path& data_dir,
                                                std::vector<Row>& loaded);

    ~PreferenceFile();
    PreferenceFile(const PreferenceFile&) = delete;
    PreferenceFile& operator=(const PreferenceFile&) = delete;

    // One transaction: begin, any number of put, then commit. A failure anywhere rolls back;
    // error_message() then says why.
    bool begin();
    bool put(std::string_view key, PreferenceValue value);
    bool commit();
    void rollback();
    std::string error_message() const;

    const std::filesystem::path& path() const { return path_; }

private:
    struct Failure {
        int code = 0;
        std::string message;
        bool usable_file = false;  // the failure is not the file's fault
    };

    explicit PreferenceFile(std::filesystem::path path) : path_(std::move(path)) {}
    bool connect(std::vector<Row>& loaded, Failure& why);
    bool load(std::vector<Row>& loaded, Failure& why);
    void disconnect();
    bool step_and_reset(sqlite3_stmt* statement);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
};

}  // namespace dl
