#pragma once

#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace tavrolo::interpreter {

struct StringValue;

// The children of each kind, in order ("?" may be null; "*" any number):
//   CompilationUnit   declarations*                 (directives first)
//   Import            -                             name: the URI, text: the prefix or empty
//   Class             type parameters (TypeParameter)*, members*; superclass in `type`
//   Enum              EnumValue*                    name
//   Function          Parameter*, body?             name; return type in `type`; body is a
//                                                   Block or an ExpressionBody
//   Constructor       Parameter*, Initializer*, body?  name: the class, text: the named part;
//                                                   a redirection in `type` ... see below
//   Field, Variable   VariableDeclarator*          declared type in `type`
//   VariableDeclarator initializer?                name
//   Parameter         default?                      name; type in `type`
//   Initializer       value                         name: the field, or "this"/"super" for a
//                                                   call whose arguments are the children
//   TypeParameter     -                             name; bound in `type`
//   NamedType         type arguments*               name (`a.B` kept whole)
//   FunctionType      return type?, Parameter*
//   Block             statements*
//   ExpressionBody    expression
//   VariableStatement VariableDeclarator*           declared type in `type`
//   LocalFunction     Function
//   ExpressionStatement expression
//   If                condition, then, else?
//   For               initializer?, condition?, updates*   body in `body`
//   ForIn             VariableStatement or Identifier, iterable   body in `body`
//   While, DoWhile    condition                     body in `body`
//   Switch            subject, SwitchCase*
//   SwitchCase        label expressions*, statements*   count of labels in `count`;
//                                                   Default flag for `default:`
//   Try               Block, CatchClause*, finally Block?
//   CatchClause       Block                         `type` the `on` type, name/text the
//                                                   exception and stack names
//   Return            value?
//   Break, Continue   -                             name: the label
//   Labeled           statement                     name
//   Assert            condition, message?
//   Rethrow, Empty    -
//   literals          -                             text: the literal's text; Int in
//                                                   intValue, Double in doubleValue,
//                                                   String's parts as children for
//                                                   StringInterpolation
//   StringInterpolation (StringPart or expression)*
//   ListLiteral, SetOrMapLiteral  elements*         type arguments in `type` (a
//                                                   NamedType holding them)
//   MapEntry          key, value
//   Spread            expression                    NullAware for `...?`
//   CollectionIf      condition, then, else?
//   CollectionFor     like For or ForIn (ForIn flag), element in `body`
//   Identifier        -                             name; `binding` after resolution
//   This, Super       -
//   MemberAccess      target                        name; NullAware for `?.`
//   Index             target, index                 NullAware for `?[`
//   Call              callee, arguments*            type arguments in `type`
//   NamedArgument     value                         name
//   InstanceCreation  NamedType, arguments*         text: the named constructor; Const
//   Assignment        target, value                 text: the operator
//   Conditional       condition, then, else
//   Binary            left, right                   text: the operator
//   Prefix, Postfix   operand                       text: the operator
//   NullAssert        operand
//   Is, As            operand                       `type`; Negated for `is!`
//   Await, Throw      operand
//   Closure           Function
//   Cascade           target, sections*             each section an expression whose
//                                                   innermost target is CascadeTarget
//   CascadeTarget     -                             NullAware for `?..`
enum class NodeKind : std::uint8_t {
    CompilationUnit,
    Import,
    Class,
    Enum,
    EnumValue,
    Function,
    Constructor,
    Field,
    Variable,
    VariableDeclarator,
    Parameter,
    Initializer,
    TypeParameter,
    NamedType,
    FunctionType,
    Block,
    ExpressionBody,
    VariableStatement,
    LocalFunction,
    ExpressionStatement,
    If,
    For,
    ForIn,
    While,
    DoWhile,
    Switch,
    SwitchCase,
    Try,
    CatchClause,
    Return,
    Break,
    Continue,
    Labeled,
    Assert,
    Rethrow,
    Empty,
    NullLiteral,
    BoolLiteral,
    IntLiteral,
    DoubleLiteral,
    StringLiteral,
    StringPart,
    StringInterpolation,
    ListLiteral,
    SetOrMapLiteral,
    MapEntry,
    Spread,
    CollectionIf,
    CollectionFor,
    Identifier,
    This,
    Super,
    MemberAccess,
    Index,
    Call,
    NamedArgument,
    InstanceCreation,
    Assignment,
    Conditional,
    Binary,
    Prefix,
    Postfix,
    NullAssert,
    Is,
    As,
    Await,
    Throw,
    Closure,
    Cascade,
    CascadeTarget,
};

