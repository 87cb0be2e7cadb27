/*
 * Answers questions about a built prompt from its recorded metadata and renders that metadata as
 * one line of text for debugging.
 */
#include "agent_core/prompt/prompt_metadata.h"

namespace tavrolo::agent_core {

namespace {

QString listText(const QStringList &items)
{
    return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

bool LocalPromptMetadata::hasWidgetAttachment() const
{
    // Derived from the module list instead of a separate flag, so the name must match the one
    // buildPrompt adds.
    return modules.contains(QLatin1String("widget_attachment_rules"));
}

QString LocalPromptMetadata::toDebugString() const
{
    // The module list and the three numbers are written every time, other parts only when they
    // hold something. A plain prompt may read "modules=[core_behavior, current_date], chars=1200,
    // estTokens=300, tokenBudget=8000".
    QStringList parts{QStringLiteral("modules=") + listText(modules)};
    if (!tools.isEmpty())
        parts.append(QStringLiteral("tools=") + listText(tools));
    if (!metricReference.isEmpty())
        parts.append(QStringLiteral("metricReference=") + listText(metricReference));
    if (integrations && !integrations->isEmpty())
        parts.append(QStringLiteral("integrations=") + listText(*integrations));
    if (sportTypes && !sportTypes->isEmpty())
        parts.append(QStringLiteral("sportTypes=") + listText(*sportTypes));
    if (intentRules && !intentRules->isEmpty())
        parts.append(QStringLiteral("intentRules=") + listText(*intentRules));
    if (hasWidgetAttachment())
        parts.append(QStringLiteral("widgetAttachment=true"));
    parts.append(QStringLiteral("chars=") + QString::number(chars));
    parts.append(QStringLiteral("estTokens=") + QString::number(estTokens));
    parts.append(QStringLiteral("tokenBudget=") + QString::number(tokenBudget));
    // The flag decides whether this part appears, but the value shown is the list of removed
    // modules.
    if (trimmed)
        parts.append(QStringLiteral("trimmed=") + listText(trimmedModules));
    return parts.join(QStringLiteral(", "));
}

} // namespace tavrolo::agent_core
