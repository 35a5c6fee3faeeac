#pragma once

#include <csignal>
#include <string>
#include <vector>

#include <sys/types.h>

class QProcess;

/// Every process a test starts that could outlive it (the simulator, the broker, the node peers,
/// an X server, a child test process) ends with the test process, however that ends: at the end
/// of main, by a failed assertion, a crash, an abort or SIGKILL. The kernel sends the child a
/// signal when the thread that started it ends (PR_SET_PDEATHSIG), so children are started on the
/// main thread, which ends only with the process; a child whose parent was already gone when it
/// asked for that exits at once. The orderly stops (destructors, post-routines) are still what
/// ends a peer in a run that goes well; this holds where they never run.
///
/// What undoes it: a child that changes its user or group loses the signal (mosquitto started as
/// root switches to its own user unless its configuration says "user root"), and so does one
/// that runs a set-user-id program.
namespace tiedprocess {

/// The process that `process` starts from now on gets `signal` when this process ends. Call on
/// the main thread.
void tie(QProcess &process, int signal = SIGKILL);

/// Starts `argv` (its program looked up in PATH when it has no slash) tied to this process as
/// tie() does, with stdin, stdout and stderr on /dev/null and, of this process's other file
/// descriptors, only `keepFd` open in it (-1: none). Its process id, or -1 when it could not be
/// started. Call on the main thread; it needs no application object.
pid_t spawn(const std::vector<std::string> &argv, int keepFd = -1, int signal = SIGKILL);

} // namespace tiedprocess
