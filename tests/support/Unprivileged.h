#pragma once
// Running part of a test as an ordinary user, and making files stop growing as on a
// full disk. The suite runs as root on the build machines, where permission bits do
// not stop a read: a child process that drops to "nobody" sees them as a player does.
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace testsupport {

// The user and group "nobody" that root's children drop to.
inline constexpr uid_t kNobody = 65534;
// The exit status of a child that could not drop its privileges.
inline constexpr int kCouldNotDrop = 125;

// Runs `body` in a child process, as "nobody" when the test runs as root, and returns
// its result (the child's exit status); -1 when the child was killed (an alarm after
// 20 s ends a child that blocks).
inline int RunUnprivileged(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        ::alarm(20);
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(kCouldNotDrop);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// While it lives, no file of this process grows beyond `bytes`: writes past it fail as
// they do on a full disk (the signal that would end the process is ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &previous);
        previousSignal = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &previous);
        ::signal(SIGXFSZ, previousSignal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous{};
    sighandler_t previousSignal = SIG_DFL;
};

}  // namespace testsupport
