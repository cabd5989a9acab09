/*
 * Checks that an address is a store link and hands it to xdg-open as a separate process.
 * open_store_link() validates first, then copies the launcher under g_mutex and runs it after
 * unlocking; with no launcher set it goes to spawn_child(). A started child is normally reaped by
 * its own detached thread, and g_unreaped holds those that got none until a later
 * open_store_link() collects them. The mutex guards both the launcher and that list.
 */
#include "services/StoreLink.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

#include "core/Log.h"

extern char** environ;

namespace dl {
namespace {

constexpr std::string_view store_prefix = "market://details?id=";
// Longer than any real package name; keeps a runaway string out of the command line.
constexpr std::size_t max_package_length = 255;

std::mutex g_mutex;
ProcessLauncher g_launcher;
// Children whose waiter thread could not be started; reaped on later launches.
std::vector<pid_t> g_unreaped;

bool is_package_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool is_package_name(std::string_view name) {
    if (name.empty() || name.size() > max_package_length) return false;
    // Tracks whether the current dot-separated part still has no characters. It starts true, so
    // ".a" fails at its first dot, "a..b" at its second, and "a." at the final return.
    bool part_empty = true;
    for (char c : name) {
        if (c == '.') {
            if (part_empty) return false;
            part_empty = true;
        } else if (is_package_char(c)) {
            part_empty = false;
        } else {
            return false;
        }
    }
    return !part_empty;
}

// The refused address goes into the log as one line, whatever it contains.
std::string printable(std::string_view text) {
    std::string out;
    // Unsigned, so UTF-8 bytes from 0x80 up do not turn negative and match the control-character
    // test; they pass through unchanged.
    for (unsigned char c : text) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            static constexpr char hex[] = "0123456789abcdef";
            // Two hex digits, high half first: a newline (0x0a) becomes \x0a.
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The caller must hold g_mutex. With WNOHANG, waitpid gives 0 while the child still runs, so that
// entry stays; a reaped pid or an error (-1) drops it, as there is nothing left to wait for.
void reap_finished_locked() {
    std::erase_if(g_unreaped, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

// 0 when started, else the errno-style reason.
int spawn_child(const std::vector<std::string>& argv) {
    if (argv.empty()) return EINVAL;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow the strings in argv, which outlive the spawn call. The list must end in
    // a null pointer.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawnp returns the error number itself and does not report through errno.
    const int error = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (error != 0) return error;
    // A waiter thread reaps the child as soon as it ends, so no zombie outlives it.
    try {
        std::thread([pid] {
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // The child is already running, so this still counts as started. Taking the lock here
        // means no caller may hold g_mutex when calling spawn_child(), or it would deadlock.
        std::lock_guard lock(g_mutex);
        g_unreaped.push_back(pid);
    }
    return 0;
}

}  // namespace

bool spawn_detached(const std::vector<std::string>& argv) { return spawn_child(argv) == 0; }

ProcessLauncher set_process_launcher(ProcessLauncher launcher) {
    std::lock_guard lock(g_mutex);
    ProcessLauncher old = std::move(g_launcher);
    g_launcher = std::move(launcher);
    return old;
}

bool is_store_link(std::string_view url) {
    // The prefix test comes first so that substr() never starts past the end, which would throw.
    return url.starts_with(store_prefix) && is_package_name(url.substr(store_prefix.size()));
}

bool open_store_link(std::string_view url) {
    if (!is_store_link(url)) {
        log_line("refused to open \"" + printable(url) + "\": not a store link (market://details?id=<package>)");
        return false;
    }
    ProcessLauncher launcher;
    {
        std::lock_guard lock(g_mutex);
        reap_finished_locked();
        // Copied so that the launcher runs unlocked; it may then call set_process_launcher()
        // itself without deadlocking.
        launcher = g_launcher;
    }
    const std::vector<std::string> argv{"xdg-open", std::string(url)};
    if (launcher) {
        if (launcher(argv)) return true;
        log_line("could not start xdg-open for \"" + printable(url) + "\"");
        return false;
    }
    if (const int error = spawn_child(argv); error != 0) {
        log_line("could not start xdg-open for \"" + printable(url) + "\": " + std::strerror(error));
        return false;
    }
    return true;
}

}  // namespace dl
