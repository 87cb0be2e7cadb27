/*
 * Reads and writes the one-line form of a filter, "field operator values". operatorPattern() is
 * the common base: the text is split and parsed around its matches, and exactly one match is
 * needed for a filter. isValidFilter() is the strict check, parseFilterText() the looser reader,
 * and parseNumericComparison() accepts short numbers that the strict check refuses. filterToText()
 * goes the other way, from a filter back to text.
 */
#include "screens/common_components/filter_editor/filter_text_syntax.h"

#include <QRegularExpression>

namespace tavrolo::filter_editor {

namespace {

using widget_spec::QuerableItemFilterComparison;

// \w stands for ASCII letters, digits and "_" only; Qt's \w would take every Unicode letter.
const QRegularExpression &filterPattern()
{
    // The value part needs separate first and last characters, so "training.distance > 5" does not
    // match, nor does a list ending in a comma. Operators are not among the value characters, so a
    // second one fails as well.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*[A-Za-z0-9_]+(?:\.[A-Za-z0-9_]+)*\s*(?:=|!=|<|>)\s*-?[A-Za-z0-9_][A-Za-z0-9_,\s.-]*[A-Za-z0-9_]\s*$)"));
    return pattern;
}

const QRegularExpression &operatorPattern()
{
    // In "a != b" the leftmost match starts at "!", so the operator is read as "!=" although "="
    // is listed first. ">=" counts as two operators.
    static const QRegularExpression pattern(QStringLiteral("(?:=|!=|<|>)"));
    return pattern;
}

const QRegularExpression &dottedFieldPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^[A-Za-z0-9_]+(?:\.[A-Za-z0-9_]+)*$)"));
    return pattern;
}

const QRegularExpression &decimalNumberPattern()
{
    // Accepts "5", "5." and ".5", but not "." alone or "1,5".
    static const QRegularExpression pattern(
        QStringLiteral(R"(^[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?$)"));
    return pattern;
}

bool takesValueList(QuerableItemFilterComparison comparison)
{
    return comparison == QuerableItemFilterComparison::Equal
           || comparison == QuerableItemFilterComparison::NotEqual;
}

} // namespace

const QStringList &filterTextOperators()
{
    static const QStringList operators{
        QStringLiteral("="), QStringLiteral("!="), QStringLiteral("<"), QStringLiteral(">")};
    return operators;
}

bool containsFilterOperator(const QString &text)
{
    return operatorPattern().match(text).hasMatch();
}

QStringList splitAtFilterOperators(const QString &text)
{
    // Empty parts are kept, so the size is the number of operators plus one, and a size of 2 means
    // exactly one operator: "a =" gives "a " and "".
    return text.split(operatorPattern());
}

bool isValidFilter(const QString &text)
{
    if (!filterPattern().match(text).hasMatch())
        return false;
    const QStringList parts = splitAtFilterOperators(text);
    if (parts.size() != 2)
        return false;
    // The pattern allows commas and spaces next to each other, so "a = xx, ,yy" passes it and is
    // refused only here for its blank middle piece.
    const QStringList pieces = parts[1].split(QLatin1Char(','));
    return std::none_of(pieces.begin(), pieces.end(), [](const QString &piece) {
        return piece.trimmed().isEmpty();
    });
}

// "training.type != Long run , ride" gives the field "training.type" and the values "Long run" and
// "ride". An empty value part is no failure here: "a =" parses with no values, and "a <" with one
// empty value.
std::optional<ParsedFilterText> parseFilterText(const QString &text)
{
    const QRegularExpressionMatch match = operatorPattern().match(text);
    if (!match.hasMatch() || splitAtFilterOperators(text).size() != 2)
        return std::nullopt;
    const auto comparison =
        widget_spec::getQuerableItemFilterComparisonFromString(match.capturedView());
    if (!comparison)
        return std::nullopt;
    const QString valuePart = text.mid(match.capturedEnd()).trimmed();
    QStringList values =
        takesValueList(*comparison) ? splitValueList(valuePart) : QStringList{valuePart};
    return ParsedFilterText{.metric = text.left(match.capturedStart()).trimmed(),
                            .comparison = *comparison,
                            .values = std::move(values)};
}

