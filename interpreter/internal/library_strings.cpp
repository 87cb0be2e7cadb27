// String: search, split, trimming, case, replacing, padding and code units.

#include "interpreter/internal/library.h"

namespace tavrolo::interpreter::internal {
namespace strings {
namespace {

using Kind = Value::Kind;

// The result refers to the text held by `value`, so the value has to stay alive while the text is
// in use. The return relies on failType not coming back for a value of another kind.
const QString &textArgument(LibraryContext &context, const Value &value)
{
    if (value.kind != Kind::String)
        failType(context, value, QStringLiteral("String"));
    return value.string();
}

// An index argument in 0..size, else Dart's RangeError.
qsizetype indexIn(LibraryContext &context, const Value &value, qsizetype low, qsizetype size)
{
    // The index is compared as a 64-bit number and narrowed only once it is known to lie between
    // `low` and `size`. Both bounds are inclusive: for a text of 5 units a position of 5 is valid.
    // Callers that read a unit pass size - 1 instead.
    const std::int64_t index = intArgument(context, value, "index");
    if (index < low || index > size)
        context.fail("RangeError", QStringLiteral("Value not in range: ") + QString::number(index));
    return qsizetype(index);
}

// Dart's whitespace for trim: the Unicode White_Space characters and the BOM.
bool isDartSpace(QChar c)
{
    // U+FEFF needs a test of its own because Unicode does not class it as White_Space.
    return c.isSpace() || c == QChar(0xFEFF) || c == QChar(0x85);
}

Value length(LibraryContext &, const Value &self, const Arguments &)
{
    // Lengths and indexes count UTF-16 code units, so a character above U+FFFF counts as two.
    return Value::ofInt(self.string().size());
}

Value isEmpty(LibraryContext &, const Value &self, const Arguments &)
{
    return Value::ofBool(self.string().isEmpty());
}

Value isNotEmpty(LibraryContext &, const Value &self, const Arguments &)
{
    return Value::ofBool(!self.string().isEmpty());
}

Value codeUnits(LibraryContext &, const Value &self, const Arguments &)
{
    std::vector<Value> units;
    // The number of units is known here, so the list is allocated once.
    units.reserve(std::size_t(self.string().size()));
    for (const QChar c : self.string())
        units.push_back(Value::ofInt(c.unicode()));
    return makeList(std::move(units), typeNamed(u"int"));
}

Value contains(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    // A missing start means 0. A start equal to the length is allowed and leaves only the empty
    // end of the text to search.
    const qsizetype start =
        arguments.size() > 1 ? indexIn(context, arguments[1], 0, self.string().size()) : 0;
    // The last argument asks for the first match only, as one is enough for the answer.
    return Value::ofBool(!findMatches(context, arguments[0], self.string(), start, false).empty());
}

Value startsWith(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const qsizetype start =
        arguments.size() > 1 ? indexIn(context, arguments[1], 0, self.string().size()) : 0;
    // A plain text is compared in place at `start`, without searching the rest of the string.
    if (arguments[0].kind == Kind::String)
        return Value::ofBool(
            QStringView(self.string()).mid(start).startsWith(arguments[0].string()));
    // Other patterns are searched for from `start`, and the match counts only if it begins exactly
    // there. With start 0, a first match at 3 gives false.
    const auto matches = findMatches(context, arguments[0], self.string(), start, false);
    return Value::ofBool(!matches.empty() && matches[0].start() == start);
}

Value endsWith(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    return Value::ofBool(self.string().endsWith(textArgument(context, arguments[0])));
}

Value indexOf(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    // The search begins at `start`, but the result is still counted from the beginning of the
    // whole text; no match gives -1.
    const qsizetype start =
        arguments.size() > 1 ? indexIn(context, arguments[1], 0, self.string().size()) : 0;
    const auto matches = findMatches(context, arguments[0], self.string(), start, false);
    return Value::ofInt(matches.empty() ? -1 : matches[0].start());
}

Value lastIndexOf(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const QString &text = self.string();
    // Without a second argument, or with null, the search reaches back from the very end of the
    // text.
    qsizetype from = text.size();
    if (arguments.size() > 1 && !arguments[1].isNull())
        from = indexIn(context, arguments[1], 0, text.size());
    if (arguments[0].kind == Kind::String)
        return Value::ofInt(text.lastIndexOf(arguments[0].string(), from));
    // Patterns that are not plain texts are matched over the whole text from the front, and a
    // later match that starts no further than `from` overwrites an earlier one. Starts 1, 4 and 7
    // with `from` 5 give 4.
    qsizetype last = -1;
    for (const PatternMatch &match : findMatches(context, arguments[0], text, 0, true)) {
        if (match.start() <= from)
            last = match.start();
    }
    return Value::ofInt(last);
}

Value split(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const QString &text = self.string();
    std::vector<Value> parts;
    // An empty pattern cuts between all code units: 'abc' gives 'a', 'b', 'c', and an empty text
    // gives an empty list. A surrogate pair ends up as two parts. The part count is known
    // beforehand, so the cap is checked once, before anything is built.
    if (arguments[0].kind == Kind::String && arguments[0].string().isEmpty()) {
        context.checkCollectionSize(std::size_t(text.size()));
        for (const QChar c : text)
            parts.push_back(Value::ofString(QString(c)));
        return makeList(std::move(parts), typeNamed(u"String"));
    }
    // This has to come before the general loop, which adds a last part in every case and so could
    // not return an empty list.
    if (text.isEmpty()) {
        // An empty text splits into one empty part unless the pattern matches it.
        const bool matchesEmpty = !findMatches(context, arguments[0], text, 0, false).empty();
        if (!matchesEmpty)
            parts.push_back(Value::ofString(QString()));
        return makeList(std::move(parts), typeNamed(u"String"));
    }
    // `from` is the end of the previous separator. Each counted match adds the text between `from`
    // and its start, and the rest follows after the loop. 'a,b,' split at ',' matches at 1 and 3
    // and gives 'a', 'b' and a final ''.
    qsizetype from = 0;
    for (const PatternMatch &match : findMatches(context, arguments[0], text, 0, true)) {
        // An empty match at either end splits nothing off.
        if (match.start() == match.end() && (match.start() == 0 || match.start() == text.size()))
            continue;
        context.checkCollectionSize(parts.size() + 1);
        parts.push_back(Value::ofString(text.mid(from, match.start() - from)));
        // For an empty match inside the text, end equals start, so the text is cut there and no
        // unit is lost.
        from = match.end();
    }
    // The remainder is added even when it is empty, which is why a text without a match comes back
    // as a single part.
    parts.push_back(Value::ofString(text.mid(from)));
    return makeList(std::move(parts), typeNamed(u"String"));
}

Value trim(LibraryContext &, const Value &self, const Arguments &)
{
    const QString &text = self.string();
    // Both ends move inwards and only then is the text copied once: '  a ' gives start 2 and end
    // 3, so one unit is taken from position 2.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isDartSpace(text[start]))
        ++start;
    // Comparing with `start` rather than 0 keeps the two ends from crossing. A text of nothing but
    // whitespace stops at end == start and gives ''.
    while (end > start && isDartSpace(text[end - 1]))
        --end;
    return Value::ofString(text.mid(start, end - start));
}

Value trimLeft(LibraryContext &, const Value &self, const Arguments &)
{
    const QString &text = self.string();
    // For a text that is all whitespace `start` reaches the size, and the result is ''.
    qsizetype start = 0;
    while (start < text.size() && isDartSpace(text[start]))
        ++start;
    return Value::ofString(text.mid(start));
}

Value trimRight(LibraryContext &, const Value &self, const Arguments &)
{
    const QString &text = self.string();
    // `end` is one past the last kept unit, so the unit looked at is end - 1 and the test for 0
    // must come first.
    qsizetype end = text.size();
    while (end > 0 && isDartSpace(text[end - 1]))
        --end;
    return Value::ofString(text.left(end));
}

Value toUpperCase(LibraryContext &, const Value &self, const Arguments &)
{
    // Qt's case mapping does not depend on the system's locale. It can change the length: 'ß'
    // becomes 'SS'.
    return Value::ofString(self.string().toUpper());
}

Value toLowerCase(LibraryContext &, const Value &self, const Arguments &)
{
    return Value::ofString(self.string().toLower());
}

// The replacement of one match: a text as it is, or the text a function makes of the match.
QString replacementFor(LibraryContext &context,
                       const Value &pattern,
                       const QString &text,
                       const PatternMatch &match,
                       const Value &replacement)
{
    // A replacement text is inserted literally; nothing in it is expanded from the match.
    if (replacement.kind == Kind::String)
        return replacement.string();
    // The function runs once for each match and receives the match as a value. What it returns has
    // to be a String, otherwise the call ends in textArgument's type failure.
    const Value made = context.call(replacement, {matchValue(pattern, text, match)});
    return textArgument(context, made);
}

// Shared by the replace methods that take a pattern. It alternates between copying the text before
// a match and adding the replacement, then copies what remains: 'a-b-c' with '-' to '+' collects
// 'a', '+', 'b', '+', 'c'.
Value replaceMatches(LibraryContext &context,
                     const Value &self,
                     const Value &pattern,
                     const Value &replacement,
                     qsizetype start,
                     bool all)
{
    const QString &text = self.string();
    QString result;
    // Copying begins at 0 even when the search begins at `start`, so the text in front of `start`
    // is kept in the result.
    qsizetype from = 0;
    for (const PatternMatch &match : findMatches(context, pattern, text, start, all)) {
        // Asked at each match, because the number of matches depends on the text and a replacement
        // function may run in between.
        context.checkAbort();
        result += QStringView(text).mid(from, match.start() - from);
        result += replacementFor(context, pattern, text, match, replacement);
        from = match.end();
        // A code unit takes two bytes, hence the doubling. Testing inside the loop stops the
        // growth soon after the cap is passed, and context.string deals with the oversized text.
        if (qsizetype(result.size()) * 2 > context.limits().maxStringBytes)
            return context.string(std::move(result));
    }
    result += QStringView(text).mid(from);
    return context.string(std::move(result));
}

Value replaceAll(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    // The replacement is checked to be a String before the search begins, so a function is refused
    // here even if nothing matches.
    return replaceMatches(
        context, self, arguments[0], Value::ofString(textArgument(context, arguments[1])), 0, true);
}

Value replaceAllMapped(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    // The counterpart of replaceAll for functions: the argument is checked to be one, and
    // replacementFor then calls it for each match.
    return replaceMatches(
        context, self, arguments[0], functionArgument(context, arguments[1], "replace"), 0, true);
}

Value replaceFirst(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    // The optional third argument is where the search for the single match begins.
    const qsizetype start =
        arguments.size() > 2 ? indexIn(context, arguments[2], 0, self.string().size()) : 0;
    return replaceMatches(context,
                          self,
                          arguments[0],
                          Value::ofString(textArgument(context, arguments[1])),
                          start,
                          false);
}

Value replaceRange(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const QString &text = self.string();
    const qsizetype start = indexIn(context, arguments[0], 0, text.size());
    // Null stands for the end of the text. Using `start` as the lower bound rejects an end that
    // lies before the start.
    const qsizetype end =
        arguments[1].isNull() ? text.size() : indexIn(context, arguments[1], start, text.size());
    // The end is exclusive: 'hello' with 1, 3 and 'X' gives 'h' + 'X' + 'lo'. An empty range with
    // start == end inserts the text without removing anything.
    return context.string(text.left(start) + textArgument(context, arguments[2]) + text.mid(end));
}

// The padding is repeated once for each missing unit, whatever its own length. '5' padded left to
// width 3 with 'ab' lacks 2 units and becomes 'abab5', which is longer than the width.
Value pad(LibraryContext &context, const Value &self, const Arguments &arguments, bool left)
{
    const std::int64_t width = intArgument(context, arguments[0], "width");
    const QString padding =
        arguments.size() > 1 ? textArgument(context, arguments[1]) : QStringLiteral(" ");
    const std::int64_t missing = width - self.string().size();
    // A text that is already wide enough comes back unchanged, as it does for a zero or negative
    // width.
    if (missing <= 0)
        return self;
    // Dividing the cap avoids the overflow that missing * padding.size() could cause for a huge
    // width. The empty test comes first because it guards the division by zero.
    if (!padding.isEmpty() && missing > context.limits().maxStringBytes / 2 / padding.size())
        // One unit past the cap: the run ends with the string cap's message.
        return context.string(QString(qsizetype(context.limits().maxStringBytes / 2 + 1), u' '));
    const QString filler = padding.repeated(qsizetype(missing));
    return Value::ofString(left ? filler + self.string() : self.string() + filler);
}

Value padLeft(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    return pad(context, self, arguments, true);
}

Value padRight(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    return pad(context, self, arguments, false);
}

Value substring(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const QString &text = self.string();
    const qsizetype start = indexIn(context, arguments[0], 0, text.size());
    // As in replaceRange, null means the end of the text and an end before the start is refused.
    // 'hello' with 1 and 3 gives 'el', and equal positions give ''.
    const qsizetype end =
        arguments[1].isNull() ? text.size() : indexIn(context, arguments[1], start, text.size());
    return Value::ofString(text.mid(start, end - start));
}

Value codeUnitAt(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    // The upper bound is the last unit. For an empty text it is -1, so even index 0 is a
    // RangeError and the access below is not reached.
    const qsizetype index = indexIn(context, arguments[0], 0, self.string().size() - 1);
    return Value::ofInt(self.string()[index].unicode());
}

Value characterAt(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    // The result is one code unit as a text, which for a character above U+FFFF is only half of
    // its surrogate pair.
    const qsizetype index = indexIn(context, arguments[0], 0, self.string().size() - 1);
    return Value::ofString(QString(self.string()[index]));
}

Value compareTo(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const QString &other = textArgument(context, arguments[0]);
    const int order = self.string().compare(other);
    // QString::compare promises only the sign of its result, so it is reduced to -1, 0 or 1. The
    // order is by code unit, not by language.
    return Value::ofInt(order < 0 ? -1 : order > 0 ? 1 : 0);
}

Value allMatches(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    // `'ab'.allMatches(text)`: the matches of this text as a pattern.
    const QString &text = textArgument(context, arguments[0]);
    // The loop takes the matches by non-const reference so that each can be moved into its value
    // instead of being copied.
    std::vector<Value> matches;
    for (PatternMatch &match : findMatches(context, self, text, 0, true))
        matches.push_back(matchValue(self, text, std::move(match)));
    return makeList(std::move(matches), typeNamed(u"Match"));
}

Value fromCharCodes(LibraryContext &context, const Arguments &arguments)
{
    // The numbers are treated as code points, so one number can add two units: 0x1F600 gives a
    // text of length 2.
    QString text;
    for (const Value &code : elementsOf(context, arguments[0])) {
        const std::int64_t unit = intArgument(context, code, "charCode");
        // The range is checked on the 64-bit number, before the conversion to char32_t could cut
        // it down to something that looks valid.
        if (unit < 0 || unit > 0x10FFFF)
            context.fail("RangeError", QStringLiteral("Invalid value: ") + QString::number(unit));
        const char32_t character = char32_t(unit);
        text += QString::fromUcs4(&character, 1);
    }
    return context.string(std::move(text));
}

Value fromCharCode(LibraryContext &context, const Arguments &arguments)
{
    const std::int64_t unit = intArgument(context, arguments[0], "charCode");
    if (unit < 0 || unit > 0x10FFFF)
        context.fail("RangeError", QStringLiteral("Invalid value: ") + QString::number(unit));
    const char32_t character = char32_t(unit);
    // One code point makes at most two units.
    return Value::ofString(QString::fromUcs4(&character, 1));
}

/// A `StringBuffer`: its text grows in place, within the run's string cap.
struct StringBufferValue final : NativeValue
{
    // Mutable because the buffer methods receive `self` as a const Value and still have to change
    // the text behind it.
    mutable QString content;

