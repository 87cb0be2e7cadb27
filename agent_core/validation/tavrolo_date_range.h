#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

namespace tavrolo::agent_core {

/// The range types a model may name, in the widget model's order.
[[nodiscard]] const QStringList &tavroloDateRangeTypes();

/// The range type a written name means ("Last 30 Days", "previous_calendar_month"), or none.
[[nodiscard]] std::optional<QString> canonicalTavroloDateRangeType(const QString &name);

/// A usable date-range object for a written argument: a known type name becomes {"type": ...},
/// an object gets its "type" made canonical (one without a text "type" passes unchanged).
[[nodiscard]] std::optional<nlohmann::ordered_json>
tryCoerceTavroloDateRangeArg(const nlohmann::ordered_json &value);

/// The error text for a date-range argument that tryCoerceTavroloDateRangeArg cannot use.
[[nodiscard]] QString describeInvalidTavroloDateRange(const nlohmann::ordered_json &value);

} // namespace tavrolo::agent_core
