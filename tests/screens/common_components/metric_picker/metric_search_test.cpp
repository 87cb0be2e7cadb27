/*
 * Checks metric search in three layers: normalising text, scoring one metric against a query, and
 * ordering a whole list. A lower score ranks higher, no score means no match, and equal scores are
 * ordered by key.
 */
#include "screens/common_components/metric_picker/metric_search.h"

#include <gtest/gtest.h>

namespace tavrolo::metric_picker {
namespace {

// searchMetrics() takes any item type along with functions that read its key and description, so a
// plain struct is enough here.
struct Candidate
{
    QString key;
    QString description;
};

QStringList searchKeys(const std::vector<Candidate> &items, const QString &query)
{
    QStringList keys;
    for (const Candidate &item : searchMetrics(
             items,
             query,
             [](const Candidate &c) { return c.key; },
             [](const Candidate &c) { return c.description; }))
        keys << item.key;
    return keys;
}

// Deliberately not in key order, so sorted results must come from the search. "training.duration"
// has "hr average" in its description alone, which makes it the lowest kind of match.
const std::vector<Candidate> kHeartRates{
    {QStringLiteral("training.hr_average"), QStringLiteral("Average heart rate")},
    {QStringLiteral("sleep.hr_average"), QStringLiteral("")},
    {QStringLiteral("activity.daily_hr_average"), QStringLiteral("")},
    {QStringLiteral("sleep.hrv_average"), QStringLiteral("")},
    {QStringLiteral("training.duration"), QStringLiteral("Time, with an hr average note")},
    {QStringLiteral("body.weight"), QStringLiteral("Weight")},
};

TEST(MetricSearchTest, NormalisesCaseAndSeparatorRuns)
{
    // Runs of mixed separators become one space, and those at either end disappear, so "_ - ."
    // ends up empty.
    const std::pair<const char *, const char *> cases[] = {
        {"  Sleep__HRV-Balance  ", "sleep hrv balance"},
        {"training.hr_average", "training hr average"},
        {"_ - .", ""},
        {"a.-_ \tb", "a b"},
        {"", ""},
    };
    for (const auto &[input, expected] : cases) {
        SCOPED_TRACE(input);
        EXPECT_EQ(normalizeMetricSearchText(QString::fromUtf8(input)), QString::fromUtf8(expected));
    }
}

TEST(MetricSearchTest, RanksLastPartMatchesThenKeyMatchesThenDescriptionMatches)
{
    struct Case
    {
        const char *query;
        QStringList expected;
    };

    // For "hr average" two keys end in exactly that and come first, two contain both words, and
    // one matches by description. "Training.HR-Average" also finds "training.duration", with
    // "training" in the key and the rest in the description. A query of separators alone lists
    // everything by key.
    const Case cases[] = {
        {"hr average",
         {"sleep.hr_average",
          "training.hr_average",
          "activity.daily_hr_average",
          "sleep.hrv_average",
          "training.duration"}},
        {"Training.HR-Average", {"training.hr_average", "training.duration"}},
        {"_ - .",
         {"activity.daily_hr_average",
          "body.weight",
          "sleep.hr_average",
          "sleep.hrv_average",
          "training.duration",
          "training.hr_average"}},
        {"weight", {"body.weight"}},
        {"heart", {"training.hr_average"}},
        {"nothing like it", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(searchKeys(kHeartRates, QString::fromUtf8(c.query)), c.expected);
    }
}

TEST(MetricSearchTest, ScoresTheWholeNormalisedKeyAndTheLastPart)
{
    const MetricSearchQuery whole = MetricSearchQuery::from(QStringLiteral("Training.HR-Average"));
    EXPECT_EQ(metricSearchScore(whole, QStringLiteral("training.hr_average"), {}), 0);
    const MetricSearchQuery last = MetricSearchQuery::from(QStringLiteral("hr average"));
    EXPECT_EQ(metricSearchScore(last, QStringLiteral("sleep.hr_average"), {}), 0);
    // "hr" is found inside "hrv", so both words are in the key, but the last part is not equal to
    // the query: score 1.
    EXPECT_EQ(metricSearchScore(last, QStringLiteral("sleep.hrv_average"), {}), 1);
    EXPECT_EQ(metricSearchScore(last, QStringLiteral("x.y"), QStringLiteral("HR average")), 2);
    // Every word must be found; "hr" is missing here, so there is no score.
    EXPECT_EQ(metricSearchScore(last, QStringLiteral("x.y"), QStringLiteral("average")),
              std::nullopt);
}

} // namespace
} // namespace tavrolo::metric_picker
