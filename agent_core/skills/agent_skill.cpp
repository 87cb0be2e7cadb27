/*
 * Converts between SKILL.md text and AgentSkill values. Parsing splits the text into a front
 * matter map and a body, then settles name, description and body in that order and reports the
 * first one that is absent. Serializing writes the same layout, with quoting that the reader's
 * value cleaning undoes, so the two sides have to change together.
 */
#include "agent_core/skills/agent_skill.h"

#include <QStringList>

#include <map>

namespace tavrolo::agent_core {

namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// one is added.
QString sourceName(AgentSkillSource source)
{
    switch (source) {
    case AgentSkillSource::system:
        return QStringLiteral("system");
    case AgentSkillSource::user:
        return QStringLiteral("user");
    case AgentSkillSource::imported:
        return QStringLiteral("imported");
    }
    return {};
}

bool isFence(const QString &line)
{
    return line.trimmed() == QLatin1String("---");
}

// Inside double quotes the writer puts a backslash before every backslash and double quote;
// any other backslash is kept as it stands.
QString unescapeDoubleQuoted(const QString &value)
{
    QString plain;
    plain.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // The bounds test keeps a lone backslash at the end as it is. Stepping over the second
        // character stops it from opening another escape: two backslashes followed by n become one
        // backslash and n.
        if (c == QLatin1Char('\\') && i + 1 < value.size()
            && (value.at(i + 1) == QLatin1Char('"') || value.at(i + 1) == QLatin1Char('\\'))) {
            plain.append(value.at(++i));
            continue;
        }
        plain.append(c);
    }
    return plain;
}

std::optional<QString> cleanValue(const QString &raw)
{
    QString value = raw.trimmed();
    // At least two characters are needed, or a single quote mark would count as both the opening
    // and the closing one.
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first) {
            // Spaces just inside the quotes are dropped too, so a quoted blank ends up empty and
            // is reported as no value below.
            value = value.mid(1, value.size() - 2).trimmed();
            if (first == QLatin1Char('"'))
                value = unescapeDoubleQuoted(value);
        }
    }
    // A key with a blank value thus acts like an absent key, which lets the caller's fallback
    // apply.
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

struct SplitSkill
{
    std::map<QString, QString> frontMatter;
    QString body;
};

SplitSkill splitFrontMatter(const QString &text)
{
    // Only the copy used for splitting loses its carriage returns, so a fence or value never ends
    // in one.
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QStringList lines = normalised.split(QLatin1Char('\n'));
    qsizetype closing = -1;
    if (!lines.isEmpty() && isFence(lines.front())) {
        for (qsizetype i = 1; i < lines.size(); ++i) {
            if (isFence(lines.at(i))) {
                closing = i;
                break;
            }
        }
    }
    // Without an opening fence on the very first line and a later closing one, the whole text is
    // the body and there are no values.
    if (closing < 0)
        return {{}, text.trimmed()};
    SplitSkill split;
    for (qsizetype i = 1; i < closing; ++i) {
        const QString &line = lines.at(i);
        // Only the first colon separates: "description: Pace: easy" gives the key "description"
        // and the value "Pace: easy". Lines with no colon or no key are skipped without an error.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString key = line.left(colon).trimmed();
        if (key.isEmpty())
            continue;
        // A repeated key overwrites the earlier value, so the last line wins.
        split.frontMatter[key] = line.mid(colon + 1).trimmed();
    }
    split.body = lines.mid(closing + 1).join(QLatin1Char('\n')).trimmed();
    return split;
}

std::optional<QString> frontMatterValue(const SplitSkill &split, const char *key)
{
    const auto found = split.frontMatter.find(QLatin1String(key));
    if (found == split.frontMatter.end())
        return std::nullopt;
    return cleanValue(found->second);
}

// Passes over blank lines and those starting with "#", so a heading does not become the
// description. Returns an empty text when nothing else is left.
QString firstProseLine(const QString &body)
{
    for (const QString &line : body.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith(QLatin1Char('#')))
            return trimmed;
    }
    return {};
}

SkillParseResult failure(QString error)
{
    return {std::nullopt, std::move(error)};
}

QString quotedName(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Quoted only where the reader would otherwise split or strip it.
QString escapeValue(const QString &raw)
{
    // A value with backslashes but no colon or quote goes out bare, which is right because the
    // reader unescapes only inside double quotes.
    const QString value = raw.trimmed();
    if (!value.contains(QLatin1Char(':')) && !value.contains(QLatin1Char('"'))
        && !value.contains(QLatin1Char('\'')))
        return value;
    QString escaped = value;
    // Backslashes are doubled before quotes are escaped; the other way round, the backslashes
    // added for the quotes would be doubled as well. The value say "go" is written as "say
    // \"go\"".
    escaped.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    escaped.replace(QLatin1String("\""), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace

QString AgentSkill::indexEntry() const
{
    QString entry = QStringLiteral("- **") + name + QStringLiteral("**: ") + description;
    if (whenToUse && !whenToUse->isEmpty())
        entry += QStringLiteral(", triggers: ") + *whenToUse;
    return entry;
}

QString AgentSkill::toString() const
{
    return QStringLiteral("AgentSkill(") + name + QStringLiteral(", source: AgentSkillSource.")
           + sourceName(source) + QLatin1Char(')');
}

SkillParseResult parseSkillMarkdown(const QString &text,
                                    AgentSkillSource source,
                                    const std::optional<QString> &fallbackName)
{
    const SplitSkill split = splitFrontMatter(text);
    QString name = frontMatterValue(split, "name").value_or(QString());
    // The front matter name takes precedence, and a fallback of spaces only still counts as no
    // name.
    if (name.isEmpty() && fallbackName)
        name = fallbackName->trimmed();
    if (name.isEmpty())
        return failure(
            QStringLiteral("Skill is missing a \"name\" (frontmatter or directory name)."));
    // A skill without a description borrows the first prose line of its body. This check runs
    // before the one for an empty body, so a text lacking both gets the description error.
    const QString description =
        frontMatterValue(split, "description").value_or(firstProseLine(split.body));
    if (description.isEmpty())
        return failure(QStringLiteral("Skill ") + quotedName(name)
                       + QStringLiteral(" is missing a \"description\"."));
    if (split.body.isEmpty())
        return failure(QStringLiteral("Skill ") + quotedName(name)
                       + QStringLiteral(" has an empty body."));
    return {AgentSkill{name,
                       description,
                       frontMatterValue(split, "when_to_use"),
                       frontMatterValue(split, "version"),
                       split.body,
                       source},
            std::nullopt};
}

QString serializeSkillMarkdown(const QString &body,
                               const QString &description,
                               const QString &name,
                               const std::optional<QString> &version,
                               const std::optional<QString> &whenToUse)
{
    QStringList lines{QStringLiteral("---"),
                      QStringLiteral("name: ") + name,
                      QStringLiteral("description: ") + escapeValue(description)};
    // An empty optional is left out like an unset one, and both read back as unset.
    if (whenToUse && !whenToUse->isEmpty())
        lines.append(QStringLiteral("when_to_use: ") + escapeValue(*whenToUse));
    if (version && !version->isEmpty())
        lines.append(QStringLiteral("version: ") + escapeValue(*version));
    lines.append(QStringLiteral("---"));
    // The blank line after the fence is for readability; the parser trims it off the body.
    lines.append(QString());
    lines.append(body.trimmed());
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace tavrolo::agent_core
