/*
 * Fetches Polar nights for a range and stores them as sleep samples plus one polar_sleeps row per
 * night. The step built at the end hands a fetch and a saver to the shared storeFetchedRecords
 * helper. The fetch takes one of two routes, two whole lists or a walk over the days, and both end
 * in joinRecharges, so a night reaches the saver as one flat object holding sleep and recharge
 * keys side by side. Saving runs in a fixed order: a trial build of the row, the samples, the
 * device, the row itself, then the cached averages are dropped.
 */
#include "features/integrations/polar/polar_sleep_sync.h"

#include "common/json_member.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/sleep/sleep_samples_writer.h"
#include "features/integrations/polar/internal/polar_failure_texts.h"
#include "features/integrations/polar/internal/polar_json.h"
#include "features/integrations/polar/internal/polar_record_saving.h"
#include "features/integrations/polar/polar_errors.h"
#include "features/sleep/empty_series.h"
#include "features/sleep/sleep_services.h"
#include "features/training/backend_error/api_error.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace tavrolo::polar_integration {

namespace {

using common::DateTime;
using internal::optionalInteger;
using internal::optionalReal;
using internal::requiredInteger;

// Requested as it stands, this path and the next answer with a whole list; fetchDayByDay appends
// "/" and a yyyy-MM-dd day to get a single record.
const QString kSleepPath = QStringLiteral("/api/polar/proxy/v3/users/sleep");
const QString kRechargePath = QStringLiteral("/api/polar/proxy/v3/users/nightly-recharge");
// Awaited on both sides of a day's two requests, so two days that succeed lie 400 ms apart.
constexpr std::chrono::milliseconds kDayPause{200};

/// The smallest and largest finite value of a series object; none when the series has no
/// values, (0, 0) when none of them is finite. Throws for a series that is no object or a
/// value that is no number.
std::optional<std::pair<double, double>> seriesExtremes(const Json &night, const char *seriesKey)
{
    const auto *found = common::presentJsonMember(night, seriesKey);
    if (!found)
        return std::nullopt;
    if (!found->is_object())
        throw std::runtime_error(std::string("the Polar night's \"") + seriesKey
                                 + "\" is not an object");
    if (found->empty())
        return std::nullopt;
    // Starting from the opposite infinities lets the first finite value replace both bounds,
    // whatever its sign.
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    bool anyFinite = false;
    // Walking a JSON object yields its values, so the keys play no part: values 52, 47 and 61 give
    // (47, 61).
    for (const Json &value : *found) {
        if (!value.is_number())
            throw std::runtime_error(std::string("a value of the Polar night's \"") + seriesKey
                                     + "\" is not a number");
        const double number = value.get<double>();
        // An infinite value would otherwise become a bound, and truncated could not turn it into
        // an integer.
        if (!std::isfinite(number))
            continue;
        anyFinite = true;
        low = std::min(low, number);
        high = std::max(high, number);
    }
    // Without this branch the untouched infinities would be returned, with the low bound above the
    // high one.
    if (!anyFinite)
        return std::pair<double, double>{0.0, 0.0};
    return std::pair<double, double>{low, high};
}

/// The fallback extremes of a series, used only when the night lacks its minimum key.
std::optional<std::pair<double, double>>
fallbackExtremes(const Json &night, const char *minimumKey, const char *seriesKey)
{
    // The minimum key decides for the whole series: when it is present the series is not read here
    // at all, so its shape is not checked either and a missing maximum stays empty.
    if (internal::isPresent(night, minimumKey))
        return std::nullopt;
    return seriesExtremes(night, seriesKey);
}

// Cuts toward zero instead of rounding, so 47.9 becomes 47. The value has to fit a 64-bit integer;
// seriesExtremes hands over finite numbers only.
std::optional<std::int64_t> truncated(const std::optional<double> &value)
{
    if (!value)
        return std::nullopt;
    return static_cast<std::int64_t>(std::trunc(*value));
}

// A missing key is passed on as JSON null, which the encoder treats like an empty series, so
// absent and empty look the same to the sample store.
std::optional<QString> seriesOf(const Json &night, const char *key)
{
    const auto found = night.find(key);
    return encodeNonEmptyPolarSeries(found == night.end() ? Json() : *found);
}

/// The elements of a whole-window list answer: none for a status other than 200 (told by the
/// caller), a list under `key` otherwise; no body or no key is no elements.
std::vector<Json> listElements(const Json &body, const char *key)
{
    std::vector<Json> elements;
    if (body.is_null())
        return elements;
    // Throwing here, or for a list of the wrong type below, fails the whole fetch:
    // fetchPolarSleepForRange turns it into a failure text and no night is stored.
    if (!body.is_object())
        throw PolarFormatError(QStringLiteral("the Polar answer is not an object"));
    const auto *found = common::presentJsonMember(body, key);
    if (!found)
        return elements;
    if (!found->is_array())
        throw PolarFormatError(QStringLiteral("the Polar answer's \"%1\" is not a list")
                                   .arg(QString::fromLatin1(key)));
    // The elements are copied unchecked. One that is no object passes through joinRecharges
    // untouched and is refused in saveNight, so it costs that record and not the list.
    elements.assign(found->begin(), found->end());
    return elements;
}

// The user's text is chosen by the error code parsed from the answer, not by the status number
// itself.
QString failedStatusText(const http::HttpResponse &response)
{
    return internal::polarFriendlyText(backend_error::parseApiError(response).errorCode);
}

// Works on its own copy of the nights and keeps their number and order. A night without a matching
// recharge stays as it is, a recharge without a night is dropped, and of several recharges with
// one date the first is used. A night with "sleep_score" 80 and a recharge of the same date with
// "ans_charge" 2.5 become one object carrying both.
std::vector<Json> joinRecharges(std::vector<Json> nights, const std::vector<Json> &recharges)
{
    for (Json &night : nights) {
        if (!night.is_object())
            continue;
        const auto date = night.find("date");
        if (date == night.end())
            continue;
        const auto recharge =
            std::find_if(recharges.begin(), recharges.end(), [&](const Json &candidate) {
                // Order matters: reading a missing key through the const operator[] is undefined,
                // so the object and key checks must come first. The dates are compared as JSON
                // values, so they must be equal as written.
                return candidate.is_object() && candidate.contains("date")
                       && candidate["date"] == *date;
            });
        if (recharge == recharges.end())
            continue;
        // Adding keys to the night may invalidate the `date` iterator, which is why it must not be
        // read from here on.
        for (const auto &[key, value] : recharge->items())
            night[key] = value;
    }
    return nights;
}

// The requests carry no range, and the nights are not filtered by date afterwards. The recharge
// list is requested once the nights have been read, and an error status there gives a failure for
// the whole fetch, the nights included.
QCoro::Task<PolarFetch> fetchWholeWindow(PolarBackend backend)
{
    auto sleepRequest = backend.get(kSleepPath);
    const http::HttpResponse sleepAnswer = co_await std::move(sleepRequest);
    if (sleepAnswer.statusCode != 200 && sleepAnswer.statusCode != 204)
        co_return common::Failure<QString>{failedStatusText(sleepAnswer)};
    std::vector<Json> nights = listElements(sleepAnswer.data, "nights");

    auto rechargeRequest = backend.get(kRechargePath);
    const http::HttpResponse rechargeAnswer = co_await std::move(rechargeRequest);
    if (rechargeAnswer.statusCode != 200 && rechargeAnswer.statusCode != 204)
        co_return common::Failure<QString>{failedStatusText(rechargeAnswer)};
    const std::vector<Json> recharges = listElements(rechargeAnswer.data, "recharges");
    co_return common::Success<std::vector<Json>>{joinRecharges(std::move(nights), recharges)};
}

/// A per-day answer's body: an object, or nothing for another status.
std::optional<Json> dayBody(const http::HttpResponse &answer)
{
    // A status such as 404 is no failure of the day: a night whose recharge answers 404 is kept
    // and merely has nothing merged in.
    if (answer.statusCode != 200)
        return std::nullopt;
    if (!answer.data.is_object())
        throw PolarFormatError(QStringLiteral("a Polar day answer is not an object"));
    return answer.data;
}

// Walks calendar days in local time, both ends included: a start at 22:30 on the 3rd and an end at
// 01:00 on the 5th ask for the 3rd, 4th and 5th. Stepping by date and not by 24 hours keeps clock
// changes from skipping or repeating a day. A start day after the end day makes no request and
// gives an empty success.
QCoro::Task<PolarFetch> fetchDayByDay(PolarBackend backend, DateTime start, DateTime end)
{
    std::vector<Json> nights;
    std::vector<Json> recharges;
    const QDate last = end.toLocal().date();
    for (QDate day = start.toLocal().date(); day <= last; day = day.addDays(1)) {
        const QString dayText = day.toString(QStringLiteral("yyyy-MM-dd"));
        auto before = backend.pause(kDayPause);
        co_await std::move(before);
        std::exception_ptr failure;
        try {
            auto nightRequest = backend.get(kSleepPath + u'/' + dayText);
            const http::HttpResponse nightAnswer = co_await std::move(nightRequest);
            // The night joins the list before its recharge is requested, so a recharge request
            // that fails afterwards logs the day but leaves the night in the result, without
            // recharge values.
            if (std::optional<Json> night = dayBody(nightAnswer))
                nights.push_back(std::move(*night));
            auto rechargeRequest = backend.get(kRechargePath + u'/' + dayText);
            const http::HttpResponse rechargeAnswer = co_await std::move(rechargeRequest);
            if (std::optional<Json> recharge = dayBody(rechargeAnswer))
                recharges.push_back(std::move(*recharge));
        } catch (const PolarRequestError &) {
            // Holding the failed request back lets the loop go on with the next day. An exception
            // of another type is not caught here and ends the whole fetch.
            failure = std::current_exception();
        }
        if (failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const PolarRequestError &request) {
                logging::getLogger().warning(QStringLiteral("Failed to fetch data for date ")
                                                 + dayText,
                                             internal::apiErrorDetail(request.error.response));
            }
            // Skips the closing pause; the next day still begins with its own, so 200 ms separate
            // the two.
            continue;
        }
        auto after = backend.pause(kDayPause);
        co_await std::move(after);
    }
    // Failed days do not show in the result: even when no request succeeded, this is a success
    // with an empty list.
    co_return common::Success<std::vector<Json>>{joinRecharges(std::move(nights), recharges)};
}

