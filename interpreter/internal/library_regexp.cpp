// RegExp and Match on RE2: matching time is linear in the input, so no pattern can stall a run
// past its abort check. A pattern RE2 cannot run (backreferences, lookaround) is refused as a
// FormatException when it is made.

#include "interpreter/internal/library.h"

#include <re2/re2.h>

#include <map>
#include <string>

namespace tavrolo::interpreter::internal {
namespace regexps {
namespace {

using Kind = Value::Kind;

// The flags are kept beside the compiled program because the getters and text() report them.
// newRegExp sets compiled only once RE2 has accepted the pattern, and regExpMatches dereferences
// it without a check.
struct RegExpValue final : NativeValue
{
    QString pattern;
    bool multiLine = false;
    bool caseSensitive = true;
    bool dotAll = false;
    bool unicode = false;
    std::shared_ptr<const re2::RE2> compiled;

    [[nodiscard]] QString typeName() const override { return QStringLiteral("RegExp"); }

    // Flags follow the closing slash in the fixed order m, i, u, s. The i stands for caseSensitive
    // being false, so a+ with multiLine on and caseSensitive off prints as RegExp/a+/mi.
    [[nodiscard]] QString text() const override
    {
        return QStringLiteral("RegExp/") + pattern + QStringLiteral("/")
               + (multiLine ? QStringLiteral("m") : QString())
               + (caseSensitive ? QString() : QStringLiteral("i"))
               + (unicode ? QStringLiteral("u") : QString())
               + (dotAll ? QStringLiteral("s") : QString());
    }
};

// The match holds its input and the positions of its groups, and texts are cut out when a group is
// asked for. The positions are UTF-16 units of this input, so the two belong together. The names
// are filled by matchValue and stay empty when the pattern is a plain String.
struct MatchValue final : NativeValue
{
    Value pattern;
    QString input;
    PatternMatch match;
    std::map<QString, int> names;

    // These names are the keys used in regExpRows, where namedGroup and groupNames are listed for
    // RegExpMatch but not for Match. A new name here needs rows of its own there.
    [[nodiscard]] QString typeName() const override
    {
        return pattern.kind == Kind::String ? QStringLiteral("Match")
                                            : QStringLiteral("RegExpMatch");
    }

    [[nodiscard]] QString text() const override
    {
        return QStringLiteral("Instance of '") + typeName() + u'\'';
    }
};

// A text in UTF-8 with the UTF-16 position of every byte boundary and back.
struct Utf8Text
{
    std::string bytes;
    // Holds one entry per byte plus one for the end of the text. For "a", "é" and one character
    // outside the BMP, which take 1, 2 and 4 bytes, it is 0, 1, 1, 2, 2, 2, 2, 4.
    std::vector<qsizetype> unitAt;
    // Holds one entry per UTF-16 unit plus one for the end. The same text gives 0, 1, 3, 3, 7:
    // both halves of the surrogate pair point to byte 3.
    std::vector<std::size_t> byteAt;

    explicit Utf8Text(const QString &text)
    {
        bytes.reserve(std::size_t(text.size()));
        byteAt.assign(std::size_t(text.size()) + 1, 0);
        for (qsizetype i = 0; i < text.size();) {
            char32_t code = text[i].unicode();
            qsizetype units = 1;
            // A valid pair is read as one code point and consumes two units. The bound on i + 1
            // keeps a high surrogate at the very end from reading past the text.
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                code = QChar::surrogateToUcs4(text[i], text[i + 1]);
                units = 2;
            } else if (text[i].isSurrogate()) {
                // An unpaired surrogate has no UTF-8 form, so the replacement character takes its
                // place. It still counts as one unit, which keeps later positions aligned with the
                // original text.
                code = 0xFFFD;
            }
            // Recorded before append adds the bytes, so each unit gets the offset where its
            // character begins. A search started at the second half of a pair therefore begins at
            // the whole character.
            for (qsizetype u = 0; u < units; ++u)
                byteAt[std::size_t(i + u)] = bytes.size();
            append(code, i);
            i += units;
        }
        // The closing entries make the end of the text a valid position in both directions, for a
        // search that starts there and for a match that ends there.
        byteAt[std::size_t(text.size())] = bytes.size();
        unitAt.push_back(text.size());
    }

