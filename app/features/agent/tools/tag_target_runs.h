#pragma once

#include "features/tags/usecases/tag_use_cases.h"

#include <stdexcept>

namespace tavrolo::agent_tools {

/// How one target of assign_tag or remove_tag ended.
enum class TargetOutcome { done, skipped, failed };

/// The three counters of one call: assigned or removed, skipped or not found, failed.
struct TargetCounts
{
    int done = 0;
    int skipped = 0;
    int failed = 0;

    void add(TargetOutcome outcome)
    {
        (outcome == TargetOutcome::done      ? done
         : outcome == TargetOutcome::skipped ? skipped
                                             : failed)++;
    }
};

/// Throws the failure's message (or the default) when a tag use case failed.
inline void requireSuccess(const tags::TagResult &result, const char *defaultMessage)
{
    if (result.isSuccess())
        return;
    const QString message = result.error().message;
    throw std::runtime_error(
        QString(QStringLiteral("Exception: ")
                + (message.isEmpty() ? QString::fromUtf8(defaultMessage) : message))
            .toStdString());
}

} // namespace tavrolo::agent_tools