// Nothing here takes back an earlier write: when the device lookup or the row's upsert fails, the
// samples already written stay in the sample store. Night and stores are parameters by value, so
// they live in the coroutine's frame across the awaits.
QCoro::Task<void> saveNight(PolarStores stores, Json night, integrations::DeviceService devices)
{
    if (!night.is_object())
        throw std::runtime_error("the Polar night is not a JSON object");
    // A row that cannot be built fails before anything is written.
    (void)polarSleepRow(night, QString());
    // The same date labels the sample series and the row, which ties the two stores together.
    const QString date = internal::requiredText(night, "date");

    samplestore::PolarSleepSeries series;
    series.date = date;
    series.heartRate = seriesOf(night, "heart_rate_samples");
    series.hrv = seriesOf(night, "hrv_samples");
    series.breathingRate = seriesOf(night, "breathing_samples");
    series.hypnogram = seriesOf(night, "hypnogram");
    // Read first: a series the store cannot take stops the night before its row.
    samplestore::SleepSampleWriteBatch batch = samplestore::polarSleepSampleBatch(series);
    // A missing sample store does not stop the night: its row is still written, and only the
    // series are lost, with a warning.
    if (stores.sampleStore) {
        auto write = samplestore::saveSleepSampleBatch(stores.sampleStore, std::move(batch));
        co_await std::move(write);
        logging::getLogger().debug(QStringLiteral("Saved Polar sleep samples to DuckDB: ") + date);
    } else {
        logging::getLogger().warning(
            QStringLiteral("No sample store: the series of the Polar night of ") + date
            + QStringLiteral(" are not kept"));
    }

    // Stays empty for a night without a serial or with an empty one, so no device is looked up or
    // created for a blank serial.
    QString deviceId;
    if (const std::optional<QString> serial = internal::optionalText(night, "device_id");
        serial && !serial->isEmpty()) {
        auto device = devices.getOrCreatePolarDevice(*serial);
        deviceId = QString::number(co_await std::move(device));
    }
    // Built a second time because the device's id is known only now. The night has not changed
    // since the trial build, so the required keys are known to be readable.
    const database::PolarSleep row = polarSleepRow(night, deviceId);
    // The whole row: a value the night no longer carries is not kept from before.
    auto upsert = stores.database->upsert(database::PolarSleepsCompanion::wholeRow(row));
    (void)co_await std::move(upsert);
    // Must follow the awaited upsert: cleared earlier, the averages could be computed again from
    // the old row while the write is still under way.
    if (stores.sleepAverages)
        stores.sleepAverages->clear();
}

} // namespace

