// Types: named types with arguments, nullable marks and function types, and the look-ahead that
// tells a type from an expression.

#include "interpreter/internal/parser.h"

#include <utility>

namespace tavrolo::interpreter::internal {

// The flag reaches just the next parseType call, which clears it on entry, so type arguments and
// parameter types inside the tested type read `?` as usual.
Node *Parser::parseTestedType()
{
    m_typeInTest = true;
    return parseType();
}

// Judges by one token. In `x is int ? -1 : 1` the `-` counts as a start, so the `?` opens a
// conditional; in `x is int? && y` the `&&` does not, so the `?` belongs to the type.
bool Parser::startsExpression(int ahead) const
{
    const Token &token = peek(ahead);
    switch (token.kind) {
    case TokenKind::Identifier:
    case TokenKind::Number:
    case TokenKind::String:
        return true;
    case TokenKind::Keyword:
        return is("true", ahead) || is("false", ahead) || is("null", ahead) || is("this", ahead)
               || is("super", ahead) || is("new", ahead) || is("const", ahead) || is("throw", ahead)
               || is("switch", ahead) || is("await", ahead);
    case TokenKind::Operator:
        return is("(", ahead) || is("[", ahead) || is("{", ahead) || is("!", ahead)
               || is("-", ahead) || is("~", ahead) || is("++", ahead) || is("--", ahead)
               || is("<", ahead);
    default:
        return false;
    }
}

// Reads a named type, if there is one, and then wraps it once for each `Function(...)` that
// follows. In `int Function() Function()` the first function type becomes the return type of the
// second. A type that starts with `Function(` has a null return type.
Node *Parser::parseType()
{
    DepthGuard guard(*this);
    // `v is int ? a : b` is a conditional, as Dart reads it; `v is int? ? a : b` is not.
    const bool inTest = std::exchange(m_typeInTest, false);
    // A `?` judged to open a conditional is left unread for the caller.
    const auto nullableMark = [&] { return is("?") && !(inTest && startsExpression(1)); };
    if (is("("))
        failUnsupported(peek(), "record");
    Node *type = nullptr;
    if (!startsFunctionType(0)) {
        type = make(NodeKind::NamedType, peek());
        if (accept("void"))
            type->name = QStringLiteral("void");
        else
            type->name = expectName("a type");
        // A prefix is joined into the name, so `p.T` is one NamedType. The dot is taken only when
        // a name follows it.
        while (is(".") && isName(1)) {
            ++m_pos;
            type->name += u'.' + textOf(m_tokens[m_pos++]);
        }
        if (is("<"))
            parseTypeArguments(type);
        if (nullableMark()) {
            mark(TokenRole::NullableMark);
            ++m_pos;
            type->flags |= Nullable;
        }
    }
    int chain = 0;
    while (startsFunctionType(0)) {
        // The chain is a loop, so DepthGuard does not see it, but each turn makes the tree one
        // level deeper for the passes that recurse over it.
        deepen(chain);
        Node *function = make(NodeKind::FunctionType, peek());
        ++m_pos;
        function->type = type;
        if (is("<"))
            parseTypeParameters(function);
        parseParameters(function);
        if (nullableMark()) {
            mark(TokenRole::NullableMark);
            ++m_pos;
            function->flags |= Nullable;
        }
        type = function;
    }
    if (!type)
        failUnexpected("a type");
    return type;
}

Node *Parser::parseTypeArguments(Node *owner)
{
    mark(TokenRole::TypeArgumentOpen);
    expect("<");
    do {
        owner->children.push_back(parseType());
    } while (accept(","));
    // The split must come before the mark, so that the role lands on a single `>` and expect finds
    // a token of length one.
    splitGreater();
    mark(TokenRole::TypeArgumentClose);
    expect(">");
    return owner;
}

// `List<List<int>>` ends with one `>>` token: the first `>` closes the inner list here and the
// rest stays for the outer one.
void Parser::splitGreater()
{
    // Copied because the insert below may move the tokens. Only the first character is tested, so
    // `>>>` leaves `>>` for the next level to split. A `>>` at offset 20 becomes `>` at 20 and `>`
    // at 21.
    const Token token = peek();
    if (token.kind != TokenKind::Operator || token.length < 2 || textOf(token)[0] != u'>')
        return;
    Token first = token;
    first.length = 1;
    Token rest = token;
    rest.offset += 1;
    rest.length -= 1;
    m_tokens[m_pos] = first;
    m_tokens.insert(m_tokens.begin() + static_cast<std::ptrdiff_t>(m_pos) + 1, rest);
    // The brackets' matches past the split move one token on.
    m_closing.insert(m_closing.begin() + static_cast<std::ptrdiff_t>(m_pos) + 1, -1);
    for (int &closing : m_closing) {
        if (closing > int(m_pos))
            ++closing;
    }
}

// `Function` alone is an ordinary named type; only a following `(` or `<` makes it a function
// type.
bool Parser::startsFunctionType(int ahead) const
{
    return is("Function", ahead) && (is("(", ahead + 1) || is("<", ahead + 1));
}

// Expects `ahead` at the `<` and returns the index after the matching `>`, or -1 if this cannot be
// a list of types. Look-ahead may not split tokens, so `>>` counts as two: in `Map<int,
// List<int>>` the depth goes 1, 2, 0. It checks which tokens occur, not their grammar; `a < b + c`
// stops at the `+`.
int Parser::skipTypeArguments(int ahead) const
{
    int depth = 0;
    for (int i = ahead;; ++i) {
        const Token &token = peek(i);
        if (token.kind == TokenKind::End)
            return -1;
        const QStringView text = textOf(token);
        if (text == u"<") {
            ++depth;
        } else if (text.startsWith(u'>') && text.count(u'>') == text.size()) {
            depth -= static_cast<int>(text.size());
            if (depth == 0)
                return i + 1;
            if (depth < 0)
                return -1;
        } else if (!(isName(i) || text == u"," || text == u"." || text == u"?" || text == u"void"
                     || text == u"extends" || text == u"(" || text == u")")) {
            return -1;
        }
    }
}

// Follows the path of parseType without moving or building nodes, and returns the index after the
// type, or -1. For `int? x` that is 2. The caller still has to check what stands there.
int Parser::skipType(int ahead) const
{
    int i = ahead;
    if (!startsFunctionType(i)) {
        if (!isName(i) && !is("void", i))
            return -1;
        ++i;
        while (is(".", i) && isName(i + 1))
            i += 2;
        if (is("<", i)) {
            i = skipTypeArguments(i);
            if (i < 0)
                return -1;
        }
        if (is("?", i))
            ++i;
    }
    while (startsFunctionType(i)) {
        ++i;
        if (is("<", i)) {
            i = skipTypeArguments(i);
            if (i < 0)
                return -1;
        }
        if (!is("(", i))
            return -1;
        // Jumps over the whole parameter list by its matched bracket, without looking at the
        // parameters.
        const int close = matchingClose(i);
        if (close < 0)
            return -1;
        i = close + 1;
        if (is("?", i))
            ++i;
    }
    return i;
}

} // namespace tavrolo::interpreter::internal
