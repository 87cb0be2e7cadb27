/*
 * Checks tool arguments for things that are well formed but would not work, and words them for the
 * model. The three public checks start from the parsed arguments and hand parts on to shared
 * helpers, which append to one SemanticValidationResult passed by reference. Most checks carry on
 * after an error, so one reply can name several. Members of an unexpected type are mostly passed
 * over, and the arguments are not changed.
 */
#include "agent_core/validation/semantic_checks.h"

#include "agent_core/model_json.h"
#include "agent_core/validation/tavrolo_date_range.h"

#include <QSet>

namespace tavrolo::agent_core {

using nlohmann::ordered_json;

namespace {

// Null becomes an empty text and other non-strings their JSON text. checkWidgetData relies on
// this: a null type counts as missing, while a type of 7 is reported as invalid "7".
QString textOf(const ordered_json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_null())
        return {};
    return QString::fromStdString(value.dump());
}

void checkMetricKey(const QString &key, SemanticValidationResult &out)
{
    if (key.startsWith(QStringLiteral("custom.")))
        return;
    const qsizetype dot = key.indexOf(QLatin1Char('.'));
    // Covers -1 for no dot and 0 for a leading one, so distance and .distance both fail. Below,
    // the domain is looked up; the field after the dot is not checked.
    if (dot <= 0) {
        out.errors.append(QStringLiteral("Metric \"%1\" must use domain.field format.").arg(key));
        out.suggestions.append(
            QStringLiteral("Use keys like sleep.duration or training.distance."));
        return;
    }
    static const QSet<QString> knownDomains = {
        QStringLiteral("sleep"),
        QStringLiteral("training"),
        QStringLiteral("activity"),
        QStringLiteral("stress"),
        QStringLiteral("hrv"),
        QStringLiteral("heart"),
        QStringLiteral("health"),
        QStringLiteral("oura"),
        QStringLiteral("polar"),
        QStringLiteral("garmin"),
        QStringLiteral("source"),
        QStringLiteral("custom"),
    };
    // Cut at the first dot: training.run.distance has the domain training. The lookup is
    // case-sensitive, so Sleep.duration is unknown.
    const QString domain = key.left(dot);
    if (knownDomains.contains(domain))
        return;
    out.errors.append(QStringLiteral("Unknown metric domain \"%1\" in \"%2\".").arg(domain, key));
    out.suggestions.append(QStringLiteral("Use a known domain (sleep, training, activity, etc.) "
                                          "or prefix custom metrics with \"custom.\"."));
}

// Takes the digits 0 to 9 alone, whereas QChar::isDigit would let digits of other scripts through.
// 2024 matches, 2024-01 does not.
bool isYearString(const QString &text)
{
    if (text.size() != 4)
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Reports a bad metric key and, apart from it, the first year written as a string. The number 2024
// is not reported, nor is a full date.
void checkFilter(const ordered_json &filter, SemanticValidationResult &out)
{
    const ordered_json *metric = findMember(filter, "metric");
    if (metric && metric->is_string())
        checkMetricKey(textOf(*metric), out);
    const ordered_json *values = findMember(filter, "values");
    if (!values || !values->is_array())
        return;
    for (const ordered_json &value : *values) {
        if (!value.is_string() || !isYearString(textOf(value)))
            continue;
        out.errors.append(QStringLiteral("Filtering \"%1\" with year string \"%2\" will not match "
                                         "data. Use a full date or a dateRange instead.")
                              .arg(metric ? textOf(*metric) : QString(), textOf(value)));
        out.suggestions.append(
            QStringLiteral("For year comparisons, use dateRange types like currentCalendarYear."));
        return;
    }
}

// Accepts a null pointer as no filters, so callers can pass what findMember returned.
void checkFilters(const ordered_json *filters, SemanticValidationResult &out)
{
    if (!filters || !filters->is_array())
        return;
    for (const ordered_json &filter : *filters) {
        if (filter.is_object())
            checkFilter(filter, out);
    }
}

// An absent or null range counts as not given. Any other is judged by whether it can be coerced,
// and describeInvalidTavroloDateRange words the error.
void checkDateRange(const ordered_json &object, SemanticValidationResult &out)
{
    const ordered_json *range = findMember(object, "dateRange");
    if (!range || range->is_null() || tryCoerceTavroloDateRangeArg(*range))
        return;
    out.errors.append(describeInvalidTavroloDateRange(*range));
    out.suggestions.append(QStringLiteral("Use a predefined type like {\"type\": "
                                          "\"pastRolling7Days\"} or an explicit {\"start\": ..., "
                                          "\"end\": ...} range."));
}

// Here a metric is an object with a key and filters of its own, whereas checkMetricQueryArguments
// reads plain strings. Filters are therefore checked at two levels, per metric and for the query.
void checkMetricsQueryData(const ordered_json &data, SemanticValidationResult &out)
{
    if (const ordered_json *metrics = findMember(data, "metrics"); metrics && metrics->is_array()) {
        for (const ordered_json &item : *metrics) {
            if (!item.is_object())
                continue;
            if (const ordered_json *metric = findMember(item, "metric");
                metric && metric->is_string())
                checkMetricKey(textOf(*metric), out);
            checkFilters(findMember(item, "filters"), out);
        }
    }
    checkFilters(findMember(data, "filters"), out);
    checkDateRange(data, out);
}

void checkWidgetData(const ordered_json &data, SemanticValidationResult &out)
{
    const ordered_json *type = findMember(data, "type");
    const QString typeText = type ? textOf(*type) : QString();
    if (typeText.isEmpty()) {
        out.errors.append(QStringLiteral("Widget is missing required field \"data.type\"."));
        out.suggestions.append(QStringLiteral("Set data.type to \"metricsQuery\", "
                                              "\"entitySelection\", or \"staticContent\" based on "
                                              "the widget view."));
        return;
    }
    if (typeText == QStringLiteral("metricsQuery")) {
        checkMetricsQueryData(data, out);
        return;
    }
    if (typeText == QStringLiteral("entitySelection")
        || typeText == QStringLiteral("staticContent"))
        return;
    out.errors.append(QStringLiteral("Invalid data.type \"%1\". Must be one of: \"metricsQuery\", "
                                     "\"entitySelection\", \"staticContent\".")
                          .arg(typeText));
}

} // namespace

// Puts the errors before the suggestions, one per line. The two lists are not paired, as some
// errors come without a suggestion. Empty lists give an empty text.
QString SemanticValidationResult::formatForModel() const
{
    QStringList lines;
    for (const QString &error : errors)
        lines.append(QStringLiteral("ERROR: ") + error);
    for (const QString &suggestion : suggestions)
        lines.append(QStringLiteral("SUGGESTION: ") + suggestion);
    return lines.join(QLatin1Char('\n'));
}

SemanticValidationResult checkMetricQueryArguments(const ordered_json &args)
{
    SemanticValidationResult out;
    if (const ordered_json *metrics = findMember(args, "metrics"); metrics && metrics->is_array()) {
        for (const ordered_json &metric : *metrics) {
            if (metric.is_string())
                checkMetricKey(textOf(metric), out);
        }
    }
    checkFilters(findMember(args, "filters"), out);
    checkDateRange(args, out);
    return out;
}

SemanticValidationResult checkWidgetArguments(const ordered_json &args)
{
    SemanticValidationResult out;
    const ordered_json *written = findMember(args, "tavrolo_widget");
    // Holds the widget for the whole function, since the pointers taken from it below point into
    // it. The model may send it as an object or as JSON text, and a text that decodes to something
    // other than an object is rejected like a missing one.
    std::optional<ordered_json> widget;
    if (written && written->is_object())
        widget = *written;
    else if (written && written->is_string())
        widget = decodeModelJson(textOf(*written));
    if (!widget || !widget->is_object()) {
        out.errors.append(QStringLiteral("Missing or invalid \"tavrolo_widget\" object."));
        out.suggestions.append(
            QStringLiteral("Provide tavrolo_widget as a JSON object with presentation and data."));
        return out;
    }
    const ordered_json *presentation = findMember(*widget, "presentation");
    if (presentation && presentation->is_object()) {
        const ordered_json *view = findMember(*presentation, "view");
        const ordered_json *viewMode = findMember(*presentation, "viewMode");
        // A null or empty viewMode counts as missing; its value is not compared with the list in
        // the suggestion.
        if (view && *view == "clockGraph" && (!viewMode || textOf(*viewMode).isEmpty())) {
            out.errors.append(
                QStringLiteral("clockGraph presentation is missing presentation.viewMode."));
            out.suggestions.append(QStringLiteral("Set presentation.viewMode to one of: "
                                                  "sleepPhases, sleepStartTime, sleepEndTime, "
                                                  "sleepStartAndEnd."));
        }
    }
    if (const ordered_json *data = findMember(*widget, "data"); data && data->is_object())
        checkWidgetData(*data, out);
    return out;
}

SemanticValidationResult checkRunCodeArguments(const ordered_json &args)
{
    SemanticValidationResult out;
    const ordered_json *code = findMember(args, "code");
    // The type is tested before the text, because textOf would turn the number 5 into non-empty
    // code. Blanks alone count as empty.
    if (!code || !code->is_string() || textOf(*code).trimmed().isEmpty()) {
        out.errors.append(QStringLiteral("run_code requires non-empty \"code\"."));
        return out;
    }
    const ordered_json *mode = findMember(args, "mode");
    // A null mode counts as not given.
    if (mode && !mode->is_null() && !mode->is_string())
        out.errors.append(QStringLiteral("run_code \"mode\" must be a string when provided."));
    return out;
}

} // namespace tavrolo::agent_core