    // The code point is encoded first, then each byte is stored together with its unit so that
    // bytes and unitAt grow in step. U+00E9, for instance, takes the two-byte branch: 0xC0 | 3 is
    // 0xC3 and 0x80 | 0x29 is 0xA9.
    void append(char32_t code, qsizetype unit)
    {
        char encoded[4];
        int length = 0;
        if (code < 0x80) {
            encoded[length++] = char(code);
        } else if (code < 0x800) {
            encoded[length++] = char(0xC0 | (code >> 6));
            encoded[length++] = char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            encoded[length++] = char(0xE0 | (code >> 12));
            encoded[length++] = char(0x80 | ((code >> 6) & 0x3F));
            encoded[length++] = char(0x80 | (code & 0x3F));
        } else {
            encoded[length++] = char(0xF0 | (code >> 18));
            encoded[length++] = char(0x80 | ((code >> 12) & 0x3F));
            encoded[length++] = char(0x80 | ((code >> 6) & 0x3F));
            encoded[length++] = char(0x80 | (code & 0x3F));
        }
        for (int b = 0; b < length; ++b) {
            // Inside a code point, a byte maps to the code point's first unit.
            unitAt.push_back(unit);
            bytes.push_back(encoded[b]);
        }
    }
};

// Dart's named groups "(?<name>" in RE2's spelling "(?P<name>"; lookbehinds stay as they are,
// for RE2 to refuse.
std::string re2Pattern(const QString &pattern)
{
    QString translated;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // An escape is copied as a pair, so the parenthesis in "\(?<" can't be taken for the start
        // of a group. A lone backslash at the end is copied as it is and left to RE2.
        if (pattern[i] == u'\\' && i + 1 < pattern.size()) {
            translated += pattern.mid(i, 2);
            ++i;
            continue;
        }
        // "(?<year>" becomes "(?P<year>". A following = or ! marks a lookbehind, which is copied
        // unchanged. Skipping two here and one in the loop header moves past the three characters
        // replaced.
        if (pattern.mid(i, 3) == u"(?<" && i + 3 < pattern.size() && pattern[i + 3] != u'='
            && pattern[i + 3] != u'!') {
            translated += QStringLiteral("(?P<");
            i += 2;
            continue;
        }
        translated += pattern[i];
    }
    return translated.toStdString();
}

// An absent argument and one that isn't a bool both give the default.
bool flag(const Arguments &arguments, QStringView name, bool otherwise)
{
    const Value *value = arguments.namedArgument(name);
    return value && value->kind == Kind::Bool ? value->boolValue : otherwise;
}

// The pattern is checked, the flags are read and then RE2 compiles the translated text. The value
// keeps the pattern as written, so the getter and error messages show neither the "(?P<" spelling
// nor the "(?m)" prefix.
Value newRegExp(LibraryContext &context, const Arguments &arguments)
{
    if (arguments[0].kind != Kind::String)
        failType(context, arguments[0], QStringLiteral("String"));
    auto regExp = std::make_shared<RegExpValue>();
    regExp->pattern = arguments[0].string();
    regExp->multiLine = flag(arguments, u"multiLine", false);
    regExp->caseSensitive = flag(arguments, u"caseSensitive", true);
    regExp->dotAll = flag(arguments, u"dotAll", false);
    regExp->unicode = flag(arguments, u"unicode", false);
    re2::RE2::Options options;
    options.set_case_sensitive(regExp->caseSensitive);
    options.set_dot_nl(regExp->dotAll);
    // Compile errors are reported through the FormatException below, so RE2 need not log them as
    // well.
    options.set_log_errors(false);
    // In RE2's default syntax multi-line matching is switched on inside the pattern. The "(?m)"
    // prefix captures nothing, so group numbers stay as the program wrote them.
    const std::string pattern =
        (regExp->multiLine ? std::string("(?m)") : std::string()) + re2Pattern(regExp->pattern);
    auto compiled = std::make_shared<re2::RE2>(pattern, options);
    if (!compiled->ok())
        context.fail("FormatException",
                     QStringLiteral("Invalid regular expression: ")
                         + QString::fromStdString(compiled->error()) + u'\n' + regExp->pattern);
    regExp->compiled = std::move(compiled);
    return Value::ofNative(std::move(regExp));
}

// The result of nativeAs is dereferenced unchecked, so self must hold a RegExpValue, as it does
// for functions reached through the RegExp rows.
const RegExpValue &regExpOf(const Value &self)
{
    return *self.nativeAs<RegExpValue>();
}

// Searches in UTF-8 and returns positions in UTF-16 units. The start must lie between 0 and
// text.size(), both included, because it indexes byteAt without a check. With all false the search
// ends after the first match.
std::vector<PatternMatch> regExpMatches(LibraryContext &context,
                                        const RegExpValue &regExp,
                                        const QString &text,
                                        qsizetype start,
                                        bool all)
{
    const Utf8Text utf8(text);
    const re2::RE2 &re = *regExp.compiled;
    // RE2 doesn't count the whole match among the capturing groups; the extra slot holds it as
    // group 0.
    const int groups = re.NumberOfCapturingGroups() + 1;
    std::vector<re2::StringPiece> pieces(static_cast<std::size_t>(groups));
    std::vector<PatternMatch> matches;
    std::size_t at = utf8.byteAt[std::size_t(start)];
    const re2::StringPiece input(utf8.bytes);
    // The end itself is a valid start, so an empty match can be found there. An empty pattern on
    // "ab" matches at 0, 1 and 2, then at becomes 3 and the loop ends.
    while (at <= utf8.bytes.size()) {
        context.checkAbort();
        // The full input is passed with an offset instead of a shortened text, so ^ and \b still
        // take account of what precedes the offset.
        if (!re.Match(input, at, utf8.bytes.size(), re2::RE2::UNANCHORED, pieces.data(), groups))
            break;
        PatternMatch match;
        for (const re2::StringPiece &piece : pieces) {
            // A null piece is a group that took no part, unlike one that matched an empty text.
            // For (a)|(b) on "b", group 1 is stored as -1, -1, which groupText turns into null.
            if (!piece.data()) {
                match.groups.emplace_back(-1, -1);
                continue;
            }
            // The pieces point into utf8.bytes, so subtracting pointers gives byte offsets, and
            // unitAt turns both ends into units. For \d on "é1", bytes 2 to 3 become units 1 to 2.
            const auto begin = std::size_t(piece.data() - input.data());
            match.groups.emplace_back(utf8.unitAt[begin], utf8.unitAt[begin + piece.size()]);
        }
        const auto matchEnd = std::size_t(pieces[0].data() - input.data()) + pieces[0].size();
        matches.push_back(std::move(match));
        if (!all)
            break;
        // Checked after each match, so an endless-looking list of results is stopped while it
        // grows and not once it is complete.
        context.checkCollectionSize(matches.size());
        // After an empty match the next search starts one character on.
        at = pieces[0].empty() ? matchEnd + 1 : matchEnd;
        // Never inside a code point.
        while (at < utf8.bytes.size()
               && (static_cast<unsigned char>(utf8.bytes[at]) & 0xC0) == 0x80)
            ++at;
    }
    return matches;
}

// Finds the pattern as literal text, without overlaps: "aa" in "aaaa" gives 0 to 2 and 2 to 4.
// Positions are already UTF-16 units, so no conversion is needed.
std::vector<PatternMatch> stringMatches(
    LibraryContext &context, const QString &pattern, const QString &text, qsizetype start, bool all)
{
    std::vector<PatternMatch> matches;
    for (qsizetype at = start; at <= text.size();) {
        const qsizetype found = text.indexOf(pattern, at);
        if (found < 0)
            break;
        // A plain String has no capturing groups, so the match carries group 0 alone.
        matches.push_back(PatternMatch{{{found, found + pattern.size()}}});
        if (!all)
            break;
        context.checkAbort();
        context.checkCollectionSize(matches.size());
        // An empty pattern must still advance by one unit, or indexOf would find the same place
        // forever.
        at = found + std::max<qsizetype>(pattern.size(), 1);
    }
    return matches;
}

// The search stops at the first match, since one is enough for the answer.
Value hasMatch(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    if (arguments[0].kind != Kind::String)
        failType(context, arguments[0], QStringLiteral("String"));
    return Value::ofBool(
        !regExpMatches(context, regExpOf(self), arguments[0].string(), 0, false).empty());
}

Value firstMatch(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    if (arguments[0].kind != Kind::String)
        failType(context, arguments[0], QStringLiteral("String"));
    const QString &text = arguments[0].string();
    auto matches = regExpMatches(context, regExpOf(self), text, 0, false);
    // Passing self on lets the match report its RegExp and lets matchValue read the group names
    // from it.
    return matches.empty() ? Value::null() : matchValue(self, text, std::move(matches[0]));
}

Value stringMatch(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    if (arguments[0].kind != Kind::String)
        failType(context, arguments[0], QStringLiteral("String"));
    const QString &text = arguments[0].string();
    const auto matches = regExpMatches(context, regExpOf(self), text, 0, false);
    if (matches.empty())
        return Value::null();
    // Cuts the text out directly without building a match value: \d+ on "ab12" covers 2 to 4 and
    // gives "12".
    return Value::ofString(text.mid(matches[0].start(), matches[0].end() - matches[0].start()));
}

// The matches are all computed before the list is returned, so the cost of the whole search falls
// on this call.
Value allMatches(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    if (arguments[0].kind != Kind::String)
        failType(context, arguments[0], QStringLiteral("String"));
    const QString &text = arguments[0].string();
    qsizetype start = 0;
    if (arguments.size() > 1) {
        const std::int64_t index = intArgument(context, arguments[1], "start");
        // A start equal to the length is allowed because an empty match can sit there. The check
        // must come before regExpMatches, which uses start as an index.
        if (index < 0 || index > text.size())
            context.fail("RangeError",
                         QStringLiteral("Value not in range: ") + QString::number(index));
        start = qsizetype(index);
    }
    std::vector<Value> matches;
    for (PatternMatch &match : regExpMatches(context, regExpOf(self), text, start, true))
        matches.push_back(matchValue(self, text, std::move(match)));
    return makeList(std::move(matches), typeNamed(u"RegExpMatch"));
}

Value patternText(LibraryContext &, const Value &self, const Arguments &)
{
    return Value::ofString(regExpOf(self).pattern);
}

Value isMultiLine(LibraryContext &, const Value &self, const Arguments &)
{
    return Value::ofBool(regExpOf(self).multiLine);
}

Value isCaseSensitive(LibraryContext &, const Value &self, const Arguments &)
{
    return Value::ofBool(regExpOf(self).caseSensitive);
}

Value isDotAll(LibraryContext &, const Value &self, const Arguments &)
{
    return Value::ofBool(regExpOf(self).dotAll);
}

const MatchValue &matchOf(const Value &self)
{
    return *self.nativeAs<MatchValue>();
}

// Common path of group, groups and namedGroup, so all three share one range check and one
// treatment of groups that took no part.
Value groupText(LibraryContext &context, const MatchValue &match, const Value &index)
{
    const std::int64_t group = intArgument(context, index, "group");
    // The stored groups include group 0, so a pattern with two capturing groups accepts 0, 1 and
    // 2.
    if (group < 0 || group >= std::int64_t(match.match.groups.size()))
        context.fail("RangeError", QStringLiteral("Value not in range: ") + QString::number(group));
    const auto [begin, end] = match.match.groups[std::size_t(group)];
    return begin < 0 ? Value::null() : Value::ofString(match.input.mid(begin, end - begin));
}

Value group(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    return groupText(context, matchOf(self), arguments[0]);
}

// Texts follow the order of the requested indexes, and a repeated index repeats its text. Elements
// can be null where a group took no part.
Value groups(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    std::vector<Value> texts;
    for (const Value &index : elementsOf(context, arguments[0]))
        texts.push_back(groupText(context, matchOf(self), index));
    return makeList(std::move(texts), typeNamed(u"String", true));
}

Value namedGroup(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const MatchValue &match = matchOf(self);
    if (arguments[0].kind != Kind::String)
        failType(context, arguments[0], QStringLiteral("String"));
    const auto found = match.names.find(arguments[0].string());
    // An unknown name is an error, while a known name whose group took no part gives null through
    // groupText.
    if (found == match.names.end())
        context.fail("ArgumentError",
                     QStringLiteral("Not a capture group name: ") + arguments[0].string());
    return groupText(context, match, Value::ofInt(found->second));
}

Value groupNames(LibraryContext &, const Value &self, const Arguments &)
{
    std::vector<Value> names;
    // The map is sorted by name, so (?<b>x)(?<a>y) lists a before b, whatever their order in the
    // pattern.
    for (const auto &entry : matchOf(self).names)
        names.push_back(Value::ofString(entry.first));
    return makeList(std::move(names), typeNamed(u"String"));
}

// Group 0 is stored but not counted, so a match of a plain String reports 0.
Value groupCount(LibraryContext &, const Value &self, const Arguments &)
{
    return Value::ofInt(std::int64_t(matchOf(self).match.groups.size()) - 1);
}

Value matchStart(LibraryContext &, const Value &self, const Arguments &)
{
    return Value::ofInt(matchOf(self).match.start());
}

Value matchEnd(LibraryContext &, const Value &self, const Arguments &)
{
    return Value::ofInt(matchOf(self).match.end());
}

Value matchInput(LibraryContext &, const Value &self, const Arguments &)
{
    return Value::ofString(matchOf(self).input);
}

Value matchPattern(LibraryContext &, const Value &self, const Arguments &)
{
    return matchOf(self).pattern;
}

} // namespace
} // namespace regexps

