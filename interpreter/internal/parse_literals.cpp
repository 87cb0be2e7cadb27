// Number and string literals: escapes, adjacent strings and interpolations.

#include "interpreter/internal/parser.h"
#include "interpreter/runtime.h"
#include "interpreter/tokenizer.h"

#include <limits>

namespace tavrolo::interpreter::internal {
namespace {

// Returns 0 to 15, or -1 for any other character, so callers test for a negative result before
// they combine digits. For 'b' the sum is 'b' - 'a' + 10 = 11.
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// ASCII only, and `$` is no name character, so `$a$b` reads as two names. A digit counts only
// after the first character: `$a1` names `a1`, while `$1` names nothing and ends in the error for
// a bare `$`.
bool isInterpolatedNameChar(QChar c, bool first)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_'
           || (!first && u >= '0' && u <= '9');
}

} // namespace

Node *Parser::parseNumber()
{
    const Token &token = peek();
    const QStringView text = textOf(token);
    ++m_pos;
    // Hex is settled before the double test because `e` is also a hex digit: `0xE1` would
    // otherwise be taken for a number with an exponent.
    const bool hex = text.startsWith(u"0x") || text.startsWith(u"0X");
    if (!hex && (text.contains(u'.') || text.contains(u'e') || text.contains(u'E'))) {
        Node *literal = make(NodeKind::DoubleLiteral, token);
        literal->text = text.toString();
        literal->doubleValue = text.toDouble();
        return literal;
    }
    Node *literal = make(NodeKind::IntLiteral, token);
    literal->text = text.toString();
    bool ok = false;
    if (hex) {
        // Up to 64 bits, read as two's complement as Dart does.
        const quint64 value = text.sliced(2).toULongLong(&ok, 16);
        // The cast keeps the bit pattern, so `0xFFFFFFFFFFFFFFFF` becomes -1. More than 64 bits
        // leaves `ok` false and fails below.
        literal->intValue = static_cast<std::int64_t>(value);
    } else {
        const quint64 value = text.toULongLong(&ok, 10);
        constexpr quint64 largest = std::numeric_limits<std::int64_t>::max();
        // 9223372036854775808 is one more than the largest int64, yet it is the magnitude of the
        // smallest. It is let through here with the smallest value stored and TrueValue set as a
        // marker; 9223372036854775809 is refused. The sum is unsigned, so it does not overflow.
        if (ok && value == largest + 1) {
            literal->intValue = std::numeric_limits<std::int64_t>::min();
            literal->flags |= TrueValue;
        } else {
            ok = ok && value <= largest;
            literal->intValue = static_cast<std::int64_t>(value);
        }
    }
    // Either branch may have stored a meaningless value by now; the throw keeps such a node from
    // reaching the caller.
    if (!ok)
        failAt(token, QStringLiteral("Integer literal is too large"));
    return literal;
}

Node *Parser::parseString()
{
    // Held by value, since parsing an interpolation swaps m_tokens while this token is still
    // needed for the nodes and the error below.
    const Token first = peek();
    Node *interpolation = make(NodeKind::StringInterpolation, first);
    // Adjacent literals such as 'a' 'b' feed one node, so its children follow source order across
    // the tokens.
    while (peek().kind == TokenKind::String) {
        const Token token = peek();
        ++m_pos;
        parseStringParts(interpolation, token);
    }
    // A literal counts against the cap of one string as the string a run makes does.
    const qsizetype maxLength = RunLimits{}.maxStringBytes / qsizetype(sizeof(char16_t));
    // Counted in UTF-16 units, hence the division of the byte cap by two. An interpolated
    // expression adds 0 because its length is unknown here: 'ab$x' 'cd' counts 4.
    qsizetype length = 0;
    for (const Node *part : interpolation->children)
        length += part->kind == NodeKind::StringPart ? part->text.size() : 0;
    if (length > maxLength)
        failAt(first, stringCapMessage(RunLimits{}));
    // Literal text only: one literal with the joined text.
    for (const Node *part : interpolation->children) {
        // One child that is not text keeps the whole node an interpolation. An empty string has no
        // children at all, so it passes this loop and becomes a StringLiteral with empty text.
        if (part->kind != NodeKind::StringPart)
            return interpolation;
    }
    Node *literal = make(NodeKind::StringLiteral, first);
    for (const Node *part : interpolation->children)
        literal->text += part->text;
    // The runtime value is built once here from the joined text and hangs on the node.
    literal->literal = std::make_shared<StringValue>(StringValue{literal->text});
    return literal;
}

