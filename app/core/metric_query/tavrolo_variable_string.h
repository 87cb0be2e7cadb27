#pragma once

#include "common/date_time.h"
#include "common/result.h"
#include "core/metric_query/rollup_type.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace tavrolo::metric_query {

/// Why a metric variable text was refused; the message is shown to the user.
struct VariableStringError
{
    QString message;
    bool operator==(const VariableStringError &) const = default;
};

/// A parsed metric variable: "domain.metric" with optional ".rollup(type, timeframe)" and
/// ".lookback(days)" suffixes.
struct TavroloVariableString
{
    /// The longest lookback that date arithmetic is done with (about a century); longer
    /// texts still parse and print back unchanged.
    static constexpr int maxLookbackDays = 36525;

    QString domain;
    QString metric;
    std::optional<RollupType> rollupType;
    std::optional<RollupTimeframe> rollupTimeframe;
    std::optional<std::int64_t> lookbackDays;

    /// The domains a variable may name, in the order the refusal message lists them.
    [[nodiscard]] static const QStringList &allowedDomains();

    [[nodiscard]] static common::Result<TavroloVariableString, VariableStringError>
    fromString(const QString &text);

    /// The canonical text: suffixes at the end, one blank after the rollup's comma.
    [[nodiscard]] QString toString() const;

    /// The lookback clamped to 0..maxLookbackDays, or none.
    [[nodiscard]] std::optional<int> clampedLookbackDays() const;
    /// The local start of the lookback window ending at end, or none without a lookback.
    [[nodiscard]] std::optional<common::DateTime> lookbackStart(const common::DateTime &end) const;

    bool operator==(const TavroloVariableString &) const = default;
};

std::size_t qHash(const TavroloVariableString &value, std::size_t seed = 0);

} // namespace tavrolo::metric_query
