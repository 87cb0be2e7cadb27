#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

namespace tavrolo::testing {

/// Damages a copy of `base` in every round: one to three of its characters become characters of
/// `alphabet`, at places drawn from the seed, so that a seed always gives the same texts. Each
/// damaged text goes to `check` under a trace of it; a fatal failure ends the rounds.
inline void forEachMutatedText(const std::string &base,
                               const std::string &alphabet,
                               unsigned seed,
                               int rounds,
                               const std::function<void(const std::string &)> &check)
{
    std::mt19937 random(seed);
    for (int round = 0; round < rounds; ++round) {
        std::string text = base;
        for (int edits = 1 + round % 3; edits > 0; --edits)
            text[random() % text.size()] = alphabet[random() % alphabet.size()];
        SCOPED_TRACE(text);
        check(text);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

} // namespace tavrolo::testing
