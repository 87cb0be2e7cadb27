/*
 * Checks how tags are attached to rows, either by session id or because a row's day lies within a
 * tag's range. enrichWithTags collects the ids and the span of days from the rows, asks a tag
 * source for both sets and returns rows with a list of names and a list of full tag objects.
 * assignTags is also called directly with ready lists, and the helpers that read a row's id and
 * day are tested at the end.
 */
#include "core/metric_query/tag_enrichment.h"

#include "core/metric_query/row_dates.h"
#include "support/await_task.h"

#include <gtest/gtest.h>

namespace tavrolo::metric_query {
namespace {

using common::DateTime;

// Builds a tag without days, so only a matching session id can attach it to a row.
RowTag sessionTag(const char *id, const char *name, const char *session)
{
    return RowTag{.id = QString::fromUtf8(id),
                  .customName = QString::fromUtf8(name),
                  .tagTypeCode = QStringLiteral("custom"),
                  .color = std::nullopt,
                  .sessionId = QString::fromUtf8(session),
                  .startDay = std::nullopt,
                  .endDay = std::nullopt,
                  .abstractTagId = std::nullopt};
}

// Builds a tag without a session, so only a row's day can attach it. The name may be absent, which
// lets a test reach the fallback to the type code.
RowTag rangeTag(const char *id, std::optional<QString> name, DateTime start, DateTime end)
{
    return RowTag{.id = QString::fromUtf8(id),
                  .customName = std::move(name),
                  .tagTypeCode = QStringLiteral("illness"),
                  .color = QStringLiteral("#ff0000"),
                  .sessionId = std::nullopt,
                  .startDay = start,
                  .endDay = end,
                  .abstractTagId = QStringLiteral("abs-1")};
}

// Returns its stored tags whatever it is asked for and records the arguments. Since it does not
// filter, the code under test has to match tags to rows itself.
class FakeTagSource final : public RowTagSource
{
public:
    std::vector<RowTag> sessionTags;
    std::vector<RowTag> dateTags;
    QStringList askedSessions;
    // Stays empty until the range is asked for, so a test can also prove that no request was made.
    std::optional<std::pair<DateTime, DateTime>> askedRange;

    QCoro::Task<std::vector<RowTag>> tagsForSessions(QStringList ids) override
    {
        askedSessions = ids;
        // A copy: QCoro moves from a co_returned member, which would empty the fake.
        auto copy = sessionTags;
        co_return copy;
    }

