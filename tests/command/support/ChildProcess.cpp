/*
 * Runs a program with its three standard streams on pipes and gathers what it sends back. runChild
 * spawns the child, feeds stdin from a second thread and polls stdout and stderr on the calling
 * one; stdout bytes collect in a buffer from which takeFrames cuts length-prefixed frames as they
 * complete. Once both streams have closed, the writer is joined and the child is reaped for its
 * exit code.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <thread>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace cmdtest {

namespace {

struct Pipe {
    int read = -1;
    int write = -1;

    Pipe()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            throw std::runtime_error("pipe failed");
        read = fds[0];
        write = fds[1];
    }
};

void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

void writeAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;  // the child stopped reading: what it got is what it got
        done += size_t(n);
    }
}

// Moves the whole frames at the front of `pending` into `frames`, stamped with `seconds`.
void takeFrames(std::string& pending, std::vector<ReceivedFrame>& frames, double seconds)
{
    // Example: 03 00 00 00 'a' 'b' gives size 3 with only 2 body bytes there, so it stays until
    // more arrive; a size of 0 gives an empty frame.
    while (pending.size() >= 4) {
        uint32_t size = 0;
        for (int i = 0; i < 4; ++i)
            size |= uint32_t(static_cast<unsigned char>(pending[i])) << (8 * i);
        if (pending.size() - 4 < size)
            return;
        frames.push_back({pending.substr(4, size), seconds});
        pending.erase(0, 4 + size_t(size));
    }
}

} // namespace

ChildRun runChild(const std::string& program, const std::vector<std::string>& arguments, const std::string& input)
{
    // Process-wide: writing to a child that has closed its stdin then fails with EPIPE, which ends
    // writeAll, instead of killing this process.
    std::signal(SIGPIPE, SIG_IGN);
    Pipe in, out, err;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.read, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.write, STDERR_FILENO);
    // The child must not keep the originals: holding in.write itself, it would not see the end of
    // its stdin.
    for (int fd : {in.read, in.write, out.read, out.write, err.read, err.write})
        posix_spawn_file_actions_addclose(&actions, fd);

    std::vector<std::string> argvText{program};
    argvText.insert(argvText.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : argvText)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Unless the parent closes out.write and err.write, reads would not report end of stream and
    // the poll loop would not finish.
    closeFd(in.read);
    closeFd(out.write);
    closeFd(err.write);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(spawned));

    // Needs a thread of its own: a child blocked on a full stdout pipe stops reading stdin, and
    // both sides would wait for each other.
    std::thread writer([fd = in.write, &input]() mutable {
        writeAll(fd, input);
        ::close(fd);
    });

    ChildRun run;
    std::string pending;
    pollfd fds[2] = {{out.read, POLLIN, 0}, {err.read, POLLIN, 0}};
    int open = 2;
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (pollfd& p : fds) {
            // POLLHUP alone also leads to a read, so the 0 that marks end of stream is seen.
            if (p.fd < 0 || p.revents == 0)
                continue;
            char buffer[65536];
            const ssize_t n = ::read(p.fd, buffer, sizeof buffer);
            if (n <= 0) {
                ::close(p.fd);
                p.fd = -1;
                --open;
                continue;
            }
            if (p.fd == out.read) {
                pending.append(buffer, size_t(n));
                const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                takeFrames(pending, run.frames, seconds);
            } else {
                run.errorOutput.append(buffer, size_t(n));
            }
        }
    }
    writer.join();
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.leftover = pending;
    return run;
}

} // namespace cmdtest
