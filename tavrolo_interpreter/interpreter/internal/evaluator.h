#pragma once

#include "tavrolo_interpreter/interpreter/program.h"
#include "tavrolo_interpreter/interpreter/runtime.h"
#include "tavrolo_interpreter/interpreter/value.h"

#include <QHash>

#include <vector>

namespace tavrolo::interpreter {

/// Locals of one block, captured by reference by the closures made in it.
struct Scope
{
    std::shared_ptr<Scope> parent;
    std::vector<std::pair<QString, Value>> variables;

    Value *find(const QString &name);
    void define(const QString &name, Value value);
};

namespace internal {

/// A value thrown by the program, with the stack where it was thrown.
struct ThrownValue
{
    Value value;
    QStringList stackTrace;
};

/// Ends the run: not catchable by the program.
struct RunEnded
{
    RuntimeError error;
};

enum class BinaryOp : std::uint8_t {
    Unknown,
    Add,
    Subtract,
    Multiply,
    Divide,
    Truncate,
    Modulo,
    Less,
    Greater,
    LessOrEqual,
    GreaterOrEqual,
    Equal,
    NotEqual,
    And,
    Or,
    Xor,
    ShiftLeft,
    ShiftRight,
    ShiftRightUnsigned,
    LogicalAnd,
    LogicalOr,
    IfNull,
};

[[nodiscard]] BinaryOp binaryOpOf(QStringView text);

/// The tree-walking evaluator of one run.
class Evaluator final
{
public:
    Evaluator(const Program &program, const RunLimits &limits);
    ~Evaluator();
    Evaluator(const Evaluator &) = delete;
    Evaluator &operator=(const Evaluator &) = delete;

    Value
    callTopLevel(const QString &uri, const QString &name, const std::vector<Value> &arguments);

private:
    enum class Flow { Normal, Return, Break, Continue };

    struct Frame
    {
        QString function;
        QString libraryUri;
        int line = 0;
        int column = 0;
    };

    struct Library
    {
        std::shared_ptr<const SyntaxTree> tree;
        QHash<QString, const Node *> functions;
        QHash<QString, const Node *> variables;
        QHash<QString, const Node *> variableTypes;
        QHash<QString, Value> globals;
        QHash<QString, bool> initialising;
    };

    // statements
    Flow execute(const Node *statement, const std::shared_ptr<Scope> &scope);
    Flow executeBlock(const Node *block, const std::shared_ptr<Scope> &scope);
    Flow executeLoop(const Node *loop, const std::shared_ptr<Scope> &scope, const QString &label);
    Flow executeTry(const Node *statement, const std::shared_ptr<Scope> &scope);
    Flow executeSwitch(const Node *statement, const std::shared_ptr<Scope> &scope);
    bool loopContinues(Flow &flow, const QString &label);
    void declareVariables(const Node *variables, const std::shared_ptr<Scope> &scope);

    // expressions
    Value evaluate(const Node *expression, const std::shared_ptr<Scope> &scope);
    Value evaluateCollection(const Node *literal,
                             const std::shared_ptr<Scope> &scope,
                             const Node *declaredType);
    void addElement(const Node *element, const std::shared_ptr<Scope> &scope, Value &collection);
    Value evaluateIndex(const Node *expression, const std::shared_ptr<Scope> &scope);
    Value assignIndex(const Node *assignment, const std::shared_ptr<Scope> &scope);
    Flow executeForIn(const Node *loop, const std::shared_ptr<Scope> &scope, const QString &label);
    void checkCollectionSize(std::size_t size) const;
    static RuntimeType runtimeTypeOf(const Node *type);
    Value evaluateBinary(const Node *expression, const std::shared_ptr<Scope> &scope);
    Value evaluateAssignment(const Node *expression, const std::shared_ptr<Scope> &scope);
    Value evaluateIncrement(const Node *expression, const std::shared_ptr<Scope> &scope);
    Value evaluateCall(const Node *call, const std::shared_ptr<Scope> &scope);
    Value
    evaluateLibraryCall(const QString &name, const std::vector<Value> &arguments, const Node *at);
    Value readName(const Node *identifier, const std::shared_ptr<Scope> &scope);
    void writeName(const Node *identifier, const std::shared_ptr<Scope> &scope, Value value);
    Value applyOperator(BinaryOp op, const Value &left, const Value &right, const Node *at);
    Value applyToOther(BinaryOp op, const Value &left, const Value &right, const Node *at);
    bool condition(const Node *expression, const std::shared_ptr<Scope> &scope);
    Value
    initialValue(const Node *type, const Node *declarator, const std::shared_ptr<Scope> &scope);

    // calls
    Value invoke(const FunctionValue &function,
                 const std::vector<Value> &positional,
                 const std::vector<std::pair<QString, Value>> &named,
                 const Node *at);
    Value globalValue(Library &library, const QString &name, const Node *at);
    Value functionValue(const Library &library, const Node *function);
    Value closureOver(const Node *function, const std::shared_ptr<Scope> &scope);

    // errors and limits
    void checkAbort() const;
    Value cappedString(QString text) const;
    [[noreturn]] void failStringCap() const;
    QString typeText(const Node *type) const;
    void place(const Node *node);
    [[noreturn]] void throwValue(Value value) const;
    [[noreturn]] void throwError(const char *className, const QString &message) const;
    [[nodiscard]] QStringList stackTrace() const;
    [[nodiscard]] bool matches(const Value &value, const Node *type) const;

    std::vector<Library> m_libraries;
    Library *m_current = nullptr;
    RunLimits m_limits;
    std::vector<Frame> m_frames;
    Value m_returned;
    QString m_jumpLabel;
    // The value a catch clause is handling, for `rethrow`.
    std::vector<ThrownValue> m_handling;
    // Scopes closures captured: a closure kept in the scope it captured is a cycle, broken when
    // the run ends.
    std::vector<std::weak_ptr<Scope>> m_captured;
};

} // namespace internal
} // namespace tavrolo::interpreter
