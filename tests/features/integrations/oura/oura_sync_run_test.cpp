#include "features/integrations/oura/oura_base_sync.h"
#include "features/integrations/oura/oura_fetch.h"
#include "features/training/backend_error/api_error.h"
#include "http/http_cancel_token.h"
#include "oura_sync_fixture.h"

#include <QTimer>
#include <qcoro/qcorotimer.h>

namespace tavrolo::oura_integration {
namespace {

using common::DateTime;
using integrations::SyncDataType;
using integrations::SyncDataTypeStatus;
using integrations::SyncRange;
using testing::awaitTask;
using testing::jsonObject;
using testing::ScriptedResponse;

const QString kSleep = QStringLiteral("sleep");
const QString kDailySleep = QStringLiteral("daily_sleep");

QString proxyPath(const char *collection)
{
    return QString::fromLatin1(testing::OuraBackendPreset::collectionPath)
           + QString::fromLatin1(collection);
}

/// A night of the day 2024-04-<day>, 23:00 to 07:00.
QJsonObject night(const QString &id, int day)
{
    const QString date = QStringLiteral("2024-04-%1").arg(day, 2, 10, QLatin1Char('0'));
    const QString before = QStringLiteral("2024-04-%1").arg(day - 1, 2, 10, QLatin1Char('0'));
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("type"), QStringLiteral("long_sleep")},
        {QStringLiteral("day"), date},
        {QStringLiteral("bedtime_start"), QString(before + QStringLiteral("T23:00:00+03:00"))},
        {QStringLiteral("bedtime_end"), QString(date + QStringLiteral("T07:00:00+03:00"))},
        {QStringLiteral("average_heart_rate"), 52}};
}

const SyncRange kAprilWeek{DateTime::local(2024, 4, 2), DateTime::local(2024, 4, 28)};

class OuraSyncRunTest : public testing::OuraSyncTest
{
protected:
    OuraSyncRunTest()
    {
        QObject::connect(
            m_progress.get(),
            &integrations::SyncLoadingController::changed,
            m_progress.get(),
            [this] {
                const QString status = m_progress->syncStatus(QStringLiteral("oura"));
                if (!status.isEmpty() && (m_statuses.empty() || m_statuses.back() != status))
                    m_statuses.push_back(status);
                if (const auto sleep = entry(SyncDataType::sleep)) {
                    if (m_sleepTexts.empty() || m_sleepTexts.back() != sleep->statusMessage)
                        m_sleepTexts.push_back(sleep->statusMessage);
                }
            });
    }

    std::vector<QString> m_statuses;
    std::vector<QString> m_sleepTexts;
};

TEST(OuraSyncChunksTest, TheRangeIsCutInto28DaySpansFromItsEnd)
{
    const DateTime end = DateTime::local(2024, 5, 1, 12, 0);
    const std::chrono::seconds span{28 * 24 * 3600};

    const auto exact = ouraSyncChunks(end.subtract(span), end);
    ASSERT_EQ(exact.size(), 1U);
    EXPECT_EQ(exact[0], (SyncRange{end.subtract(span), end}));

    const auto longer = ouraSyncChunks(end.subtract(span + std::chrono::hours(24)), end);
    ASSERT_EQ(longer.size(), 2U);
    EXPECT_EQ(longer[0], (SyncRange{end.subtract(span), end}));
    EXPECT_EQ(longer[1], (SyncRange{longer[0].start.subtract(span), longer[0].start}));

    EXPECT_TRUE(ouraSyncChunks(end, end).empty());
    EXPECT_TRUE(ouraSyncChunks(end, end.subtract(std::chrono::hours(1))).empty());
}

TEST(OuraStatusCodeTest, ProxyStatusesHaveTheirCodesAndEveryOtherIsAProxyError)
{
    const std::vector<std::pair<int, const char *>> cases{
        {400, "badRequest"},
        {401, "integrationUnauthorized"},
        {403, "integrationForbidden"},
        {404, "resourceNotFound"},
        {429, "rateLimitExceeded"},
        {500, "providerApiError"},
        {502, "providerApiError"},
        {503, "providerApiError"},
        {504, "providerApiError"},
        {409, "proxyError"},
        {418, "proxyError"},
        {501, "proxyError"},
    };
    for (const auto &[status, code] : cases)
        EXPECT_EQ(_mapStatusCodeToErrorCode(status), QLatin1String(code)) << status;
}

