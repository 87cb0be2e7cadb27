/*
 * Turns one joined Oura day record into a database row and stores it, leaving no other row for
 * that day. The save coroutines build the row through the parsers, wrap it in a small function
 * object and hand that to a transaction, which deletes the day's other rows and then upserts.
 * Parsing comes before the transaction, so a record of the wrong shape throws before its row is
 * written. Stress and sensing differ in their key (id or timestamp), in how they treat missing
 * numbers, and in that only stress needs a device.
 */
#include "features/integrations/oura/oura_daily_sync.h"

#include "data/database/tavrolo_database.h"
#include "features/integrations/oura/internal/oura_values.h"

#include <QDate>

#include <stdexcept>
#include <string>

namespace tavrolo::oura_integration {

namespace {

using database::OuraSensingEntity;
using database::OuraStressEntity;
using internal::member;

// Gives texts such as: the Oura record's "day" is not a date. Being noreturn, it lets callers use
// the checked value right after the test.
[[noreturn]] void throwKey(const char *key, const char *what)
{
    throw std::runtime_error(std::string("the Oura record's \"") + key + "\" " + what);
}

// Folds an absent key and a JSON null into nullptr, so callers have one case to test. The pointer
// leads into the record and lasts only as long as it does.
const Json *present(const Json &record, const char *key)
{
    const Json *value = member(record, key);
    return value == nullptr || value->is_null() ? nullptr : value;
}

// An empty text passes; a missing key, a null and a value of another kind throw.
QString requiredText(const Json &record, const char *key)
{
    const Json *value = present(record, key);
    if (value == nullptr)
        throwKey(key, "is missing");
    if (!value->is_string())
        throwKey(key, "is not a text");
    return QString::fromStdString(value->get<std::string>());
}

// The fallback stands in for an absent or null value only; a number under the key still throws.
QString textOr(const Json &record, const char *key, QString fallback)
{
    const Json *value = present(record, key);
    if (value == nullptr)
        return fallback;
    if (!value->is_string())
        throwKey(key, "is not a text");
    return QString::fromStdString(value->get<std::string>());
}

// Takes the value instead of the record so that nested objects can be read too; the key serves
// only the error text.
std::optional<double> optionalNumber(const Json *value, const char *key)
{
    if (value == nullptr || value->is_null())
        return std::nullopt;
    if (!value->is_number())
        throwKey(key, "is not a number");
    return value->get<double>();
}

// Midnight in the local zone, not UTC: "2024-03-05" becomes 2024-03-05 00:00 local time. QDate
// also refuses days that do not exist, such as "2024-02-30".
common::DateTime localMidnight(const Json &record)
{
    const QString text = requiredText(record, "day");
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid())
        throwKey("day", "is not a date");
    return common::DateTime::local(date.year(), date.month(), date.day());
}

// Called before the first key is read, so a list or a bare text is reported as such.
void requireObject(const Json &record)
{
    if (!record.is_object())
        throw std::runtime_error("the Oura record is not a JSON object");
}

struct StoreStressDay
{
    OuraStressEntity row;

    void operator()(database::Session &session) const
    {
        // The row's own id is spared so that the upsert can update it. If the day was stored under
        // "a" and now arrives as "b", row "a" goes and "b" is inserted; if "b" arrives again,
        // nothing is deleted.
        session.deleteWhere<database::OuraStressEntities>(
            database::allOf({database::equals(&OuraStressEntity::date, row.date),
                             database::notEquals(&OuraStressEntity::id, row.id)}));
        session.upsert(row);
    }
};

struct StoreSensingDay
{
    OuraSensingEntity row;

    void operator()(database::Session &session) const
    {
        // The dereference relies on ouraSensingRowFromJson, which sets the timestamp on each path
        // that returns.
        session.deleteWhere<database::OuraSensingEntities>(
            database::allOf({database::equals(&OuraSensingEntity::date, row.date),
                             database::notEquals(&OuraSensingEntity::timestamp, *row.timestamp)}));
        session.upsert(row);
    }
};

StoreStressDay storeStressDay(const Json &record, std::int64_t deviceId);
StoreSensingDay storeSensingDay(const Json &record);

} // namespace

