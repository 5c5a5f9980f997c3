// The minimax choice and the two strategies. Four-peg candidates take the
// kernels' fast paths; any other candidates take the general definitions.
// Both give the same guesses wherever both apply.
#include "Strategy.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace pegsolve {
namespace {

bool isStore(std::span<const Code> candidates) {
    return candidates.data() == store().data() && candidates.size() == store().size();
}

// Whether the kernels apply: every candidate has four pegs. `store` is known
// to, and is not scanned on every call.
bool fourPegsOnly(std::span<const Code> candidates) {
    return isStore(candidates) || kernel::allFourPegs(candidates);
}

// The planes of four-peg candidates: those of `store` when they are `store`,
// otherwise built into `built`.
const kernel::Planes& candidatePlanes(std::span<const Code> candidates, kernel::Planes& built) {
    if (isStore(candidates)) {
        return kernel::storePlanes();
    }
    built = kernel::planesOf(candidates);
    return built;
}

// The candidates of a minimax run on four-peg codes, as planes. Two sets of
// planes take turns, so that a run allocates only while its candidates grow
// its memory.
class RemainingCandidates {
  public:
    RemainingCandidates(std::span<const Code> given, kernel::Kernel kernel)
        : kernel_(kernel), current_(&candidatePlanes(given, planes_[0])) {}
    RemainingCandidates(const RemainingCandidates&) = delete;
    RemainingCandidates& operator=(const RemainingCandidates&) = delete;

    [[nodiscard]] const kernel::Planes& planes() const noexcept { return *current_; }

    // The minimax choice among the candidates: the only one, unscored, or
    // the first of the greatest scores.
    [[nodiscard]] std::size_t choice() {
        if (current_->size() == 1) {
            return 0;
        }
        if (current_->size() > scoresRoom_) {
            scores_ = std::make_unique_for_overwrite<Count[]>(current_->size());
            scoresRoom_ = current_->size();
        }
        const std::span<Count> scores(scores_.get(), current_->size());
        const Count greatest = kernel::scoresInto(*current_, scores, kernel_);
        return firstOfGreatest(scores, greatest);
    }

    // Candidate i, as a code: a code is its pegs, which its signature gives.
    [[nodiscard]] Code at(std::size_t i) const {
        const auto pegs = layout::pegsOfSignature(current_->signatures()[i]);
        return Code(std::span<const Color>(pegs));
    }

    // Keeps the candidates that give `guess` the reaction r; true when that
    // is every one of them.
    bool narrow(const Code& guess, const Reaction& r) {
        const std::size_t before = current_->size();
        kernel::Planes& next = current_ == &planes_[0] ? planes_[1] : planes_[0];
        kernel::narrow(*current_, kernel::signatureOf(guess), r, next, kernel_);
        current_ = &next;
        return current_->size() == before;
    }

  private:
    kernel::Kernel kernel_;
    kernel::Planes planes_[2];
    const kernel::Planes* current_;
    std::unique_ptr<Count[]> scores_;  // room for scoresRoom_, not cleared
    std::size_t scoresRoom_ = 0;
};

}  // namespace

Codes fourPegNaive(const Code& secret, std::span<const Code> candidates, kernel::Kernel kernel) {
    // A candidate remains exactly when it gives each earlier guess the
    // reaction that guess received: the narrowings compose, and the next
    // guess is the first candidate after the last guess that remains. A
    // four-peg guess never remains itself, since its own reaction is (0, 4).
    kernel::Planes built;
    const kernel::Planes& planes = candidatePlanes(candidates, built);
    kernel::Search search(planes, kernel);
    std::vector<kernel::Clue> clues;
    Codes guesses;
    clues.reserve(10);  // every game from `store` takes at most nine guesses
    guesses.reserve(10);
    for (std::size_t from = 0;;) {
        const std::size_t next = search.next(clues, from);
        if (next == planes.size()) {
            break;
        }
        const Code& guess = candidates[next];
        guesses.push_back(guess);
        const Reaction received = reaction(guess, secret);
        if (isCorrect(received)) {
            break;  // the narrowing by (0, 4) keeps no candidate
        }
        clues.push_back(kernel::clueOf(kernel::signatureOf(guess), received));
        from = next + 1;
    }
    return guesses;
}

