/*
 * Drops the rows that fail a filter. applyFiltersToMaps first sorts the filters: equal and
 * not-equal tests on an integration go into IntegrationFilters, the others are prepared once as
 * lower-case text, number and day. A row is tested against the integrations first and then against
 * the prepared filters through matches, which finds the value with filterValueOf and lets the type
 * of the row's value choose the comparison. One LocalCalendar serves the whole run.
 */
#include "core/metric_query/apply_filter.h"

#include "common/ascii_case.h"
#include "common/local_calendar.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>

namespace tavrolo::metric_query {

namespace {
using Comparison = widget_spec::QuerableItemFilterComparison;

const QRegularExpression &dateRegex()
{
    // Takes day, month and a four-digit year, split by dots or hyphens. "2024-04-03" does not fit
    // and is left to the text comparison.
    static const QRegularExpression pattern(QStringLiteral(R"(^\d{1,2}[\.-]\d{1,2}[\.-]\d{4}$)"));
    return pattern;
}

// A filter value prepared once per filter instead of once per row.
struct PreparedValue
{
    QString lower;
    std::optional<double> number;
    /// Days since 1970-01-01 of a value naming a calendar day.
    std::optional<std::int64_t> dayNumber;
};

struct PreparedFilter
{
    QString metric;
    Comparison comparison;
    bool isTagFilter;
    std::vector<PreparedValue> values;
};

std::optional<QDate> parseFilterDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (!dateRegex().match(trimmed).hasMatch())
        return std::nullopt;
    static const QRegularExpression separators(QStringLiteral(R"([\.-])"));
    // The day comes first, so "03.04.2024" is 3 April. "31.02.2024" becomes 2 March, as that
    // February has 29 days.
    const QStringList parts = trimmed.split(separators);
    // Out-of-range days and months roll over the way calendar arithmetic does.
    return common::DateTime::local(parts[2].toInt(), parts[1].toInt(), parts[0].toInt()).date();
}

// The text form of a filter value as typed: texts as they are, numbers in their text form.
QString filterValueText(const nlohmann::ordered_json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    // Unsigned numbers take this branch too, since the JSON library counts them as integers.
    if (value.is_number_integer())
        return QString::number(value.get<std::int64_t>());
    if (value.is_number_float())
        return realTextForm(value.get<double>());
    if (value.is_boolean())
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.is_null())
        return QStringLiteral("null");
    return QString::fromStdString(value.dump());
}

// The forms are independent, because the type of the row's value is not known yet: "25" gets a
// text and a number, "02.01.1970" a text and the day number 1, and "run" only a text.
PreparedValue prepareValue(const QString &text)
{
    PreparedValue prepared{text.toLower(), std::nullopt, std::nullopt};
    if (const auto date = parseFilterDate(text))
        prepared.dayNumber = date->toJulianDay() - QDate(1970, 1, 1).toJulianDay();
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (ok)
        prepared.number = number;
    return prepared;
}

PreparedFilter prepare(const widget_spec::TavroloFilter &filter)
{
    PreparedFilter prepared{filter.metric, filter.comparison, filter.metric.endsWith(u"tags"), {}};
    prepared.values.reserve(static_cast<std::size_t>(filter.values.size()));
    for (const auto &value : filter.values)
        prepared.values.push_back(prepareValue(filterValueText(value)));
    return prepared;
}

// Also used to turn the result of a three-way text comparison into an answer, by comparing it with
// 0.
template<typename T>
bool compareOrdered(const T &left, const T &right, Comparison comparison)
{
    switch (comparison) {
    case Comparison::LessThan:
        return left < right;
    case Comparison::MoreThan:
        return left > right;
    case Comparison::Equal:
        return left == right;
    case Comparison::NotEqual:
        return left != right;
    case Comparison::LessThanOrEqual:
        return left <= right;
    case Comparison::MoreThanOrEqual:
        return left >= right;
    }
    return false;
}