// An empty series becomes no value instead of a text such as "{}", so the caller can test for its
// presence without parsing it.
std::optional<QString> encodeNonEmptyPolarSeries(const Json &value)
{
    if (sleep::isEmptySeries(value))
        return std::nullopt;
    return QString::fromStdString(value.dump());
}

// Writes nothing and depends only on its arguments, which lets saveNight call it once as a check
// and once for the real row. Required keys throw when missing; optional ones leave their column
// empty, apart from the two given a default of 0.
database::PolarSleep polarSleepRow(const Json &night, const QString &deviceId)
{
    using internal::requiredDateTime;
    database::PolarSleep row;
    row.date = internal::requiredText(night, "date");
    row.startTime = requiredDateTime(night, "sleep_start_time");
    row.endTime = requiredDateTime(night, "sleep_end_time");
    row.deviceId = deviceId;
    // Here and for the sleep charge a missing value is stored as 0, so the row cannot tell it from
    // a real 0.
    row.continuity = optionalReal(night, "continuity").value_or(0.0);
    row.continuityClass = requiredInteger(night, "continuity_class");
    row.lightSleep = requiredInteger(night, "light_sleep");
    row.deepSleep = requiredInteger(night, "deep_sleep");
    row.remSleep = requiredInteger(night, "rem_sleep");
    row.unrecognizedSleep = requiredInteger(night, "unrecognized_sleep_stage");
    row.sleepScore = requiredInteger(night, "sleep_score");
    row.totalInterruptionDuration = requiredInteger(night, "total_interruption_duration");
    row.shortInterruptionDuration = requiredInteger(night, "short_interruption_duration");
    row.longInterruptionDuration = requiredInteger(night, "long_interruption_duration");
    row.sleepCharde = optionalInteger(night, "sleep_charge").value_or(0);
    row.sleepGoal = requiredInteger(night, "sleep_goal");
    row.sleepRating = optionalInteger(night, "sleep_rating");
    row.sleepCycles = optionalInteger(night, "sleep_cycles");
    row.groupDurationScore = optionalReal(night, "group_duration_score");
    row.groupSolidityScore = optionalReal(night, "group_solidity_score");
    row.groupRegenerationScore = optionalReal(night, "group_regeneration_score");
    // The hypnogram lives in the sample store.
    row.hypnogram = std::nullopt;

    // A night that lacks a minimum key needs a well-formed series: one that is no object, or holds
    // a value that is no number, throws here and the night is not stored.
    const auto heartRate = fallbackExtremes(night, "heart_rate_min", "heart_rate_samples");
    const auto hrv = fallbackExtremes(night, "heart_rate_variability_min", "hrv_samples");
    const auto breathing = fallbackExtremes(night, "breathing_rate_min", "breathing_samples");
    // The night's own value wins and the series only fills a gap. With neither heart-rate limit
    // given and samples from 47.6 to 61.2, the row gets 47 and 61; with a maximum of 64 given it
    // gets 47 and 64.
    const auto orFallback = [](std::optional<std::int64_t> value,
                               const std::optional<std::pair<double, double>> &extremes,
                               bool maximum) -> std::optional<std::int64_t> {
        if (value || !extremes)
            return value;
        return truncated(maximum ? extremes->second : extremes->first);
    };
    row.heartRateAvg = optionalInteger(night, "heart_rate_avg");
    row.heartRateMin = orFallback(optionalInteger(night, "heart_rate_min"), heartRate, false);
    row.heartRateMax = orFallback(optionalInteger(night, "heart_rate_max"), heartRate, true);
    // No series backs the beat-to-beat values, so a missing limit stays empty.
    row.beatToBeatAvg = optionalInteger(night, "beat_to_beat_avg");
    row.beatToBeatMin = optionalInteger(night, "beat_to_beat_min");
    row.beatToBeatMax = optionalInteger(night, "beat_to_beat_max");
    row.hrvAvg = optionalInteger(night, "heart_rate_variability_avg");
    row.hrvMin = orFallback(optionalInteger(night, "heart_rate_variability_min"), hrv, false);
    row.hrvMax = orFallback(optionalInteger(night, "heart_rate_variability_max"), hrv, true);
    row.breathingRateAvg = optionalReal(night, "breathing_rate_avg");
    row.breathingRateMin = optionalReal(night, "breathing_rate_min");
    row.breathingRateMax = optionalReal(night, "breathing_rate_max");
    // Breathing rates are stored as real numbers, so the extremes are used uncut: a lowest sample
    // of 12.4 stays 12.4, where orFallback would give 12.
    if (breathing) {
        if (!row.breathingRateMin)
            row.breathingRateMin = breathing->first;
        if (!row.breathingRateMax)
            row.breathingRateMax = breathing->second;
    }
    // Optional because a night for which joinRecharges found no recharge is stored as well.
    row.nightlyRechargeStatus = optionalInteger(night, "nightly_recharge_status");
    row.ansCharge = optionalReal(night, "ans_charge");
    row.ansChargeStatus = optionalInteger(night, "ans_charge_status");
    return row;
}

