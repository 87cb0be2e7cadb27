/*
 * Parses metric variable texts, prints them back in canonical form and works out where their
 * lookback window starts. fromString cuts the rollup and lookback suffixes out of the text first
 * and then requires exactly a domain and a metric in what remains. Each refusal carries its own
 * message, and a result is returned only when every step succeeded. The lookback is stored as
 * written and clamped only when date arithmetic asks for it.
 */
#include "core/metric_query/tavrolo_variable_string.h"

#include <QHashFunctions>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace tavrolo::metric_query {

namespace {
common::Failure<VariableStringError> refuse(QString message)
{
    return common::Failure{VariableStringError{std::move(message)}};
}

QString twoPartMessage()
{
    return QStringLiteral("Invalid variable string format. Expected \"type.metric\" (2-part "
                          "format only)");
}

QString domainMessage()
{
    return QStringLiteral("Invalid variable string format. Expected valid domain "
                          "\"type.metric\" where type is one of: ")
           + TavroloVariableString::allowedDomains().join(QStringLiteral(", "));
}

// Removes the first occurrence of the matched text, wherever it stands.
void removeFirst(QString &text, const QString &matched)
{
    const auto index = text.indexOf(matched);
    if (index >= 0)
        text.remove(index, matched.size());
}
} // namespace

const QStringList &TavroloVariableString::allowedDomains()
{
    static const QStringList domains = {
        QStringLiteral("training"),
        QStringLiteral("sleep"),
        QStringLiteral("activity"),
        QStringLiteral("stress"),
        QStringLiteral("sensing"),
        QStringLiteral("custom"),
        QStringLiteral("body"),
        QStringLiteral("wellness"),
    };
    return domains;
}

common::Result<TavroloVariableString, VariableStringError>
TavroloVariableString::fromString(const QString &text)
{
    // Neither pattern is anchored, so the suffixes may come in either order. Text that does not
    // fit, such as ".lookback(-7)", stays in place, and its dot later makes a third part that is
    // refused.
    static const QRegularExpression rollupPattern(QStringLiteral(R"(\.rollup\((\w+),\s*(\w+)\))"));
    static const QRegularExpression lookbackPattern(QStringLiteral(R"(\.lookback\((\d+)\))"));

    TavroloVariableString result;
    QString rest = text;

    const auto rollup = rollupPattern.match(rest);
    if (rollup.hasMatch()) {
        const QString typeWord = rollup.captured(1);
        const QString timeframeWord = rollup.captured(2);
        result.rollupType = rollupTypeFromName(typeWord);
        if (!result.rollupType)
            return refuse(QStringLiteral("Invalid rollup type: ") + typeWord);
        result.rollupTimeframe = rollupTimeframeFromText(timeframeWord);
        if (!result.rollupTimeframe)
            return refuse(QStringLiteral("Invalid rollup timeframe: ") + timeframeWord);
        // The suffix has to go before the split, as its dot would count as a separator. Only one
        // is removed, so a second rollup is refused as an extra part.
        removeFirst(rest, rollup.captured(0));
    }

    const auto lookback = lookbackPattern.match(rest);
    if (lookback.hasMatch()) {
        const QString digits = lookback.captured(1);
        // Fails only for numbers beyond 64 bits; 40000 is accepted here although it exceeds
        // maxLookbackDays.
        bool fits = false;
        const qlonglong days = digits.toLongLong(&fits);
        if (!fits)
            return refuse(QStringLiteral("Invalid lookback days: ") + digits);
        result.lookbackDays = days;
        removeFirst(rest, lookback.captured(0));
    }

    const QStringList parts = rest.split(QLatin1Char('.'));
    if (parts.size() != 2)
        return refuse(twoPartMessage());
    // The comparison is exact and case-sensitive: "Training" is refused.
    if (!allowedDomains().contains(parts[0]))
        return refuse(domainMessage());
    // "training." would name no metric at all; nothing downstream can answer it.
    if (parts[1].isEmpty())
        return refuse(QStringLiteral("Invalid variable string format. Expected \"type.metric\" "
                                     "with a metric after the dot"));
    result.domain = parts[0];
    result.metric = parts[1];
    return result;
}

QString TavroloVariableString::toString() const
{
    QString text = domain + QLatin1Char('.') + metric;
    // fromString sets both or neither; a value built by hand with only one of them prints no
    // rollup.
    if (rollupType && rollupTimeframe)
        text += QStringLiteral(".rollup(") + rollupTypeName(*rollupType) + QStringLiteral(", ")
                + rollupTimeframeText(*rollupTimeframe) + QLatin1Char(')');
    if (lookbackDays)
        text += QStringLiteral(".lookback(") + QString::number(*lookbackDays) + QLatin1Char(')');
    return text;
}

std::optional<int> TavroloVariableString::clampedLookbackDays() const
{
    if (!lookbackDays)
        return std::nullopt;
    // Clamping comes before the narrowing to int, so large values cannot overflow: 40000 gives
    // 36525, and a negative value set directly gives 0.
    return static_cast<int>(std::clamp<std::int64_t>(*lookbackDays, 0, maxLookbackDays));
}

std::optional<common::DateTime>
TavroloVariableString::lookbackStart(const common::DateTime &end) const
{
    const auto days = clampedLookbackDays();
    if (!days)
        return std::nullopt;
    // Negated to step back from end: a lookback of 7 adds -7 calendar days.
    return end.addCalendarDays(-*days);
}

std::size_t qHash(const TavroloVariableString &value, std::size_t seed)
{
    // The cast lets the two enums and the day count share one lambda. Adding 1 keeps a present
    // value that hashes to 0 apart from an absent one.
    const auto optionalHash = [](const auto &optional) -> std::size_t {
        return optional ? ::qHash(static_cast<qint64>(*optional)) + 1 : 0;
    };
    return seed ^ ::qHash(value.domain) ^ ::qHash(value.metric) ^ optionalHash(value.rollupType)
           ^ optionalHash(value.rollupTimeframe) ^ optionalHash(value.lookbackDays);
}

} // namespace tavrolo::metric_query
