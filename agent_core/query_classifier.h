#pragma once

#include <QString>

#include <initializer_list>

namespace tavrolo::agent_core {

/// Fixed keyword rules about a request, without asking a model. Substring tests on the
/// lower-cased text, so "photograph" counts as a graph and "computer" as a computation.
class LocalQueryClassifier
{
public:
    [[nodiscard]] bool isGraphRequest(const QString &text) const;
    [[nodiscard]] bool isRunCodeRequest(const QString &text) const;
};

/// Whether the (already lower-cased) text contains any of the words, as substrings.
[[nodiscard]] bool containsAnyOf(const QString &lowerText,
                                 std::initializer_list<const char *> words);

} // namespace tavrolo::agent_core