OuraStressEntity ouraStressRowFromJson(const Json &record, std::int64_t deviceId)
{
    requireObject(record);
    OuraStressEntity row;
    row.id = requiredText(record, "id");
    row.date = localMidnight(record);
    // A day known only from its resilience record has no such key and stores 0, not an empty
    // value.
    row.stressHigh = optionalNumber(present(record, "stress_high"), "stress_high").value_or(0);
    row.recoveryHigh =
        optionalNumber(present(record, "recovery_high"), "recovery_high").value_or(0);
    row.daySummary = textOr(record, "day_summary", QString());
    const Json *contributors = present(record, "contributors");
    if (contributors != nullptr && !contributors->is_object())
        throwKey("contributors", "is not an object");
    // A missing block, a missing key and a null all count as 0; a present value that is not a
    // number throws.
    const auto contributor = [contributors](const char *key) {
        return contributors == nullptr
                   ? 0.0
                   : optionalNumber(member(*contributors, key), key).value_or(0);
    };
    row.contributorSleepRecovery = contributor("sleep_recovery");
    row.contributorDaytimeRecovery = contributor("daytime_recovery");
    row.stress = contributor("stress");
    row.level = textOr(record, "level", QString());
    row.deviceId = deviceId;
    return row;
}

OuraSensingEntity ouraSensingRowFromJson(const Json &record)
{
    requireObject(record);
    OuraSensingEntity row;
    row.date = localMidnight(record);
    // A timestamp that is present but unreadable throws instead of falling back to midnight, which
    // would store the row under another key.
    if (const Json *timestamp = present(record, "timestamp")) {
        const auto parsed = internal::_parseDateTime(timestamp);
        if (!parsed)
            throwKey("timestamp", "is not a date-time");
        row.timestamp = *parsed;
    } else {
        // Midnight is the same each time the day is read in the same zone, so storing it again
        // updates the same row.
        row.timestamp = row.date;
    }
    // Missing measurements stay empty in this row, unlike the stress row, where they become 0.
    row.cardiovascularAge = optionalNumber(present(record, "vascular_age"), "vascular_age");
    row.vo2Max = optionalNumber(present(record, "vo2_max"), "vo2_max");
    const Json *spo2 = present(record, "spo2_percentage");
    if (spo2 != nullptr && !spo2->is_object())
        throwKey("spo2_percentage", "is not an object");
    // The number sits one level down: {"average": 96.5} gives 96.5.
    row.spo2Percentage =
        spo2 == nullptr ? std::nullopt : optionalNumber(member(*spo2, "average"), "average");
    row.breathingDisturbanceIndex = optionalNumber(present(record, "breathing_disturbance_index"),
                                                   "breathing_disturbance_index");
    return row;
}

namespace {

// Built outside the coroutines: g++ 12 mishandles braced lists in their bodies.
StoreStressDay storeStressDay(const Json &record, std::int64_t deviceId)
{
    return StoreStressDay{ouraStressRowFromJson(record, deviceId)};
}

StoreSensingDay storeSensingDay(const Json &record)
{
    return StoreSensingDay{ouraSensingRowFromJson(record)};
}

} // namespace

QCoro::Task<void> saveOuraStressEntityJson(std::shared_ptr<database::TavroloDatabase> database,
                                           Json record,
                                           integrations::DeviceService devices)
{
    // A record that cannot become a row fails before a device row is made for it.
    (void)ouraStressRowFromJson(record, 0);
    auto device = devices.getOrCreateOuraDevice();
    const std::int64_t deviceId = co_await std::move(device);
    // The record is parsed again, now with the real device id in place of the 0 used for the
    // check.
    auto write = database->transaction(storeStressDay(record, deviceId));
    co_await std::move(write);
}

QCoro::Task<void> saveOuraSensingEntityJson(std::shared_ptr<database::TavroloDatabase> database,
                                            Json record)
{
    // The row is built as the call's argument, so a bad record throws before the transaction is
    // started.
    auto write = database->transaction(storeSensingDay(record));
    co_await std::move(write);
}

} // namespace tavrolo::oura_integration
