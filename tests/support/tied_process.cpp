#include "support/tied_process.h"

#include <QProcess>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

extern char **environ;

namespace tiedprocess {
namespace {

/// The signal fires when the thread that forked ends, not the process: a child started from a
/// worker thread would be killed when that thread ends, long before the test does.
void requireMainThread(const char *what)
{
    if (::gettid() != ::getpid()) {
        std::fprintf(stderr, "%s: test peers are started on the main thread (see support/tied_process.h)\n", what);
        std::abort();
    }
}

/// In the child, between fork and exec: only async-signal-safe calls.
void endWith(pid_t parent, int signal) noexcept
{
    // When the parent died before this, the child is already someone else's and nothing would
    // ever send the signal.
    if (::prctl(PR_SET_PDEATHSIG, signal) != 0 || ::getppid() != parent)
        ::_exit(127);
}

/// `program` as exec runs it: a path as it is, a name looked up in PATH (in the parent: the
/// lookup allocates).
std::string resolve(const std::string &program)
{
    if (program.find('/') != std::string::npos)
        return program;
    const char *path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t from = 0;
    while (from <= dirs.size()) {
        size_t to = dirs.find(':', from);
        if (to == std::string::npos)
            to = dirs.size();
        const std::string dir = to > from ? dirs.substr(from, to - from) : std::string(".");
        const std::string candidate = dir + '/' + program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        from = to + 1;
    }
    return {};
}

void closeFrom(int first, int last, int fdLimit) noexcept
{
    if (first > last)
        return;
    if (::close_range(unsigned(first), unsigned(last), 0) == 0)
        return;
    for (int fd = first; fd <= last && fd < fdLimit; ++fd)
        ::close(fd);
}

} // namespace

void tie(QProcess &process, int signal)
{
    requireMainThread("tiedprocess::tie");
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent, signal] { endWith(parent, signal); });
}

pid_t spawn(const std::vector<std::string> &argv, int keepFd, int signal)
{
    requireMainThread("tiedprocess::spawn");
    if (argv.empty())
        return -1;
    const std::string program = resolve(argv.front());
    if (program.empty()) {
        errno = ENOENT;
        return -1;
    }
    std::vector<char *> args;
    args.reserve(argv.size() + 1);
    for (const std::string &arg : argv)
        args.push_back(const_cast<char *>(arg.c_str()));
    args.push_back(nullptr);
    rlimit files{};
    const int fdLimit = ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < 65536 ? int(files.rlim_cur) : 65536;
    const pid_t parent = ::getpid();

    const pid_t pid = ::fork();
    if (pid != 0)
        return pid; // the child's id, or -1
    endWith(parent, signal);
    const int null = ::open("/dev/null", O_RDWR);
    if (null < 0)
        ::_exit(127);
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fd != keepFd)
            ::dup2(null, fd);
    }
    if (keepFd > STDERR_FILENO) {
        ::fcntl(keepFd, F_SETFD, 0); // kept across exec
        closeFrom(STDERR_FILENO + 1, keepFd - 1, fdLimit);
        closeFrom(keepFd + 1, INT_MAX, fdLimit);
    } else {
        closeFrom(STDERR_FILENO + 1, INT_MAX, fdLimit);
    }
    ::execve(program.c_str(), args.data(), environ);
    ::_exit(127);
}

} // namespace tiedprocess
