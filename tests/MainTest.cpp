// End-to-end tests of the built program: its report, its exit status and
// standard error, wherever standard output goes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

constexpr const char* report = "Naive algorithm:\n5.764660493827161\nKnuth's algorithm:\n4.496913580246914\n";
constexpr const char* strace = "/usr/bin/strace";

// Sanitizer builds reserve terabytes of address space at start, so they cannot
// run under a small memory limit.
constexpr bool sanitized = PEGSOLVE_SANITIZED != 0;

// Owns one file descriptor; -1 for none.
class Descriptor {
  public:
    Descriptor() = default;
    explicit Descriptor(const int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Descriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    [[nodiscard]] int get() const { return fd_; }

  private:
    int fd_ = -1;
};

// Both ends of a new pipe, closed on exec: {read end, write end}.
std::pair<Descriptor, Descriptor> makePipe() {
    std::array<int, 2> ends{-1, -1};
    if (pipe2(ends.data(), O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe2: " << std::strerror(errno);
    }
    return {Descriptor(ends[0]), Descriptor(ends[1])};
}

// Where the program's standard output goes.
enum class Output {
    Pipe,        // a pipe that the test reads
    Terminal,    // the slave of a pseudo-terminal whose master the test reads
    GoneReader,  // a pipe whose read end is closed before the program starts
    DeviceFull,  // /dev/full
    Closed,      // no descriptor 1 at all
    File,        // a regular file that the test reads once the program has ended
};

// The child's standard output and, when the test reads it, the other end: a
// pipe or terminal read while the program runs, or a file read after it.
struct OutputEnds {
    Descriptor child;
    Descriptor reader;
    Descriptor file{};
};

OutputEnds openOutput(const Output output) {
    switch (output) {
        case Output::Pipe: {
            auto [reader, writer] = makePipe();
            return {std::move(writer), std::move(reader)};
        }
        case Output::Terminal: {
            Descriptor master(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
            if (master.get() < 0 || grantpt(master.get()) != 0 || unlockpt(master.get()) != 0) {
                ADD_FAILURE() << "pseudo-terminal: " << std::strerror(errno);
                return {};
            }
            Descriptor slave(open(ptsname(master.get()), O_RDWR | O_NOCTTY | O_CLOEXEC));
            // Without output processing the master reads line feeds as written.
            termios settings{};
            tcgetattr(slave.get(), &settings);
            settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
            tcsetattr(slave.get(), TCSANOW, &settings);
            return {std::move(slave), std::move(master)};
        }
        case Output::GoneReader:
            return {std::move(makePipe().second), Descriptor()};
        case Output::DeviceFull:
            return {Descriptor(open("/dev/full", O_WRONLY | O_CLOEXEC)), Descriptor()};
        case Output::Closed:
            return {};
        case Output::File: {
            std::string path = testing::TempDir() + "pegsolve-output-XXXXXX";
            Descriptor file(mkostemp(path.data(), O_CLOEXEC));
            if (file.get() < 0) {
                ADD_FAILURE() << "mkostemp: " << std::strerror(errno);
                return {};
            }
            unlink(path.c_str());
            Descriptor child(fcntl(file.get(), F_DUPFD_CLOEXEC, 0));
            return {std::move(child), Descriptor(), std::move(file)};
        }
    }
    return {};
}

// All of a regular file, from its start.
std::string readFile(const Descriptor& file) {
    std::string text;
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t count =
            pread(file.get(), buffer.data(), buffer.size(), static_cast<off_t>(text.size()));
        if (count <= 0) {
            return text;
        }
        text.append(buffer.data(), static_cast<std::size_t>(count));
    }
}

// A resource limit of the program, soft and hard alike.
struct Limit {
    int resource;  // RLIMIT_AS, RLIMIT_FSIZE, ...
    rlim_t value;
};

struct Run {
    std::string program = PEGSOLVE_PROGRAM;
    std::vector<std::string> arguments{};                   // after the program's name
    std::optional<std::vector<std::string>> environment{};  // the test's own when absent
    std::string input{};
    Output output = Output::Pipe;
    std::vector<Limit> limits{};
};

struct Outcome {
    int exitStatus = -1;  // minus the signal number when a signal ended the process
    std::string output;   // what the test read of standard output
    std::string errors;
};

// The descriptors the child gets as 0, 1 and 2 (-1: closed), and the pipe
// on which it reports a failed exec.
struct ChildEnds {
    int input;
    int output;
    int errors;
    int execFailure;
};

// Runs in the child between fork and exec, so it only makes async-signal-safe
// calls on what the parent prepared. Whatever the test runner ignores or
// blocks, the program starts with the signals it handles in their default
// state and none blocked.
[[noreturn]] void execInChild(const Run& setup, const ChildEnds& ends, char* const* argv, char* const* envp) {
    dup2(ends.input, STDIN_FILENO);
    if (ends.output >= 0) {
        dup2(ends.output, STDOUT_FILENO);
    } else {
        close(STDOUT_FILENO);
    }
    dup2(ends.errors, STDERR_FILENO);
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (const int signal : {SIGPIPE, SIGXFSZ}) {
        sigaction(signal, &defaults, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    bool limited = true;
    for (const Limit& limit : setup.limits) {
        const rlimit value{limit.value, limit.value};
        limited = limited && setrlimit(limit.resource, &value) == 0;
    }
    if (limited) {
        execve(setup.program.c_str(), argv, envp);
    }
    const int error = errno;
    [[maybe_unused]] const ssize_t written = write(ends.execFailure, &error, sizeof error);
    _exit(127);
}

// Runs the program to its end, its standard input a pipe holding `input`, its
// standard error a pipe, both read while it runs, under `limits`.
Outcome run(const Run& setup) {
    auto [inputReader, inputWriter] = makePipe();
    if (write(inputWriter.get(), setup.input.data(), setup.input.size()) < 0) {
        ADD_FAILURE() << "write: " << std::strerror(errno);
    }
    inputWriter = Descriptor();
    OutputEnds output = openOutput(setup.output);
    auto [errorReader, errorWriter] = makePipe();
    auto [execFailureReader, execFailureWriter] = makePipe();

    std::vector<std::string> words{setup.program};
    words.insert(words.end(), setup.arguments.begin(), setup.arguments.end());
    std::vector<std::string> variables = setup.environment.value_or(std::vector<std::string>{});
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    Outcome outcome;
    const pid_t pid = fork();
    if (pid < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return outcome;
    }
    if (pid == 0) {
        execInChild(setup,
                    {inputReader.get(), output.child.get(), errorWriter.get(), execFailureWriter.get()},
                    argv.data(), setup.environment ? envp.data() : environ);
    }
    inputReader = Descriptor();
    output.child = Descriptor();
    errorWriter = Descriptor();
    execFailureWriter = Descriptor();

    // The pipe closes on a successful exec and carries errno otherwise.
    int execError = 0;
    if (read(execFailureReader.get(), &execError, sizeof execError) > 0) {
        ADD_FAILURE() << "exec " << setup.program << ": " << std::strerror(execError);
        waitpid(pid, nullptr, 0);
        return outcome;
    }

    // Read both streams as they come, so that the program never blocks on a
    // full pipe or terminal. A pseudo-terminal master reports the end with EIO.
    std::array<pollfd, 2> streams{pollfd{output.reader.get(), POLLIN, 0},
                                  pollfd{errorReader.get(), POLLIN, 0}};
    std::array<std::string*, 2> texts{&outcome.output, &outcome.errors};
    while (streams[0].fd >= 0 || streams[1].fd >= 0) {
        if (poll(streams.data(), streams.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            ADD_FAILURE() << "poll: " << std::strerror(errno);
            break;
        }
        for (std::size_t i = 0; i < streams.size(); ++i) {
            if (streams[i].fd < 0 || streams[i].revents == 0) {
                continue;
            }
            std::array<char, 4096> buffer{};
            const ssize_t count = read(streams[i].fd, buffer.data(), buffer.size());
            if (count > 0) {
                texts[i]->append(buffer.data(), static_cast<std::size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                streams[i].fd = -1;
            }
        }
    }

    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    if (output.file.get() >= 0) {
        outcome.output = readFile(output.file);
    }
    return outcome;
}

struct OutputCase {
    const char* name;
    Output output;
    int exitStatus;
    std::string report;  // what the test reads of standard output
    int error;           // the errno whose text standard error names; 0 when it stays empty
    std::vector<Limit> limits{};
};

// Names the case in test output, in place of a dump of its bytes.
void PrintTo(const OutputCase& c, std::ostream* out) {
    *out << c.name;
}

class OutputTest : public testing::TestWithParam<OutputCase> {};

TEST_P(OutputTest, ReportsOrNamesTheFailure) {
    const OutputCase& expected = GetParam();
    const Outcome outcome = run({.output = expected.output, .limits = expected.limits});
    EXPECT_EQ(outcome.exitStatus, expected.exitStatus);
    EXPECT_EQ(outcome.output, expected.report);
    if (expected.error == 0) {
        EXPECT_EQ(outcome.errors, "");
    } else {
        EXPECT_NE(outcome.errors.find(std::strerror(expected.error)), std::string::npos) << outcome.errors;
        EXPECT_EQ(outcome.errors.find('\n'), outcome.errors.size() - 1) << "one line: " << outcome.errors;
    }
}

// Under a file size limit nothing reaches the file, or only the part of the
// report that fits.
const std::vector<OutputCase> outputCases{
    {"Pipe", Output::Pipe, 0, report, 0},
    {"Terminal", Output::Terminal, 0, report, 0},
    {"GoneReader", Output::GoneReader, 0, "", 0},
    {"DeviceFull", Output::DeviceFull, 1, "", ENOSPC},
    {"Closed", Output::Closed, 1, "", EBADF},
    {"File", Output::File, 0, report, 0},
    {"FileSizeLimitZero", Output::File, 1, "", EFBIG, {{RLIMIT_FSIZE, 0}}},
    {"FileSizeLimitMidReport", Output::File, 1, std::string(report, 40), EFBIG, {{RLIMIT_FSIZE, 40}}},
};

INSTANTIATE_TEST_SUITE_P(Main, OutputTest, testing::ValuesIn(outputCases),
                         [](const testing::TestParamInfo<OutputCase>& test) { return test.param.name; });

TEST(Main, IgnoresArgumentsEnvironmentAndInput) {
    const Outcome outcome = run({
        .arguments = {"--help", "-n", "7", "junk"},
        .environment =
            std::vector<std::string>{"PEGSOLVE=1", "LC_ALL=de_DE.UTF-8", "POSIXLY_CORRECT=1", "junk"},
        .input = "Red Red Yellow Yellow\n--help\n\x01\xff junk",
    });
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.output, report);
    EXPECT_EQ(outcome.errors, "");
}

// How a run under a memory limit ended.
enum class Ending {
    Report,      // the whole report, exit status 0, nothing on standard error
    OneLine,     // nothing on standard output, one line of the program's on standard error, status 1
    NotStarted,  // the dynamic loader's status 127: the program itself never ran
    Other,
};

Ending endingOf(const Outcome& outcome) {
    if (outcome.exitStatus == 0 && outcome.output == report && outcome.errors.empty()) {
        return Ending::Report;
    }
    if (outcome.exitStatus == 1 && outcome.output.empty() && outcome.errors.starts_with("pegsolve: ") &&
        outcome.errors.find('\n') == outcome.errors.size() - 1) {
        return Ending::OneLine;
    }
    return outcome.exitStatus == 127 && outcome.output.empty() ? Ending::NotStarted : Ending::Other;
}

// Under every limit on its address space where the program starts at all, it
// ends in the report or in one line, never by a signal. The sweep climbs in
// coarse steps from a limit the program cannot even be loaded under to the
// first one that gives the report, then goes over the last stretch between the
// two one page at a time.
TEST(Main, EveryMemoryLimitEndsInTheReportOrOneLine) {
    if (sanitized) {
        GTEST_SKIP() << "a sanitizer build reserves terabytes of address space at start, so it cannot run "
                        "under a small memory limit";
    }
    const auto endingUnder = [](const rlim_t limit) {
        const Outcome outcome = run({.limits = {{RLIMIT_AS, limit}}});
        const Ending ending = endingOf(outcome);
        EXPECT_NE(ending, Ending::Other)
            << "under an address space limit of " << limit << " bytes: exit status " << outcome.exitStatus
            << ", " << outcome.output.size() << " bytes of output, standard error: \"" << outcome.errors
            << "\"";
        return ending;
    };
    constexpr rlim_t coarseStep = 256 * 1024;
    constexpr rlim_t highest = 256 * 1024 * 1024;
    const auto page = static_cast<rlim_t>(sysconf(_SC_PAGESIZE));

    rlim_t unloaded = 1024 * 1024;
    ASSERT_EQ(endingUnder(unloaded), Ending::NotStarted)
        << "the sweep must start where the program cannot load";
    rlim_t reported = unloaded;
    for (Ending ending = Ending::NotStarted; ending != Ending::Report;) {
        reported += coarseStep;
        ASSERT_LE(reported, highest) << "no report under any address space limit up to " << highest
                                     << " bytes";
        ending = endingUnder(reported);
        if (ending == Ending::Other) {
            return;
        }
        if (ending == Ending::NotStarted) {
            unloaded = reported;
        }
    }
    int outOfMemory = 0;
    for (rlim_t limit = unloaded + page; limit < reported; limit += page) {
        const Ending ending = endingUnder(limit);
        if (ending == Ending::Other) {
            return;
        }
        outOfMemory += ending == Ending::OneLine ? 1 : 0;
    }
    EXPECT_GT(outOfMemory, 0)
        << "between " << unloaded << " and " << reported
        << " bytes the program never ran out of memory itself: the sweep tested nothing";
}

// The byte counts of the program's writes to descriptor 1, from a trace.
std::vector<int> writesToStandardOutput(const std::string& tracePath) {
    std::ifstream trace(tracePath);
    std::vector<int> sizes;
    for (std::string line; std::getline(trace, line);) {
        const std::size_t result = line.rfind("= ");
        if (line.find("write(1, ") != std::string::npos && result != std::string::npos) {
            sizes.push_back(std::atoi(line.c_str() + result + 2));
        }
    }
    return sizes;
}

TEST(Main, WritesLineByLineOnlyToATerminal) {
    if (access(strace, X_OK) != 0) {
        GTEST_SKIP() << strace << " is not installed, so the program's writes cannot be traced";
    }
    // Leak checking of sanitizer builds stops the world with ptrace, which a
    // traced process cannot do; the variable means nothing to other builds.
    const std::vector<std::string> environment{"ASAN_OPTIONS=detect_leaks=0"};
    const Outcome probe =
        run({.program = strace, .arguments = {"-o", "/dev/null", "/bin/true"}, .environment = environment});
    if (probe.exitStatus != 0) {
        GTEST_SKIP() << "strace cannot trace here (is ptrace permitted?): " << probe.errors;
    }

    struct TraceCase {
        Output output;
        std::vector<int> writes;
    };
    const std::array cases = {
        TraceCase{Output::Terminal, {17, 18, 19, 18}},
        TraceCase{Output::Pipe, {72}},
    };
    for (const TraceCase& c : cases) {
        SCOPED_TRACE(c.output == Output::Terminal ? "terminal" : "pipe");
        std::string tracePath = testing::TempDir() + "pegsolve-trace-XXXXXX";
        const Descriptor traceFile(mkstemp(tracePath.data()));
        ASSERT_GE(traceFile.get(), 0) << std::strerror(errno);
        const Outcome outcome =
            run({.program = strace,
                 .arguments = {"-f", "-e", "trace=write", "-o", tracePath, PEGSOLVE_PROGRAM},
                 .environment = environment,
                 .output = c.output});
        EXPECT_EQ(outcome.exitStatus, 0) << outcome.errors;
        EXPECT_EQ(outcome.output, report);
        EXPECT_EQ(writesToStandardOutput(tracePath), c.writes);
        unlink(tracePath.c_str());
    }
}

}  // namespace
