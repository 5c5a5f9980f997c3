#include <cstdio>

#include "Pegsolve.h"

int main() {
    std::printf("Naive algorithm:\n%.16g\nKnuth's algorithm:\n%.16g\n", pegsolve::tester(pegsolve::naive_algorithm),
                pegsolve::tester(pegsolve::knuths_algorithm));
    return 0;
}