// Single entry for both kinds of pattern. The start is passed on unchecked, so callers must keep
// it between 0 and text.size(). Any other value ends in failType, which must not return because no
// result follows it.
std::vector<PatternMatch> findMatches(
    LibraryContext &context, const Value &pattern, const QString &text, qsizetype start, bool all)
{
    if (pattern.kind == Value::Kind::String)
        return regexps::stringMatches(context, pattern.string(), text, start, all);
    if (const auto *regExp = pattern.nativeAs<regexps::RegExpValue>())
        return regexps::regExpMatches(context, *regExp, text, start, all);
    failType(context, pattern, QStringLiteral("Pattern"));
}

// The text must be the one that was searched, since the positions in match refer to it.
Value matchValue(const Value &pattern, const QString &text, PatternMatch match)
{
    auto value = std::make_shared<regexps::MatchValue>();
    value->pattern = pattern;
    value->input = text;
    value->match = std::move(match);
    if (const auto *regExp = pattern.nativeAs<regexps::RegExpValue>()) {
        // RE2 gives the names as UTF-8 with their group numbers. They are converted once here so
        // that namedGroup can look them up with the program's own string.
        for (const auto &[name, index] : regExp->compiled->NamedCapturingGroups())
            value->names.emplace(QString::fromStdString(name), index);
    }
    return Value::ofNative(std::move(value));
}

