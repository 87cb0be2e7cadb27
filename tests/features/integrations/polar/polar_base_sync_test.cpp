#include "features/integrations/polar/polar_base_sync.h"

#include "data/database/polar_cardio_load_entities_table.h"
#include "data/database/polar_sleeps_table.h"
#include "features/integrations/polar/polar_errors.h"
#include "features/training/backend_error/api_error.h"
#include "polar_sync_fixture.h"

#include <QObject>

#include <gmock/gmock.h>

namespace tavrolo::polar_integration::testing {

namespace {

using common::DateTime;
using integrations::SyncDataType;
using integrations::SyncDataTypeProgress;
using integrations::SyncDataTypeStatus;
using integrations::SyncRange;
using ::testing::ElementsAre;

struct PartCase
{
    const char *what;
    DateTime start;
    DateTime end;
    std::vector<std::pair<int, int>> partDays; // (days back from the range's end day) per part
};

TEST(PolarSyncParts, CutTheRangeIntoTouchingPartsOfAtMost28DaysNewestFirst)
{
    const DateTime end = DateTime::local(2024, 3, 20, 12);
    const std::vector<PartCase> cases{
        {"same day", DateTime::local(2024, 3, 20, 1), end, {}},
        {"end before start", end, DateTime::local(2024, 3, 10), {}},
        {"23:00 to 01:00",
         DateTime::local(2024, 3, 19, 23),
         DateTime::local(2024, 3, 20, 1),
         {{1, 0}}},
        {"28 days", end.addCalendarDays(-28), end, {{28, 0}}},
        {"30 days", end.addCalendarDays(-30), end, {{28, 0}, {30, 28}}},
        {"60 days", end.addCalendarDays(-60), end, {{28, 0}, {56, 28}, {60, 56}}},
    };
    for (const PartCase &test : cases) {
        std::vector<PolarSyncPart> expected;
        const DateTime endDay = test.end.startOfDay();
        for (const auto &[from, to] : test.partDays)
            expected.push_back({endDay.addCalendarDays(-from), endDay.addCalendarDays(-to)});
        EXPECT_EQ(polarSyncParts({test.start, test.end}), expected) << test.what;
    }
}

TEST(PolarSyncErrorText, IsToldByTheErrorsType)
{
    const auto requestError = [](http::HttpErrorKind kind, std::optional<int> status) {
        http::HttpError error;
        error.kind = kind;
        error.message = QStringLiteral("refused");
        if (status) {
            http::HttpResponse response;
            response.statusCode = *status;
            error.response = response;
        }
        return std::make_exception_ptr(PolarRequestError(error));
    };
    const QString generic = QStringLiteral("Failed to sync Polar data. Please try again later.");
    const std::vector<std::pair<std::exception_ptr, QString>> cases{
        {std::make_exception_ptr(backend_error::ApiError{
             QStringLiteral("rateLimitExceeded"), QStringLiteral("slow down"), {}, 429}),
         QStringLiteral("Too many requests to Polar. Please try again in a few moments.")},
        {std::make_exception_ptr(PolarFormatError(QStringLiteral("not a list"))),
         QStringLiteral("Received unexpected data format from Polar. Please try again later.")},
        {requestError(http::HttpErrorKind::ConnectionError, {}),
         QStringLiteral("Connection failed. Please check your internet and try again.")},
        {requestError(http::HttpErrorKind::ConnectionTimeout, {}),
         QStringLiteral("Request timed out. Please check your connection and try again.")},
        {requestError(http::HttpErrorKind::SendTimeout, {}),
         QStringLiteral("Request timed out. Please check your connection and try again.")},
        {requestError(http::HttpErrorKind::ReceiveTimeout, {}),
         QStringLiteral("Request timed out. Please check your connection and try again.")},
        {requestError(http::HttpErrorKind::BadResponse, 404),
         QStringLiteral("Resource not found in Polar")},
        {requestError(http::HttpErrorKind::BadResponse, 401),
         QStringLiteral("Your Polar connection has expired. Please reconnect.")},
        {requestError(http::HttpErrorKind::BadResponse, 429),
         QStringLiteral("Too many requests to Polar. Please try again in a few moments.")},
        {requestError(http::HttpErrorKind::BadResponse, 418), generic},
        // The text of an error says nothing: words in it are not matched.
        {std::make_exception_ptr(std::runtime_error("SocketException 401 Connection")), generic},
        {std::make_exception_ptr(PolarFetchFailure(QStringLiteral("404"))), generic},
    };
    for (const auto &[error, text] : cases)
        EXPECT_EQ(polarUserFriendlyErrorMessage(error), text) << text.toStdString();
}

/// A step's call: its name and the part's days.
struct StepCall
{
    QString step;
    QDate start;
    QDate end;

