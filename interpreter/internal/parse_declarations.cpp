// Directives, top-level declarations, classes, enums, functions and their parameters.

#include "interpreter/internal/parser.h"

namespace tavrolo::interpreter::internal {
namespace {

// The libraries a program may import; the core library is always there.
constexpr std::string_view importableLibraries[] = {"dart:math", "dart:convert", "dart:async"};

// The whole URI has to equal an entry, so `dart:math` passes while a file path, a package URI or
// `dart:core`, which is not listed, does not. The size goes along with the data because a
// string_view need not end in a null character.
bool isImportable(const QString &uri)
{
    for (const std::string_view library : importableLibraries) {
        if (uri == QLatin1StringView(library.data(), qsizetype(library.size())))
            return true;
    }
    return false;
}

} // namespace

Node *Parser::parseCompilationUnit()
{
    // parseTopLevel returns null for a `library` directive, which leaves no node in the tree, so
    // the result is tested before it is added. The other declarations are kept in source order.
    Node *unit = make(NodeKind::CompilationUnit, peek());
    while (true) {
        skipAnnotations();
        if (peek().kind == TokenKind::End)
            break;
        if (Node *declaration = parseTopLevel())
            unit->children.push_back(declaration);
    }
    return unit;
}

void Parser::skipAnnotations()
{
    while (is("@")) {
        ++m_pos;
        expectName();
        while (accept("."))
            expectName();
        // An annotation's arguments are stepped over by matching brackets and are not parsed. The
        // index from matchingClose counts from the current token: in `@A(1)` the `(` is 0 and the
        // `)` is 2, so three tokens are passed.
        if (is("(")) {
            const int close = matchingClose(0);
            if (close < 0)
                failUnexpected("')'");
            m_pos += static_cast<std::size_t>(close + 1);
        }
    }
}

Node *Parser::parseTopLevel()
{
    const Token start = peek();
    if (is("import"))
        return parseImport();
    if (is("library")) {
        ++m_pos;
        expectName();
        while (accept("."))
            expectName();
        endStatement();
        return nullptr;
    }
    if (is("("))
        failUnsupported(start, "record");
    if (is("part") || is("export"))
        failAt(start, QStringLiteral("Unsupported directive: ") + textOf(start).toString());
    if (is("mixin"))
        failUnsupported(start, "mixin");
    if (is("extension"))
        failUnsupported(start, "extension");
    if (is("typedef"))
        failUnsupported(start, "typedef");
    // `final` can open a variable as well, so these words lead to parseClass only when `class` is
    // one or two tokens on: `abstract base class A` qualifies, `final x = 1;` goes on to
    // parseModifiers. parseClass depends on this check, as its first loop runs until it meets
    // `class`.
    for (const char *modifier : {"abstract", "sealed", "base", "interface", "final"}) {
        if (is(modifier) && (is("class", 1) || is("class", 2)))
            return parseClass();
    }
    if (is("class"))
        return parseClass();
    if (is("enum"))
        return parseEnum();
    const std::uint32_t flags = parseModifiers();
    if (startsFunctionDeclaration()) {
        Node *function = make(NodeKind::Function, peek());
        function->flags = flags;
        return parseFunctionRest(function);
    }
    if ((flags & (Final | Const | Late)) || startsVariableDeclaration() || accept("var")) {
        Node *type = nullptr;
        // A name directly followed by `=`, `;` or `,` is the variable itself and has no type
        // before it. In `final x = 3` the type stays null; in `final int x = 3` the name `int` is
        // followed by `x`, so it is parsed as the type.
        if (!(isName() && (is("=", 1) || is(";", 1) || is(",", 1))))
            type = parseType();
        Node *variables = parseVariables(NodeKind::Variable, type, flags);
        endStatement();
        return variables;
    }
    failUnexpected("a declaration");
}

Node *Parser::parseImport()
{
    Node *import = make(NodeKind::Import, peek());
    ++m_pos;
    const Token uriToken = peek();
    // Only a string token may get past this test, because the next statement strips the quotes by
    // position: dart:math in quotes has 11 characters, and mid(1, 9) keeps the 9 between them.
    if (uriToken.kind != TokenKind::String)
        failUnexpected("a library URI");
    import->name = textOf(uriToken).mid(1, uriToken.length - 2).toString();
    if (!isImportable(import->name))
        failAt(uriToken,
               QStringLiteral("Library \"") + import->name
                   + QStringLiteral("\" cannot be imported"));
    ++m_pos;
    if (accept("as"))
        import->text = expectName();
    while (accept("show") || accept("hide")) {
        expectName();
        while (accept(","))
            expectName();
    }
    endStatement();
    return import;
}

std::uint32_t Parser::parseModifiers()
{
    std::uint32_t flags = 0;
    while (true) {
        if (is("static"))
            flags |= Static;
        else if (is("late"))
            flags |= Late;
        else if (is("final"))
            flags |= Final;
        else if (is("const"))
            flags |= Const;
        else if (is("abstract") || is("external") || is("covariant"))
            flags |= Abstract;
        else
            return flags;
        ++m_pos;
    }
}

// Looks ahead without consuming anything. The name is tried at the current token first, as in
// `main() {`, and then behind a return type: for `int f() {` skipType gives 1, and the name is
// looked for there.
bool Parser::startsFunctionDeclaration(bool inClass) const
{
    if (functionNameAt(0, inClass))
        return true;
    const int name = skipType(0);
    return name > 0 && functionNameAt(name, inClass);
}

// Whether a function's name (with `get`, `set` or `operator`) and its parameters start at `i`.
bool Parser::functionNameAt(int i, bool inClass) const
{
    if (is("operator", i) && peek(i + 1).kind == TokenKind::Operator)
        return inClass;
    // `get` can also be a function's own name. It introduces a getter only when a name and then a
    // body follow, or a `;` inside a class. In `get(int i) {` a `(` comes next, so the word falls
    // through to the plain name test below.
    if (is("get", i) && isName(i + 1)
        && (is("=>", i + 2) || is("{", i + 2) || is("async", i + 2) || (inClass && is(";", i + 2))))
        return true;
    if (is("set", i) && isName(i + 1) && is("(", i + 2))
        ++i;
    if (!isName(i))
        return false;
    ++i;
    if (is("<", i)) {
        i = skipTypeArguments(i);
        if (i < 0)
            return false;
    }
    if (!is("(", i))
        return false;
    const int close = matchingClose(i);
    if (close < 0)
        return true;
    // The token after the parameters decides. Outside a class `f(1);` is a call, so a `;` makes a
    // function only inside a class, where it ends a member without a body.
    return is("{", close + 1) || is("=>", close + 1) || is("async", close + 1)
           || is("sync", close + 1) || (inClass && is(";", close + 1));
}

bool Parser::startsVariableDeclaration() const
{
    // `await f;` is an expression statement, never a variable `f` of a type "await".
    if (is("await"))
        return false;
    const int i = skipType(0);
    return i > 0 && isName(i) && (is("=", i + 1) || is(";", i + 1) || is(",", i + 1));
}

// The caller has consumed the modifiers and stored their flags in the node; parsing starts at the
// return type, if there is one, and runs to the end of the body. An empty className stands for a
// function outside a class. It rules out the forms that only a class allows, and it makes
// m_declaration `f` instead of `C.f`.
Node *Parser::parseFunctionRest(Node *function, const QString &className)
{
    if (!functionNameAt(0, !className.isEmpty()))
        function->type = parseType();
    if ((is("get") || is("set")) && isName(1)) {
        function->flags |= is("get") ? Getter : Setter;
        ++m_pos;
    }
    if (accept("operator")) {
        function->flags |= Operator;
        const Token &op = peek();
        if (op.kind != TokenKind::Operator)
            failUnexpected("an operator");
        function->name = textOf(op).toString();
        ++m_pos;
        if (function->name == u"[" && accept("]"))
            function->name = accept("=") ? QStringLiteral("[]=") : QStringLiteral("[]");
    } else {
        function->name = expectName("a function name");
    }
    m_declaration = className.isEmpty() ? function->name : className + u'.' + function->name;
    if (is("<"))
        parseTypeParameters(function);
    if (!function->has(Getter))
        parseParameters(function);
    function->body = parseFunctionBody(function, true);
    return function;
}

// Type parameters share the owner's children with what is parsed later, the parameters of a
// function or the interfaces and members of a class. They come first, and code that walks the
// children has to tell them apart by kind.
void Parser::parseTypeParameters(Node *owner)
{
    mark(TokenRole::TypeArgumentOpen);
    expect("<");
    do {
        Node *parameter = make(NodeKind::TypeParameter, peek());
        parameter->name = expectName("a type parameter");
        if (accept("extends"))
            parameter->type = parseType();
        owner->children.push_back(parameter);
    } while (accept(","));
    splitGreater();
    mark(TokenRole::TypeArgumentClose);
    expect(">");
}

// Required, optional and named parameters end up in one flat list; the bracket group they stood in
// survives only as the flag given to parseParameter. A comma before a closing bracket is accepted,
// since the loops test for the bracket again after it.
void Parser::parseParameters(Node *owner)
{
    expect("(");
    while (!is(")")) {
        if (accept("[")) {
            while (!is("]")) {
                owner->children.push_back(parseParameter(OptionalPositional));
                if (!accept(","))
                    break;
            }
            expect("]");
        } else if (accept("{")) {
            while (!is("}")) {
                owner->children.push_back(parseParameter(NamedParameter));
                if (!accept(","))
                    break;
            }
            expect("}");
        } else {
            owner->children.push_back(parseParameter(0));
        }
        if (!accept(","))
            break;
    }
    expect(")");
}

Node *Parser::parseParameter(std::uint32_t kindFlags)
{
    skipAnnotations();
    Node *parameter = make(NodeKind::Parameter, peek());
    parameter->flags = kindFlags;
    if (accept("required"))
        parameter->flags |= Required;
    accept("covariant");
    if (accept("final"))
        parameter->flags |= Final;
    else
        accept("var");
    const bool formal = (is("this") || is("super")) && is(".", 1);
    // In `(a, b)` the `a` is followed by a comma, so it is a name without a type; in `(int a)`
    // another name follows, so `int` is parsed as the type. The `(` in the list covers `compare(a,
    // b)`, a function-typed parameter that gives no return type.
    if (!formal
        && !(isName()
             && (is(",", 1) || is(")", 1) || is("=", 1) || is("]", 1) || is("}", 1) || is(":", 1)
                 || is("(", 1))))
        parameter->type = parseType();
    // Tested again once the type is parsed: in `int this.x` the type comes first, so `formal`,
    // which looked at the first token, is false.
    if (is("this") || is("super")) {
        parameter->flags |= is("this") ? FieldFormal : SuperFormal;
        ++m_pos;
        expect(".");
    }
    // A function type's parameters may be types alone: `void Function(Map<String, int>?)`.
    const bool typeOnly = parameter->type && !(parameter->flags & (FieldFormal | SuperFormal))
                          && (is(",") || is(")") || is("]") || is("}"));
    if (typeOnly)
        return parameter;
    parameter->name = expectName("a parameter name");
    if (is("(")) {
        // The older form of a function-typed parameter: `int compare(a, b)`.
        Node *functionType = make(NodeKind::FunctionType, peek());
        functionType->type = parameter->type;
        parseParameters(functionType);
        if (accept("?"))
            functionType->flags |= Nullable;
        parameter->type = functionType;
    }
    if (is("=") || (is(":") && (kindFlags & NamedParameter))) {
        ++m_pos;
        parameter->children.push_back(parseExpression());
    }
    return parameter;
}

Node *Parser::parseFunctionBody(Node *function, bool allowMissing)
{
    if (is("sync") && is("*", 1))
        failAt(peek(), QStringLiteral("Unsupported function body type: sync*"));
    if (accept("async")) {
        if (is("*"))
            failAt(peek(-1), QStringLiteral("Unsupported function body type: async*"));
        function->flags |= Async;
    }
    // parseClosure passes a nameless node of kind Function, so it is the empty name that spares a
    // closure the `;`. In `f((a) => a, 1)` the body therefore ends before the comma, and the comma
    // is left to parseArguments.
    if (is("=>")) {
        Node *body = make(NodeKind::ExpressionBody, peek());
        ++m_pos;
        body->children.push_back(parseExpression());
        // A closure's expression body ends with the expression; a declaration's with `;`.
        if (function->kind != NodeKind::Closure && !function->name.isEmpty())
            endStatement();
        return body;
    }
    if (is("{"))
        return parseBlock();
    if (allowMissing && is(";")) {
        endStatement();
        return nullptr;
    }
    failUnexpected("a function body");
}

Node *Parser::parseVariables(NodeKind kind, Node *type, std::uint32_t flags)
{
    Node *variables = make(kind, peek());
    variables->type = type;
    variables->flags = flags;
    do {
        Node *declarator = make(NodeKind::VariableDeclarator, peek());
        declarator->name = expectName("a variable name");
        // Done before the initializer is parsed, so m_declaration already holds this name while
        // that expression is read. Fields leave it alone and keep the class name that parseMember
        // has set.
        if (m_depth == 0 && kind == NodeKind::Variable)
            m_declaration = declarator->name;
        if (is("=")) {
            mark(TokenRole::BinaryOperator);
            ++m_pos;
            declarator->children.push_back(parseExpression());
        }
        variables->children.push_back(declarator);
    } while (accept(","));
    return variables;
}

Node *Parser::parseClass()
{
    Node *type = make(NodeKind::Class, peek());
    while (!is("class")) {
        if (is("abstract"))
            type->flags |= Abstract;
        ++m_pos;
    }
    ++m_pos;
    type->name = expectName("a class name");
    m_declaration = type->name;
    if (is("<"))
        parseTypeParameters(type);
    if (accept("extends"))
        type->type = parseType();
    if (is("with"))
        failUnsupported(peek(), "mixin");
    if (accept("implements")) {
        do {
            type->children.push_back(parseType());
        } while (accept(","));
    }
    mark(TokenRole::BlockOpen);
    expect("{");
    while (!is("}")) {
        // A class left open would otherwise hand the end of the text to parseMember, and the
        // failure would not name the missing bracket.
        if (peek().kind == TokenKind::End)
            failUnexpected("'}'");
        type->children.push_back(parseMember(type->name));
    }
    mark(TokenRole::BlockClose);
    expect("}");
    return type;
}

Node *Parser::parseMember(const QString &className)
{
    skipAnnotations();
    const Token start = peek();
    if (accept("factory"))
        return parseConstructor(className, Factory);
    const bool constConstructor = is("const") && isText(className, 1) && (is("(", 2) || is(".", 2));
    if (constConstructor)
        ++m_pos;
    // The class's name can also be the type of a field or the return type of a method, as in `P
    // next;` or `P copy() {`. It begins a constructor only when `(` or `.name(` comes right after
    // it.
    if (isText(className) && (is("(", 1) || (is(".", 1) && isName(2) && is("(", 3))))
        return parseConstructor(className, constConstructor ? std::uint32_t(Const) : 0u);
    const std::uint32_t flags = parseModifiers();
    if (startsFunctionDeclaration(true)) {
        Node *method = make(NodeKind::Function, peek());
        method->flags = flags;
        return parseFunctionRest(method, className);
    }
    m_declaration = className;
    if ((flags & (Final | Const | Late | Static)) || startsVariableDeclaration() || accept("var")) {
        Node *type = nullptr;
        if (!(isName() && (is("=", 1) || is(";", 1) || is(",", 1))))
            type = parseType();
        Node *fields = parseVariables(NodeKind::Field, type, flags);
        endStatement();
        return fields;
    }
    // Reported at the member's first token, as modifiers may have been consumed since. The text is
    // cut to 40 characters to keep the message short when that token is long.
    failAt(start,
           QStringLiteral("Unexpected token '") + textOf(start).left(40).toString()
               + QStringLiteral("', expected a class member"));
}

Node *Parser::parseConstructor(const QString &className, std::uint32_t flags)
{
    Node *constructor = make(NodeKind::Constructor, peek());
    constructor->flags = flags;
    accept("const");
    constructor->name = expectName("a class name");
    if (constructor->name != className)
        failAt(peek(-1), QStringLiteral("A constructor must be named after its class"));
    if (accept("."))
        constructor->text = expectName("a constructor name");
    m_declaration = className;
    parseParameters(constructor);
    if ((flags & Factory) && accept("=")) {
        constructor->flags |= Redirecting;
        constructor->type = parseType();
        if (accept("."))
            constructor->text = expectName();
        endStatement();
        return constructor;
    }
    if (accept(":")) {
        do {
            Node *initializer = make(NodeKind::Initializer, peek());
            // `this` and `super` call another constructor only when `(` or `.name(` follows:
            // `this.named(1)` is such a call, while `this.x = 1` has `=` in place of the bracket
            // and goes to the last branch as a field initializer.
            if ((is("this") || is("super"))
                && (is("(", 1) || (is(".", 1) && isName(2) && is("(", 3)))) {
                initializer->name = textOf(peek()).toString();
                ++m_pos;
                if (accept("."))
                    initializer->text = expectName();
                parseArguments(initializer);
            } else if (is("assert")) {
                initializer->name = QStringLiteral("assert");
                ++m_pos;
                parseArguments(initializer);
            } else {
                if (accept("this"))
                    expect(".");
                initializer->name = expectName("a field name");
                mark(TokenRole::BinaryOperator);
                expect("=");
                initializer->children.push_back(parseConditional());
            }
            constructor->children.push_back(initializer);
        } while (accept(","));
    }
    constructor->body = parseFunctionBody(constructor, true);
    return constructor;
}

Node *Parser::parseEnum()
{
    Node *enumeration = make(NodeKind::Enum, peek());
    ++m_pos;
    enumeration->name = expectName("an enum name");
    m_declaration = enumeration->name;
    expect("{");
    while (!is("}")) {
        Node *value = make(NodeKind::EnumValue, peek());
        value->name = expectName("an enum value");
        // One of these tokens right after a value belongs to an enhanced enum, which is refused by
        // that name instead of as a stray token.
        if (is("(") || is(";") || is("<"))
            failUnsupported(peek(), "enhanced enum");
        enumeration->children.push_back(value);
        if (!accept(","))
            break;
    }
    if (is(";"))
        failUnsupported(peek(), "enhanced enum");
    expect("}");
    return enumeration;
}

} // namespace tavrolo::interpreter::internal