    QCoro::Task<std::vector<RowTag>> tagsForDateRange(DateTime start, DateTime end) override
    {
        askedRange = std::pair(start, end);
        auto copy = dateTags;
        co_return copy;
    }
};

TEST(TagEnrichmentTest, SessionTagsThenDateRangeTagsWithoutDuplicates)
{
    FakeTagSource source;
    // The tag t9 belongs to a session that none of the rows has, so it must not show up anywhere.
    source.sessionTags = {sessionTag("t1", "Race", "s1"),
                          sessionTag("t2", "Hills", "s1"),
                          sessionTag("t9", "Other", "s2")};
    source.dateTags = {
        rangeTag(
            "t3", QStringLiteral("Flu"), DateTime::local(2024, 5, 4), DateTime::local(2024, 5, 6)),
        rangeTag("t4", std::nullopt, DateTime::local(2024, 5, 6), DateTime::local(2024, 5, 6))};
    // Only the first row has an id, and the three dates come under different keys, one of them as
    // text. The last row's day, 3 May, is before both ranges begin.
    const Rows rows = {
        Row{{"id", "s1"}, {"training.date", DateTime::local(2024, 5, 5, 18)}},
        Row{{"sleep.sleep_score", 80}, {"garmin.sleep.day", "2024-05-06"}},
        Row{{"activity.steps", 100}, {"activity.date", DateTime::local(2024, 5, 3, 9)}}};
    // Runs the coroutine to its end, so the recorded arguments can be read right after.
    const Rows tagged = tavrolo::testing::awaitTask(enrichWithTags(rows, &source));

    EXPECT_EQ(source.askedSessions, QStringList{QStringLiteral("s1")});
    ASSERT_TRUE(source.askedRange);
    // The span runs from the earliest to the latest day of the rows, not in row order, and both
    // ends are midnights: 3 May at 9:00 becomes 3 May.
    EXPECT_EQ(source.askedRange->first, DateTime::local(2024, 5, 3));
    EXPECT_EQ(source.askedRange->second, DateTime::local(2024, 5, 6));

    // Session tags come first, then range tags. The row is at 18:00 on 5 May, within Flu's 4 to 6
    // May, while t4 covers only 6 May.
    EXPECT_EQ(tagged[0].value(u"tags"), Value(ValueList{"Race", "Hills", "Flu"}));
    const Value &objects = tagged[0].value(u"_tagObjects");
    ASSERT_TRUE(objects.isList());
    ASSERT_EQ(objects.toList().size(), 3U);
    // A tag object has all eight keys, even where the tag has no value; such fields are null, as
    // the colour below shows.
    EXPECT_EQ(objects.toList()[2].toMap().keys(),
              QStringList({QStringLiteral("id"),
                           QStringLiteral("customName"),
                           QStringLiteral("tagTypeCode"),
                           QStringLiteral("color"),
                           QStringLiteral("sessionId"),
                           QStringLiteral("startDay"),
                           QStringLiteral("endDay"),
                           QStringLiteral("abstractTagId")}));
    EXPECT_EQ(objects.toList()[2].toMap().value(u"startDay"), Value(DateTime::local(2024, 5, 4)));
    EXPECT_TRUE(objects.toList()[0].toMap().value(u"color").isNull());

    // A tag without a custom name is listed by its type code; both range tags cover 6 May.
    EXPECT_EQ(tagged[1].value(u"tags"), Value(ValueList{"Flu", "illness"}));
    EXPECT_EQ(tagged[2], rows[2]) << "a row without tags stays as it was";
}

// One tag can have both a session and a range, and so arrive from both lookups. The row matches it
// twice but may name it once.
TEST(TagEnrichmentTest, SessionAndRangeTagWithTheSameIdIsListedOnce)
{
    RowTag both = rangeTag(
        "t1", QStringLiteral("Camp"), DateTime::local(2024, 1, 1), DateTime::local(2024, 1, 31));
    both.sessionId = QStringLiteral("s1");
    const Rows tagged =
        assignTags({Row{{"id", "s1"}, {"date", DateTime::local(2024, 1, 10)}}}, {both}, {both});
    EXPECT_EQ(tagged[0].value(u"tags"), Value(ValueList{"Camp"}));
}

TEST(TagEnrichmentTest, NoSourceOrNoRowsChangeNothing)
{
    const Rows rows = {Row{{"id", "s1"}}};
    EXPECT_EQ(tavrolo::testing::awaitTask(enrichWithTags(rows, nullptr)), rows);
    FakeTagSource source;
    // With no rows there are no days to ask about, so the source is not queried for a range.
    EXPECT_TRUE(tavrolo::testing::awaitTask(enrichWithTags({}, &source)).empty());
    EXPECT_FALSE(source.askedRange);
}

TEST(RowDatesTest, SessionIdAndDateOfARow)
{
    // Ids are returned as text, so the number 42 becomes "42". A null id counts as no id and does
    // not turn into text.
    EXPECT_EQ(extractSessionId(Row{{"id", 42}}), QStringLiteral("42"));
    EXPECT_EQ(extractSessionId(Row{{"x", 1}, {"garmin.training.id", "abc"}}),
              QStringLiteral("abc"));
    EXPECT_EQ(extractSessionId(Row{{"garmin.training.id", nullptr}}), std::nullopt);

    // Unreadable text under one date key does not end the search: the next key supplies the day.
    // Key names match in any case, the time of day is dropped, and a UTC date-time keeps its UTC
    // calendar day, so 23:30 stays on 3 February. A number of milliseconds too large to give a
    // date yields none.
    const std::pair<Row, std::optional<DateTime>> dates[] = {
        {Row{{"polar.sleep.day", "nonsense"}, {"oura.activity.day", "2024-02-03T10:00:00"}},
         DateTime::local(2024, 2, 3)},
        {Row{{"Calendar_Day", DateTime::utc(2024, 2, 3, 23, 30)}}, DateTime::local(2024, 2, 3)},
        {Row{{"sleep.date", DateTime::local(2024, 2, 3, 1).millisecondsSinceEpoch()}},
         DateTime::local(2024, 2, 3)},
        {Row{{"training.distance", 3}}, std::nullopt},
        {Row{{"day", 99'999'999'999'999'999}}, std::nullopt},
    };
    for (const auto &[row, expected] : dates) {
        SCOPED_TRACE(textForm(row).toStdString());
        EXPECT_EQ(extractDate(row), expected);
    }
}

// For a training row, the key ending in training.id wins over sessionId, which stands earlier.
// Matching ignores case but returns the key as the row spells it, so it can be used for a lookup.
TEST(RowDatesTest, IdKeyOfARow)
{
    EXPECT_EQ(
        getIdKey(Row{{"domainType", "training"}, {"sessionId", 1}, {"garmin.training.id", 2}}),
        QStringLiteral("garmin.training.id"));
    EXPECT_EQ(getIdKey(Row{{"domainType", "sleep"}, {"sleep.ID", 1}}), QStringLiteral("sleep.ID"));
    EXPECT_EQ(getIdKey(Row{{"value", 1}}), QStringLiteral("id"));
}

} // namespace
} // namespace tavrolo::metric_query
