#pragma once

#include "interpreter/compile_error.h"
#include "interpreter/source_position.h"
#include "interpreter/syntax_tree.h"
#include "interpreter/token.h"

#include <QSet>

#include <string_view>

namespace tavrolo::interpreter::internal {

// How deep statements, expressions and types may nest: the parser and every pass over the tree
// recurse once a level.
inline constexpr int maxNesting = 256;

/// Thrown inside the parser and resolver; turned into a failed result at their boundary.
struct CompileFailure
{
    CompileError error;
};

/// The recursive-descent parser of one compilation unit. Tokens come without comments; the
/// parser notes the roles the formatter needs on them.
class Parser final
{
public:
    Parser(SyntaxTree &tree, Tokens tokens);

    Node *parseCompilationUnit();

    [[nodiscard]] const Tokens &tokens() const { return m_tokens; }

    // Shared with the sub-parsers of string interpolations.
    [[nodiscard]] Node *parseExpression();

private:
    friend class DepthGuard;

    // tokens
    [[nodiscard]] const Token &peek(int ahead = 0) const;
    [[nodiscard]] QStringView textOf(const Token &token) const;
    [[nodiscard]] bool is(std::string_view text, int ahead = 0) const;
    [[nodiscard]] bool isText(QStringView text, int ahead = 0) const;
    [[nodiscard]] bool isName(int ahead = 0) const;
    [[nodiscard]] bool adjacent(int ahead) const;
    bool accept(std::string_view text);
    const Token &expect(std::string_view text);
    QString expectName(const char *expected = "an identifier");
    [[noreturn]] void failUnexpected(const char *expected) const;
    [[noreturn]] void failAt(const Token &token, const QString &message) const;
    [[noreturn]] void failUnsupported(const Token &token, const char *construct) const;
    void mark(TokenRole role, int ahead = 0);
    Node *make(NodeKind kind, const Token &at);
    void deepen(int &chain) const;

    // declarations
    Node *parseTopLevel();
    Node *parseImport();
    Node *parseClass();
    Node *parseEnum();
    Node *parseMember(const QString &className);
    Node *parseConstructor(const QString &className, std::uint32_t flags);
    Node *parseFunctionRest(Node *function, const QString &className = {});
    void parseParameters(Node *owner);
    Node *parseParameter(std::uint32_t kindFlags);
    Node *parseFunctionBody(Node *function, bool allowAbstract);
    Node *parseVariables(NodeKind kind, Node *type, std::uint32_t flags);
    void skipAnnotations();
    std::uint32_t parseModifiers();
    [[nodiscard]] bool startsFunctionDeclaration(bool inClass = false) const;
    [[nodiscard]] bool functionNameAt(int i, bool inClass) const;
    [[nodiscard]] bool startsVariableDeclaration() const;

    // types
    Node *parseType();
    // The type after `is` or `as`: a `?` there that an expression follows opens a conditional.
    Node *parseTestedType();
    [[nodiscard]] bool startsExpression(int ahead) const;
    Node *parseTypeArguments(Node *owner);
    void parseTypeParameters(Node *owner);
    [[nodiscard]] int skipType(int ahead) const;
    [[nodiscard]] bool startsFunctionType(int ahead) const;
    [[nodiscard]] int skipTypeArguments(int ahead) const;
    [[nodiscard]] int matchingClose(int ahead) const;
    // Fills m_closing for the tokens now parsed.
    void matchBrackets();
    void splitGreater();

    // statements
    Node *parseStatement();
    Node *parseBlock();
    Node *parseIf();
    Node *parseFor();
    Node *parseWhile();
    Node *parseDoWhile();
    Node *parseSwitch();
    Node *parseTry();
    Node *parseLocalDeclaration();
    Node *parseForLoopParts(Node *loop);
    void endStatement();

    // expressions
    Node *parseExpressionWithoutCascade();
    Node *parseCascade(Node *target);
    Node *parseAssignment();
    Node *parseConditional();
    Node *parseBinary(int minimumPrecedence);
    [[nodiscard]] int binaryOperatorAt(int &length) const;
    Node *parseUnary();
    Node *parsePostfix(Node *operand);
    Node *parseSelector(Node *target, int &chain);
    Node *parsePrimary();
    Node *parseIdentifierOrCreation();
    Node *parseArguments(Node *call);
    Node *parseClosure();
    Node *parseList(Node *typeArguments, std::uint32_t flags);
    Node *parseSetOrMap(Node *typeArguments, std::uint32_t flags);
    Node *parseElement(bool inMap);
    Node *parseString();
    void parseStringParts(Node *interpolation, const Token &token);
    Node *parseInterpolation(int begin, int end);
    Node *parseNumber();
    [[nodiscard]] bool startsClosure() const;

    SyntaxTree &m_tree;
    QStringView m_source;
    SourcePositions m_positions;
    Tokens m_tokens;
    // For each opening bracket, the index of the bracket that closes it; -1 for none.
    std::vector<int> m_closing;
    std::size_t m_pos = 0;
    int m_depth = 0;
    // Set for the outermost type of an `is` or `as` test while it is parsed.
    bool m_typeInTest = false;
    QString m_declaration;
    // One text per distinct name, so that equal names share their characters.
    QSet<QString> m_names;
};

/// Counts one level of nesting for as long as it lives.
class DepthGuard final
{
public:
    DepthGuard(Parser &parser);
    ~DepthGuard();
    DepthGuard(const DepthGuard &) = delete;
    DepthGuard &operator=(const DepthGuard &) = delete;

private:
    Parser &m_parser;
};

} // namespace tavrolo::interpreter::internal
