// The parent's side of the worker: start the child, hand it the request, collect its reply within a
// time limit, and turn a crash, a time-out or a broken reply into a reason for the user.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ModelFileWorker.h"
#include <SafeLog.h>

extern char** environ;

namespace modelworker {

namespace {

using Clock = std::chrono::steady_clock;

struct WorkerSetup {
    std::mutex mutex;
    std::string program;
    std::uint32_t timeLimitOverride = 0;
};

WorkerSetup& setup()
{
    static WorkerSetup instance;
    return instance;
}

// Wall-clock seconds for a job of `bytes` input bytes: generous, since real scenes can be large.
std::uint32_t timeLimitFor(std::uint64_t bytes)
{
    std::lock_guard lock(setup().mutex);
    if (setup().timeLimitOverride != 0)
        return setup().timeLimitOverride;
    const std::uint64_t seconds = 60 + 2 * (bytes >> 20);
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(seconds, 3600));
}

// Address space for a job of `bytes` input bytes; far more than any real file needs, far less than a
// header that claims billions of elements would make Assimp reserve.
std::uint64_t memoryLimitFor(std::uint64_t bytes)
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    const std::uint64_t physical = pages > 0 && pageSize > 0 ? std::uint64_t(pages) * std::uint64_t(pageSize) : 0;
    std::uint64_t limit = (std::uint64_t(2) << 30) + 32 * bytes;
    if (physical != 0 && limit > physical)
        limit = std::max<std::uint64_t>(physical, std::uint64_t(2) << 30);
    return limit;
}

WorkerLimits limitsFor(std::uint64_t bytes)
{
    WorkerLimits limits;
    // The CPU limit is the child's own backstop in case its parent is gone; the parent kills it first.
    limits.cpuSeconds = timeLimitFor(bytes) + 10;
    limits.memoryBytes = memoryLimitFor(bytes);
    return limits;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    void reset()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

std::string systemError(const char* what, int code)
{
    return std::string(what) + ": " + std::strerror(code);
}

// Starts the worker with `childEnd` as its standard input and output.
bool spawnWorker(const std::string& program, int childEnd, pid_t& pid, std::string& error)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, childEnd, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, childEnd, STDOUT_FILENO);
    std::string switchText = kWorkerSwitch;
    char* argv[] = {const_cast<char*>(program.c_str()), switchText.data(), nullptr};
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = systemError("The model-file worker could not be started", rc);
        return false;
    }
    return true;
}

// What became of one exchange with the child.
struct Exchange {
    std::vector<std::uint8_t> reply;
    bool timedOut = false;
    std::string ioError;
};

// Sends the request and reads the reply until the child closes its end or the deadline passes.
Exchange exchange(int fd, const std::vector<std::uint8_t>& request, Clock::time_point deadline)
{
    Exchange result;
    std::size_t sent = 0;
    bool sendDone = request.empty();
    if (sendDone)
        ::shutdown(fd, SHUT_WR);
    std::uint8_t chunk[1 << 16];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            result.timedOut = true;
            return result;
        }
        pollfd p{fd, static_cast<short>(POLLIN | (sendDone ? 0 : POLLOUT)), 0};
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000)));
        if (ready < 0 && errno != EINTR) {
            result.ioError = systemError("Waiting for the model-file worker failed", errno);
            return result;
        }
        if (ready <= 0)
            continue;
        if (!sendDone && (p.revents & POLLOUT)) {
            const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                sent += static_cast<std::size_t>(n);
            } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                sendDone = true; // the child stopped reading (it may have crashed); read what it said
            }
            if (sent == request.size())
                sendDone = true;
            if (sendDone)
                ::shutdown(fd, SHUT_WR);
        }
        if (p.revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::recv(fd, chunk, sizeof(chunk), MSG_DONTWAIT);
            if (n > 0)
                result.reply.insert(result.reply.end(), chunk, chunk + n);
            else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                return result; // the child closed its end
        }
    }
}

