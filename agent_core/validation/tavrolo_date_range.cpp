#include "agent_core/validation/tavrolo_date_range.h"

#include "core/widget_spec/tavrolo_time_range.h"

#include <QHash>

#include <utility>

namespace tavrolo::agent_core {

namespace {

using widget_spec::EnumInfo;
using widget_spec::TavroloTimeRangeQuickSelection;

// Names models write for the common ranges, keyed by their normalised form.
constexpr std::pair<const char *, const char *> kAliases[] = {
    {"7days", "pastRolling7Days"},
    {"past7days", "pastRolling7Days"},
    {"last7days", "pastRolling7Days"},
    {"pastweek", "pastRolling7Days"},
    {"lastweek", "pastRolling7Days"},
    {"last1week", "pastRolling7Days"},
    {"rolling7days", "pastRolling7Days"},
    {"pastrolling7days", "pastRolling7Days"},
    {"thisweek", "currentCalendarWeek"},
    {"currentweek", "currentCalendarWeek"},
    {"28days", "pastRolling28Days"},
    {"past28days", "pastRolling28Days"},
    {"30days", "pastRolling28Days"},
    {"past30days", "pastRolling28Days"},
    {"last30days", "pastRolling28Days"},
    {"pastmonth", "pastRolling28Days"},
    {"lastmonth", "pastRolling28Days"},
    {"last4weeks", "pastRolling28Days"},
    {"rolling28days", "pastRolling28Days"},
    {"thismonth", "currentCalendarMonth"},
    {"currentmonth", "currentCalendarMonth"},
    {"6months", "pastRolling6Months"},
    {"past6months", "pastRolling6Months"},
    {"last6months", "pastRolling6Months"},
    {"365days", "pastRolling365Days"},
    {"past365days", "pastRolling365Days"},
    {"last365days", "pastRolling365Days"},
    {"12months", "pastRolling365Days"},
    {"last12months", "pastRolling365Days"},
    {"pastyear", "pastRolling365Days"},
    {"lastyear", "pastRolling365Days"},
    {"last1year", "pastRolling365Days"},
    {"year", "pastRolling365Days"},
    {"rolling365days", "pastRolling365Days"},
    {"thisyear", "currentCalendarYear"},
    {"currentyear", "currentCalendarYear"},
    {"ytd", "currentCalendarYearToDate"},
    {"yeartodate", "currentCalendarYearToDate"},
    {"alltime", "allTime"},
    {"all", "allTime"},
    {"everything", "allTime"},
    {"alldata", "allTime"},
};

// Normalised name -> canonical type: the 17 types lower-cased first, then the aliases.
const QHash<QString, QString> &typesByNormalisedName()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> out;
        for (const QString &type : tavroloDateRangeTypes())
            out.insert(type.toLower(), type);
        for (const auto &[alias, type] : kAliases)
            out.insert(QString::fromLatin1(alias), QString::fromLatin1(type));
        return out;
    }();
    return table;
}

QString normalisedName(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name.toLower()) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            out.append(c);
    }
    return out;
}

} // namespace

const QStringList &tavroloDateRangeTypes()
{
    static const QStringList types = [] {
        QStringList out;
        for (const std::string_view name : EnumInfo<TavroloTimeRangeQuickSelection>::names)
            out.append(QString::fromLatin1(name.data(), qsizetype(name.size())));
        return out;
    }();
    return types;
}

std::optional<QString> canonicalTavroloDateRangeType(const QString &name)
{
    const auto &table = typesByNormalisedName();
    const auto found = table.constFind(normalisedName(name));
    if (found == table.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<nlohmann::ordered_json>
tryCoerceTavroloDateRangeArg(const nlohmann::ordered_json &value)
{
    if (value.is_string()) {
        const auto type =
            canonicalTavroloDateRangeType(QString::fromStdString(value.get<std::string>()));
        if (!type)
            return std::nullopt;
        return nlohmann::ordered_json{{"type", type->toStdString()}};
    }
    if (!value.is_object())
        return std::nullopt;
    const auto written = value.find("type");
    // Without a named type (an explicit start and end, say) the range passes as written.
    if (written == value.end() || !written->is_string())
        return value;
    const auto type =
        canonicalTavroloDateRangeType(QString::fromStdString(written->get<std::string>()));
    if (!type)
        return std::nullopt;
    nlohmann::ordered_json out = value;
    out["type"] = type->toStdString();
    return out;
}

QString describeInvalidTavroloDateRange(const nlohmann::ordered_json &value)
{
    const QString shown =
        value.is_string()
            ? QLatin1Char('"') + QString::fromStdString(value.get<std::string>()) + QLatin1Char('"')
            : QString::fromLatin1(value.type_name());
    return QStringLiteral("Invalid dateRange (") + shown
           + QStringLiteral(
               R"(). Pass an object, e.g. {"type": "pastRolling7Days"} or {"start": )"
               R"("2025-01-01T00:00:00Z", "end": "2025-12-31T00:00:00Z"}. Valid types: )")
           + tavroloDateRangeTypes().join(QStringLiteral(", ")) + QLatin1Char('.');
}

} // namespace tavrolo::agent_core
