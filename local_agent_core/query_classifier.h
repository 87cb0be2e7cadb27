#pragma once

#include <QString>

namespace tavrolo::agent_core {

/// Fixed keyword rules about a request, without asking a model. Substring tests on the
/// lower-cased text, so "photograph" counts as a graph and "computer" as a computation.
class LocalQueryClassifier
{
public:
    [[nodiscard]] bool isGraphRequest(const QString &text) const;
    [[nodiscard]] bool isRunCodeRequest(const QString &text) const;
};

} // namespace tavrolo::agent_core