    [[nodiscard]] QString typeName() const override { return QStringLiteral("StringBuffer"); }

    [[nodiscard]] QString text() const override { return content; }
};

QString &contentOf(const Value &self)
{
    // The pointer is used without a test, so `self` has to hold a StringBufferValue. The methods
    // that call this are registered under StringBuffer only.
    return self.nativeAs<StringBufferValue>()->content;
}

void append(LibraryContext &context, const Value &self, const QString &text)
{
    // The size is checked before the buffer grows. Past the cap the joined text goes to
    // context.string, which ends the run, so the last line is meant for text that fits.
    QString &content = contentOf(self);
    if ((content.size() + text.size()) * 2 > context.limits().maxStringBytes)
        context.string(content + text);
    content += text;
}

Value newStringBuffer(LibraryContext &context, const Arguments &arguments)
{
    auto buffer = std::make_shared<StringBufferValue>();
    // The optional argument is the initial content; it may be a value of another kind, as textOf
    // turns it into text.
    if (arguments.size() > 0)
        buffer->content = context.textOf(arguments[0]);
    return Value::ofNative(std::move(buffer));
}

Value write(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    append(context, self, context.textOf(arguments[0]));
    return Value::null();
}

Value writeln(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    // The text and its line end are added in one step, so the cap is checked for both together.
    // Without an argument only the line end is written.
    append(
        context, self, (arguments.size() > 0 ? context.textOf(arguments[0]) : QString()) + u'\n');
    return Value::null();
}

Value writeAll(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const QString separator =
        arguments.size() > 1 ? textArgument(context, arguments[1]) : QString();
    // The flag, not an empty buffer, decides about the separator, since the buffer may already
    // hold text. Items 1, 2, 3 with ', ' add '1, 2, 3'; an empty collection adds nothing.
    bool first = true;
    for (const Value &item : elementsOf(context, arguments[0])) {
        append(context, self, (first ? QString() : separator) + context.textOf(item));
        first = false;
    }
    return Value::null();
}

Value writeCharCode(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const std::int64_t unit = intArgument(context, arguments[0], "charCode");
    if (unit < 0 || unit > 0x10FFFF)
        context.fail("RangeError", QStringLiteral("Invalid value: ") + QString::number(unit));
    const char32_t character = char32_t(unit);
    // The buffer grows by one unit, or by two for a code point above 0xFFFF.
    append(context, self, QString::fromUcs4(&character, 1));
    return Value::null();
}

Value bufferClear(LibraryContext &, const Value &self, const Arguments &)
{
    contentOf(self).clear();
    return Value::null();
}

Value bufferLength(LibraryContext &, const Value &self, const Arguments &)
{
    // Counts code units, like the length of a String, and not the bytes that the cap in append
    // works with.
    return Value::ofInt(contentOf(self).size());
}

Value bufferIsEmpty(LibraryContext &, const Value &self, const Arguments &)
{
    return Value::ofBool(contentOf(self).isEmpty());
}

Value bufferIsNotEmpty(LibraryContext &, const Value &self, const Arguments &)
{
    return Value::ofBool(!contentOf(self).isEmpty());
}

} // namespace
} // namespace strings

// Binds each script name to its handler. Methods and getters receive the value they are called on,
// while functions get only the arguments, which is why the constructor-like names stand there. The
// handlers are local to this source, so one without a row here or a caller above cannot be
// reached.
LibraryRows stringRows()
{
    using namespace strings;
    return {
        .methods = {{u"String", u"contains", contains},
                    {u"String", u"startsWith", startsWith},
                    {u"String", u"endsWith", endsWith},
                    {u"String", u"indexOf", indexOf},
                    {u"String", u"lastIndexOf", lastIndexOf},
                    {u"String", u"split", split},
                    {u"String", u"trim", trim},
                    {u"String", u"trimLeft", trimLeft},
                    {u"String", u"trimRight", trimRight},
                    {u"String", u"toUpperCase", toUpperCase},
                    {u"String", u"toLowerCase", toLowerCase},
                    {u"String", u"replaceAll", replaceAll},
                    {u"String", u"replaceAllMapped", replaceAllMapped},
                    {u"String", u"replaceFirst", replaceFirst},
                    {u"String", u"replaceRange", replaceRange},
                    {u"String", u"padLeft", padLeft},
                    {u"String", u"padRight", padRight},
                    {u"String", u"substring", substring},
                    {u"String", u"codeUnitAt", codeUnitAt},
                    {u"String", u"compareTo", compareTo},
                    {u"String", u"allMatches", allMatches},
                    {u"String", u"[]", characterAt},
                    {u"StringBuffer", u"write", write},
                    {u"StringBuffer", u"writeln", writeln},
                    {u"StringBuffer", u"writeAll", writeAll},
                    {u"StringBuffer", u"writeCharCode", writeCharCode},
                    {u"StringBuffer", u"clear", bufferClear}},
        .getters = {{u"String", u"length", length},
                    {u"String", u"isEmpty", isEmpty},
                    {u"String", u"isNotEmpty", isNotEmpty},
                    {u"String", u"codeUnits", codeUnits},
                    {u"StringBuffer", u"length", bufferLength},
                    {u"StringBuffer", u"isEmpty", bufferIsEmpty},
                    {u"StringBuffer", u"isNotEmpty", bufferIsNotEmpty}},
        .functions = {{u"String.fromCharCodes", fromCharCodes},
                      {u"String.fromCharCode", fromCharCode},
                      {u"StringBuffer", newStringBuffer}},
        .constants = {},
    };
}

} // namespace tavrolo::interpreter::internal
