/*
 * Keeps a fixed set of confirmation rules and a list of tools that write stored data, and answers
 * by tool name whether a call belongs to either. Both questions first widen the name to its
 * canonical and deprecated forms, so a call under a deprecated name is treated like one under the
 * canonical name. The final comparison ignores letter case. The rules and the list are built once,
 * on first use, and handed out by reference.
 */
#include "agent_core/confirmation_floor.h"

#include "agent_core/tool_aliases.h"

namespace tavrolo::agent_core {

namespace {

ConfirmationRule floorRule(const char *intentType,
                           const char *toolName,
                           const char *purpose,
                           const char *prompt,
                           const char *confirmLabel)
{
    ConfirmationRule rule;
    rule.intentType = QString::fromUtf8(intentType);
    rule.toolName = QString::fromUtf8(toolName);
    rule.purpose = QString::fromUtf8(purpose);
    rule.prompt = QString::fromUtf8(prompt);
    rule.confirmLabel = QString::fromUtf8(confirmLabel);
    // matchesInputPattern stays unset, so the rule does not depend on what the user wrote.
    rule.cancelLabel = QStringLiteral("Not now");
    return rule;
}

} // namespace

ConfirmationRule bakedCreateTemplatesRule()
{
    ConfirmationRule rule = floorRule("training_management",
                                      "create_training_template",
                                      "create_training_templates",
                                      "I can create those running templates. Confirm when you are "
                                      "ready, or cancel to adjust your request first.",
                                      "Create templates");
    // The tool name is singular, but the purpose and both option ids use the plural
    // create_training_templates.
    rule.confirmOptionId = QStringLiteral("create_training_templates.confirm");
    rule.confirmDescription =
        QStringLiteral("Proceed with creating the suggested running templates.");
    rule.cancelOptionId = QStringLiteral("create_training_templates.cancel");
    return rule;
}

const std::vector<ConfirmationRule> &confirmationFloorRules()
{
    // The baked-in rule speaks of the running templates the on-device model prepares; the floor
    // guards any model's templates, of any sport, so it names none.
    static const std::vector<ConfirmationRule> rules{
        [] {
            // Starts from a copy, so the ids, labels and purpose stay those of the baked-in rule
            // and only the two texts that mention running change.
            ConfirmationRule rule = bakedCreateTemplatesRule();
            rule.prompt = QStringLiteral("I can create those training templates. Confirm when you "
                                         "are ready, or cancel to adjust your request first.");
            rule.confirmDescription =
                QStringLiteral("Proceed with creating the suggested training templates.");
            return rule;
        }(),
        floorRule("training_management",
                  "delete_training_template",
                  "delete_training_templates",
                  "I can delete those training templates. Confirm when you are ready, or cancel "
                  "to keep them.",
                  "Delete templates"),
        floorRule("schedule_management",
                  "delete_planned_session",
                  "delete_planned_sessions",
                  "I can delete those planned sessions. Confirm when you are ready, or cancel to "
                  "keep them.",
                  "Delete sessions"),
    };
    return rules;
}

const QStringList &writingToolNames()
{
    static const QStringList names{
        QStringLiteral("create_training_template"),
        QStringLiteral("update_training_template"),
        QStringLiteral("delete_training_template"),
        QStringLiteral("schedule_training_session"),
        QStringLiteral("update_planned_session"),
        QStringLiteral("delete_planned_session"),
        QStringLiteral("create_tag"),
        QStringLiteral("assign_tag"),
        QStringLiteral("remove_tag"),
        dashboardWidgetToolName(),
    };
    return names;
}

QSet<QString> namesOfToolCall(const QString &toolName)
{
    // Collects one step of aliases from each table: the name itself, its canonical form, and the
    // deprecated names filed under it. For a pair with canonical A and deprecated B, asking for A
    // or for B gives both names; the set drops repeats.
    QSet<QString> names{toolName};
    for (const ToolAliasMap &aliases : {toolDeprecatedAliases(), builtInToolAliases()}) {
        names.insert(toCanonicalToolName(toolName, aliases));
        for (const ToolAlias &alias : aliases) {
            if (alias.canonical == toolName)
                names.insert(alias.deprecated);
        }
    }
    return names;
}

bool writesStoredData(const QString &toolName)
{
    // Letter case does not make another tool of a name.
    for (const QString &name : namesOfToolCall(toolName.toLower())) {
        // The alias tables may add names with capitals, so the result is lowered again.
        if (writingToolNames().contains(name.toLower()))
            return true;
    }
    return false;
}

bool floorConfirmsAlways(const QString &toolName)
{
    // No floor rule sets a message pattern, so a matching name is enough. For example,
    // Delete_Planned_Session is lowered and matches, while create_tag is in the writing list but
    // no rule names it.
    for (const QString &name : namesOfToolCall(toolName.toLower())) {
        for (const ConfirmationRule &rule : confirmationFloorRules()) {
            if (rule.toolName && rule.toolName->toLower() == name.toLower())
                return true;
        }
    }
    return false;
}

// The list of writing tools above takes the name from here, so both share one spelling.
QString dashboardWidgetToolName()
{
    return QStringLiteral("create_or_update_dashboard_widget");
}

} // namespace tavrolo::agent_core
