// End-to-end tests of the built program: its report, its exit status and
// standard error, wherever standard output goes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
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
};

// The child's standard output and, when the test reads it, the other end.
struct OutputEnds {
    Descriptor child;
    Descriptor reader;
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
    }
    return {};
}

struct Run {
    std::string program = PEGSOLVE_PROGRAM;
    std::vector<std::string> arguments{};                   // after the program's name
    std::optional<std::vector<std::string>> environment{};  // the test's own when absent
    std::string input{};
    Output output = Output::Pipe;
};

struct Outcome {
    int exitStatus = -1;  // minus the signal number when a signal ended the process
    std::string output;   // what the test read of standard output
    std::string errors;
};

// Runs the program to its end, its standard input a pipe holding `input`, its
// standard error a pipe, both read while it runs.
Outcome run(const Run& setup) {
    auto [inputReader, inputWriter] = makePipe();
    if (write(inputWriter.get(), setup.input.data(), setup.input.size()) < 0) {
        ADD_FAILURE() << "write: " << std::strerror(errno);
    }
    inputWriter = Descriptor();
    OutputEnds output = openOutput(setup.output);
    auto [errorReader, errorWriter] = makePipe();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inputReader.get(), STDIN_FILENO);
    if (output.child.get() >= 0) {
        posix_spawn_file_actions_adddup2(&actions, output.child.get(), STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
    }
    posix_spawn_file_actions_adddup2(&actions, errorWriter.get(), STDERR_FILENO);
    // Whatever the test runner ignores, the program starts with the broken-pipe
    // signal in its default state.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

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

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, setup.program.c_str(), &actions, &attributes, argv.data(),
                                    setup.environment ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    Outcome outcome;
    if (spawned != 0) {
        ADD_FAILURE() << "posix_spawn " << setup.program << ": " << std::strerror(spawned);
        return outcome;
    }
    inputReader = Descriptor();
    output.child = Descriptor();
    errorWriter = Descriptor();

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
    return outcome;
}

struct OutputCase {
    const char* name;
    Output output;
    int exitStatus;
    std::string report;  // what the test reads of standard output
    int error;           // the errno whose text standard error names; 0 when it stays empty
};

// Names the case in test output, in place of a dump of its bytes.
void PrintTo(const OutputCase& c, std::ostream* out) {
    *out << c.name;
}

class OutputTest : public testing::TestWithParam<OutputCase> {};

TEST_P(OutputTest, ReportsOrNamesTheFailure) {
    const OutputCase& expected = GetParam();
    const Outcome outcome = run({.output = expected.output});
    EXPECT_EQ(outcome.exitStatus, expected.exitStatus);
    EXPECT_EQ(outcome.output, expected.report);
    if (expected.error == 0) {
        EXPECT_EQ(outcome.errors, "");
    } else {
        EXPECT_NE(outcome.errors.find(std::strerror(expected.error)), std::string::npos) << outcome.errors;
        EXPECT_EQ(outcome.errors.find('\n'), outcome.errors.size() - 1) << "one line: " << outcome.errors;
    }
}

INSTANTIATE_TEST_SUITE_P(DriverTest, OutputTest,
                         testing::Values(OutputCase{"Pipe", Output::Pipe, 0, report, 0},
                                         OutputCase{"Terminal", Output::Terminal, 0, report, 0},
                                         OutputCase{"GoneReader", Output::GoneReader, 0, "", 0},
                                         OutputCase{"DeviceFull", Output::DeviceFull, 1, "", ENOSPC},
                                         OutputCase{"Closed", Output::Closed, 1, "", EBADF}),
                         [](const testing::TestParamInfo<OutputCase>& test) { return test.param.name; });

TEST(DriverTest, IgnoresArgumentsEnvironmentAndInput) {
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

TEST(DriverTest, WritesLineByLineOnlyToATerminal) {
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