// A filter value may name a tag by the text of a list element or by either id of an entry in
// "_tagObjects", in any case of letters.
bool matchesTag(const Row &row, const Value &rowValue, const PreparedValue &value)
{
    for (const Value &element : rowValue.toList()) {
        if (textForm(element).toLower() == value.lower)
            return true;
    }
    const Value &objects = row.value(u"_tagObjects");
    if (!objects.isList())
        return false;
    for (const Value &object : objects.toList()) {
        if (!object.isMap())
            continue;
        for (const char16_t *key : {u"abstractTagId", u"id"}) {
            const Value &field = object.toMap().value(key);
            if (!field.isNull() && textForm(field).toLower() == value.lower)
                return true;
        }
    }
    return false;
}

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Compares the lower-case form of text with an already lower-cased text. Rows repeat the
// same few texts, so the common ASCII case is done in place instead of allocating a copy.
int compareLowered(QStringView text, QStringView lowered)
{
    // The temporary lower-case string lives until the end of this statement, which keeps the view
    // on it valid during the comparison.
    if (!isAscii(text))
        return QStringView(text.toString().toLower()).compare(lowered);
    const auto common = std::min(text.size(), lowered.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t a = common::asciiLower(text[i].unicode());
        const char16_t b = lowered[i].unicode();
        if (a != b)
            return a < b ? -1 : 1;
    }
    // The shared part is equal here, so the shorter text sorts first: "run" comes before
    // "running".
    return text.size() == lowered.size() ? 0 : (text.size() < lowered.size() ? -1 : 1);
}

// The order of the tests matters, as the text comparison at the end takes whatever is left,
// including a date whose filter value names no day. Numbers compare by size, so 25 is more than
// "9", while the text "25" sorts before "9".
bool matchesValue(const Row &row,
                  const PreparedFilter &filter,
                  const Value &rowValue,
                  const PreparedValue &value,
                  common::LocalCalendar &calendar)
{
    if (filter.isTagFilter && rowValue.isList())
        return matchesTag(row, rowValue, value);
    // Whole local days are compared, so a row late in the evening of 3 April equals "03.04.2024"
    // and is not more than it.
    if (rowValue.isDateTime() && value.dayNumber)
        return compareOrdered(
            calendar.dayNumber(rowValue.toDateTime()), *value.dayNumber, filter.comparison);
    if (rowValue.isNumber()) {
        if (!value.number)
            return false;
        return compareOrdered(rowValue.toDouble(), *value.number, filter.comparison);
    }
    const int order = rowValue.isText() ? compareLowered(rowValue.toText(), value.lower)
                                        : compareLowered(textForm(rowValue), value.lower);
    return compareOrdered(order, 0, filter.comparison);
}

// integration.domain.field: the key ends with ".domain.field" and what comes before has no
// dot. A metric with one dot has a field without dots, so this is the whole test.
bool hasDomainFieldKey(QStringView key, QStringView metric)
{
    // Without this test the prefix length could be negative. For "garmin.training.distance" (24
    // characters) and "training.distance" (17) it is 24 - 17 - 1 = 6, the position of the dot
    // after "garmin".
    if (key.size() <= metric.size())
        return false;
    const auto prefixLength = key.size() - metric.size() - 1;
    // Cheap character tests first: this runs for every key of every row.
    return key.at(prefixLength) == u'.' && key.endsWith(metric)
           && !key.first(prefixLength).contains(u'.');
}

bool matches(const Row &row, const PreparedFilter &filter, common::LocalCalendar &calendar)
{
    // A row with no value for the metric, or a null one, fails the filter whatever its comparison,
    // not-equal included.
    const Value *rowValue = filterValueOf(row, filter.metric);
    if (!rowValue)
        return false;
    return std::any_of(filter.values.begin(), filter.values.end(), [&](const auto &value) {
        return matchesValue(row, filter, *rowValue, value, calendar);
    });
}

bool isIntegrationFilter(const widget_spec::TavroloFilter &filter)
{
    return filter.metric == u"integration" || filter.metric.endsWith(u".integration");
}

// Whether a row comes from the integration: its integration field, or a key that starts
// with the integration as a whole segment ("garmin.training.distance", never a substring
// such as "training.polar_cardio_load").
bool rowIsFromIntegration(const Row &row, const QString &metric, const QString &integration)
{
    const Value &own = row.value(u"integration");
    if (own.isText() && own.toText() == integration)
        return true;
    const Value *field = filterValueOf(row, metric);
    if (field && field->isText() && field->toText() == integration)
        return true;
    for (const RowEntry &entry : row) {
        if (entry.key == u"domainType" || entry.key == u"id")
            continue;
        const QStringView key(entry.key);
        // Two dots are required so that a plain domain key is not taken for an integration:
        // "training.distance" does not make a row come from "training".
        if (key.size() > integration.size() && key.startsWith(integration)
            && key.at(integration.size()) == u'.' && key.count(u'.') >= 2)
            return true;
    }
    return false;
}

