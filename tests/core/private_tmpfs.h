// Runs a check in a child process with a mount namespace of its own, where a small tmpfs is
// mounted on a scratch folder: a full disk without touching the machine's own file systems.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace kelvaro {

// The child's exit status from `check` (which returns 0 when it holds); kNoPrivateMount when this
// machine gives no private mount namespace, -1 when the child did not exit normally.
constexpr int kNoPrivateMount = 77;

template <class Check>
int runInSmallTmpfs(const std::string& mountPoint, const char* sizeOption, Check check) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, sizeOption) != 0)
            ::_exit(kNoPrivateMount);
        ::_exit(check());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace kelvaro
