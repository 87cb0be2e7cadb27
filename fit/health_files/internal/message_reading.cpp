/*
 * Finds messages by global number, reads a time from a field and gathers values into a summary.
 * SummaryBuilder takes values one by one, and finish adds the average and hands the result over.
 */
#include "fit/health_files/internal/message_reading.h"

#include <algorithm>

namespace tavrolo::health_files::internal {

std::vector<const fit::DataMessage *> messagesOf(const fit::FitFile &file, std::uint16_t globalId)
{
    // The pointers lead into the file's records, so they hold only while the file lives and its
    // records stay in place.
    std::vector<const fit::DataMessage *> messages;
    for (const auto &record : file.records()) {
        const auto *message = record.dataMessage();
        if (message != nullptr && message->globalId() == globalId)
            messages.push_back(message);
    }
    return messages;
}

bool hasMessage(const fit::FitFile &file, std::uint16_t globalId)
{
    return std::ranges::any_of(file.records(), [globalId](const fit::FitRecord &record) {
        const auto *message = record.dataMessage();
        return message != nullptr && message->globalId() == globalId;
    });
}

std::optional<common::DateTime> localTimeOf(const fit::DataMessage &message, int fieldId)
{
    const auto millis = message.integerValue(fieldId);
    if (!millis)
        return std::nullopt;
    return common::DateTime::fromMillisecondsSinceEpoch(*millis, false);
}

void SummaryBuilder::accept(const common::DateTime &time, std::int64_t value)
{
    // Two values with the same time both count towards the average.
    m_summary.samples.set(time, value);
    count(value);
}

void SummaryBuilder::count(std::int64_t value)
{
    // The first value becomes both minimum and maximum; 60, 80 and 70 end with 60 and 80.
    m_summary.min = m_summary.min ? std::min(*m_summary.min, value) : value;
    m_summary.max = m_summary.max ? std::max(*m_summary.max, value) : value;
    m_sum += value;
    ++m_count;
}

SignalSummary SummaryBuilder::finish() &&
{
    // Without values the average stays unset by this builder, which also avoids dividing by zero.
    if (m_count > 0)
        m_summary.average = m_sum / m_count;
    // Moves the summary out, so the builder is spent afterwards.
    return std::move(m_summary);
}

} // namespace tavrolo::health_files::internal
