#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "Pegsolve.h"
#include "TestCodes.h"

namespace pegsolve {
namespace {

TEST(Tester, FixedNumbersOfGuesses) {
    struct Case {
        std::string_view what;
        Strategy strategy;
        double average;
    };
    const std::vector<Case> cases = {
        {"one guess", [](const Code& secret) { return Codes{secret}; }, 1.0},
        {"no guesses", [](const Code&) { return Codes{}; }, 0.0},
        {"three guesses", [](const Code& secret) { return Codes(3, secret); }, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tester(c.strategy), c.average);
    }
}

// The strategy records each secret it is handed and guesses nothing, so the order of play can be
// compared with store.
TEST(Tester, PlaysEveryCodeOfStoreOnceInOrder) {
    Codes secrets;
    const double average = tester([&secrets](const Code& secret) {
        secrets.push_back(secret);
        return Codes{};
    });
    EXPECT_EQ(average, 0.0);
    ASSERT_EQ(secrets.size(), 1296U);
    EXPECT_EQ(secrets, store());
}

// One division of the whole sum, so the result is exactly the double nearest
// to the quotient.
TEST(Tester, NaiveAverage) {
    EXPECT_EQ(tester(naive_algorithm), 7471.0 / 1296.0);
}

// 5828 guesses over 1296 secrets is about 4.497 a game, against about 5.765 for the naive
// strategy.
TEST(Tester, MinimaxAverage) {
    EXPECT_EQ(tester(knuths_algorithm), 5828.0 / 1296.0);
}

}  // namespace
}  // namespace pegsolve