std::optional<ParsedFilterText> parseNumericComparison(const QString &text)
{
    std::optional<ParsedFilterText> parsed = parseFilterText(text);
    if (!parsed || takesValueList(parsed->comparison))
        return std::nullopt;
    if (!dottedFieldPattern().match(parsed->metric).hasMatch())
        return std::nullopt;
    // With "<" or ">" the value part is kept whole as a single value, so "5,6" is tested as one
    // text and refused.
    if (!readsAsDecimalNumber(parsed->values.value(0)))
        return std::nullopt;
    return parsed;
}

QString applyFilterValueSuggestion(const QString &text, const QString &suggestion)
{
    const QRegularExpressionMatch match = operatorPattern().match(text);
    if (!match.hasMatch())
        return text;
    const QString rest = text.mid(match.capturedEnd());
    const auto comparison =
        widget_spec::getQuerableItemFilterComparisonFromString(match.capturedView());
    // Only the piece after the last comma is replaced: "type = run,ri" with "ride" becomes "type =
    // run, ride". With "<" or ">" a comma does not start a new value, so the whole value part is
    // replaced.
    if (comparison && takesValueList(*comparison) && rest.contains(QLatin1Char(','))) {
        QStringList pieces = rest.split(QLatin1Char(','));
        pieces.last() = QLatin1Char(' ') + suggestion;
        return text.left(match.capturedEnd()) + pieces.join(QLatin1Char(','));
    }
    return replaceFilterValue(text, suggestion);
}

QString replaceFilterValue(const QString &text, const QString &suggestion)
{
    const QRegularExpressionMatch match = operatorPattern().match(text);
    if (!match.hasMatch())
        return text;
    const qsizetype start = match.capturedStart();
    const qsizetype end = match.capturedEnd();
    // A space on either side is enough to write both: "a =ru" with "running" gives "a = running",
    // while "a=ru" gives "a=running". The bounds tests cover an operator at the start or end of
    // the text.
    const bool spaced = (start > 0 && text.at(start - 1).isSpace())
                        || (end < text.size() && text.at(end).isSpace());
    const QString op = match.captured();
    return text.left(start).trimmed() + (spaced ? QLatin1Char(' ') + op + QLatin1Char(' ') : op)
           + suggestion;
}

QStringList filterValueTexts(const widget_spec::TavroloFilter &filter)
{
    // The map writes every value in the product's text form; it must outlive the loop.
    const widget_spec::Json map = filter.toMap();
    QStringList texts;
    for (const auto &value : map.at("values"))
        texts << QString::fromStdString(value.get<std::string>());
    return texts;
}

QString filterToText(const widget_spec::TavroloFilter &filter)
{
    const QStringList values = filterValueTexts(filter);
    QString text = filter.metric + QLatin1Char(' ')
                   + widget_spec::getQuerableItemFilterComparisonString(filter.comparison)
                   + QLatin1Char(' ');
    if (takesValueList(filter.comparison) && values.size() >= 2)
        return text + values.join(QLatin1Char(','));
    // value(0) is empty for a filter without values, so the text then ends after the operator and
    // its space. With "<" or ">" only the first value is written.
    return text + values.value(0);
}

bool readsAsDecimalNumber(const QString &text)
{
    return decimalNumberPattern().match(text).hasMatch();
}

QStringList splitValueList(const QString &valuePart)
{
    QStringList pieces;
    for (const QString &piece : valuePart.split(QLatin1Char(','))) {
        const QString trimmed = piece.trimmed();
        // Blank pieces are dropped, so "run, ,ride," gives "run" and "ride".
        if (!trimmed.isEmpty())
            pieces << trimmed;
    }
    return pieces;
}

widget_spec::TavroloFilter makeFilter(const ParsedFilterText &parsed)
{
    widget_spec::TavroloFilter filter{.metric = parsed.metric, .comparison = parsed.comparison};
    // Values are stored as text, even those that read as numbers; nothing is converted here.
    for (const QString &value : parsed.values)
        filter.values.emplace_back(value.toStdString());
    return filter;
}

} // namespace tavrolo::filter_editor
