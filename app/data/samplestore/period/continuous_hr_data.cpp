/*
 * Turns one day of heart rate into a JSON object, JSON text, a flat list of prefixed entries or a
 * debug string. Each form walks the same std::map, so the readings come out in its key order.
 */
#include "data/samplestore/period/continuous_hr_data.h"

#include <QStringList>

namespace tavrolo::samplestore {

nlohmann::ordered_json ContinuousHrData::toMap() const
{
    // Starting from an explicit object makes a day without readings serialize as {} rather than
    // null.
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    for (const auto &[time, bpm] : m_data) {
        data[time.toIso8601String().toStdString()] = bpm;
    }
    return {{"data", std::move(data)},
            {"date", m_date.millisecondsSinceEpoch()},
            {"integration", m_integration.toStdString()}};
}

std::string ContinuousHrData::toJson() const
{
    return toMap().dump();
}

nlohmann::ordered_json ContinuousHrData::toMapDomainPrefixed() const
{
    // An explicit array, so that no readings give [] and not null. Source and time are repeated in
    // each entry, which lets an entry be read without its day.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto &[time, bpm] : m_data) {
        list.push_back({{"continuous_hr.value", bpm},
                        {"continuous_hr.integration", m_integration.toStdString()},
                        {"continuous_hr.timestamp", time.millisecondsSinceEpoch()},
                        {"continuous_hr.time", time.millisecondsSinceEpoch()}});
    }
    return list;
}

QString ContinuousHrData::toString() const
{
    QStringList entries;
    for (const auto &[time, bpm] : m_data) {
        entries << time.toString() + QStringLiteral(": ") + QString::number(bpm);
    }
    return QStringLiteral("ContinuousHrData(data: {") + entries.join(QStringLiteral(", "))
           + QStringLiteral("}, date: ") + m_date.toString() + QStringLiteral(", integration: ")
           + m_integration + u')';
}

} // namespace tavrolo::samplestore
