/*
 * Reads a filter condition from JSON, writes it back, and compares and hashes it. Reading checks
 * the values, the subject, the comparison and the id in that order and returns the first error.
 * One symbol table serves both directions of the comparison. Values keep their JSON type in memory
 * but are written as texts, so a number comes back from a round trip as a text.
 */
#include "core/widget_spec/tavrolo_filter.h"

#include "core/widget_spec/internal/field_reader.h"
#include "core/widget_spec/internal/json_values.h"

#include <QHashFunctions>
#include <QStringList>

#include <algorithm>

namespace tavrolo::widget_spec {

namespace {

using Comparison = QuerableItemFilterComparison;

// Positions must follow the enumerators, as both lookups convert between index and enum value:
// index 4 is "<=", LessThanOrEqual.
constexpr std::array<std::string_view, enumCount<Comparison>> symbols = {
    "<", ">", "=", "!=", "<=", ">="};

// A filter value is a text or a number; a list or map would only ever be written back as
// text, and reading nested values would let a hostile document recurse without bound.
bool isScalar(const Json &value)
{
    return !value.is_array() && !value.is_object();
}

// No "values" key gives an empty list, and a single value outside a list becomes a list of one: 5
// is read as [5]. A bare map is wrapped the same way and then refused as values[0].
ReadResult<std::vector<Json>> readValues(const Json *values)
{
    if (values == nullptr)
        return std::vector<Json>();
    // The size is checked before the list is copied, so an oversized one costs no copy.
    if (values->is_array() && values->size() > TavroloFilter::maxValueCount)
        return common::Failure{
            ModelReadError{QStringLiteral("values"),
                           QStringLiteral("Too many entries: %1 (at most %2 are allowed)")
                               .arg(values->size())
                               .arg(TavroloFilter::maxValueCount)}};
    std::vector<Json> list =
        values->is_array() ? values->get<std::vector<Json>>() : std::vector<Json>{*values};
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!isScalar(list[i]))
            return common::Failure{
                ModelReadError{QStringLiteral("values[%1]").arg(i),
                               QStringLiteral("Expected a text or a number, got ")
                                   + internal::jsonTypeName(list[i])}};
    }
    return list;
}

ReadResult<Comparison> readComparison(internal::FieldReader &fields)
{
    const std::optional<QString> symbol = fields.text("comparison");
    // An absent key and a value of the wrong type both leave symbol empty. Asking for the failure
    // first keeps the type error from being reported as a missing comparison.
    if (fields.failure())
        return common::Failure{*fields.failure()};
    if (!symbol)
        return common::Failure{ModelReadError{QStringLiteral("comparison"),
                                              QStringLiteral("A comparison is required")}};
    if (auto comparison = getQuerableItemFilterComparisonFromString(*symbol))
        return *comparison;
    return common::Failure{ModelReadError{QStringLiteral("comparison"),
                                          QStringLiteral("Invalid comparison string: ") + *symbol}};
}

} // namespace

QString getQuerableItemFilterComparisonString(Comparison comparison)
{
    // The index is not checked, so comparison must be one of the declared enumerators.
    return internal::toQString(symbols[std::size_t(comparison)]);
}

std::optional<Comparison> getQuerableItemFilterComparisonFromString(QStringView text)
{
    // Named because wanted only points into its bytes; a temporary would leave the view dangling.
    const QByteArray utf8 = text.toUtf8();
    const std::string_view wanted(utf8.constData(), std::size_t(utf8.size()));
    const auto found = std::find(symbols.begin(), symbols.end(), wanted);
    if (found == symbols.end())
        return std::nullopt;
    return Comparison(found - symbols.begin());
}

TavroloFilter TavroloFilter::empty()
{
    // The empty braces run the default member initialisers, and that is where the new id is
    // generated.
    return {};
}

ReadResult<TavroloFilter> TavroloFilter::fromMap(const Json &map)
{
    if (!map.is_object())
        return common::Failure{internal::notAMapError(map)};
    internal::FieldReader fields(map);
    ReadResult<std::vector<Json>> values = readValues(fields.find("values"));
    if (!values)
        return common::Failure{values.error()};
    // "metric" wins when both keys are present; "dataField" is looked at only when it is absent.
    // subjectKey remembers which one was used, so an error names the right key.
    const Json *subject = fields.find("metric");
    const char *subjectKey = "metric";
    if (subject == nullptr) {
        subject = fields.find("dataField");
        subjectKey = "dataField";
    }
    if (subject != nullptr && !isScalar(*subject))
        return common::Failure{ModelReadError{QLatin1String(subjectKey),
                                              QStringLiteral("Expected a text, got ")
                                                  + internal::jsonTypeName(*subject)}};
    ReadResult<Comparison> comparison = readComparison(fields);
    if (!comparison)
        return common::Failure{comparison.error()};
    std::optional<QString> id = fields.text("id");
    if (fields.failure())
        return common::Failure{*fields.failure()};
    // The error checks above must come first, since values and comparison are dereferenced here. A
    // missing subject gives an empty metric. A missing id is generated on each read, so reading
    // such a map twice gives two unequal filters.
    return TavroloFilter{
        .metric = subject == nullptr ? QString() : internal::jsonValueText(*subject),
        .comparison = *comparison,
        .values = std::move(*values),
        .id = id ? std::move(*id) : common::generateUuidV1(),
    };
}

Json TavroloFilter::toMap() const
{
    Json texts = Json::array();
    for (const Json &value : values)
        texts.push_back(internal::jsonValueText(value).toStdString());
    Json map = Json::object();
    map["metric"] = metric.toStdString();
    map["dataField"] = metric.toStdString();
    map["comparison"] = getQuerableItemFilterComparisonString(comparison).toStdString();
    map["values"] = std::move(texts);
    map["id"] = id.toStdString();
    return map;
}

QString TavroloFilter::toJson() const
{
    return QString::fromStdString(toMap().dump());
}

QString TavroloFilter::toString() const
{
    QStringList texts;
    for (const Json &value : values)
        texts << internal::jsonValueText(value);
    // One arg call with all the texts replaces the markers in a single pass, so a "%2" inside the
    // metric is left as it is.
    return QStringLiteral("TavroloFilter(metric: %1, comparison: %2, values: [%3], id: %4)")
        .arg(metric, enumTextForm(comparison), texts.join(QStringLiteral(", ")), id);
}

bool TavroloFilter::operator==(const TavroloFilter &other) const
{
    // The four-iterator std::equal also compares the lengths. The id counts, so two filters with
    // the same condition but different ids are unequal.
    return metric == other.metric && comparison == other.comparison && id == other.id
           && std::equal(values.begin(),
                         values.end(),
                         other.values.begin(),
                         other.values.end(),
                         internal::jsonEquals);
}

std::size_t qHash(const TavroloFilter &filter, std::size_t seed)
{
    using internal::hashCombine;
    seed = hashCombine(seed, qHash(filter.metric));
    seed = hashCombine(seed, std::size_t(filter.comparison));
    // jsonHash has to agree with jsonEquals: 5 and 5.0 compare equal and so must hash alike.
    for (const Json &value : filter.values)
        seed = hashCombine(seed, internal::jsonHash(value));
    return hashCombine(seed, qHash(filter.id));
}

} // namespace tavrolo::widget_spec