// Appends the pieces of one string token to `interpolation`. It walks m_source by absolute offsets
// instead of the token's own text, so each node and error gets its place in the whole source.
void Parser::parseStringParts(Node *interpolation, const Token &token)
{
    const QStringView text = textOf(token);
    const bool raw = text.startsWith(u'r');
    const int quoteAt = raw ? 1 : 0;
    const QChar quote = text[quoteAt];
    // The length test comes first: it keeps the two quotes of an empty string from counting as a
    // triple quote, and it guards the two index reads after it.
    const bool triple =
        text.size() >= quoteAt + 6 && text[quoteAt + 1] == quote && text[quoteAt + 2] == quote;
    const int delimiter = triple ? 3 : 1;
    // For r'ab' at offset 10, `i` is 10 + 1 + 1 = 12 and `end` is 15 - 1 = 14, so the loop reads
    // exactly `a` and `b`.
    int i = token.offset + quoteAt + delimiter;
    const int end = token.end() - delimiter;
    if (triple) {
        // A multi-line string starts after its first line break when only blanks precede it.
        int j = i;
        while (j < end && (m_source[j] == u' ' || m_source[j] == u'\t'))
            ++j;
        if (j < end && m_source[j] == u'\r')
            ++j;
        // Only a line feed moves `i`. If other text comes first, the blanks skipped by `j` stay
        // part of the string.
        if (j < end && m_source[j] == u'\n')
            i = j + 1;
    }
    QString literal;
    int literalStart = i;
    // Turns the pending text into a StringPart. Empty text gives no node, so '$a$b' yields two
    // children with nothing between them. It reads literalStart, so callers flush first and move
    // literalStart afterwards.
    auto flush = [&] {
        if (literal.isEmpty())
            return;
        Node *part =
            make(NodeKind::StringPart, Token{TokenKind::String, TokenRole::None, literalStart, 0});
        part->text = literal;
        interpolation->children.push_back(part);
        literal.clear();
    };
    auto failEscape = [&](int at) {
        failAt(Token{TokenKind::String, TokenRole::None, at, 1},
               QStringLiteral("Invalid escape sequence"));
    };
    while (i < end) {
        const QChar c = m_source[i];
        if (c == u'\\' && !raw) {
            // A backslash as the last character has nothing after it; the null character stands
            // for that and is refused in the default case.
            const QChar e = i + 1 < end ? m_source[i + 1] : QChar();
            const int escapeAt = i;
            i += 2;
            switch (e.unicode()) {
            case 'n':
                literal += u'\n';
                break;
            case 'r':
                literal += u'\r';
                break;
            case 't':
                literal += u'\t';
                break;
            case 'b':
                literal += u'\b';
                break;
            case 'f':
                literal += u'\f';
                break;
            case 'v':
                literal += u'\v';
                break;
            case 'x': {
                // Both digits must lie before `end`, or both count as bad. `\x41` gives 4 * 16 + 1
                // = 65, the letter A.
                const int high = i + 1 < end ? hexValue(m_source[i]) : -1;
                const int low = i + 1 < end ? hexValue(m_source[i + 1]) : -1;
                if (high < 0 || low < 0)
                    failEscape(escapeAt);
                literal += QChar(char16_t(high * 16 + low));
                i += 2;
                break;
            }
            case 'u': {
                char32_t code = 0;
                int digits = 0;
                if (i < end && m_source[i] == u'{') {
                    ++i;
                    // The loop may take a seventh digit, which is how the test below notices that
                    // there are too many. Seven hex digits are 28 bits, so `code` cannot overflow
                    // before that.
                    while (i < end && m_source[i] != u'}' && digits <= 6) {
                        const int digit = hexValue(m_source[i++]);
                        if (digit < 0)
                            failEscape(escapeAt);
                        code = code * 16 + char32_t(digit);
                        ++digits;
                    }
                    if (i >= end || digits == 0 || digits > 6)
                        failEscape(escapeAt);
                    ++i;
                } else {
                    for (; digits < 4; ++digits) {
                        const int digit = i < end ? hexValue(m_source[i]) : -1;
                        if (digit < 0)
                            failEscape(escapeAt);
                        code = code * 16 + char32_t(digit);
                        ++i;
                    }
                }
                if (code > 0x10FFFF)
                    failEscape(escapeAt);
                literal += QString::fromUcs4(&code, 1);
                break;
            }
            default:
                if (e.isNull())
                    failEscape(escapeAt);
                // `\r\n` after a backslash is one line break.
                literal += e;
            }
            continue;
        }
        // `close` lies just past the `}`. For `${a}` at offset 5 it is 9, so the expression runs
        // from 7 up to, but not including, 8.
        if (c == u'$' && !raw && i + 1 < end && m_source[i + 1] == u'{') {
            const int close = interpolationEnd(m_source, i + 1, end);
            if (close < 0)
                failAt(Token{TokenKind::String, TokenRole::None, i, 1},
                       QStringLiteral("Unterminated string interpolation"));
            // The text before the expression has to be pushed first, or the children would be out
            // of order.
            flush();
            interpolation->children.push_back(parseInterpolation(i + 2, close - 1));
            i = close;
            literalStart = i;
            continue;
        }
        if (c == u'$' && !raw && i + 1 < end && isInterpolatedNameChar(m_source[i + 1], true)) {
            // The condition above has already checked the first character by the stricter rule, so
            // this scan may admit digits from the start.
            int j = i + 1;
            while (j < end && isInterpolatedNameChar(m_source[j], false))
                ++j;
            flush();
            const Token nameToken{TokenKind::Identifier, TokenRole::None, i + 1, j - i - 1};
            const QStringView name = textOf(nameToken);
            // `$this` must become a This node; as an Identifier it would be looked up as a
            // variable.
            Node *value = make(name == u"this" ? NodeKind::This : NodeKind::Identifier, nameToken);
            if (value->kind == NodeKind::Identifier)
                value->name = name.toString();
            interpolation->children.push_back(value);
            i = j;
            literalStart = i;
            continue;
        }
        if (c == u'$' && !raw)
            failAt(Token{TokenKind::String, TokenRole::None, i, 1},
                   QStringLiteral("A '$' in a string starts an interpolation; write '\\$'"));
        literal += c;
        ++i;
    }
    flush();
}