TEST(OuraProgressMessageTest, TheFailedCountIsAddedOnlyWhenSomeFailed)
{
    EXPECT_EQ(_ouraSleepRecordsProgressMessage(0, true, 3),
              QStringLiteral("Saved 3 sleep records"));
    EXPECT_EQ(_ouraSleepRecordsProgressMessage(2, false, 3),
              QStringLiteral("Completed syncing 3 sleep records (failed: 2)"));
}

TEST_F(OuraSyncRunTest, TwoChunksAskForTheirOwnDaysInTheirOrderAndReportTheirParts)
{
    const SyncRange range{DateTime::local(2024, 4, 2, 12, 0), DateTime::local(2024, 5, 1, 12, 0)};

    const auto outcome = sync(range);

    EXPECT_FALSE(outcome.failed);
    const auto sleeps = m_server.requestsTo(proxyPath("sleep"));
    ASSERT_EQ(sleeps.size(), 2U);
    EXPECT_EQ(sleeps[0].target,
              "/api/oura/proxy/v2/usercollection/sleep?start_date=2024-04-03&end_date=2024-05-01");
    EXPECT_EQ(sleeps[1].target,
              "/api/oura/proxy/v2/usercollection/sleep?start_date=2024-03-06&end_date=2024-04-03");
    std::vector<QString> parts;
    for (const auto &status : m_statuses) {
        if (status.startsWith(QStringLiteral("Syncing part")))
            parts.push_back(status);
    }
    EXPECT_EQ(parts,
              (std::vector<QString>{QStringLiteral("Syncing part 1/2 (3/4 - 1/5)"),
                                    QStringLiteral("Syncing part 2/2 (6/3 - 3/4)")}));
    // Every collection of the run is asked once per chunk.
    for (const char *collection : {"daily_sleep",
                                   "daily_resilience",
                                   "daily_stress",
                                   "daily_cardiovascular_age",
                                   "daily_spo2",
                                   "vO2_max",
                                   "daily_breathing_disturbance"})
        EXPECT_EQ(m_server.requestsTo(proxyPath(collection)).size(), 2U) << collection;
}

TEST_F(OuraSyncRunTest, AFailedSleepSaveIsCountedAndTheLoopGoesOnWithProgressEveryFifthRecord)
{
    QJsonArray nights;
    for (int i = 0; i < 12; ++i)
        nights.append(night(i == 3 ? QStringLiteral("  ") : QStringLiteral("n%1").arg(i), 3 + i));
    m_backend.setRecords(kSleep, nights);

    const auto outcome = sync(kAprilWeek);

    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(
        m_sleepTexts,
        (std::vector<QString>{QStringLiteral("Fetching sleep data..."),
                              QStringLiteral("Saved 1 sleep records"),
                              QStringLiteral("Saved 5 sleep records (failed: 1)"),
                              QStringLiteral("Saved 10 sleep records (failed: 1)"),
                              QStringLiteral("Saved 11 sleep records (failed: 1)"),
                              QStringLiteral("Completed syncing 11 sleep records (failed: 1)")}));
    EXPECT_EQ(entry(SyncDataType::sleep)->status, SyncDataTypeStatus::completed);
    EXPECT_EQ(entry(SyncDataType::sleep)->done, 11);
    EXPECT_EQ(storedNights().size(), 11U);
}

