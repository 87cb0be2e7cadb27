/*
 * Classifies words of program text by linear search in two fixed, case-sensitive tables. The two
 * keyword queries share one search, which narrows the UTF-16 word to ASCII in a stack buffer. The
 * identifier check tests characters first, then consults the reserved table alone.
 */
#include "interpreter/reserved_words.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace tavrolo::interpreter {
namespace {

constexpr std::string_view reservedWords[] = {
    "assert", "break", "case",    "catch",   "class",  "const",   "continue", "default", "do",
    "else",   "enum",  "extends", "false",   "final",  "finally", "for",      "if",      "in",
    "is",     "new",   "null",    "rethrow", "return", "super",   "switch",   "this",    "throw",
    "true",   "try",   "var",     "void",    "while",  "with"};

constexpr std::string_view contextualKeywords[] = {
    "abstract", "as",         "async",     "await",     "base",    "covariant", "deferred",
    "dynamic",  "export",     "extension", "external",  "factory", "Function",  "get",
    "hide",     "implements", "import",    "interface", "late",    "library",   "mixin",
    "on",       "operator",   "part",      "required",  "sealed",  "set",       "show",
    "static",   "sync",       "typedef",   "when",      "yield"};

bool contains(const auto &words, QStringView word)
{
    // The size bound keeps the copy inside the buffer; a word added to a table must fit in 16
    // characters or it can never match.
    if (word.isEmpty() || word.size() > 16)
        return false;
    char buffer[16];
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = word[i].unicode();
        // Rejected before the narrowing cast, which could otherwise turn another character into an
        // ASCII letter.
        if (c > 127)
            return false;
        buffer[i] = static_cast<char>(c);
    }
    const std::string_view key(buffer, static_cast<std::size_t>(word.size()));
    return std::find(std::begin(words), std::end(words), key) != std::end(words);
}

bool startsName(char16_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
}

} // namespace

bool isReservedWord(QStringView word)
{
    return contains(reservedWords, word);
}

bool isContextualKeyword(QStringView word)
{
    return contains(contextualKeywords, word);
}

bool isIdentifier(QStringView text)
{
    if (text.isEmpty() || !startsName(text[0].unicode()))
        return false;
    for (const QChar c : text) {
        if (!startsName(c.unicode()) && !(c >= u'0' && c <= u'9'))
            return false;
    }
    // Contextual keywords pass: async is a name, class is not, and 2x has already failed on its
    // first character.
    return !isReservedWord(text);
}

} // namespace tavrolo::interpreter
