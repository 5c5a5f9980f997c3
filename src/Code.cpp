// Colours, codes and the code set.
#include "Pegsolve.h"

namespace pegsolve {

std::vector<Color> Code::pegs() const {
    std::vector<Color> result(size_);
    for (std::size_t i = 0; i < size_; ++i) {
        result[i] = (*this)[i];
    }
    return result;
}

const std::vector<Color>& colors() {
    static const std::vector<Color> all = [] {
        std::vector<Color> built;
        for (std::uint8_t index = 0; index < layout::colorCount; ++index) {
            built.push_back(static_cast<Color>(index));
        }
        return built;
    }();
    return all;
}

// Recursive, with the leading colour varying slowest: the codes come out in lexicographic order of
// the palette. For two positions and colours A, B the result is AA, AB, BA, BB.
Codes codeSet(Count positions, std::span<const Color> palette) {
    if (positions < 1) {
        // One empty code rather than no codes: each level multiplies the number of codes by the
        // palette size, so an empty base would leave every longer set empty.
        return Codes{Code{}};
    }
    // The smaller set is built once and shared by every leading colour.
    const Codes shorter = codeSet(positions - 1, palette);
    Codes result;
    result.reserve(palette.size() * shorter.size());
    std::vector<Color> pegs;
    for (const Color first : palette) {
        for (const Code& rest : shorter) {
            pegs.assign(1, first);
            const std::vector<Color> tail = rest.pegs();
            pegs.insert(pegs.end(), tail.begin(), tail.end());
            result.emplace_back(pegs);
        }
    }
    return result;
}

// Built on the first call and shared afterwards: 6 x 6 x 6 x 6 = 1296 codes.
const Codes& store() {
    static const Codes all = codeSet(4, colors());
    return all;
}

}  // namespace pegsolve
