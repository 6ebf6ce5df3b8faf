// fork/exec with pipes for standard output and error.
#include "support/Process.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

// argv must not be empty, and argv[0] must be a path, since execv does not search PATH. If a pipe
// cannot be made, the result keeps its status of -1.
ProcessResult runProcess(const std::vector<std::string>& argv) {
    ProcessResult r;
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return r;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output
        // inherited from the parent.
        _exit(127);
    }
    // While the parent holds a write end open, reading never reaches the end and the loop would
    // not finish.
    close(out[1]);
    close(err[1]);
    // Both pipes are watched together, so a child that fills one is not left blocked while the
    // parent waits on the other.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    char buf[4096];
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) {
                close(fds[i].fd);
                // poll ignores negative descriptors, so the finished pipe drops out while the
                // other is still read.
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? r.out : r.err).append(buf, size_t(n));
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
