/*
 * Builds the palette's shared command objects and two texts from them: toString() gives a readable
 * dump, commandKey() the short key that tells duplicates.
 */
#include "navigation/command.h"

#include <QStringList>

namespace tavrolo::navigation {

namespace {
QString listText(const QStringList &items)
{
    return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
}
} // namespace

CommandRef makeCommand(Command command)
{
    return std::make_shared<const Command>(std::move(command));
}

QString toString(const Command &command)
{
    QStringList tags;
    for (const CommandTag &tag : command.subWidgets)
        tags << QStringLiteral("TagChip(%1, %2)").arg(tag.label, tag.color);
    // All seven texts go into one arg() call, which fills the places in a single pass: a "%2"
    // inside a command's name stays as it is.
    return QStringLiteral("Command(name: %1, secondaryText: %2, secondaryWidgets: %3, "
                          "subWidgets: %4, icon: U+%5, requiredPage: %6, action: %7)")
        .arg(
            command.name,
            command.secondaryText.value_or(QStringLiteral("null")),
            listText(QStringList(command.secondaryWidgets.begin(), command.secondaryWidgets.end())),
            listText(tags),
            QString::number(static_cast<uint>(command.icon), 16).toUpper(),
            toString(command.requiredPage),
            command.action ? QStringLiteral("Closure") : QStringLiteral("null"));
}

QString commandKey(const Command &command)
{
    const QString page = toString(command.requiredPage).section(QLatin1Char('.'), -1);
    // A missing secondary text and an empty one give the same key: a command "Sync" without text,
    // on a page whose name ends in "any", gives "Sync||any".
    return command.name + QLatin1Char('|') + command.secondaryText.value_or(QString())
           + QLatin1Char('|') + page;
}

} // namespace tavrolo::navigation
