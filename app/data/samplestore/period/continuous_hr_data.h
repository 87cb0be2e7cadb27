#pragma once

#include "common/date_time.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace tavrolo::samplestore {

/// One day of continuous heart rate (bpm per instant) from one source.
class ContinuousHrData final
{
public:
    ContinuousHrData(std::map<common::DateTime, int> data,
                     common::DateTime date,
                     QString integration)
        : m_data(std::move(data))
        , m_date(date)
        , m_integration(std::move(integration))
    {}

    [[nodiscard]] const std::map<common::DateTime, int> &data() const { return m_data; }

    [[nodiscard]] const common::DateTime &date() const { return m_date; }

    [[nodiscard]] const QString &integration() const { return m_integration; }

    /// "data" (ISO-8601 instant → bpm), "date" (ms since the epoch), "integration".
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] std::string toJson() const;
    /// One map per entry: "continuous_hr.value", ".integration", ".timestamp" and ".time"
    /// (both ms since the epoch).
    [[nodiscard]] nlohmann::ordered_json toMapDomainPrefixed() const;
    [[nodiscard]] QString toString() const;

    bool operator==(const ContinuousHrData &other) const = default;

private:
    std::map<common::DateTime, int> m_data;
    common::DateTime m_date;
    QString m_integration;
};

} // namespace tavrolo::samplestore