QCoro::Task<PolarFetch>
fetchPolarSleepForRange(PolarBackend backend, common::DateTime start, common::DateTime end)
{
    const DateTime today = backend.today();
    const DateTime cutoff = backend.cutoffDay();
    // Start counts from the beginning of its local day, and a start on the cutoff day itself still
    // qualifies: with the cutoff on the 1st, 15:00 on the 1st takes the whole lists, while 23:00
    // the evening before goes day by day. An end before today goes day by day too, where ten days
    // cost 20 requests and 4 seconds of pauses.
    const bool wholeWindow =
        end.toLocal().date() == today.date() && !start.toLocal().startOfDay().isBefore(cutoff);
    std::exception_ptr failure;
    try {
        if (wholeWindow) {
            auto fetch = fetchWholeWindow(backend);
            // The await has to stand inside the try: a task's exception surfaces when it is
            // awaited, so handing the task on would bypass the handlers below.
            co_return co_await std::move(fetch);
        }
        auto fetch = fetchDayByDay(backend, start, end);
        co_return co_await std::move(fetch);
    } catch (const PolarSyncCancelled &) {
        // Cancellation has to leave unchanged; the catch-all below would turn it into an ordinary
        // failure text.
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        // Rethrown to sort by type: a failed request gets its text from the shared helper, while
        // anything else is logged here and has its message appended to the text.
        std::rethrow_exception(failure);
    } catch (const PolarRequestError &request) {
        co_return common::Failure<QString>{internal::loggedFetchFailureText(
            request, QStringLiteral("Failed to fetch polar sleep data"))};
    } catch (...) {
        const QString error = runtime::errorMessage(failure);
        logging::getLogger().error(QStringLiteral("Unexpected error during Polar sleep sync"),
                                   error);
        co_return common::Failure<QString>{QStringLiteral("Failed to fetch sleep data: ") + error};
    }
}

SavePolarSleep savePolarSleepJson(PolarStores stores)
{
    // The lambda is no coroutine itself. It gives saveNight a copy of the stores, so a running
    // save does not depend on the returned function staying alive, and one saver can serve many
    // nights.
    return [stores = std::move(stores)](Json night, integrations::DeviceService devices) {
        return saveNight(stores, std::move(night), std::move(devices));
    };
}

PolarSleepStep syncPolarSleepForRange(PolarBackend backend, SavePolarSleep save)
{
    // The fetch is passed on as a task, not as a finished list, so its outcome is awaited and its
    // failure handled in storeFetchedRecords. The devices are bound to the saver here because that
    // helper deals in records alone.
    return [backend = std::move(backend), save = std::move(save)](
               DateTime start,
               DateTime end,
               integrations::DeviceService devices) -> QCoro::Task<PolarStepCount> {
        return internal::storeFetchedRecords(
            backend,
            fetchPolarSleepForRange(backend, start, end),
            QStringLiteral("Failed to fetch Polar sleep data: "),
            internal::storingWithDevices(save, std::move(devices)),
            {.failureLog = QStringLiteral("Failed to save polar sleep"),
             .failureEndsCancelledRun = true});
    };
}

} // namespace tavrolo::polar_integration