namespace {

// The turns of a strategy on any candidates, by the general definitions: each
// guesses `choose` of the remaining candidates and narrows them by its
// reaction against the secret. A turn whose narrowing keeps every candidate
// is the last, since every later turn would make the same guess.
template <class Choose>
void playTurns(const Code& secret, Codes remaining, Codes& guesses, Choose choose) {
    while (!remaining.empty()) {
        const Code guess = choose(remaining);
        guesses.push_back(guess);
        Codes kept = filtOnReac(reaction(guess, secret), guess, remaining);
        if (kept.size() == remaining.size()) {
            break;
        }
        remaining = std::move(kept);
    }
}

Codes generalNaive(const Code& secret, std::span<const Code> candidates) {
    Codes guesses;
    playTurns(secret, Codes(candidates.begin(), candidates.end()), guesses,
              [](const Codes& remaining) { return remaining.front(); });
    return guesses;
}

}  // namespace

Codes fourPegMinimax(const Code& secret, const Code& guess, std::span<const Code> candidates,
                     kernel::Kernel kernel) {
    Codes guesses;
    guesses.reserve(8);  // every game from `store` takes at most six
    RemainingCandidates remaining(candidates, kernel);
    if (guess == openingGuess) {
        guesses.push_back(openingGuess);
        // Not a turn that can end the run: the opening guess need not be a
        // candidate, and may keep them all.
        remaining.narrow(openingGuess, reaction(openingGuess, secret));
    }
    while (!remaining.planes().empty()) {
        const Code next = remaining.at(remaining.choice());
        guesses.push_back(next);
        if (remaining.narrow(next, reaction(next, secret))) {
            break;  // every later turn would make the same guess
        }
    }
    return guesses;
}

namespace {

Codes generalMinimax(const Code& secret, const Code& guess, std::span<const Code> candidates) {
    Codes guesses;
    Codes remaining(candidates.begin(), candidates.end());
    if (guess == openingGuess) {
        // Not a turn that can end the run: the opening guess need not be a
        // candidate, and may keep them all.
        guesses.push_back(openingGuess);
        remaining = filtOnReac(reaction(openingGuess, secret), openingGuess, remaining);
    }
    playTurns(secret, std::move(remaining), guesses, [](const Codes& left) { return maxMinRemove(left); });
    return guesses;
}

}  // namespace

Code maxMinRemove(std::span<const Code> candidates) {
    if (candidates.empty()) {
        std::fputs("pegsolve: maxMinRemove needs at least one candidate\n", stderr);
        std::exit(EXIT_FAILURE);
    }
    if (candidates.size() == 1) {
        return candidates.front();
    }
    if (fourPegsOnly(candidates)) {
        kernel::Planes built;
        std::vector<Count> scores(candidates.size());
        const Count greatest = kernel::scoresInto(candidatePlanes(candidates, built), scores);
        return candidates[firstOfGreatest(scores, greatest)];
    }
    std::vector<Count> scores;
    scores.reserve(candidates.size());
    for (const Code& candidate : candidates) {
        scores.push_back(minRemove(candidate, candidates));
    }
    return candidates[firstOfGreatest(scores, *std::max_element(scores.begin(), scores.end()))];
}

Codes naive_algorithm_prime(const Code& secret, std::span<const Code> candidates) {
    return fourPegsOnly(candidates) ? fourPegNaive(secret, candidates, kernel::chosen())
                                    : generalNaive(secret, candidates);
}

Codes naive_algorithm(const Code& secret) {
    return naive_algorithm_prime(secret, store());
}

Codes knuths_algorithm_prime(const Code& secret, const Code& guess, std::span<const Code> candidates) {
    if (candidates.empty()) {
        return Codes{};
    }
    return fourPegsOnly(candidates) ? fourPegMinimax(secret, guess, candidates, kernel::chosen())
                                    : generalMinimax(secret, guess, candidates);
}

Codes knuths_algorithm(const Code& secret) {
    return knuths_algorithm_prime(secret, openingGuess, store());
}

}  // namespace pegsolve
