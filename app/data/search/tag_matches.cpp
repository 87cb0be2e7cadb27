/*
 * Finds tag assignments together with their catalogue entry and turns each row into a TagMatch.
 * Both the pattern search and callers with a condition of their own pass through selectTagMatches,
 * so every match has the same shape: raw seconds for computing bounds, and a ready JSON map for
 * display.
 */
#include "data/search/tag_matches.h"

#include "common/date_time.h"
#include "data/database/tavrolo_database.h"
#include "data/search/internal/lenient_values.h"
#include "data/search/internal/tag_select.h"

namespace tavrolo::search {

using internal::integerOf;
using internal::textOf;

using database::ResultRow;
using database::SqlValue;
using Json = nlohmann::ordered_json;

namespace {

// Ends in WHERE, so a condition that is not empty must follow. The inner join leaves out
// assignments whose catalogue entry does not exist.
const QString tagSelect = QStringLiteral(
    "SELECT t.id AS id, a.tag_type_code AS tag_type_code, a.custom_name AS custom_name, "
    "a.color AS color, t.start_time AS start_time, t.end_time AS end_time, "
    "t.start_day AS start_day, t.end_day AS end_day, t.integration AS integration "
    "FROM tags t JOIN abstract_tags a ON a.id = t.abstract_tag_id WHERE ");

Json tagJsonText(const QString &text)
{
    return text.toStdString();
}

// Seconds become a local ISO text, and a missing value becomes null instead of the epoch.
Json jsonSeconds(const std::optional<std::int64_t> &seconds)
{
    if (!seconds)
        return nullptr;
    return common::DateTime::fromSecondsSinceEpoch(*seconds)
        .toLocal()
        .toIso8601String()
        .toStdString();
}

// The alias is required for id, which both joined tables have.
constexpr const char *tagPatternColumns[] = {"t.id", "a.tag_type_code", "a.custom_name"};

TagMatch tagMatchOf(const ResultRow &row)
{
    TagMatch tag;
    tag.id = textOf(row.value(QStringLiteral("id")));
    tag.startTime = integerOf(row.value(QStringLiteral("start_time")));
    tag.endTime = integerOf(row.value(QStringLiteral("end_time")));
    tag.startDay = integerOf(row.value(QStringLiteral("start_day")));
    tag.endDay = integerOf(row.value(QStringLiteral("end_day")));
    const SqlValue &customName = row.value(QStringLiteral("custom_name"));
    // A NULL custom name stays null in the map, while the other text columns turn NULL into an
    // empty text.
    tag.map = Json{{"type", "tag"},
                   {"id", tagJsonText(tag.id)},
                   {"tagTypeCode", tagJsonText(textOf(row.value(QStringLiteral("tag_type_code"))))},
                   {"customName",
                    database::isNull(customName) ? Json(nullptr) : tagJsonText(textOf(customName))},
                   {"color", tagJsonText(textOf(row.value(QStringLiteral("color"))))},
                   {"startTime", jsonSeconds(tag.startTime)},
                   {"endTime", jsonSeconds(tag.endTime)},
                   {"startDay", jsonSeconds(tag.startDay)},
                   {"endDay", jsonSeconds(tag.endDay)},
                   {"integration", tagJsonText(textOf(row.value(QStringLiteral("integration"))))}};
    return tag;
}

} // namespace

namespace internal {

// The condition becomes part of the statement text, so search input belongs in args, in the order
// of the placeholders.
QCoro::Task<std::vector<TagMatch>>
selectTagMatches(database::TavroloDatabase &database, QString condition, std::vector<SqlValue> args)
{
    const auto rows = co_await database.customSelect(tagSelect + condition, std::move(args));
    std::vector<TagMatch> tags;
    tags.reserve(rows.size());
    for (const ResultRow &row : rows)
        tags.push_back(tagMatchOf(row));
    co_return tags;
}

} // namespace internal

QCoro::Task<std::vector<TagMatch>> queryTagMatches(database::TavroloDatabase &database,
                                                   QStringList patterns)
{
    // No patterns would leave empty parentheses, which is not valid SQL, so the answer is given
    // without a query.
    if (patterns.isEmpty())
        co_return std::vector<TagMatch>{};
    QStringList terms;
    std::vector<SqlValue> args;
    // Every pattern is tried on every column: the 9 patterns of a full date over 3 columns give 27
    // terms and 27 arguments.
    for (const QString &pattern : std::as_const(patterns)) {
        for (const char *column : tagPatternColumns) {
            terms << QLatin1String(column) + QStringLiteral(" LIKE ? ESCAPE '\\'");
            args.emplace_back(pattern);
        }
    }
    co_return co_await internal::selectTagMatches(
        database, u'(' + terms.join(u" OR ") + u')', std::move(args));
}

} // namespace tavrolo::search
