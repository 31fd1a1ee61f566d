// The child's side of the worker: read one request from standard input, run it under resource limits,
// write the reply to standard output and exit.

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <sys/resource.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include "AssimpStages.h"
#include "ModelFileWorker.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUENNIX_WORKER_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QUENNIX_WORKER_SANITIZED 1
#endif
#endif

namespace modelworker {

namespace {

std::vector<std::uint8_t> readAll(int fd)
{
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof(chunk));
        if (n > 0)
            bytes.insert(bytes.end(), chunk, chunk + n);
        else if (n == 0 || errno != EINTR)
            return bytes;
    }
}

void writeAll(int fd, const std::vector<std::uint8_t>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EINTR)
            return; // the parent is gone or gave up; nobody is left to tell
    }
}

// Keeps a damaged file from taking the machine with it: the CPU limit ends a loop even when the parent
// is gone, the address-space limit turns a header that claims billions of elements into a failed
// allocation. Sanitizers reserve huge address ranges, so their builds go without the memory limit.
void applyLimits(const WorkerLimits& limits)
{
#if defined(__linux__)
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    if (limits.cpuSeconds != 0) {
        const rlimit cpu{limits.cpuSeconds, limits.cpuSeconds + 5};
        ::setrlimit(RLIMIT_CPU, &cpu);
    }
#if !defined(QUENNIX_WORKER_SANITIZED)
    if (limits.memoryBytes != 0) {
        const rlimit memory{limits.memoryBytes, limits.memoryBytes};
        ::setrlimit(RLIMIT_AS, &memory);
    }
#endif
}

// Runs a job; an exception from Assimp or an exhausted memory limit becomes a failure reply.
template <class Request, class Reply, class Job>
std::vector<std::uint8_t> runJob(RequestKind kind, const std::vector<std::uint8_t>& bytes, Job job)
{
    Request request;
    if (!decodeRequest(bytes, request))
        return encodeFailure(kind, {"The file worker received a broken request.", {}});
    applyLimits(request.limits);
    try {
        Reply reply;
        JobFailure failure;
        if (!job(request, reply, failure))
            return encodeFailure(kind, failure);
        return encodeReply(reply);
    } catch (const std::bad_alloc&) {
        return encodeFailure(kind, {"The file needs more memory than is available; it may be damaged.", {}});
    } catch (const std::exception& e) {
        return encodeFailure(kind, {e.what(), {}});
    }
}

int serveOneRequest()
{
    // The reply keeps the real standard output; anything else that a library prints goes to stderr.
    const int replyFd = ::dup(STDOUT_FILENO);
    if (replyFd < 0)
        return 3;
    ::dup2(STDERR_FILENO, STDOUT_FILENO);

    const std::vector<std::uint8_t> bytes = readAll(STDIN_FILENO);
    RequestKind kind{};
    std::vector<std::uint8_t> reply;
    if (!requestKind(bytes, kind))
        reply = encodeFailure(RequestKind::Import, {"The file worker received a broken request.", {}});
    else if (kind == RequestKind::Import)
        reply = runJob<ImportRequest, ImportReply>(kind, bytes, importWithAssimp);
    else
        reply = runJob<ExportRequest, ExportReply>(kind, bytes, exportWithAssimp);
    writeAll(replyFd, reply);
    ::close(replyFd);
    return 0;
}

std::string thisExecutable(const char* argv0)
{
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec)
        return self.string();
    const auto resolved = std::filesystem::absolute(argv0 ? argv0 : "", ec);
    return ec ? std::string() : resolved.string();
}

} // namespace

bool runAsModelFileWorker(int argc, char** argv, int& exitCode)
{
    if (argc == 2 && std::string_view(argv[1]) == kWorkerSwitch) {
        exitCode = serveOneRequest();
        return true;
    }
    setWorkerProgram(thisExecutable(argc > 0 ? argv[0] : nullptr));
    return false;
}

} // namespace modelworker