    bool operator==(const StepCall &) const = default;
};

class PolarBaseSyncTest : public PolarSyncTest
{
protected:
    /// Steps that only note their calls.
    PolarSyncSteps recordingSteps()
    {
        PolarSyncSteps steps;
        auto *calls = &m_calls;
        steps.sleep = [calls](DateTime start,
                              DateTime end,
                              integrations::DeviceService) -> QCoro::Task<PolarStepCount> {
            calls->push_back({QStringLiteral("sleep"), start.date(), end.date()});
            co_return PolarStepCount{};
        };
        steps.cardioLoad = [calls](DateTime start,
                                   DateTime end,
                                   integrations::DeviceService) -> QCoro::Task<PolarStepCount> {
            calls->push_back({QStringLiteral("cardio"), start.date(), end.date()});
            co_return PolarStepCount{};
        };
        steps.training = [calls]() -> QCoro::Task<void> {
            calls->push_back({QStringLiteral("training"), {}, {}});
            co_return;
        };
        steps.sensing = [calls](DateTime start, DateTime end) -> QCoro::Task<PolarStepCount> {
            calls->push_back({QStringLiteral("sensing"), start.date(), end.date()});
            co_return PolarStepCount{};
        };
        steps.activity = [calls](DateTime start,
                                 DateTime end,
                                 integrations::DeviceService) -> QCoro::Task<void> {
            calls->push_back({QStringLiteral("activity"), start.date(), end.date()});
            co_return;
        };
        steps.heartRate = [calls](DateTime start, DateTime end) -> QCoro::Task<void> {
            calls->push_back({QStringLiteral("hr"), start.date(), end.date()});
            co_return;
        };
        return steps;
    }

    /// Notes every status text and every distinct sleep progress entry as they change.
    void watchProgress()
    {
        QObject::connect(m_progress.get(), &integrations::SyncLoadingController::changed, [this] {
            const QString status = m_progress->syncStatus(QStringLiteral("polar"));
            if (m_statuses.empty() || m_statuses.back() != status)
                m_statuses.push_back(status);
            const auto all = m_progress->getAllSyncProgress();
            const auto polar = all.find(QStringLiteral("polar"));
            if (polar == all.end())
                return;
            for (const SyncDataTypeProgress &entry : polar->second) {
                if (entry.dataType == SyncDataType::sleep
                    && (m_sleep.empty() || !(m_sleep.back() == entry)))
                    m_sleep.push_back(entry);
            }
        });
    }

    [[nodiscard]] std::optional<SyncDataTypeProgress> progressOf(SyncDataType type) const
    {
        const auto all = m_progress->getAllSyncProgress();
        const auto polar = all.find(QStringLiteral("polar"));
        if (polar == all.end())
            return std::nullopt;
        for (const SyncDataTypeProgress &entry : polar->second) {
            if (entry.dataType == type)
                return entry;
        }
        return std::nullopt;
    }

    integrations::SyncOutcome run(SyncRange range, PolarSyncSteps steps)
    {
        return drive(polarBaseSync(range, m_registry, std::move(steps), backend()));
    }

