/*
 * Checks how a stored session becomes the values on its card: distance in metres, absent values
 * for zeros, a padded duration text, and the choice of the newest session in a list. The sessions
 * are built by one helper from a minimal set of fields, which each test changes through a
 * callback.
 */
#include "screens/training/details_view/session_card_data.h"

#include "features/training/model/training_session.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tavrolo::training_details_view {
namespace {

using namespace std::chrono_literals;

// `edit` runs after the defaults are set, so a test can replace the id and type as well as add
// fields.
training::TrainingSession
sessionWith(const std::function<void(training::TrainingSessionFields &)> &edit)
{
    training::TrainingSessionFields fields;
    fields.id = QStringLiteral("s1");
    fields.type = QStringLiteral("RUNNING");
    edit(fields);
    return training::TrainingSession(fields);
}

TEST(SessionCardDataTest, DistanceIsInMetresByItsUnitText)
{
    struct Case
    {
        const char *what;
        double distance;
        const char *units;
        std::optional<double> expected;
    };

    // Stored sessions read back in metric carry metres under "km".
    const Case cases[] = {
        {"metric read back", 10500, "km", 10500},
        {"miles", 2, "mi", 3218.688},
        {"no unit", 5000, "", 5000},
        {"unit compared exactly", 5000, "KM", 5000},
        {"zero is absent", 0, "km", std::nullopt},
        {"negative is absent", -3, "mi", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto card = trainingCardDataFromSession(sessionWith([&c](auto &f) {
            f.totalDistance = c.distance;
            f.distanceUnits = QString::fromLatin1(c.units);
        }));
        // This has to be an assertion that stops the test, since the value is dereferenced below
        // when one is expected.
        ASSERT_EQ(card.distance.has_value(), c.expected.has_value());
        if (c.expected) {
            EXPECT_DOUBLE_EQ(*card.distance, *c.expected);
        }
    }
}

TEST(SessionCardDataTest, ZeroValuesAndAnEmptyIntegrationAreAbsent)
{
    // Nothing is edited here, so the absent values come from the defaults of the fields.
    const auto empty = trainingCardDataFromSession(sessionWith([](auto &) {}));
    EXPECT_EQ(empty.hrAverage, std::nullopt);
    EXPECT_EQ(empty.hrMax, std::nullopt);
    EXPECT_EQ(empty.calories, std::nullopt);
    EXPECT_EQ(empty.elevationGain, std::nullopt);
    EXPECT_EQ(empty.integration, std::nullopt);
    EXPECT_EQ(empty.title, std::nullopt);

    const auto full = trainingCardDataFromSession(sessionWith([](auto &f) {
        f.hrAverage = 142;
        f.hrMax = 171;
        f.caloriesTotal = 612;
        f.ascentTotal = 88.5;
        f.integration = QStringLiteral("garmin");
        f.duration = 3723s;
    }));
    EXPECT_EQ(full.id, QStringLiteral("s1"));
    EXPECT_EQ(full.sportType, QStringLiteral("RUNNING"));
    EXPECT_EQ(full.hrAverage, 142);
    EXPECT_EQ(full.hrMax, 171);
    EXPECT_EQ(full.calories, 612);
    EXPECT_EQ(full.elevationGain, 88.5);
    EXPECT_EQ(full.integration, QStringLiteral("garmin"));
    EXPECT_EQ(full.duration, 3723000ms);
}

// 3723 s is 1 * 3600 + 2 * 60 + 3, hence 01:02:03. Eight characters is a minimum: 123 hours keeps
// its three digits, and hours do not roll over into days.
TEST(SessionCardDataTest, DurationReadsHoursMinutesSecondsPaddedToEight)
{
    const std::pair<std::chrono::microseconds, const char *> cases[] = {
        {3723s, "01:02:03"},
        {12h + 5s, "12:00:05"},
        {0s, "00:00:00"},
        {59min + 59s, "00:59:59"},
        {123h, "123:00:00"},
    };
    for (const auto &[duration, expected] : cases) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(sessionCardDurationText(duration), QLatin1String(expected));
    }
}

TEST(SessionCardDataTest, CardValuesAreDurationHeartRateAndTheStoredDistance)
{
    const auto values = sessionCardValues(sessionWith([](auto &f) {
        f.duration = 3723s;
        f.hrAverage = 142;
        f.totalDistance = 10234.5;
    }));
    // The order counts, as the vectors are compared entry by entry.
    const std::vector<SessionCardValue> expected{
        {QStringLiteral("duration"), QStringLiteral("01:02:03")},
        {QStringLiteral("hr avg"), QStringLiteral("142")},
        {QStringLiteral("distance"), QStringLiteral("10234.5")},
    };
    EXPECT_EQ(values, expected);
    // The distance keeps third place even when no duration or heart rate was set, and a whole
    // number still shows one decimal.
    EXPECT_EQ(sessionCardValues(sessionWith([](auto &f) { f.totalDistance = 5000; }))[2].value,
              QStringLiteral("5000.0"));
}

TEST(SessionCardDataTest, TheNewestStartIsShown)
{
    const auto at = [](std::int64_t seconds) {
        return sessionWith([seconds](auto &f) {
            f.startTime = common::DateTime::fromMicrosecondsSinceEpoch(seconds * 1000000, true);
        });
    };
    // An empty list has no newest session, so the result is absent rather than index 0. Otherwise
    // the index refers to the list as given, which need not be sorted: 300 is found at position 1
    // between 100 and 200.
    EXPECT_EQ(newestSessionIndex({}), std::nullopt);
    EXPECT_EQ(newestSessionIndex({at(100), at(300), at(200)}), 1U);
    EXPECT_EQ(newestSessionIndex({at(300), at(300)}), 0U) << "the first of equal starts";
}

} // namespace
} // namespace tavrolo::training_details_view