struct IntegrationFilters
{
    // Equal filters together: a row of any of these integrations passes.
    std::vector<std::pair<QString, QString>> included;
    // Not-equal filters: a row of any of these integrations is dropped.
    std::vector<std::pair<QString, QString>> excluded;
};

// Integration names are texts; other values name no integration.
QStringList integrationTexts(const widget_spec::TavroloFilter &filter)
{
    QStringList texts;
    for (const auto &value : filter.values) {
        if (value.is_string())
            texts.append(QString::fromStdString(value.get<std::string>()));
    }
    return texts;
}

bool passesIntegrations(const Row &row, const IntegrationFilters &integrations)
{
    const auto fromAny = [&](const auto &list) {
        return std::any_of(list.begin(), list.end(), [&](const auto &entry) {
            return rowIsFromIntegration(row, entry.first, entry.second);
        });
    };
    // With no included entries each row goes on to the exclusion test; otherwise one match is
    // enough. Exclusion has the last word, so a row that matches both lists is dropped.
    if (!integrations.included.empty() && !fromAny(integrations.included))
        return false;
    return !fromAny(integrations.excluded);
}
} // namespace

// The number of dots in the metric decides how loosely keys match. Two or more need the exact key.
// None accepts the first key, in row order, that equals the metric or ends with it after a dot, so
// "distance" finds "training.distance". One dot also accepts a key with an integration in front.
// The result points into row and is valid only while that row stays unchanged.
const Value *filterValueOf(const Row &row, const QString &metric)
{
    const Value *found = nullptr;
    const auto dots = metric.count(u'.');
    if (dots >= 2) {
        found = row.find(metric);
    } else if (dots == 0) {
        for (const RowEntry &entry : row) {
            const QStringView key(entry.key);
            if (key == metric
                || (key.size() > metric.size() && key.at(key.size() - metric.size() - 1) == u'.'
                    && key.endsWith(metric))) {
                found = &entry.value;
                break;
            }
        }
    } else {
        // One pass: an integration-prefixed key wins over the exact key.
        const Value *exact = nullptr;
        for (const RowEntry &entry : row) {
            // The search goes on after an exact match, because "garmin.training.distance" wins
            // over "training.distance" even when it comes later in the row.
            if (!exact && entry.key == metric) {
                exact = &entry.value;
            } else if (hasDomainFieldKey(entry.key, metric)) {
                found = &entry.value;
                break;
            }
        }
        found = found ? found : exact;
    }
    // A metric such as "training.tags" falls back to the row's plain "tags" when its own value is
    // absent or null.
    if ((!found || found->isNull()) && metric.endsWith(u".tags"))
        found = row.find(u"tags");
    // Null counts as absent, so callers need no null test of their own.
    if (!found || found->isNull())
        return nullptr;
    return found;
}

Rows applyFiltersToMaps(Rows rows, const std::vector<widget_spec::TavroloFilter> &filters)
{
    if (filters.empty())
        return rows;
    IntegrationFilters integrations;
    std::vector<PreparedFilter> prepared;
    for (const widget_spec::TavroloFilter &filter : filters) {
        if (filter.metric.isEmpty() || filter.values.empty())
            continue;
        if (isIntegrationFilter(filter) && filter.comparison == Comparison::Equal) {
            // Each text value becomes its own entry. A filter whose values are all of other types
            // adds none and so restricts nothing.
            for (const QString &value : integrationTexts(filter))
                integrations.included.emplace_back(filter.metric, value);
        } else if (isIntegrationFilter(filter) && filter.comparison == Comparison::NotEqual) {
            for (const QString &value : integrationTexts(filter))
                integrations.excluded.emplace_back(filter.metric, value);
        } else {
            // Integration filters with an ordering comparison, such as LessThan, also end up here
            // and are tested like any other field.
            prepared.push_back(prepare(filter));
        }
    }
    common::LocalCalendar calendar;
    const auto fails = [&](const Row &row) {
        if (!passesIntegrations(row, integrations))
            return true;
        // With no prepared filters all_of is true, so the integrations alone decide.
        return !std::all_of(prepared.begin(), prepared.end(), [&](const PreparedFilter &filter) {
            return matches(row, filter, calendar);
        });
    };
    // remove_if keeps the remaining rows in their order and moves them to the front; erase then
    // cuts off the rest.
    rows.erase(std::remove_if(rows.begin(), rows.end(), fails), rows.end());
    return rows;
}

} // namespace tavrolo::metric_query