    std::vector<StepCall> m_calls;
    std::vector<QString> m_statuses;
    std::vector<SyncDataTypeProgress> m_sleep;
};

TEST_F(PolarBaseSyncTest, SixtyDaysRunInThreePartsWithTheTrainingOnlyInTheNewest)
{
    watchProgress();
    const DateTime end = DateTime::local(2024, 3, 20, 12);
    const integrations::SyncOutcome outcome =
        run({end.addCalendarDays(-60), end}, recordingSteps());

    EXPECT_FALSE(outcome.failed);
    const QDate e = end.date();
    const auto part = [](QDate start, QDate finish) {
        return std::vector<StepCall>{{QStringLiteral("sleep"), start, finish},
                                     {QStringLiteral("cardio"), start, finish}};
    };
    std::vector<StepCall> expected = part(e.addDays(-28), e);
    expected.push_back({QStringLiteral("training"), {}, {}});
    for (const char *step : {"sensing", "activity", "hr"})
        expected.push_back({QString::fromLatin1(step), e.addDays(-28), e});
    for (const auto &[from, to] : {std::pair{56, 28}, std::pair{60, 56}}) {
        for (StepCall call : part(e.addDays(-from), e.addDays(-to)))
            expected.push_back(call);
        for (const char *step : {"sensing", "activity", "hr"})
            expected.push_back({QString::fromLatin1(step), e.addDays(-from), e.addDays(-to)});
    }
    EXPECT_EQ(m_calls, expected);
    EXPECT_TRUE(
        logged(logging::LogLevel::Info,
               QStringLiteral("Polar training data can be fetched only from the past 28 days...")));

    const auto line = [](int index, QDate from, QDate to) {
        return QStringLiteral("Syncing part %1/3 (%2/%3 - %4/%5)")
            .arg(index)
            .arg(from.day())
            .arg(from.month())
            .arg(to.day())
            .arg(to.month());
    };
    EXPECT_THAT(m_statuses,
                ::testing::IsSupersetOf({QStringLiteral("Initializing Polar sync..."),
                                         line(1, e.addDays(-28), e),
                                         line(2, e.addDays(-56), e.addDays(-28)),
                                         line(3, e.addDays(-60), e.addDays(-56))}));
    EXPECT_EQ(m_statuses.back(), line(3, e.addDays(-60), e.addDays(-56)));
    std::vector<std::pair<int, QString>> doneParts;
    for (const SyncDataTypeProgress &entry : m_sleep) {
        if (entry.statusMessage.startsWith(QLatin1String("Part"))
            || entry.statusMessage.startsWith(QLatin1String("All")))
            doneParts.emplace_back(entry.done, entry.statusMessage);
    }
    EXPECT_THAT(doneParts,
                ElementsAre(std::pair{1, QStringLiteral("Part 1/3 completed for sleep")},
                            std::pair{2, QStringLiteral("Part 2/3 completed for sleep")},
                            std::pair{3, QStringLiteral("All sleep data synced successfully")}));
    for (const SyncDataType type : {SyncDataType::sleep,
                                    SyncDataType::training,
                                    SyncDataType::sensing,
                                    SyncDataType::activity,
                                    SyncDataType::stress}) {
        const auto entry = progressOf(type);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->status, SyncDataTypeStatus::completed);
        EXPECT_EQ(entry->done, 3);
        EXPECT_EQ(entry->total, 3);
    }
}

TEST_F(PolarBaseSyncTest, ASameDayRangeAsksForNothingAndSucceeds)
{
    const integrations::SyncOutcome outcome =
        run({DateTime::local(2024, 3, 20, 1), DateTime::local(2024, 3, 20, 11)},
            defaultPolarSyncSteps(m_registry, backend()));

    EXPECT_FALSE(outcome.failed);
    EXPECT_TRUE(m_backend.asked().empty());
    EXPECT_TRUE(m_server.requests().empty());
    EXPECT_EQ(m_progress->syncStatus(QStringLiteral("polar")),
              QStringLiteral("Initializing Polar sync..."));
    EXPECT_FALSE(progressOf(SyncDataType::sleep));
}

TEST_F(PolarBaseSyncTest, TheLast28DaysAskForTheNightsWholeAndTheTrainingOnce)
{
    m_backend.addNight(R"({"date":"2024-03-19","sleep_start_time":"2024-03-18T23:00:00",
        "sleep_end_time":"2024-03-19T07:00:00","continuity_class":3,"light_sleep":14000,
        "deep_sleep":5000,"rem_sleep":6000,"unrecognized_sleep_stage":0,"sleep_score":80,
        "total_interruption_duration":1800,"short_interruption_duration":1200,
        "long_interruption_duration":600,"sleep_goal":28800})");
    m_backend.addCardioLoadDay(R"({"date":"2024-03-19","cardio_load":80.5})");
    const DateTime end = DateTime::local(2024, 3, 20, 12);

    const integrations::SyncOutcome outcome =
        run({end.addCalendarDays(-28), end}, defaultPolarSyncSteps(m_registry, backend()));

