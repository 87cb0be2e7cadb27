#pragma once

#include "features/agent_chat/chat_message.h"

#include <QDate>
#include <QString>

#include <chrono>
#include <optional>

namespace tavrolo::agent_chat {

// The words and numbers of the record cards an answer's "@@sleep[...]" and similar embeds
// become, and how their references are read.

/// A reference of the form "yyyy-MM-dd" naming a real day; "2024-02-30" is none (it would
/// roll over into March), so such a reference is read as an id.
[[nodiscard]] std::optional<QDate> parseDateReference(const QString &reference);

/// The provider a sleep id names by its "-polar", "-oura", "-garmin" or "-apple_health" end.
[[nodiscard]] std::optional<QString> integrationFromSleepId(const QString &sleepId);

/// The activity providers a day's summary can come from; any other integration finds nothing.
[[nodiscard]] bool isActivityIntegration(const QString &integration);

/// "45 min" below an hour, else "1h" or "1h 5m".
[[nodiscard]] QString formatEmbedDuration(std::chrono::seconds duration);

/// Words split at blanks and underscores, each with a capital first letter: "Trail Running".
[[nodiscard]] QString formatEntityTitle(const QString &text);

/// "12.3 mi" in the session's own unit, "10.0 km" from metres; none for no distance.
[[nodiscard]] std::optional<QString> formatTrainingDistance(double distance,
                                                            const QString &distanceUnit);

[[nodiscard]] QString titleForEntityType(AgentEntityEmbedType type);
[[nodiscard]] QString noDataLabel(AgentEntityEmbedType type);
/// The unavailable card's subtitle: the reference, so the user sees what was not found.
[[nodiscard]] QString unavailableSubtitle(AgentEntityEmbedType type, const QString &reference);
[[nodiscard]] QString loadingSubtitle();

} // namespace tavrolo::agent_chat
