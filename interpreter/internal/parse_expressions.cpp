// Expressions from assignments and cascades down to selectors and primaries.

#include "interpreter/internal/parser.h"

namespace tavrolo::interpreter::internal {
namespace {

constexpr std::string_view assignmentOperators[] = {
    "=", "*=", "/=", "~/=", "%=", "+=", "-=", "<<=", ">>=", ">>>=", "&=", "^=", "|=", "?\?="};

struct BinaryOperator
{
    std::string_view text;
    int precedence;
};

// Higher binds tighter; `is` and `as` sit at the relational level (5).
constexpr BinaryOperator binaryOperators[] = {
    {"??", 1},  {"||", 2}, {"&&", 3}, {"==", 4}, {"!=", 4}, {"<", 5},   {">", 5},
    {"<=", 5},  {">=", 5}, {"|", 6},  {"^", 7},  {"&", 8},  {"<<", 9},  {">>", 9},
    {">>>", 9}, {"+", 10}, {"-", 10}, {"*", 11}, {"/", 11}, {"~/", 11}, {"%", 11}};

constexpr int relationalPrecedence = 5;

bool isAssignable(const Node *node)
{
    return node->kind == NodeKind::Identifier || node->kind == NodeKind::MemberAccess
           || node->kind == NodeKind::Index;
}

} // namespace

Node *Parser::parseExpression()
{
    DepthGuard guard(*this);
    if (is("throw")) {
        Node *thrown = make(NodeKind::Throw, peek());
        ++m_pos;
        thrown->children.push_back(parseExpression());
        return thrown;
    }
    Node *expression = parseAssignment();
    if (is("..") || is("?.."))
        return parseCascade(expression);
    return expression;
}

// Leaves a following `..` to the caller. In `a..x = b..y = 2` the value of the first section ends
// at `b`, so `..y` becomes a second section on `a`; parseExpression would have attached it to `b`.
Node *Parser::parseExpressionWithoutCascade()
{
    DepthGuard guard(*this);
    if (is("throw")) {
        Node *thrown = make(NodeKind::Throw, peek());
        ++m_pos;
        thrown->children.push_back(parseExpressionWithoutCascade());
        return thrown;
    }
    return parseAssignment();
}

Node *Parser::parseAssignment()
{
    Node *target = parseConditional();
    for (const std::string_view op : assignmentOperators) {
        if (!is(op))
            continue;
        if (!isAssignable(target))
            failAt(peek(), QStringLiteral("Invalid assignment target"));
        Node *assignment = make(NodeKind::Assignment, peek());
        assignment->text = textOf(peek()).toString();
        mark(TokenRole::BinaryOperator);
        ++m_pos;
        // The right side is a full expression, which makes assignment group to the right: `a = b =
        // 3` becomes `a = (b = 3)`. It also takes a cascade with it, so `a = b..c()` assigns the
        // result of the cascade on `b`.
        assignment->children = {target, parseExpression()};
        return assignment;
    }
    return target;
}

// The first child is the receiver, and the others are the sections in source order. A section's
// tree ends in a CascadeTarget node that stands for the receiver, so the receiver's own subtree
// occurs once. `a..b = k..c()` gives three children: `a`, an assignment to member `b`, and a call
// of member `c`.
Node *Parser::parseCascade(Node *target)
{
    Node *cascade = make(NodeKind::Cascade, peek());
    cascade->children.push_back(target);
    while (is("..") || is("?..")) {
        Node *section = make(NodeKind::CascadeTarget, peek());
        if (is("?.."))
            section->flags |= NullAware;
        ++m_pos;
        int chain = 0;
        if (is("[")) {
            section = parseSelector(section, chain);
        } else {
            Node *access = make(NodeKind::MemberAccess, peek());
            access->name = expectName("a member name");
            access->children.push_back(section);
            section = access;
        }
        while (is(".") || is("?.") || is("(") || is("[") || is("!")) {
            Node *next = parseSelector(section, chain);
            // parseSelector hands back the same node when it takes nothing, as for a `!` with `=`
            // behind it. The loop condition still holds then, and without this exit the loop would
            // not end.
            if (next == section)
                break;
            section = next;
        }
        for (const std::string_view op : assignmentOperators) {
            if (!is(op))
                continue;
            Node *assignment = make(NodeKind::Assignment, peek());
            assignment->text = textOf(peek()).toString();
            mark(TokenRole::BinaryOperator);
            ++m_pos;
            assignment->children = {section, parseExpressionWithoutCascade()};
            section = assignment;
            break;
        }
        cascade->children.push_back(section);
    }
    return cascade;
}

Node *Parser::parseConditional()
{
    Node *condition = parseBinary(1);
    if (!is("?"))
        return condition;
    Node *conditional = make(NodeKind::Conditional, peek());
    mark(TokenRole::BinaryOperator);
    ++m_pos;
    Node *then = parseExpressionWithoutCascade();
    mark(TokenRole::TernaryColon);
    expect(":");
    // The last branch can itself be a conditional, so `a ? b : c ? d : e` groups as `a ? b : (c ?
    // d : e)`. Neither branch takes a cascade: in `a ? b : c..d()` the cascade applies to the
    // result of the whole conditional.
    conditional->children = {condition, then, parseExpressionWithoutCascade()};
    return conditional;
}

int Parser::binaryOperatorAt(int &length) const
{
    const Token &token = peek();
    if (token.kind != TokenKind::Operator)
        return 0;
    const QStringView text = textOf(token);
    for (const BinaryOperator &op : binaryOperators) {
        if (text == QLatin1StringView(op.text.data(), qsizetype(op.text.size()))) {
            length = static_cast<int>(op.text.size());
            return op.precedence;
        }
    }
    return 0;
}

// Climbs by precedence: the right operand is parsed with a minimum one higher than the operator's
// own, which makes equal operators group to the left. In `a - b - c` the right side asks for 11,
// stops at the second `-` (10), and the loop builds `(a - b) - c`. In `a + b * c` the `*` (11)
// meets that minimum and stays with `b`.
Node *Parser::parseBinary(int minimumPrecedence)
{
    Node *left = parseUnary();
    int chain = 0;
    while (true) {
        // `is` and `as` are words and therefore missing from the operator table, so their level is
        // tested here. In `a + b is C` the right side of `+` asks for 11 and leaves the `is`
        // alone, and the test applies to the sum. In `a == b is C` the minimum is 5, so `b is C`
        // is taken first.
        if (minimumPrecedence <= relationalPrecedence && (is("is") || is("as"))) {
            Node *test = make(is("is") ? NodeKind::Is : NodeKind::As, peek());
            mark(TokenRole::BinaryOperator);
            ++m_pos;
            if (test->kind == NodeKind::Is && is("!") && adjacent(0)) {
                test->flags |= Negated;
                ++m_pos;
            }
            test->type = parseTestedType();
            test->children.push_back(left);
            left = test;
            deepen(chain);
            continue;
        }
        int length = 0;
        const int precedence = binaryOperatorAt(length);
        if (precedence == 0 || precedence < minimumPrecedence)
            return left;
        Node *binary = make(NodeKind::Binary, peek());
        binary->text = textOf(peek()).toString();
        mark(TokenRole::BinaryOperator);
        ++m_pos;
        binary->children = {left, parseBinary(precedence + 1)};
        left = binary;
        // The tree grows down its left side in this loop without any recursion, so the added level
        // has to be counted separately.
        deepen(chain);
    }
}

// Prefix operators are gathered in a loop, so that a long run of them costs no recursion.
Node *Parser::parseUnary()
{
    std::vector<Node *> prefixes;
    int chain = 0;
    while (is("-") || is("!") || is("~") || is("++") || is("--") || is("await")) {
        Node *prefix = make(is("await") ? NodeKind::Await : NodeKind::Prefix, peek());
        if (prefix->kind == NodeKind::Prefix)
            prefix->text = textOf(peek()).toString();
        mark(TokenRole::PrefixOperator);
        ++m_pos;
        deepen(chain);
        prefixes.push_back(prefix);
    }
    // The prefixes will sit above the operand in the tree although they cost no recursion, so
    // their number is added to the depth while the operand is parsed and taken off again below.
    m_depth += chain;
    Node *operand = parsePrimary();
    // The smallest int is written as the negation of a literal one past the largest.
    if (operand->kind == NodeKind::IntLiteral && operand->has(TrueValue)) {
        // The last prefix gathered is the one next to the literal, and only a `-` there brings the
        // value into range. It is merged into the literal: the prefix is removed, the flag
        // cleared, and the position moved back to the minus sign, where the number now begins.
        if (prefixes.empty() || prefixes.back()->text != u"-")
            failAt(peek(-1), QStringLiteral("Integer literal is too large"));
        Node *minus = prefixes.back();
        prefixes.pop_back();
        operand->flags &= ~TrueValue;
        operand->offset = minus->offset;
        operand->line = minus->line;
        operand->column = minus->column;
    }
    operand = parsePostfix(operand);
    m_depth -= chain;
    // Applied from the innermost outwards: for `!-a` the list is `!`, `-`, so `-` receives `a`
    // first and `!` receives the result. Selectors are already part of the operand, so `-a.b`
    // negates the member.
    for (auto prefix = prefixes.rbegin(); prefix != prefixes.rend(); ++prefix) {
        if (((*prefix)->text == u"++" || (*prefix)->text == u"--") && !isAssignable(operand))
            failAt(peek(-1), QStringLiteral("Invalid increment target"));
        (*prefix)->children.push_back(operand);
        operand = *prefix;
    }
    return operand;
}

Node *Parser::parsePostfix(Node *operand)
{
    int chain = 0;
    while (true) {
        Node *next = parseSelector(operand, chain);
        if (next == operand)
            break;
        operand = next;
    }
    // At most one `++` or `--` is taken, after the last selector: `a.b[0]++` wraps the index
    // expression, which holds the member access.
    if (is("++") || is("--")) {
        if (!isAssignable(operand))
            failAt(peek(), QStringLiteral("Invalid increment target"));
        Node *postfix = make(NodeKind::Postfix, peek());
        postfix->text = textOf(peek()).toString();
        ++m_pos;
        postfix->children.push_back(operand);
        return postfix;
    }
    return operand;
}

// One selector after `target`, or `target` itself when none follows.
Node *Parser::parseSelector(Node *target, int &chain)
{
    if (is(".") || is("?.")) {
        // At the member's name, where a failure in it is reported.
        Node *access = make(NodeKind::MemberAccess, peek(1));
        if (is("?."))
            access->flags |= NullAware;
        ++m_pos;
        access->name = expectName("a member name");
        access->children.push_back(target);
        deepen(chain);
        return access;
    }
    // A `<` opens type arguments only if a whole list can be skipped and a `(` follows it, as in
    // `f<int>(3)`, where the skip ends at index 3. Otherwise it is left for parseBinary to read as
    // less-than.
    if (is("(") || (is("<") && skipTypeArguments(0) > 0 && is("(", skipTypeArguments(0)))) {
        const bool named =
            target->kind == NodeKind::Identifier || target->kind == NodeKind::MemberAccess;
        Node *call = make(NodeKind::Call, peek());
        // A call on a name takes over the name's position, so it is located at the function or
        // member and not at the bracket.
        if (named) {
            call->offset = target->offset;
            call->line = target->line;
            call->column = target->column;
        }
        call->children.push_back(target);
        if (is("<")) {
            call->type = make(NodeKind::NamedType, peek());
            parseTypeArguments(call->type);
        }
        parseArguments(call);
        deepen(chain);
        return call;
    }
    // The two tokens have to touch: `a?[0]` is a null-aware index, while `a ? [1] : [2]` stays a
    // conditional whose first branch is a list.
    if (is("[") || (is("?") && is("[", 1) && adjacent(1))) {
        Node *index = make(NodeKind::Index, peek());
        if (is("?")) {
            mark(TokenRole::NullableMark);
            ++m_pos;
            index->flags |= NullAware;
        }
        ++m_pos;
        index->children = {target, parseExpression()};
        expect("]");
        deepen(chain);
        return index;
    }
    if (is("!") && !is("=", 1)) {
        Node *assertion = make(NodeKind::NullAssert, peek());
        ++m_pos;
        assertion->children.push_back(target);
        deepen(chain);
        return assertion;
    }
    return target;
}

// Arguments are appended to the children the node already has: a Call holds its callee there, an
// InstanceCreation its type, and an Initializer nothing. Named and positional arguments keep their
// source order, and a name counts as a label only with `:` right after it.
Node *Parser::parseArguments(Node *call)
{
    expect("(");
    while (!is(")")) {
        if (isName() && is(":", 1)) {
            Node *named = make(NodeKind::NamedArgument, peek());
            named->name = expectName();
            mark(TokenRole::NamedColon);
            ++m_pos;
            named->children.push_back(parseExpression());
            call->children.push_back(named);
        } else {
            call->children.push_back(parseExpression());
        }
        if (!accept(","))
            break;
    }
    expect(")");
    return call;
}

bool Parser::startsClosure() const
{
    const int close = matchingClose(0);
    if (close < 0)
        return false;
    // The `*` is let through so that `(a) sync* {` still counts as a closure; parseFunctionBody
    // then refuses it with its own message.
    return is("=>", close + 1) || is("{", close + 1)
           || ((is("async", close + 1) || is("sync", close + 1))
               && (is("{", close + 2) || is("=>", close + 2) || is("*", close + 2)));
}

Node *Parser::parseClosure()
{
    Node *closure = make(NodeKind::Closure, peek());
    Node *function = make(NodeKind::Function, peek());
    parseParameters(function);
    function->body = parseFunctionBody(function, false);
    closure->children.push_back(function);
    return closure;
}

Node *Parser::parsePrimary()
{
    const Token start = peek();
    switch (start.kind) {
    case TokenKind::Number:
        return parseNumber();
    case TokenKind::String:
        return parseString();
    default:
        break;
    }
    if (is("true") || is("false")) {
        Node *literal = make(NodeKind::BoolLiteral, start);
        if (is("true"))
            literal->flags |= TrueValue;
        ++m_pos;
        return literal;
    }
    if (is("null") || is("this") || is("super")) {
        const NodeKind kind = is("null")   ? NodeKind::NullLiteral
                              : is("this") ? NodeKind::This
                                           : NodeKind::Super;
        ++m_pos;
        return make(kind, start);
    }
    // Brackets leave no node of their own. In `(a + b) * c` the grouping shows only in the shape
    // of the tree, with the sum as the left operand.
    if (is("(")) {
        if (startsClosure())
            return parseClosure();
        ++m_pos;
        Node *inner = parseExpression();
        if (is(","))
            failUnsupported(peek(), "record");
        expect(")");
        return inner;
    }
    if (is("["))
        return parseList(nullptr, 0);
    if (is("{"))
        return parseSetOrMap(nullptr, 0);
    if (is("<")) {
        Node *arguments = make(NodeKind::NamedType, start);
        parseTypeArguments(arguments);
        if (is("["))
            return parseList(arguments, 0);
        if (is("{"))
            return parseSetOrMap(arguments, 0);
        failUnexpected("'[' or '{'");
    }
    if (is("const") || is("new")) {
        const std::uint32_t flags = is("const") ? std::uint32_t(Const) : 0u;
        ++m_pos;
        if (is("[") || is("{") || is("<")) {
            Node *arguments = nullptr;
            if (is("<")) {
                arguments = make(NodeKind::NamedType, peek());
                parseTypeArguments(arguments);
            }
            return is("[") ? parseList(arguments, flags) : parseSetOrMap(arguments, flags);
        }
        Node *creation = make(NodeKind::InstanceCreation, start);
        creation->flags = flags;
        Node *type = make(NodeKind::NamedType, peek());
        type->name = expectName("a class name");
        if (is("<"))
            parseTypeArguments(type);
        if (accept("."))
            creation->text = expectName("a constructor name");
        creation->children.push_back(type);
        parseArguments(creation);
        return creation;
    }
    if (is("switch"))
        failUnsupported(start, "switch expression");
    if (is("throw")) {
        Node *thrown = make(NodeKind::Throw, start);
        ++m_pos;
        thrown->children.push_back(parseExpressionWithoutCascade());
        return thrown;
    }
    if (isName()) {
        Node *identifier = make(NodeKind::Identifier, start);
        identifier->name = expectName();
        return identifier;
    }
    failUnexpected("an expression");
}

Node *Parser::parseList(Node *typeArguments, std::uint32_t flags)
{
    Node *list = make(NodeKind::ListLiteral, peek());
    list->type = typeArguments;
    list->flags = flags;
    expect("[");
    while (!is("]")) {
        list->children.push_back(parseElement(false));
        if (!accept(","))
            break;
    }
    expect("]");
    return list;
}

// Whether the literal is a set or a map is not settled here. The node keeps the type arguments and
// the elements, some of which may be MapEntry nodes; `{}` has no elements at all.
Node *Parser::parseSetOrMap(Node *typeArguments, std::uint32_t flags)
{
    Node *literal = make(NodeKind::SetOrMapLiteral, peek());
    literal->type = typeArguments;
    literal->flags = flags;
    expect("{");
    while (!is("}")) {
        literal->children.push_back(parseElement(true));
        if (!accept(","))
            break;
    }
    expect("}");
    return literal;
}

Node *Parser::parseElement(bool inBraces)
{
    const Token start = peek();
    if (is("...") || is("...?")) {
        Node *spread = make(NodeKind::Spread, start);
        if (is("...?"))
            spread->flags |= NullAware;
        ++m_pos;
        spread->children.push_back(parseExpression());
        return spread;
    }
    if (is("if")) {
        DepthGuard guard(*this);
        Node *element = make(NodeKind::CollectionIf, start);
        ++m_pos;
        expect("(");
        element->children.push_back(parseExpression());
        expect(")");
        // The element after the condition may be another `if`, and that one takes a following
        // `else` first: in `if (c) if (d) a else b` the `else` belongs to `d`. There are three
        // children with an `else` and two without.
        element->children.push_back(parseElement(inBraces));
        if (accept("else"))
            element->children.push_back(parseElement(inBraces));
        return element;
    }
    if (is("for")) {
        DepthGuard guard(*this);
        Node *element = make(NodeKind::CollectionFor, start);
        ++m_pos;
        parseForLoopParts(element);
        element->body = parseElement(inBraces);
        return element;
    }
    if (is("await") && is("for", 1))
        failUnsupported(start, "await for");
    Node *value = parseExpression();
    // Only braces can hold entries. In a list the `:` is left standing, and the closing bracket
    // that parseList expects is then not found.
    if (!inBraces || !is(":"))
        return value;
    Node *entry = make(NodeKind::MapEntry, start);
    mark(TokenRole::NamedColon);
    ++m_pos;
    entry->children = {value, parseExpression()};
    return entry;
}

} // namespace tavrolo::interpreter::internal
