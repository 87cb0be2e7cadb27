#pragma once

#include "common/date_time.h"
#include "common/result.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <utility>
#include <vector>

namespace tavrolo::http {
class HttpClient;
class HttpCancelToken;
} // namespace tavrolo::http

namespace tavrolo::oura_integration {

using Json = nlohmann::ordered_json;
/// The records of a fetch, or the text the user reads about its failure.
using OuraFetchResult = common::Result<std::vector<Json>, QString>;

/// Where the Oura requests go: the signed-in backend client, and a token that aborts them.
struct OuraRequests
{
    std::shared_ptr<http::HttpClient> client;
    std::shared_ptr<http::HttpCancelToken> cancel = {};
};

/// A collection's pages followed through "next_token" at most this many times per chunk.
inline constexpr int maxOuraPagesPerCollection = 50;

/// The error code of a proxy answer's status: 400 "badRequest", 401
/// "integrationUnauthorized", 403 "integrationForbidden", 404 "resourceNotFound", 429
/// "rateLimitExceeded", 500/502/503/504 "providerApiError", any other "proxyError".
[[nodiscard]] QString _mapStatusCodeToErrorCode(int status);

/// Each sleep record in order, with the first daily-sleep record of its day merged in ("score"
/// as "sleep_score", "contributors" as "sleep_score_contributors", the daily id dropped, the
/// other daily entries over the sleep's own). Only the first record of a day gets the daily
/// values; later ones (a nap) stay as they are.
[[nodiscard]] std::vector<Json> joinOuraSleepRecords(const std::vector<Json> &sleeps,
                                                     const std::vector<Json> &dailies);
/// One record per day (resilience days first, then stress-only days): the day's first
/// resilience record overlaid with its first stress record.
[[nodiscard]] std::vector<Json> joinOuraStressRecords(const std::vector<Json> &resilience,
                                                      const std::vector<Json> &stress);
/// The sensing kinds collected, in the order "cardiovascular", "spo2", "vo2max", "breathing".
using OuraSensingCollections = std::vector<std::pair<QString, std::vector<Json>>>;
/// One record per day over the kinds in their order, a later kind's value winning.
[[nodiscard]] std::vector<Json> joinOuraSensingRecords(const OuraSensingCollections &collections);

/// "sleep" and "daily_sleep" of the local days from `start` to `end`, joined. Never throws.
QCoro::Task<OuraFetchResult>
fetchOuraSleepForRange(OuraRequests requests, common::DateTime start, common::DateTime end);
/// "daily_resilience" and "daily_stress", joined per day. Never throws.
QCoro::Task<OuraFetchResult>
_fetchOuraStressForRange(OuraRequests requests, common::DateTime start, common::DateTime end);
/// The four sensing collections one after another, each on its own; fails only when none
/// answered with a list. Never throws.
QCoro::Task<OuraFetchResult>
_fetchOuraSensingForRange(OuraRequests requests, common::DateTime start, common::DateTime end);

} // namespace tavrolo::oura_integration
