#pragma once

#include "data/database/apple_health_sleeps_table.h"
#include "data/database/garmin_sleeps_table.h"
#include "data/database/oura_sleeps_table.h"
#include "data/database/polar_sleeps_table.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <variant>

namespace tavrolo::sleep {

/// The provider's own record a night was built from, carried unchanged: a stored row of one of
/// the sleep tables (shared, not copied) or a map. Its JSON form is the row's own.
class SleepData final
{
public:
    using Json = nlohmann::ordered_json;

    /// No record (JSON null).
    SleepData() = default;

    explicit SleepData(Json json)
        : m_value(std::move(json))
    {}

    explicit SleepData(database::OuraSleep row);
    explicit SleepData(database::PolarSleep row);
    explicit SleepData(database::GarminSleep row);
    explicit SleepData(database::AppleHealthSleep row);

    /// The record's JSON form: a row's by its table, a map as it is.
    [[nodiscard]] Json toJson() const;

    /// The stored row of that table, or null.
    template<typename Row>
    [[nodiscard]] const Row *row() const
    {
        const auto *held = std::get_if<std::shared_ptr<const Row>>(&m_value);
        return held ? held->get() : nullptr;
    }

    /// The same kind of record with equal contents.
    bool operator==(const SleepData &other) const;

private:
    std::variant<Json,
                 std::shared_ptr<const database::OuraSleep>,
                 std::shared_ptr<const database::PolarSleep>,
                 std::shared_ptr<const database::GarminSleep>,
                 std::shared_ptr<const database::AppleHealthSleep>>
        m_value;
};

} // namespace tavrolo::sleep
