/*
 * Decides whether a tool call must wait for the user's approval and judges the answer that comes
 * back. requestFor picks a rule from the call's names and the user's message, stores a pending
 * entry under a fresh id and returns the texts to show. resolve later finds that entry by its id
 * and turns the chosen option into approved, cancelled or invalid. Answered entries stay in the
 * map with a flag, so a repeated answer is told apart from an unknown id.
 */
#include "agent_core/confirmation_manager.h"

#include "agent_core/confirmation_floor.h"

#include <QRegularExpression>

#include <algorithm>
#include <chrono>

namespace tavrolo::agent_core {

namespace {

// No pattern, an empty one, or one that cannot be used as a pattern: every call matches.
bool patternApplies(const ConfirmationRule &rule, const QString &userMessage)
{
    if (!rule.matchesInputPattern || rule.matchesInputPattern->isEmpty())
        return true;
    // The length is checked before the pattern is compiled: 512 UTF-16 units are still tried, 513
    // make the rule apply at once.
    if (rule.matchesInputPattern->size() > LocalConfirmationManager::maxInputPatternLength)
        return true;
    const QRegularExpression pattern(*rule.matchesInputPattern,
                                     QRegularExpression::CaseInsensitiveOption);
    // An invalid pattern, such as a lone "(", would never match and so would silence its rule; it
    // has to make the rule apply instead.
    if (!pattern.isValid())
        return true;
    // The match is not anchored: "delete" is found in "Please DELETE it".
    return pattern.match(userMessage).hasMatch();
}

bool guardsName(const ConfirmationRule &rule, const QSet<QString> &names)
{
    // A rule without a tool name guards nothing.
    return rule.toolName && names.contains(*rule.toolName);
}

} // namespace

LocalConfirmationManager::LocalConfirmationManager(std::vector<ConfirmationRule> rules)
    : m_rules(std::move(rules))
{}

std::optional<ConfirmationRule>
LocalConfirmationManager::matchForToolCall(const QString &toolName,
                                           const QString &userMessage) const
{
    const QSet<QString> names = namesOfToolCall(toolName);
    // This comes before both loops, so even a configured rule that names the widget tool gives no
    // request.
    if (names.contains(dashboardWidgetToolName()))
        return std::nullopt;
    // Configuration order decides between rules for the same tool; one whose pattern does not
    // match leaves the call to the next.
    for (const ConfirmationRule &rule : m_rules) {
        if (guardsName(rule, names) && patternApplies(rule, userMessage))
            return rule;
    }
    // Only the name counts here: a floor rule applies whatever the message says.
    for (const ConfirmationRule &rule : confirmationFloorRules()) {
        if (guardsName(rule, names))
            return rule;
    }
    return std::nullopt;
}

bool LocalConfirmationManager::guardsSandboxedCall(const QString &toolName,
                                                   const QString &userMessage) const
{
    // The write check is needed beside the rules, because matchForToolCall gives nothing for
    // writing tools that the chat's card handles.
    return writesStoredData(toolName) || matchForToolCall(toolName, userMessage).has_value();
}

QString LocalConfirmationManager::nextConfirmationId()
{
    using namespace std::chrono;
    // The system clock can be set back. With the last id at 1000 and a reading of 990, the next id
    // is 1001, so ids keep rising.
    const auto now = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    // Two requests within one microsecond still get ids of their own.
    m_lastIdMicros = std::max<std::int64_t>(now, m_lastIdMicros + 1);
    return QStringLiteral("local_") + QString::number(m_lastIdMicros);
}

ConfirmationRequestData LocalConfirmationManager::createConfirmation(const ConfirmationRule &rule,
                                                                     const QString &sessionId)
{
    const QString id = nextConfirmationId();
    // The purpose also builds the default option ids: "remove_plan" gives "remove_plan.confirm"
    // and "remove_plan.cancel".
    const QString purpose = rule.purpose.value_or(rule.intentType);
    const ConfirmationOption confirm{
        .id = rule.confirmOptionId.value_or(purpose + QStringLiteral(".confirm")),
        .label = rule.confirmLabel.value_or(QStringLiteral("Confirm")),
        .description = rule.confirmDescription};
    const ConfirmationOption cancel{
        .id = rule.cancelOptionId.value_or(purpose + QStringLiteral(".cancel")),
        .label = rule.cancelLabel.value_or(QStringLiteral("Cancel")),
        .description = rule.cancelDescription};
    // The cancel id is kept apart from the options because resolve tells refusal from approval by
    // it alone. If a rule gives both options the same id, the answer counts as cancelled.
    m_pending[id] = PendingConfirmation{sessionId, purpose, {confirm, cancel}, cancel.id};
    return ConfirmationRequestData{.confirmationId = id,
                                   .title = QString(),
                                   .message = rule.prompt,
                                   .options = {confirm, cancel},
                                   .purpose = purpose};
}

std::optional<ConfirmationRequestData> LocalConfirmationManager::requestFor(
    const QString &canonicalToolName, const QString &userMessage, const QString &conversationId)
{
    const auto rule = matchForToolCall(canonicalToolName, userMessage);
    if (!rule)
        return std::nullopt;
    return createConfirmation(*rule, conversationId);
}

ConfirmationResolution
LocalConfirmationManager::resolve(const ConfirmationResponsePayload &response,
                                  const QString &conversationId)
{
    const auto invalid = [](const char *message) {
        return ConfirmationResolution{ConfirmationOutcome::invalid, QString::fromUtf8(message)};
    };
    const auto found = m_pending.find(response.confirmationId);
    // find is used rather than operator[], which would create an entry for an unknown id.
    if (found == m_pending.end())
        return invalid("This confirmation request is no longer valid. Please ask again.");
    PendingConfirmation &pending = found->second;
    if (pending.sessionId != conversationId)
        return invalid("This confirmation does not belong to the current session.");
    if (pending.answered)
        return invalid("This confirmation has already been used or expired.");
    const bool known = std::any_of(
        pending.options.begin(), pending.options.end(), [&](const ConfirmationOption &option) {
            return option.id == response.optionId;
        });
    if (!known)
        return invalid("The selected confirmation option is not valid.");
    // Set only once all checks have passed, so a mistaken option id does not use the request up.
    // Cancelling does, just as approving does.
    pending.answered = true;
    return ConfirmationResolution{.outcome = response.optionId == pending.cancelOptionId
                                                 ? ConfirmationOutcome::cancelled
                                                 : ConfirmationOutcome::approved,
                                  .message = std::nullopt,
                                  .purpose = pending.purpose,
                                  .selectedOptionId = response.optionId};
}

} // namespace tavrolo::agent_core
