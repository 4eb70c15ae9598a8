// Runs a piece of work in a child process of its own, started as a fresh program starts (a second game in one
// process would find the first one's state), and hands its result, a plain struct, back through a pipe.
#pragma once

#include <type_traits>

#include <sys/wait.h>
#include <unistd.h>

// `measure()` runs in the child and returns a T; false when the child failed to report it.
template <class T, class F>
bool RunApart(F measure, T* pOut)
{
    static_assert(std::is_trivially_copyable_v<T>);
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (child == 0) {
        close(fds[0]);
        const T result = measure();
        const bool sent = write(fds[1], &result, sizeof(result)) == static_cast<ssize_t>(sizeof(result));
        _exit(sent ? 0 : 1);  // nothing is torn down: the renderer's threads and the game go with the process
    }
    close(fds[1]);
    const bool read = ::read(fds[0], pOut, sizeof(*pOut)) == static_cast<ssize_t>(sizeof(*pOut));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