TEST_F(OuraSyncRunTest, AServerErrorIsReadFromItsBodyWhileAFailedPairTakesTheFirstFailedStatus)
{
    struct Case
    {
        const char *name;
        std::vector<ScriptedResponse> sleep;
        ScriptedResponse daily;
        const char *code;
    };

    ScriptedResponse dropped;
    dropped.dropConnection = true;
    const std::vector<Case> cases{
        // A 500 arrives as a failed request: the body's code decides, not the status table.
        {"server error",
         {testing::OuraBackendPreset::error(500, "rateLimitExceeded", "slow down")},
         ScriptedResponse::json(200, R"({"data": []})"),
         "rateLimitExceeded"},
        {"first answer failed",
         {ScriptedResponse::json(403, "{}")},
         ScriptedResponse::json(404, "{}"),
         "integrationForbidden"},
        {"second answer failed",
         {ScriptedResponse::json(200, R"({"data": []})")},
         ScriptedResponse::json(404, "{}"),
         "resourceNotFound"},
        // The network layer sends a GET again once after a dropped connection.
        {"dropped connection",
         {dropped, dropped},
         ScriptedResponse::json(200, R"({"data": []})"),
         "proxyError"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        for (const ScriptedResponse &answer : test.sleep)
            m_backend.enqueueResponse(kSleep, answer);
        m_backend.enqueueResponse(kDailySleep, test.daily);

        const auto outcome = sync({DateTime::local(2024, 4, 20), DateTime::local(2024, 4, 28)});

        EXPECT_FALSE(outcome.failed);
        const QString expected = QStringLiteral("Failed to fetch sleep data: ")
                                 + backend_error::getUserFriendlyMessage(
                                     QString::fromLatin1(test.code), QStringLiteral("Oura"));
        ASSERT_GE(m_sleepTexts.size(), 2U);
        EXPECT_EQ(m_sleepTexts[m_sleepTexts.size() - 2].toStdString(), expected.toStdString());
        m_sleepTexts.clear();
    }
}

TEST_F(OuraSyncRunTest, StressFetchFailuresAreOnlyLoggedWhileAStressSaveFailureMarksTheStep)
{
    m_backend.setResponse(QStringLiteral("daily_resilience"), ScriptedResponse::json(503, "{}"));

    sync(kAprilWeek);

    EXPECT_EQ(entry(SyncDataType::stress)->status, SyncDataTypeStatus::completed);
    EXPECT_EQ(entry(SyncDataType::stress)->statusMessage,
              QStringLiteral("Stress data sync completed for this period"));

    m_backend.setResponse(QStringLiteral("daily_resilience"),
                          ScriptedResponse::json(200, R"({"data": []})"));
    m_backend.setRecords(QStringLiteral("daily_stress"),
                         QJsonArray{jsonObject(R"({"day": "2024-04-10"})")});

    const auto outcome = sync(kAprilWeek);

    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(entry(SyncDataType::stress)->status, SyncDataTypeStatus::failed);
    EXPECT_TRUE(entry(SyncDataType::stress)
                    ->statusMessage.startsWith(QStringLiteral("Failed to sync stress data: ")));
}

TEST_F(OuraSyncRunTest, TheChunksFourLegsRunSideBySideAndTheirFailuresDoNotStopTheRun)
{
    std::vector<QString> events;
    OuraSyncSteps steps;
    steps.continuousHr = [&events](DateTime, DateTime) -> QCoro::Task<void> {
        events.push_back(QStringLiteral("heart rate started"));
        QTimer timer;
        timer.start(20);
        co_await timer;
        events.push_back(QStringLiteral("heart rate ended"));
        throw std::runtime_error("heart rate unavailable");
    };
    steps.activity =
        [&events](DateTime, DateTime, integrations::DeviceService) -> QCoro::Task<void> {
        events.push_back(QStringLiteral("activity started"));
        throw std::runtime_error("activity unavailable");
        co_return;
    };
    steps.tags = [&events](DateTime, DateTime) -> QCoro::Task<void> {
        events.push_back(QStringLiteral("tags started"));
        co_return;
    };
    m_backend.setRecords(
        QStringLiteral("daily_spo2"),
        QJsonArray{jsonObject(R"({"day": "2024-04-10", "spo2_percentage": {"average": 97.5}})")});

    const auto outcome = sync(kAprilWeek, steps);

    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(events,
              (std::vector<QString>{QStringLiteral("heart rate started"),
                                    QStringLiteral("activity started"),
                                    QStringLiteral("tags started"),
                                    QStringLiteral("heart rate ended")}));
    // The chunk spans 28 days back from the range's end.
    const SyncRange chunk = ouraSyncChunks(kAprilWeek.start, kAprilWeek.end).at(0);
    const QString period =
        chunk.start.toIso8601String() + QStringLiteral(" - ") + chunk.end.toIso8601String();
    EXPECT_TRUE(logged(logging::LogLevel::Warning,
                       QStringLiteral("Failed to sync continuous HR data for period ") + period));
    EXPECT_TRUE(logged(logging::LogLevel::Warning,
                       QStringLiteral("Failed to sync activity summaries for period ") + period));
    EXPECT_EQ(storedSensingDays().size(), 1U);
    EXPECT_EQ(entry(SyncDataType::sensing)->statusMessage,
              QStringLiteral("Sensing data sync completed for this period"));
    EXPECT_EQ(entry(SyncDataType::activity)->status, SyncDataTypeStatus::completed);
}

TEST_F(OuraSyncRunTest, ASensingKindThatFailsIsMissingAndOnlyAllFourFailingFailTheFetch)
{
    ScriptedResponse dropped;
    dropped.dropConnection = true;
    m_backend.setResponse(QStringLiteral("daily_cardiovascular_age"), dropped);
    m_backend.setResponse(QStringLiteral("daily_spo2"), ScriptedResponse::json(404, "{}"));
    m_backend.setResponse(QStringLiteral("vO2_max"),
                          ScriptedResponse::json(200, R"({"data": null})"));
    m_backend.setRecords(
        QStringLiteral("daily_breathing_disturbance"),
        QJsonArray{jsonObject(R"({"day": "2024-04-10", "breathing_disturbance_index": 3})")});

    sync(kAprilWeek);

    const auto days = storedSensingDays();
    ASSERT_EQ(days.size(), 1U);
    EXPECT_EQ(days[0].breathingDisturbanceIndex, 3.0);
    EXPECT_TRUE(logged(logging::LogLevel::Warning,
                       QStringLiteral("Error fetching cardiovascular age data")));
    EXPECT_TRUE(logged(logging::LogLevel::Warning,
                       QStringLiteral("Oura VO2 max sync received null data field")));

    m_backend.setResponse(QStringLiteral("daily_breathing_disturbance"),
                          ScriptedResponse::json(429, "{}"));
    sync(kAprilWeek);

    EXPECT_TRUE(logged(logging::LogLevel::Error,
                       QStringLiteral("Failed to fetch Oura sensing data Failed to fetch any Oura "
                                      "sensing data")));
}

TEST_F(OuraSyncRunTest, PagesAreFollowedWithTheTokenEncodedUpToFiftyPerCollection)
{
    QJsonArray nights;
    for (int i = 0; i < 5; ++i)
        nights.append(night(QStringLiteral("n%1").arg(i), 10 + i));
    m_backend.setRecords(kSleep, nights);
    m_backend.setPageSize(2);

    sync(kAprilWeek);

    EXPECT_EQ(storedNights().size(), 5U);
    const auto pages = m_server.requestsTo(proxyPath("sleep"));
    ASSERT_EQ(pages.size(), 3U);
    EXPECT_TRUE(pages[1].target.endsWith(
        QByteArray(QByteArray("&next_token=")
                   + QUrl::toPercentEncoding(testing::OuraBackendPreset::pageToken(2)))));

    QJsonArray many;
    for (int i = 0; i < 60; ++i)
        many.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("d%1").arg(i)}});
    m_backend.setRecords(QStringLiteral("daily_resilience"), many);
    m_backend.setPageSize(1);

    sync(kAprilWeek);

    EXPECT_EQ(m_server.requestsTo(proxyPath("daily_resilience")).size(), 1U + 50U);
}