// Match and RegExpMatch have separate rows that point to the same functions, and "[]" is a second
// name for group. A member meant for both kinds of match has to be entered twice.
LibraryRows regExpRows()
{
    using namespace regexps;
    return {
        .methods = {{u"RegExp", u"hasMatch", hasMatch},
                    {u"RegExp", u"firstMatch", firstMatch},
                    {u"RegExp", u"allMatches", allMatches},
                    {u"RegExp", u"stringMatch", stringMatch},
                    {u"RegExpMatch", u"group", group},
                    {u"RegExpMatch", u"[]", group},
                    {u"RegExpMatch", u"groups", groups},
                    {u"RegExpMatch", u"namedGroup", namedGroup},
                    {u"Match", u"group", group},
                    {u"Match", u"[]", group},
                    {u"Match", u"groups", groups}},
        .getters = {{u"RegExp", u"pattern", patternText},
                    {u"RegExp", u"isMultiLine", isMultiLine},
                    {u"RegExp", u"isCaseSensitive", isCaseSensitive},
                    {u"RegExp", u"isDotAll", isDotAll},
                    {u"RegExpMatch", u"groupCount", groupCount},
                    {u"RegExpMatch", u"groupNames", groupNames},
                    {u"RegExpMatch", u"start", matchStart},
                    {u"RegExpMatch", u"end", matchEnd},
                    {u"RegExpMatch", u"input", matchInput},
                    {u"RegExpMatch", u"pattern", matchPattern},
                    {u"Match", u"groupCount", groupCount},
                    {u"Match", u"start", matchStart},
                    {u"Match", u"end", matchEnd},
                    {u"Match", u"input", matchInput},
                    {u"Match", u"pattern", matchPattern}},
        .functions = {{u"RegExp", newRegExp}},
        .constants = {},
    };
}

} // namespace tavrolo::interpreter::internal
