// The average number of guesses of a strategy over every secret.
#include "Pegsolve.h"

namespace pegsolve {

double tester(const Strategy& strategy) {
    static const auto codeCount = static_cast<Count>(store().size());
    Count guesses = 0;
    for (const Code& secret : store()) {
        guesses += static_cast<Count>(strategy(secret).size());
    }
    return static_cast<double>(guesses) / static_cast<double>(codeCount);
}

}  // namespace pegsolve
