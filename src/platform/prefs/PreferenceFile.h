#pragma once
// The SQLite file behind a PreferenceStore: opens prefs.sqlite in a data folder once it is known
// to be a store of ours that can be written, loads its rows and writes changed rows in one
// transaction.
#include <chrono>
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
    // How long opening waits for another program that is writing the file.
    static constexpr std::chrono::milliseconds open_wait{5000};

    // Creates the folder and opens the file in it. Only a file SQLite itself reports as damaged
    // is moved aside and a fresh one started; one that is read-only, unreadable, in use, from a
    // newer version or not a store at all is left exactly as it is. Returns null, having logged
    // one line, when no file can be used.
    static std::unique_ptr<PreferenceFile> open(const std::filesystem::path& data_dir,
                                                std::vector<Row>& loaded);

    ~PreferenceFile();
    PreferenceFile(const PreferenceFile&) = delete;
    PreferenceFile& operator=(const PreferenceFile&) = delete;

    // How long begin() waits for another program's write lock before it fails.
    void set_wait(std::chrono::milliseconds wait);

    // One transaction: begin, any number of put, then commit. A failure anywhere rolls back;
    // error_message() then says why.
    bool begin();
    bool put(std::string_view key, PreferenceValue value);
    bool commit();
    void rollback();
    std::string error_message() const { return error_; }
    // The last failure was another program holding the write lock: a later try may pass.
    bool failed_busy() const;

    const std::filesystem::path& path() const { return path_; }

private:
    struct Failure {
        bool damaged = false;  // SQLite found the content damaged: it may be moved aside
        std::string message;   // damaged: SQLite's words; otherwise what is wrong, as a phrase
    };

    explicit PreferenceFile(std::filesystem::path path) : path_(std::move(path)) {}
    bool connect(std::vector<Row>& loaded, Failure& why);
    bool load(std::vector<Row>& loaded);
    bool prepare_all();
    bool probe_write(bool create_table);
    void disconnect();
    bool step_and_reset(sqlite3_stmt* statement);
    void remember_error(int code);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    int error_code_ = 0;
    std::string error_;
};

}  // namespace dl