// Parses the source range with this same parser over a temporary token list. m_depth is not reset,
// so nesting inside an interpolation counts on top of the nesting around it.
Node *Parser::parseInterpolation(int begin, int end)
{
    auto tokens = tokenizeRange(m_source, begin, end, m_tree.libraryUri());
    if (!tokens)
        throw CompileFailure{tokens.error()};
    // A single token is just the end token, which means `${}` or blanks alone.
    if (tokens->size() == 1)
        failAt(tokens->front(), QStringLiteral("An interpolation needs an expression"));
    // m_closing and m_pos are indices into m_tokens, so the three are put aside and restored
    // together. matchBrackets() must run again because the old matches say nothing about the new
    // tokens.
    Tokens outer = std::move(m_tokens);
    std::vector<int> outerClosing = std::move(m_closing);
    const std::size_t outerPosition = m_pos;
    m_tokens = std::move(*tokens);
    m_pos = 0;
    matchBrackets();
    Node *expression = parseExpression();
    // Tokens left after one whole expression, as in `${a b}`, are an error at the first of them.
    if (peek().kind != TokenKind::End)
        failUnexpected("'}'");
    m_tokens = std::move(outer);
    m_closing = std::move(outerClosing);
    m_pos = outerPosition;
    return expression;
}

} // namespace tavrolo::interpreter::internal
