/*
 * Holds a provider's record as one variant: a JSON value or a shared pointer to an immutable row
 * of one of four tables. Each row constructor moves its argument into a fresh shared allocation,
 * so copying the object afterwards copies a pointer. JSON conversion and comparison both visit the
 * variant.
 */
#include "features/sleep/sleep_data.h"

#include "data/database/row_operations.h"

namespace tavrolo::sleep {

SleepData::SleepData(database::OuraSleep row)
    : m_value(std::make_shared<const database::OuraSleep>(std::move(row)))
{}

SleepData::SleepData(database::PolarSleep row)
    : m_value(std::make_shared<const database::PolarSleep>(std::move(row)))
{}

SleepData::SleepData(database::GarminSleep row)
    : m_value(std::make_shared<const database::GarminSleep>(std::move(row)))
{}

SleepData::SleepData(database::AppleHealthSleep row)
    : m_value(std::make_shared<const database::AppleHealthSleep>(std::move(row)))
{}

SleepData::Json SleepData::toJson() const
{
    return std::visit(
        [](const auto &value) -> Json {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, Json>)
                return value;
            else
                return database::toJson(*value);
        },
        m_value);
}

bool SleepData::operator==(const SleepData &other) const
{
    // Must come first: std::get below throws when the other side holds a different alternative.
    if (m_value.index() != other.m_value.index())
        return false;
    return std::visit(
        [&other](const auto &value) {
            using T = std::decay_t<decltype(value)>;
            const T &theirs = std::get<T>(other.m_value);
            // Rows compare by pointer first, so copies sharing one row skip the field-by-field
            // comparison.
            if constexpr (std::is_same_v<T, Json>)
                return value == theirs;
            else
                return value == theirs || *value == *theirs;
        },
        m_value);
}

} // namespace tavrolo::sleep
