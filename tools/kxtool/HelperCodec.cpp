/*
 * Runs the MARC helper program as a child process, with one pipe each for its standard input,
 * output and error, and returns what it writes or why it failed. MARCXML is read in this process
 * by the module. ISO 2709 output is parsed while the helper still runs: a sink takes it and
 * returns how much it used. The program path is looked up on the first call only and kept in
 * m_program for later calls. fetchArguments and fetchRequestOf encode and decode the same
 * six-argument form, so the two must change together.
 */
#include "tools/kxtool/HelperCodec.h"

#include "tools/kxtool/ToolSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>

// Passed to posix_spawn so the helper gets this process's environment.
extern char** environ;

namespace kxtool {
namespace {

constexpr const char* kHelperName = "kxtool-marc";

// Words, and any value the switch does not name, give "words". fetchRequestOf reads these same
// three names back.
const char* queryName(FetchRequest::Query q) {
    switch (q) {
    case FetchRequest::Query::Cql:
        return "cql";
    case FetchRequest::Query::Pqf:
        return "pqf";
    case FetchRequest::Query::Words:
        break;
    }
    return "words";
}

// Closes a descriptor once.
struct Fd {
    int fd = -1;
    ~Fd() { close(); }
    void close() {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

} // namespace

HelperCodec::HelperCodec(std::string program, std::string module)
    : m_program(std::move(program)), m_marcXml(std::move(module)) {}

std::optional<std::string> HelperCodec::call(const std::vector<std::string>& args,
                                             std::string_view input, std::string& error,
                                             const OutputSink& sink) {
    // Looked for when first needed: most commands run no helper.
    if (m_program.empty())
        m_program = helperProgram(kHelperName);
    // O_CLOEXEC keeps the parent's pipe ends out of the helper. The copies dup2 makes on 0, 1 and
    // 2 do not carry the flag, so the helper keeps only those.
    Fd in[2], out[2], err[2];
    int p[2];
    for (Fd* pair : {in, out, err}) {
        if (pipe2(p, O_CLOEXEC) != 0) {
            error = std::string("cannot start ") + kHelperName + ": " + std::strerror(errno);
            return std::nullopt;
        }
        pair[0].fd = p[0];
        pair[1].fd = p[1];
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0].fd, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1].fd, 1);
    posix_spawn_file_actions_adddup2(&actions, err[1].fd, 2);
    std::vector<std::string> all{m_program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into `all`, which must outlive posix_spawn.
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, m_program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number instead of setting errno.
    if (spawned != 0) {
        error = "cannot start " + m_program + ": " + std::strerror(spawned);
        return std::nullopt;
    }
    // The parent closes the helper's ends. Otherwise its own write ends of the output pipes would
    // keep them open, and read would never see end of file.
    in[0].close();
    out[1].close();
    err[1].close();

    // Feeds the input and reads both outputs at once, so that neither side waits
    // for the other. A helper that ends early must not kill us by SIGPIPE.
    struct sigaction ignore {
    }, old{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &old);
    std::string output, message;
    std::size_t written = 0;
    std::size_t used = 0;    // of the output, by the sink
    bool sinkFailed = false; // the rest is read and left
    // Hands the sink the output it has not used yet. Bytes it leaves come again with the next
    // chunk. The used part is erased once it is more than half the buffer: with 100 bytes and 60
    // used, 60 are erased and 40 kept.
    const auto drain = [&](bool last) {
        if (!sink || sinkFailed)
            return;
        const std::optional<std::size_t> n = sink(std::string_view(output).substr(used), last);
        if (!n) {
            sinkFailed = true;
            return;
        }
        used += *n;
        if (used > output.size() / 2) { // what was used is dropped now and then
            output.erase(0, used);
            used = 0;
        }
    };
    // With no input, the helper sees end of input at once. poll ignores the descriptor -1 left
    // behind.
    if (input.empty())
        in[1].close();
    std::array<char, 65536> buffer;
    while (out[0].fd >= 0 || err[0].fd >= 0) {
        std::array<pollfd, 3> fds{
            {{out[0].fd, POLLIN, 0}, {err[0].fd, POLLIN, 0}, {in[1].fd, POLLOUT, 0}}};
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // POLLERR and POLLHUP also lead to a write, so a closed reader shows up as a failed write
        // (SIGPIPE is ignored) and the pipe is closed.
        if (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) {
            const ssize_t n = ::write(in[1].fd, input.data() + written,
                                      std::min<std::size_t>(input.size() - written, 65536));
            if (n < 0 && errno != EINTR && errno != EAGAIN)
                in[1].close();
            else if (n > 0 && (written += static_cast<std::size_t>(n)) == input.size())
                in[1].close();
        }
        for (std::size_t k = 0; k < 2; ++k) {
            if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            Fd& fd = k == 0 ? out[0] : err[0];
            const ssize_t n = ::read(fd.fd, buffer.data(), buffer.size());
            if (n > 0) {
                (k == 0 ? output : message).append(buffer.data(), static_cast<std::size_t>(n));
                if (k == 0)
                    drain(false);
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN))
                fd.close();
        }
    }
    in[1].close();
    sigaction(SIGPIPE, &old, nullptr);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Only exit status 0 counts as success; the output of a failed run is discarded.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        if (!sink)
            return output;
        drain(true);
        if (!sinkFailed)
            return std::string();
        // The sink keeps its own message, as readRecords does with `damage`.
        error.clear(); // the sink's own
        return std::nullopt;
    }
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    // The helper's stderr comes first. With nothing there, exit status 127 is reported as the
    // program not running.
    error = !message.empty()                                  ? message
            : WIFEXITED(status) && WEXITSTATUS(status) == 127 ? m_program + " cannot be run"
                                                              : m_program + " failed";
    return std::nullopt;
}

