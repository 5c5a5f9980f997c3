// The benchmark driver: averages both strategies over every secret code and
// writes the four-line report on standard output. Input and output only.
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string_view>

#include "FormatDouble.h"
#include "Pegsolve.h"

namespace {

// Larger than the whole report, so that off a terminal nothing is written
// before the final flush.
constexpr std::size_t outputBufferSize = 4096;

// Names the failure on standard error and ends the process at once; _Exit
// keeps stdio from trying the failed write again on the way out.
[[noreturn]] void failToWrite(const int error) {
    std::fprintf(stderr, "pegsolve: cannot write the report to standard output: %s\n", std::strerror(error));
    std::_Exit(EXIT_FAILURE);
}

// Writes `line` to standard error in one write(2) and ends the process with
// status 1, allocating nothing: for failures where memory may have run out.
[[noreturn]] void failWithoutAllocating(const std::string_view line) noexcept {
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
    _exit(EXIT_FAILURE);
}

// Called by operator new when an allocation fails, in place of throwing
// std::bad_alloc: throwing needs memory too, and nothing would catch it.
[[noreturn]] void failToAllocate() noexcept {
    failWithoutAllocating("pegsolve: cannot make the report: out of memory\n");
}

// Called by std::terminate: for an exception that nothing caught, and for one
// that could not even be allocated, which leaves no exception in flight.
[[noreturn]] void failUncaught() noexcept {
    if (std::current_exception() == nullptr) {
        failToAllocate();
    }
    try {
        throw;
    } catch (const std::bad_alloc&) {
        failToAllocate();
    } catch (...) {
        failWithoutAllocating("pegsolve: cannot make the report: unexpected exception\n");
    }
}

// On a terminal the line reaches it here, in one write; otherwise it stays in
// the buffer.
void writeLine(const std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fputc('\n', stdout) == EOF) {
        failToWrite(errno);
    }
}

// Delivers what is still buffered and closes standard output, so that a
// failure seen only on close is caught too. A reader that has gone is no
// failure: nobody is left to read the report.
int finishReport() {
    if (std::fflush(stdout) != 0 || std::fclose(stdout) != 0) {
        const int error = errno;
        if (error != EPIPE) {
            failToWrite(error);
        }
    }
    return EXIT_SUCCESS;
}

}  // namespace

int main() {
    // First of all, so that every allocation after this point is covered.
    std::set_new_handler(failToAllocate);
    std::set_terminate(failUncaught);
    // A write to a pipe whose reader has gone then fails with EPIPE, and one
    // beyond the file size limit with EFBIG, instead of killing the process.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    // stdio uses the buffer until the process ends, hence static.
    static std::array<char, outputBufferSize> outputBuffer{};
    std::setvbuf(stdout, outputBuffer.data(), isatty(STDOUT_FILENO) == 1 ? _IOLBF : _IOFBF,
                 outputBuffer.size());

    writeLine("Naive algorithm:");
    writeLine(pegsolve::formatDouble(pegsolve::tester(pegsolve::naive_algorithm)));
    writeLine("Knuth's algorithm:");
    writeLine(pegsolve::formatDouble(pegsolve::tester(pegsolve::knuths_algorithm)));
    return finishReport();
}
