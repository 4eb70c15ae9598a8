// Runs a tool as a user does, for the tests of the command lines: a child process whose stdout and stderr go to
// files, waited for with a time limit (a tool that hangs is killed and reported, not waited on for ever).
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

struct ProgramRun {
    int code = -1;        // the exit code; 128 + the signal when a signal ended it
    bool timedOut = false;
    std::string err;      // what it wrote to stderr
    std::string out;      // what it wrote to stdout (when that went to a file of the test's)
};

// A tool executable of the build.
inline std::string ToolPath(const std::string& name)
{
    return std::string(ZK_TOOL_DIR) + "/" + name;
}

// Starts `args` (args[0] the program's path) with stdout to `outPath` and stderr to `errPath`; the child's id.
inline pid_t StartProgram(const std::vector<std::string>& args, const std::string& outPath, const std::string& errPath)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
            _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// Waits for a started program for up to `limit`, killing it after that; its exit code.
inline int WaitProgram(pid_t pid, std::chrono::milliseconds limit, bool* pTimedOut = nullptr)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            if (pTimedOut != nullptr)
                *pTimedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs `args` to its end; stdout goes to `outPath` when given (e.g. "/dev/full"), else it is captured. `scratch`
// is a folder for the captured streams.
inline ProgramRun RunProgram(const std::vector<std::string>& args, const std::string& scratch,
    const std::string& outPath = "")
{
    const std::string out = outPath.empty() ? scratch + "/stdout" : outPath;
    const std::string err = scratch + "/stderr";
    ProgramRun run;
    run.code = WaitProgram(StartProgram(args, out, err), std::chrono::seconds(60), &run.timedOut);
    run.err = FileText(err);
    if (outPath.empty())
        run.out = FileText(out);
    unlink(err.c_str());
    if (outPath.empty())
        unlink(out.c_str());
    return run;
}