// record, count and damage live across all sink calls, so a record cut between two chunks is read
// on a later call. !last tells the reader whether more bytes may follow.
bool HelperCodec::readRecords(std::string_view bytes, MarcSyntax syntax, const RecordSink& take,
                              std::string& error) {
    if (syntax == MarcSyntax::MarcXml)
        return m_marcXml.read(bytes, take, error);
    MarcRecord record;
    int count = 0;
    std::string damage;
    const auto sink = [&](std::string_view iso, bool last) {
        return Iso2709::read(iso, record, take, count, damage, !last);
    };
    if (call({"to-iso2709"}, bytes, error, sink))
        return true;
    // An empty error means the helper succeeded but the sink stopped, so the reader's damage
    // message is reported.
    if (error.empty())
        error = damage;
    return false;
}

std::optional<std::string> HelperCodec::toMarcXml(std::string_view iso2709, std::string& error) {
    return call({"to-marcxml"}, iso2709, error);
}

std::optional<std::string> HelperCodec::fetch(const FetchRequest& request, std::string& error) {
    return call(fetchArguments(request), {}, error);
}

std::vector<std::string> HelperCodec::fetchArguments(const FetchRequest& request) {
    return {"fetch",
            request.target,
            queryName(request.kind),
            request.query,
            std::to_string(request.most),
            std::to_string(request.timeoutSeconds)};
}

// Accepts only the exact form fetchArguments builds. most and timeout must lie in their ranges, so
// a request decoded here is within the limits.
std::optional<FetchRequest> HelperCodec::fetchRequestOf(const std::vector<std::string>& args) {
    if (args.size() != 6 || args[0] != "fetch")
        return std::nullopt;
    FetchRequest r;
    r.target = args[1];
    if (args[2] == "cql")
        r.kind = FetchRequest::Query::Cql;
    else if (args[2] == "pqf")
        r.kind = FetchRequest::Query::Pqf;
    else if (args[2] != "words")
        return std::nullopt;
    r.query = args[3];
    const auto most = parseNumber(args[4], 1, kMaxFetched);
    const auto timeout = parseNumber(args[5], 1, kMaxTimeout);
    if (!most || !timeout)
        return std::nullopt;
    r.most = static_cast<int>(*most);
    r.timeoutSeconds = static_cast<int>(*timeout);
    return r;
}

} // namespace kxtool