enum NodeFlag : std::uint32_t {
    Async = 1u << 0,
    Static = 1u << 1,
    Final = 1u << 2,
    Const = 1u << 3,
    Late = 1u << 4,
    Nullable = 1u << 5,
    Required = 1u << 6,
    NamedParameter = 1u << 7,
    OptionalPositional = 1u << 8,
    Getter = 1u << 9,
    Setter = 1u << 10,
    Factory = 1u << 11,
    Abstract = 1u << 12,
    NullAware = 1u << 13,
    FieldFormal = 1u << 14,
    SuperFormal = 1u << 15,
    Negated = 1u << 16,
    Default = 1u << 17,
    Operator = 1u << 18,
    ForInLoop = 1u << 19,
    Redirecting = 1u << 20,
    TrueValue = 1u << 21,
    /// Set by the resolution pass on a call's argument and on the index and value of an
    /// assignment to an index: the expression holds no assignment, increment, `await` or
    /// collection `for`, so evaluating it leaves every variable of its function's frame as it
    /// was (no closure reaches those).
    Steady = 1u << 22,
    /// Set by the resolution pass on a call by name of a top-level function of the same tree
    /// whose arguments bind straight into its frame: as many positional arguments as its
    /// `directArity`, none named.
    DirectCall = 1u << 23,
};

/// What a name refers to, as the resolution pass found it.
enum class Binding : std::uint8_t {
    Unresolved,
    Local,
    TopLevel,
    ClassMember,
    TypeParameter,
    ImportPrefix,
    Library,
};

struct Node
{
    NodeKind kind = NodeKind::Empty;
    std::uint32_t flags = 0;
    int offset = 0;
    int line = 0;
    int column = 0;
    int count = 0;
    Binding binding = Binding::Unresolved;
    // Set by the resolution pass for the evaluator:
    /// Where a local lives, for a name that refers to one and for a declaration
    /// (VariableDeclarator, Parameter, LocalFunction, CatchClause for its exception): a slot of
    /// the function's frame (hops -1), or an index in the scope `hops` scopes out from the
    /// current one. -1 for a name that is no variable (a type parameter).
    std::int32_t slot = -1;
    std::int32_t hops = -1;
    /// A CatchClause's stack trace name.
    std::int32_t stackSlot = -1;
    std::int32_t stackHops = -1;
    /// Block, loops, SwitchCase, CatchClause, Function, Constructor: the variables of the scope
    /// made for it at run time, which closures capture (0: no scope is made).
    std::int32_t scopeSize = 0;
    /// Function, Constructor, and a top-level or field VariableDeclarator: its frame's slots.
    std::int32_t frameSize = 0;
    /// Function: its count of parameters when a call by its name can bind the arguments straight
    /// into its frame (every parameter required and positional, parameter i in slot i, no scope
    /// on the heap, not async); -1 otherwise.
    std::int32_t directArity = -1;
    /// Binary, Assignment, Prefix, Postfix: the operator, decoded.
    std::uint8_t op = 0;
    /// NamedType: how a value is checked against it.
    std::uint8_t check = 0;
    /// MemberAccess: the core library's member of that name, -1 for none.
    std::int32_t member = -1;
    /// Identifier: the top-level function of this tree that it names.
    const Node *function = nullptr;
    QString name;
    QString text;
    /// StringLiteral: its text as the part of a string value, made once, which every evaluation
    /// of it shares.
    std::shared_ptr<StringValue> literal;
    std::int64_t intValue = 0;
    double doubleValue = 0;
    Node *type = nullptr;
    Node *body = nullptr;
    std::vector<Node *> children;

    [[nodiscard]] bool has(NodeFlag flag) const { return (flags & flag) != 0; }

    [[nodiscard]] Node *child(std::size_t i) const
    {
        return i < children.size() ? children[i] : nullptr;
    }
};

/// A parsed compilation unit: its nodes live as long as the tree.
class SyntaxTree final
{
public:
    SyntaxTree(QString libraryUri, QString source);

    [[nodiscard]] Node *make(NodeKind kind, int offset, int line, int column);

    [[nodiscard]] const QString &libraryUri() const { return m_libraryUri; }

    [[nodiscard]] const QString &source() const { return m_source; }

    [[nodiscard]] Node *root() const { return m_root; }

    void setRoot(Node *root) { m_root = root; }

private:
    QString m_libraryUri;
    QString m_source;
    // A deque keeps node addresses fixed and frees them without recursion.
    std::deque<Node> m_nodes;
    Node *m_root = nullptr;
};

} // namespace tavrolo::interpreter