TEST_F(OuraSyncRunTest, AnEmptyRangeRunsNoChunkAndEndsWithTheFinalText)
{
    const auto outcome = sync({kAprilWeek.end, kAprilWeek.end});

    EXPECT_FALSE(outcome.failed);
    EXPECT_TRUE(m_server.requests().empty());
    EXPECT_EQ(entry(SyncDataType::sleep)->statusMessage,
              QStringLiteral("Completed syncing 0 sleep records"));
}

TEST_F(OuraSyncRunTest, ACancelledRunStopsBeforeItsNextChunkAndFails)
{
    const auto cancel = std::make_shared<http::HttpCancelToken>();
    OuraSyncSteps steps = quietSteps();
    // The first chunk's heart-rate leg is where a restart cancels the run.
    steps.continuousHr = [cancel](DateTime, DateTime) -> QCoro::Task<void> {
        cancel->cancel();
        co_return;
    };
    const SyncRange twoChunks{DateTime::local(2024, 3, 1), DateTime::local(2024, 4, 28)};

    const auto outcome = awaitTask(ouraBaseSync(twoChunks, m_registry, steps, cancel));

    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.message, QStringLiteral("Oura sync failed"));
    EXPECT_EQ(m_server.requestsTo(proxyPath("sleep")).size(), 1U);
    EXPECT_EQ(entry(SyncDataType::sleep)->status, SyncDataTypeStatus::failed);
}

TEST_F(OuraSyncRunTest, WithoutTheProgressControllerTheRunFailsAsACaseForARetry)
{
    runtime::ServiceRegistry bare;
    const auto outcome = awaitTask(ouraBaseSync(kAprilWeek, bare, quietSteps()));

    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.message, QStringLiteral("Oura sync failed"));
    EXPECT_TRUE(outcome.canRetry);
    EXPECT_FALSE(outcome.notConnected);
}

} // namespace
} // namespace tavrolo::oura_integration
