/*
 * Gives the script editor its starting texts, name checks, key lists and default test range. The
 * functions keep no state between calls and can be used in any order; the current time is passed
 * in. The code is searched as plain text with regular expressions and not parsed, so half-written
 * code can be checked too, and text inside comments counts as much as live code.
 */
#include "features/custom_scripting/script_editor_rules.h"

#include "features/custom_scripting/script_name_rule.h"

#include <QRegularExpression>

#include <chrono>

namespace tavrolo::custom_scripting {

namespace {

// Runs as it stands: the fallback of 0 covers a session without a distance, and the returned map
// lets "session_metric" become an entry of the result.
const char *const sessionBoilerplate =
    R"(dynamic calculate_session_metric(Map<String, dynamic> session) {
  // The session's values come under two-part keys such as "training.distance".
  //
  // Example: a 7-day average HRV from earlier "hrv_7day" values.
  //   final hrvValues = session["hrv_7day"] as List<dynamic>? ?? [];
  //   final total = hrvValues.fold<double>(0.0, (sum, v) => sum + (v as num));
  //   final average = hrvValues.isEmpty ? 0.0 : total / hrvValues.length;
  //   return {"hrv_7day_average": average};
  return {"session_metric": session["training.distance"] ?? 0};
}
)";

// The factor in the example is 2 / (42 + 1): a load of 93 over a fitness of 50 moves it to 50 +
// 2/43 * 43 = 52.
const char *const dateBoilerplate = R"(List<Map<String, dynamic>> calculate_daily_metric(
    List<Map<String, dynamic>> historicalData) {
  // historicalData holds one map per day, oldest first. Return one map (such as
  // {"fitness": 60.0}) or a list of maps for a time series.
  //
  // Example: an exponentially weighted fitness series (42-day time constant).
  //   var fitness = 50.0;
  //   const factor = 2.0 / 43.0;
  //   final results = <Map<String, dynamic>>[];
  //   for (final day in historicalData) {
  //     final load = (day["hr_tss"] as num?)?.toDouble() ?? 100.0;
  //     fitness = fitness + factor * (load - fitness);
  //     results.add({...day, "fitness": fitness});
  //   }
  //   return results;
  return [
    {"fitness": 60.0, "data_points": historicalData.length},
  ];
}
)";

} // namespace

QString boilerplateFunction(training::ScriptType type)
{
    return QString::fromUtf8(type == training::ScriptType::Session ? sessionBoilerplate
                                                                   : dateBoilerplate);
}

std::optional<QString> validateScriptNameAndContent(const QString &name, const QString &code)
{
    // Outer blanks are dropped before both checks, so a name typed with a trailing space is judged
    // without it.
    const QString trimmed = name.trimmed();
    if (const auto valid = ScriptNameRule::validateNewName(trimmed); !valid)
        return valid.error();
    // The word boundary keeps a longer name from counting: "pace" is found in "pace (" but not in
    // "my_pace(". Escaping makes the name match literally.
    const QRegularExpression call(QStringLiteral("\\b") + QRegularExpression::escape(trimmed)
                                  + QStringLiteral("\\s*\\("));
    if (!call.match(code).hasMatch()) {
        return QStringLiteral("Script name \"") + trimmed
               + QStringLiteral("\" must appear as a function name in the script content");
    }
    return std::nullopt;
}

QStringList indexedKeysOf(const QString &code)
{
    // Group 1 holds a single-quoted key and group 2 a double-quoted one. Both need at least one
    // character, so an empty group 1 means that the second form matched.
    static const QRegularExpression index(QStringLiteral(R"re(\['([^']+)'\]|\["([^"]+)"\])re"));
    QStringList keys;
    for (auto it = index.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QString key = match.captured(1);
        if (key.isEmpty())
            key = match.captured(2);
        if (!keys.contains(key))
            keys.append(key);
    }
    keys.sort();
    return keys;
}

TestDateRange defaultTestDateRange(const common::DateTime &now)
{
    // The end steps by calendar day, the start by hours. On a Wednesday at 10:00 the end is
    // Tuesday 00:00 and the start lies 720 hours earlier, which need not be a midnight if the
    // clocks changed in between.
    const common::DateTime end = now.startOfDay().addCalendarDays(-1);
    return {end.subtract(std::chrono::hours(30 * 24)), end};
}

} // namespace tavrolo::custom_scripting