    EXPECT_FALSE(outcome.failed) << outcome.message.toStdString();
    EXPECT_EQ(m_backend.count(QStringLiteral("users/sleep")), 1);
    EXPECT_EQ(m_backend.count(QStringLiteral("users/nightly-recharge")), 1);
    EXPECT_EQ(m_backend.countPerDay(QStringLiteral("users/sleep")), 0);
    EXPECT_EQ(m_backend.count(QStringLiteral("users/cardio-load/date")), 1);
    EXPECT_EQ(m_backend.count(QStringLiteral("exercises")), 1);
    EXPECT_EQ(awaitTask(m_database->select(database::PolarSleepsTable{})).size(), 1U);
    EXPECT_EQ(awaitTask(m_database->select(database::PolarCardioLoadEntitiesTable{})).size(), 1U);
    const auto sleep = progressOf(SyncDataType::sleep);
    ASSERT_TRUE(sleep);
    EXPECT_EQ(sleep->status, SyncDataTypeStatus::completed);
    EXPECT_EQ(sleep->done, 1);
    EXPECT_EQ(sleep->total, 1);
}

TEST_F(PolarBaseSyncTest, ACardioLoad401InTheSecondPartStopsTheRunAfterThatPartsNights)
{
    const auto night = [](const char *date, const char *start, const char *end) -> QByteArray {
        return QByteArray(R"({"date":")") + date + R"(","sleep_start_time":")" + start
               + R"(","sleep_end_time":")" + end + R"(","continuity_class":3,"light_sleep":14000,
            "deep_sleep":5000,"rem_sleep":6000,"unrecognized_sleep_stage":0,"sleep_score":80,
            "total_interruption_duration":1800,"short_interruption_duration":1200,
            "long_interruption_duration":600,"sleep_goal":28800})";
    };
    m_backend.addNight(night("2024-03-19", "2024-03-18T23:00:00", "2024-03-19T07:00:00"));
    m_backend.addNight(night("2024-02-15", "2024-02-14T23:00:00", "2024-02-15T07:00:00"));
    m_backend.addCardioLoadDay(R"({"date":"2024-03-19","cardio_load":80.5})");
    int cardioRequests = 0;
    m_backend.overrideRoute(
        QStringLiteral("users/cardio-load/date"),
        [&cardioRequests](
            const tavrolo::testing::RecordedRequest &) -> std::optional<ScriptedResponse> {
            if (++cardioRequests == 2)
                return PolarBackendPreset::error(401, "integrationUnauthorized", "Token expired");
            return std::nullopt;
        });
    const DateTime end = DateTime::local(2024, 3, 20, 12);

    const integrations::SyncOutcome outcome =
        run({end.addCalendarDays(-40), end}, defaultPolarSyncSteps(m_registry, backend()));

    const QString text = QStringLiteral("Failed to sync Polar data. Please try again later.");
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.message, text);
    EXPECT_TRUE(outcome.canRetry);
    EXPECT_FALSE(outcome.notConnected);
    // Both parts' nights and the first part's cardio load stay; nothing after the failure ran.
    std::vector<QString> dates;
    for (const database::PolarSleep &row :
         awaitTask(m_database->select(database::PolarSleepsTable{})))
        dates.push_back(row.date);
    std::sort(dates.begin(), dates.end());
    EXPECT_THAT(dates, ElementsAre(QStringLiteral("2024-02-15"), QStringLiteral("2024-03-19")));
    EXPECT_EQ(awaitTask(m_database->select(database::PolarCardioLoadEntitiesTable{})).size(), 1U);
    EXPECT_EQ(cardioRequests, 2);
    EXPECT_EQ(m_backend.count(QStringLiteral("users/activities")), 1);
    EXPECT_EQ(m_backend.count(QStringLiteral("users/biosensing/spo2")), 1);
    const auto sleep = progressOf(SyncDataType::sleep);
    ASSERT_TRUE(sleep);
    EXPECT_EQ(sleep->status, SyncDataTypeStatus::failed);
    EXPECT_EQ(sleep->statusMessage, text);
    EXPECT_TRUE(m_progress->syncStatus(QStringLiteral("polar"))
                    .startsWith(QLatin1String("Syncing part 2/2")));
}

} // namespace

} // namespace tavrolo::polar_integration::testing
