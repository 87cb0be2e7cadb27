/*
 * Turns the load series into a one-day snapshot and writes that snapshot as JSON or short text.
 * getLatest picks the day from ctl and reads the day's values through valueOn.
 */
#include "features/training/load/training_load_data.h"

namespace tavrolo::load {

namespace {

// Only a key equal to the date matches, and a date without an entry counts as 0.
double valueOn(const DatedValues &values, const common::DateTime &date)
{
    const auto found = values.find(date);
    return found == values.end() ? 0.0 : found->second;
}

QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

} // namespace

nlohmann::ordered_json TrainingLoadSnapshot::toJson() const
{
    // ordered_json keeps insertion order, so these assignments fix the order of the written keys.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["date"] = date.toLocal().toIso8601String().toStdString();
    json["dailyEffort"] = dailyEffort;
    json["atl"] = atl;
    json["ctl"] = ctl;
    json["tsb"] = tsb;
    json["acwr"] = acwr;
    return json;
}

QString TrainingLoadSnapshot::toString() const
{
    return QStringLiteral("TrainingLoadSnapshot(date: ") + date.toString()
           + QStringLiteral(", ATL: ") + oneDecimal(atl) + QStringLiteral(", CTL: ")
           + oneDecimal(ctl) + QStringLiteral(", TSB: ") + oneDecimal(tsb) + u')';
}

TrainingLoadSnapshot TrainingLoadData::getLatest() const
{
    if (ctl.empty()) {
        return {.date = common::DateTime::now()};
    }
    // The map is sorted by instant, so its last key is the latest day.
    const common::DateTime latest = ctl.rbegin()->first;
    return {.date = latest,
            .dailyEffort = valueOn(dailyEfforts, latest),
            .atl = valueOn(atl, latest),
            .ctl = valueOn(ctl, latest),
            .tsb = valueOn(tsb, latest),
            .acwr = valueOn(acwr, latest)};
}

} // namespace tavrolo::load
