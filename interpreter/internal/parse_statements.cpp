// Statements: blocks, declarations, every loop, switch, try and the jumps.

#include "interpreter/internal/parser.h"

namespace tavrolo::interpreter::internal {

// Each mark comes before its expect, because mark writes to the current token and expect moves
// past it. The end check stops the loop on an unclosed block and names the missing brace.
Node *Parser::parseBlock()
{
    Node *block = make(NodeKind::Block, peek());
    mark(TokenRole::BlockOpen);
    expect("{");
    while (!is("}")) {
        if (peek().kind == TokenKind::End)
            failUnexpected("'}'");
        block->children.push_back(parseStatement());
    }
    mark(TokenRole::BlockClose);
    expect("}");
    return block;
}

// Tries the fixed forms by their first tokens, then a label, then a declaration, and falls back to
// an expression last. The order matters: a `{` here is a block, never a set or map literal. The
// guard bounds the recursion through nested statements.
Node *Parser::parseStatement()
{
    DepthGuard guard(*this);
    // A copy, because splitGreater can insert into m_tokens while a type is parsed, which would
    // leave a reference dangling.
    const Token start = peek();
    if (is("{"))
        return parseBlock();
    if (is("if"))
        return parseIf();
    if (is("for"))
        return parseFor();
    if (is("while"))
        return parseWhile();
    if (is("do"))
        return parseDoWhile();
    if (is("switch"))
        return parseSwitch();
    if (is("try"))
        return parseTry();
    if (is("yield"))
        failUnsupported(start, "yield");
    // Needs both words: a plain `await f();` passes on and is parsed as an expression.
    if (is("await") && is("for", 1))
        failAt(start, QStringLiteral("Unknown statement type: await for"));
    if (is(";")) {
        Node *empty = make(NodeKind::Empty, start);
        endStatement();
        return empty;
    }
    if (is("return")) {
        Node *result = make(NodeKind::Return, start);
        ++m_pos;
        // A bare `return;` leaves the node without children.
        if (!is(";"))
            result->children.push_back(parseExpression());
        endStatement();
        return result;
    }
    if (is("break") || is("continue")) {
        // The kind has to be read before the position moves past the word. Without a label the
        // name stays empty.
        Node *jump = make(is("break") ? NodeKind::Break : NodeKind::Continue, start);
        ++m_pos;
        if (isName())
            jump->name = expectName();
        endStatement();
        return jump;
    }
    if (is("rethrow")) {
        Node *rethrow = make(NodeKind::Rethrow, start);
        ++m_pos;
        endStatement();
        return rethrow;
    }
    if (is("assert")) {
        Node *assertion = make(NodeKind::Assert, start);
        ++m_pos;
        parseArguments(assertion);
        // parseArguments reads the same list as for a call, so the count is checked only
        // afterwards, and the error points back at `start`.
        if (assertion->children.empty() || assertion->children.size() > 2)
            failAt(start, QStringLiteral("An assertion takes a condition and an optional message"));
        endStatement();
        return assertion;
    }
    // The look-ahead to `:` tells `outer: for` from an expression that begins with a name. In `a:
    // b: while (c) {}` the recursion puts the second label inside the first.
    if (isName() && is(":", 1)) {
        Node *labeled = make(NodeKind::Labeled, start);
        labeled->name = expectName();
        mark(TokenRole::CaseLabelEnd);
        ++m_pos;
        labeled->children.push_back(parseStatement());
        return labeled;
    }
    // A null result has moved nothing, as only look-ahead ran before it, so the expression below
    // starts at the same token.
    if (Node *declaration = parseLocalDeclaration())
        return declaration;
    Node *statement = make(NodeKind::ExpressionStatement, start);
    statement->children.push_back(parseExpression());
    endStatement();
    return statement;
}

// A local variable or function, or null when the statement is none.
Node *Parser::parseLocalDeclaration()
{
    if ((is("var") || is("final") || is("const")) && (is("(", 1) || is("[", 1) || is("{", 1)))
        failUnsupported(peek(), "pattern");
    // One of these words settles that a variable follows. Only without them does look-ahead have
    // to tell a declaration from an expression.
    const bool modified = is("var") || is("final") || is("const") || is("late");
    if (!modified && startsFunctionDeclaration()) {
        Node *local = make(NodeKind::LocalFunction, peek());
        Node *function = make(NodeKind::Function, peek());
        // Errors carry m_declaration, so it is put back after the nested function; later errors
        // then name the enclosing declaration again.
        const QString declaration = m_declaration;
        parseFunctionRest(function);
        m_declaration = declaration;
        local->children.push_back(function);
        return local;
    }
    if (!modified && !startsVariableDeclaration())
        return nullptr;
    const std::uint32_t flags = parseModifiers();
    accept("var");
    Node *type = nullptr;
    // A name directly followed by one of these tokens is the variable itself. `final x = 1` has a
    // null type, while in `final int x = 1` a second name follows `int`, so `int` is parsed as the
    // type.
    if (!(isName() && (is("=", 1) || is(";", 1) || is(",", 1) || is("in", 1))))
        type = parseType();
    Node *variables = parseVariables(NodeKind::VariableStatement, type, flags);
    endStatement();
    return variables;
}

// The children are the condition, the statement and, if present, the else branch. In `if (a) if
// (b) x; else y;` the inner call sees the `else` first and takes it.
Node *Parser::parseIf()
{
    Node *statement = make(NodeKind::If, peek());
    ++m_pos;
    expect("(");
    statement->children.push_back(parseExpression());
    if (is("case"))
        failUnsupported(peek(), "pattern");
    expect(")");
    statement->children.push_back(parseStatement());
    if (accept("else"))
        statement->children.push_back(parseStatement());
    return statement;
}

// Fills the head in one of two layouts. A for-in has the variable and the iterated expression. The
// classic form has the initializer, the condition and then the updates, with null for an absent
// initializer or condition, so updates always begin at index 2; `for (;;)` gives two nulls.
Node *Parser::parseForLoopParts(Node *loop)
{
    expect("(");
    const bool modified = is("var") || is("final");
    // Where the loop variable's name would stand after an optional type: 1 for `int x in`, 2 for
    // `final int x in`. skipType gives -1 when no type can be read, which the `nameAt > 0` test
    // below rules out.
    const int nameAt = modified ? (isName(1) && is("in", 2) ? 1 : skipType(1)) : skipType(0);
    const bool forIn = (isName(0) && is("in", 1))
                       || (nameAt > 0 && isName(nameAt) && is("in", nameAt + 1))
                       || (modified && isName(1) && is("in", 2));
    if (forIn) {
        loop->flags |= ForInLoop;
        // A bare name declares nothing, so it becomes an Identifier node rather than a
        // VariableStatement.
        if (isName() && is("in", 1)) {
            Node *variable = make(NodeKind::Identifier, peek());
            variable->name = expectName();
            loop->children.push_back(variable);
        } else {
            const std::uint32_t flags = parseModifiers();
            accept("var");
            // With `in` next, the current token is the variable's name and there is no type to
            // read.
            Node *type = is("in", 1) ? nullptr : parseType();
            loop->children.push_back(parseVariables(NodeKind::VariableStatement, type, flags));
        }
        expect("in");
        loop->children.push_back(parseExpression());
        expect(")");
        return loop;
    }
    if (is(";")) {
        loop->children.push_back(nullptr);
    } else if (modified || is("const") || startsVariableDeclaration()) {
        const std::uint32_t flags = parseModifiers();
        accept("var");
        Node *type = isName() && (is("=", 1) || is(";", 1) || is(",", 1)) ? nullptr : parseType();
        loop->children.push_back(parseVariables(NodeKind::VariableStatement, type, flags));
    } else {
        loop->children.push_back(parseExpression());
    }
    expect(";");
    loop->children.push_back(is(";") ? nullptr : parseExpression());
    expect(";");
    // The test at the top also admits a trailing comma, as in `i++, )`. Without a comma the loop
    // stops, and the expect below reports whatever is not `)`.
    while (!is(")")) {
        loop->children.push_back(parseExpression());
        if (!accept(","))
            break;
    }
    expect(")");
    return loop;
}

Node *Parser::parseFor()
{
    Node *loop = make(NodeKind::For, peek());
    ++m_pos;
    parseForLoopParts(loop);
    // Only the parsed head tells the two loops apart, so the node starts as For and its kind
    // changes here.
    if (loop->has(ForInLoop))
        loop->kind = NodeKind::ForIn;
    loop->body = parseStatement();
    return loop;
}

Node *Parser::parseWhile()
{
    Node *loop = make(NodeKind::While, peek());
    ++m_pos;
    expect("(");
    loop->children.push_back(parseExpression());
    expect(")");
    loop->body = parseStatement();
    return loop;
}

// The body is read before the condition, yet both land where parseWhile puts them: the body in
// `body`, the condition as the first child.
Node *Parser::parseDoWhile()
{
    Node *loop = make(NodeKind::DoWhile, peek());
    ++m_pos;
    loop->body = parseStatement();
    expect("while");
    expect("(");
    loop->children.push_back(parseExpression());
    expect(")");
    endStatement();
    return loop;
}

// The first child is the value switched on; each later one is a group of labels that share their
// statements.
Node *Parser::parseSwitch()
{
    Node *statement = make(NodeKind::Switch, peek());
    ++m_pos;
    expect("(");
    statement->children.push_back(parseExpression());
    expect(")");
    mark(TokenRole::BlockOpen);
    expect("{");
    while (!is("}")) {
        Node *group = make(NodeKind::SwitchCase, peek());
        // Without this check a statement before the first label would form a group with no label.
        // Later groups begin at a label or not at all, since the statement loop below ends only
        // there or at `}`.
        if (!is("case") && !is("default"))
            failUnexpected("'case' or 'default'");
        while (is("case") || is("default")) {
            if (accept("default")) {
                group->flags |= Default;
            } else {
                ++m_pos;
                group->children.push_back(parseExpression());
                // `count` tells where the labels end among the children: `case 1: case 2: f();`
                // has a count of 2 and three children. `default` adds no child, only the flag.
                ++group->count;
                if (!is(":"))
                    failUnsupported(peek(), "pattern");
            }
            mark(TokenRole::CaseLabelEnd);
            expect(":");
        }
        while (!is("case") && !is("default") && !is("}")) {
            if (peek().kind == TokenKind::End)
                failUnexpected("'}'");
            group->children.push_back(parseStatement());
        }
        statement->children.push_back(group);
    }
    mark(TokenRole::BlockClose);
    expect("}");
    return statement;
}

// The first child is the guarded block and the rest are the clauses; a `finally` block goes into
// `body`. In a clause, `type` stays null without `on`, `name` stays empty without `catch`, and
// `text` holds the stack trace name.
Node *Parser::parseTry()
{
    Node *statement = make(NodeKind::Try, peek());
    ++m_pos;
    statement->children.push_back(parseBlock());
    while (is("on") || is("catch")) {
        Node *clause = make(NodeKind::CatchClause, peek());
        if (accept("on"))
            clause->type = parseType();
        if (accept("catch")) {
            expect("(");
            clause->name = expectName("an exception name");
            if (accept(","))
                clause->text = expectName("a stack trace name");
            expect(")");
        }
        clause->children.push_back(parseBlock());
        statement->children.push_back(clause);
    }
    if (accept("finally"))
        statement->body = parseBlock();
    // A `try` with neither a clause nor `finally` is refused.
    if (statement->children.size() == 1 && !statement->body)
        failUnexpected("'catch', 'on' or 'finally'");
    return statement;
}

} // namespace tavrolo::interpreter::internal
