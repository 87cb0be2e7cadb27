/*
 * Builds the text the assistant receives for one user message: fixed instructions, the widget's
 * JSON and the user's words in tagged sections, then a closing reminder.
 * decorateWidgetEditorMessage writes the widget out at the time of the call and wraps the message
 * through aiWidgetMessageDecorator, so earlier edits are reflected in the next message.
 */
#include "screens/home/widget_add/ai_widget_message_decorator.h"

#include "core/widget_spec/tavrolo_widget_spec_v2.h"

#include <QStringList>

namespace tavrolo::home_widget_add {

// The parts are joined as list entries, not filled into placeholders, so a "%1" in a title or
// message stays as typed. Each empty entry becomes a blank line. The parameter name given here has
// to match the key that widgetPatch reads, and leaving out the id does no harm, since the merge
// puts the edited widget's id in.
QString aiWidgetMessageDecorator(const QString &userMessage, const QString &currentWidgetJson)
{
    return QStringList{
        QStringLiteral("<extra_instructions>"),
        QStringLiteral("You are helping create or update a dashboard widget."),
        QString(),
        QStringLiteral("Based on the user's request, call the 'create_or_update_dashboard_widget' "
                       "tool with the complete widget configuration ('tavrolo_widget')."),
        QString(),
        QStringLiteral("IMPORTANT: Do NOT include an 'id' field in the widget configuration. The "
                       "system will automatically generate a unique ID for the widget."),
        QStringLiteral("IMPORTANT: For chart/graph widgets, if you include `data.timeRange`, keep "
                       "top-level `timeRange` identical."),
        QStringLiteral("IMPORTANT: If the user asks for \"this year\" or \"current year\", use "
                       "`currentCalendarYear` instead of `pastRolling28Days`."),
        QString(),
        QStringLiteral("Current widget state:"),
        QStringLiteral("<current_widget>"),
        currentWidgetJson,
        QStringLiteral("</current_widget>"),
        QString(),
        QStringLiteral("After calling the tool, respond with a brief, friendly confirmation of "
                       "what was done. Examples:"),
        QStringLiteral("- \"✓ Created a new Sleep Analysis chart\""),
        QStringLiteral("- \"✓ Updated the widget title to 'Training Volume'\""),
        QStringLiteral("- \"✓ Changed the time range to 30 days\""),
        QString(),
        QStringLiteral("User request:"),
        QStringLiteral("<user_input>"),
        userMessage,
        QStringLiteral("</user_input>"),
        QStringLiteral("</extra_instructions>"),
    }
        .join(QLatin1Char('\n'));
}

QString decorateWidgetEditorMessage(const QString &message,
                                    const widget_spec::TavroloWidgetSpecV2 &current)
{
    // Compact, on one line; invalid UTF-8 is replaced instead of throwing while a message is being
    // sent.
    const QString json = QString::fromStdString(
        current.toMap().dump(-1, ' ', false, widget_spec::Json::error_handler_t::replace));
    // Comes after the closing tag, set off by a blank line, so it is the last thing in the
    // message.
    return aiWidgetMessageDecorator(message, json)
           + QStringLiteral("\n\n[Widget editor session] Always respond by calling the "
                            "create_or_update_dashboard_widget tool with the complete, updated "
                            "tavrolo_widget reflecting the user's request. The host previews it, "
                            "do not use @@widget embeds here.");
}

} // namespace tavrolo::home_widget_add
