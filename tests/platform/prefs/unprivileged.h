#pragma once
// Permission bits stop only an unprivileged user. Run as root, a test that needs them becomes the
// user "nobody" (effective ids only, so it can come back) for as long as this object lives, after
// handing it the test's folder. why_not() says when the bits still do not hold, so the test can
// skip with that reason instead of passing for the wrong one.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace dl::test {

class Unprivileged {
public:
    explicit Unprivileged(const std::filesystem::path& dir) {
        if (::geteuid() == 0) drop(dir);
        if (why_not_.empty()) check(dir);
    }
    ~Unprivileged() {
        if (!dropped_) return;
        // Back to root first: only root may set the groups and group id again.
        [[maybe_unused]] const int u = ::seteuid(0);
        [[maybe_unused]] const int g = ::setegid(saved_gid_);
        [[maybe_unused]] const int s = ::setgroups(saved_groups_.size(), saved_groups_.data());
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

    // Empty when permission bits are honoured for this process.
    const std::string& why_not() const { return why_not_; }

private:
    static constexpr uid_t kNobody = 65534;
    static constexpr gid_t kNoGroup = 65534;

    void drop(const std::filesystem::path& dir) {
        saved_gid_ = ::getegid();
        saved_groups_.resize(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
        if (::getgroups(static_cast<int>(saved_groups_.size()), saved_groups_.data()) < 0) saved_groups_.clear();
        if (::chown(dir.c_str(), kNobody, kNoGroup) != 0 || ::setgroups(0, nullptr) != 0 ||
            ::setegid(kNoGroup) != 0) {
            why_not_ = std::string("running as root, and becoming an unprivileged user failed: ") + std::strerror(errno);
            [[maybe_unused]] const int g = ::setegid(saved_gid_);
            [[maybe_unused]] const int s = ::setgroups(saved_groups_.size(), saved_groups_.data());
            return;
        }
        if (::seteuid(kNobody) != 0) {
            why_not_ = std::string("running as root, and becoming an unprivileged user failed: ") + std::strerror(errno);
            [[maybe_unused]] const int g = ::setegid(saved_gid_);
            [[maybe_unused]] const int s = ::setgroups(saved_groups_.size(), saved_groups_.data());
            return;
        }
        dropped_ = true;
    }

    // A file without any permission must not open: otherwise the process bypasses the bits.
    void check(const std::filesystem::path& dir) {
        const std::filesystem::path probe = dir / ".permission-probe";
        const int made = ::open(probe.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0);
        if (made < 0) {
            why_not_ = std::string("cannot make a file in the test folder: ") + std::strerror(errno);
            return;
        }
        ::close(made);
        const int opened = ::open(probe.c_str(), O_RDONLY | O_CLOEXEC);
        if (opened >= 0) {
            ::close(opened);
            why_not_ = "permission bits do not stop this process (it has privileges that bypass them)";
        }
        ::unlink(probe.c_str());
    }

    bool dropped_ = false;
    gid_t saved_gid_ = 0;
    std::vector<gid_t> saved_groups_;
    std::string why_not_;
};

}  // namespace dl::test
