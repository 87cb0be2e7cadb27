#pragma once

#include "core/metric_query/metric_value.h"
#include "core/metric_query/post_process.h"
#include "features/activity/health_row_fields.h"
#include "features/activity/health_row_json.h"
#include "features/activity/health_row_values.h"

#include <QString>

#include <cstddef>
#include <functional>

namespace tavrolo::activity {

/// Takes one field of a health record: its plain key, its key in the domain form, its value.
using HealthFieldSink =
    std::function<void(const char *plainKey, const char *domainKey, metric_query::Value value)>;

/// A record that names the fields its equality compares: `comparedFields()`, a tuple of them.
template<typename Record>
concept ComparesFields = requires(const Record &record)
{
    record.comparedFields();
};

/// A daily health record (activity, stress, sensing) whose map forms and JSON text all come
/// from its one field list. `Record` names its `domain` and `fieldCount` and lists its fields
/// in order with `void writeFields(const HealthFieldSink &put) const`; one that names its
/// compared fields also gets its equality and hash from them.
template<typename Record>
class HealthRecord : public metric_query::DomainPrefixedRecord
{
public:
    /// Each field under its plain key, absent values as keys without value.
    [[nodiscard]] metric_query::Row toMap() const
    {
        return plainHealthRow(Record::fieldCount,
                              [this](const auto &put) { record().writeFields(put); });
    }

    /// "domainType" with the domain, then each field under "<domain>.<domain key>".
    [[nodiscard]] metric_query::Row toMapDomainPrefixed() const override
    {
        return domainPrefixedHealthRow(Record::domain, Record::fieldCount, [this](const auto &put) {
            record().writeFields(put);
        });
    }

    /// The JSON text of the plain map form.
    [[nodiscard]] QString toJson() const { return healthRowJson(toMap()); }

    friend bool operator==(const Record &a, const Record &b) requires ComparesFields<Record>
    {
        return a.comparedFields() == b.comparedFields();
    }

    /// Combines the fields that equality compares.
    friend std::size_t qHash(const Record &record,
                             std::size_t seed = 0) requires ComparesFields<Record>
    {
        return healthFieldsHash(record.comparedFields(), seed);
    }

private:
    [[nodiscard]] const Record &record() const { return static_cast<const Record &>(*this); }
};

} // namespace tavrolo::activity