int waitForChild(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// How the messages name the worker's job.
struct Role {
    const char* job;    // "Reading the file"
    const char* worker; // "file reader"
};
constexpr Role kReading{"Reading the file", "file reader"};
constexpr Role kWriting{"Writing the file", "file writer"};

// Runs one request in a fresh worker. On false, `error` is the reason for the user.
bool runWorker(const Role& role, const std::vector<std::uint8_t>& request, std::uint32_t timeLimit,
               std::vector<std::uint8_t>& reply, std::string& error)
{
    const std::string program = workerProgram();
    if (program.empty()) {
        error = "The model-file worker is not set up.";
        return false;
    }
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        error = systemError("The model-file worker could not be started", errno);
        return false;
    }
    FileDescriptor parentEnd(ends[0]);
    FileDescriptor childEnd(ends[1]);
    pid_t pid = 0;
    if (!spawnWorker(program, childEnd.get(), pid, error))
        return false;
    childEnd.reset();

    Exchange result = exchange(parentEnd.get(), request, Clock::now() + std::chrono::seconds(timeLimit));
    if (result.timedOut)
        ::kill(pid, SIGKILL);
    parentEnd.reset();
    const int status = waitForChild(pid);

    if (result.timedOut) {
        error = std::string(role.job) + " did not finish within " + std::to_string(timeLimit) +
                " seconds and was stopped; the file may be damaged.";
        return false;
    }
    if (WIFSIGNALED(status)) {
        error = std::string("The ") + role.worker + " stopped unexpectedly (signal " +
                std::to_string(WTERMSIG(status)) + "); the file may be damaged.";
        return false;
    }
    if (!result.ioError.empty()) {
        error = result.ioError;
        return false;
    }
    reply = std::move(result.reply);
    return true;
}

// Turns a decoded exchange into the caller's result. The worker has no log of its own: the library's
// words behind a failure come back in the reply and go to ours.
template <class Reply>
bool finishReply(const Role& role, const std::vector<std::uint8_t>& bytes, Reply& reply, std::string& error)
{
    bool succeeded = false;
    JobFailure failure;
    if (!decodeReply(bytes, reply, succeeded, failure)) {
        error = bytes.empty() ? std::string("The ") + role.worker + " ended without an answer."
                              : std::string("The ") + role.worker + " gave an unreadable answer.";
        return false;
    }
    if (!succeeded) {
        error = failure.reason.empty() ? std::string(role.job) + " failed." : failure.reason;
        if (!failure.libraryWords.empty())
            safelog::error("{} (Assimp: {})", error, failure.libraryWords);
        return false;
    }
    return true;
}

std::uint64_t fileSize(const std::string& path)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<std::uint64_t>(size);
}

// A named pipe or a device would keep the reader waiting until its time limit, so only regular files
// (symbolic links to them included) go to the worker.
bool isRegularFile(const std::string& path, std::string& error)
{
    std::error_code ec;
    const std::filesystem::file_type type = std::filesystem::status(path, ec).type();
    switch (type) {
    case std::filesystem::file_type::regular:
        return true;
    case std::filesystem::file_type::not_found:
        error = "The file does not exist: " + path;
        break;
    case std::filesystem::file_type::directory:
        error = "This is a folder, not a model file: " + path;
        break;
    case std::filesystem::file_type::fifo:
        error = "This is a named pipe, not a regular file: " + path;
        break;
    case std::filesystem::file_type::socket:
        error = "This is a socket, not a regular file: " + path;
        break;
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::character:
        error = "This is a device, not a regular file: " + path;
        break;
    default:
        error = ec ? "The file cannot be examined: " + ec.message() : "This is not a regular file: " + path;
        break;
    }
    return false;
}

} // namespace

void setWorkerProgram(const std::string& program)
{
    std::lock_guard lock(setup().mutex);
    setup().program = program;
}

std::string workerProgram()
{
    std::lock_guard lock(setup().mutex);
    return setup().program;
}

void setTimeLimitOverride(std::uint32_t seconds)
{
    std::lock_guard lock(setup().mutex);
    setup().timeLimitOverride = seconds;
}

bool importModel(const std::string& path, ImportReply& reply, std::string& error)
{
    if (!isRegularFile(path, error))
        return false;
    const std::uint64_t size = fileSize(path);
    ImportRequest request;
    request.path = path;
    request.limits = limitsFor(size);
    std::vector<std::uint8_t> bytes;
    if (!runWorker(kReading, encodeRequest(request), timeLimitFor(size), bytes, error))
        return false;
    return finishReply(kReading, bytes, reply, error);
}

bool exportModel(ExportRequest request, ExportReply& reply, std::string& error)
{
    const std::uint64_t size = request.fbx.size();
    request.limits = limitsFor(size);
    std::vector<std::uint8_t> bytes;
    if (!runWorker(kWriting, encodeRequest(request), timeLimitFor(size), bytes, error))
        return false;
    return finishReply(kWriting, bytes, reply, error);
}

} // namespace modelworker
