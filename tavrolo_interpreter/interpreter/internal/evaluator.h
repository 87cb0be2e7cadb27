#pragma once

#include "tavrolo_interpreter/interpreter/program.h"
#include "tavrolo_interpreter/interpreter/runtime.h"
#include "tavrolo_interpreter/interpreter/value.h"

#include <QHash>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace tavrolo::interpreter {

/// Locals of one block, captured by reference by the closures made in it.
struct Scope
{
    std::shared_ptr<Scope> parent;
    std::vector<std::pair<QString, Value>> variables;

    Value *find(const QString &name);
    void define(const QString &name, Value value);

    ~Scope();
};

namespace internal {

/// A class or enum of the program, with its members by name.
struct ClassInfo
{
    const Node *node = nullptr;
    QString name;
    QString libraryUri;
    const ClassInfo *superclass = nullptr;
    bool isEnum = false;
    QHash<QString, const Node *> methods;
    QHash<QString, const Node *> getters;
    QHash<QString, const Node *> setters;
    QHash<QString, const Node *> constructors;
    QHash<QString, const Node *> fieldTypes;
    // Instance fields in declaration order: a Field node each.
    std::vector<const Node *> fields;
    QHash<QString, const Node *> staticDeclarators;
    QHash<QString, const Node *> staticTypes;
    // Static fields are initialised at their first read, like top-level variables.
    mutable QHash<QString, Value> staticValues;
    std::vector<Value> enumValues;
};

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

/// The method name of a class's `operator -()`, apart from its binary `operator -`.
inline const QString unaryMinusName = QStringLiteral("unary-");

/// The tree-walking evaluator of one run.
class Evaluator final : public InstanceBehaviour
{
public:
    Evaluator(const Program &program, const RunLimits &limits);
    ~Evaluator() override;
    Evaluator(const Evaluator &) = delete;
    Evaluator &operator=(const Evaluator &) = delete;

    Value
    callTopLevel(const QString &uri, const QString &name, const std::vector<Value> &arguments);

    [[nodiscard]] bool declaresEquality(const Value &instance) const override;
    [[nodiscard]] bool equal(const Value &instance, const Value &other) override;
    [[nodiscard]] QString text(const Value &instance) override;

private:
    enum class Flow { Normal, Return, Break, Continue };

    struct Frame
    {
        QString function;
        QString libraryUri;
        int line = 0;
        int column = 0;
        const ClassInfo *owner = nullptr;
    };

    struct Library
    {
        std::shared_ptr<const SyntaxTree> tree;
        QHash<QString, const Node *> functions;
        QHash<QString, const Node *> variables;
        QHash<QString, const Node *> variableTypes;
        QHash<QString, Value> globals;
        QHash<QString, bool> initialising;
        QHash<QString, ClassInfo *> classes;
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
    /// `target[index]`, through the class's `operator []` for an instance.
    Value indexed(const Value &target, const Value &index, const Node *at);
    void storeIndex(const Value &target, const Value &index, const Value &value, const Node *at);
    /// `a[i] = v`, its compound forms and `a[i]++`: the target and index are evaluated once.
    Value assignIndex(const Node *assignment, const std::shared_ptr<Scope> &scope);
    Flow executeForIn(const Node *loop, const std::shared_ptr<Scope> &scope, const QString &label);
    void checkCollectionSize(std::size_t size) const;
    static RuntimeType runtimeTypeOf(const Node *type);
    Value evaluateBinary(const Node *expression, const std::shared_ptr<Scope> &scope);
    Value evaluateAssignment(const Node *expression, const std::shared_ptr<Scope> &scope);
    Value evaluateIncrement(const Node *expression, const std::shared_ptr<Scope> &scope);
    /// Appends the arguments among `node`'s children from `first` on.
    void addArguments(const Node *node,
                      std::size_t first,
                      const std::shared_ptr<Scope> &scope,
                      std::vector<Value> &positional,
                      std::vector<std::pair<QString, Value>> &named);
    Value evaluateCall(const Node *call, const std::shared_ptr<Scope> &scope);
    Value evaluateLibraryCall(const QString &name,
                              const std::vector<Value> &arguments,
                              const std::vector<std::pair<QString, Value>> &named,
                              const Node *at);
    Value readName(const Node *identifier, const std::shared_ptr<Scope> &scope);
    void writeName(const Node *identifier, const std::shared_ptr<Scope> &scope, Value value);
    Value applyOperator(BinaryOp op, const Value &left, const Value &right, const Node *at);
    Value applyToOther(BinaryOp op, const Value &left, const Value &right, const Node *at);
    /// Dart's `==`: an instance's `operator ==` when its class declares one, never with null.
    bool equals(const Value &left, const Value &right, const Node *at);
    bool condition(const Node *expression, const std::shared_ptr<Scope> &scope);
    Value
    initialValue(const Node *type, const Node *declarator, const std::shared_ptr<Scope> &scope);

    // calls
    /// A program's function or a host function.
    Value invoke(const FunctionValue &function,
                 const std::vector<Value> &positional,
                 const std::vector<std::pair<QString, Value>> &named,
                 const Node *at);
    // Binds the parameters, then runs `beforeBody` (a constructor's initialisers) and the body.
    Value invokeWith(const FunctionValue &function,
                     const std::vector<Value> &positional,
                     const std::vector<std::pair<QString, Value>> &named,
                     const Node *at,
                     const std::function<void(const std::shared_ptr<Scope> &)> &beforeBody);
    Value callHost(const FunctionValue &function,
                   const std::vector<Value> &positional,
                   const std::vector<std::pair<QString, Value>> &named,
                   const Node *at);
    Value
    runBody(const Node *declaration, const Node *resultType, const std::shared_ptr<Scope> &scope);
    Value runAsync(const Node *declaration, const std::shared_ptr<Scope> &scope);
    /// Blocks the program's thread until the future completes or the abort flag is set.
    Value awaitFuture(const Value &value);
    Value globalValue(Library &library, const QString &name, const Node *at);
    Value functionValue(const Library &library, const Node *function);
    Value closureOver(const Node *function, const std::shared_ptr<Scope> &scope);

    // classes and instances
    void declareClasses();
    [[nodiscard]] const ClassInfo *classNamed(const QString &name) const;
    [[nodiscard]] const ClassInfo *classReferredBy(const Node *expression,
                                                   const std::shared_ptr<Scope> &scope) const;
    Value construct(const ClassInfo &type,
                    const QString &constructor,
                    const std::vector<Value> &positional,
                    const std::vector<std::pair<QString, Value>> &named,
                    const Node *at);
    void runConstructor(const ClassInfo &type,
                        const Node *constructor,
                        const Value &self,
                        const std::vector<Value> &positional,
                        const std::vector<std::pair<QString, Value>> &named,
                        const Node *at);
    std::optional<Value> property(const Value &target, const QString &name);
    Value getProperty(const Value &target, const QString &name, const Node *at);
    void setProperty(const Value &target, const QString &name, Value value, const Node *at);
    Value callMethod(const Value &target,
                     const QString &name,
                     const std::vector<Value> &positional,
                     const std::vector<std::pair<QString, Value>> &named,
                     const Node *at);
    Value staticMember(const ClassInfo &type, const QString &name, const Node *at);
    bool setStatic(const ClassInfo &type, const QString &name, const Value &value);
    Value methodValue(const Value &self, const ClassInfo &owner, const Node *method);
    /// `super.name`: the superclass's member, on this instance.
    Value superMember(const Node *access, const std::shared_ptr<Scope> &scope);
    Value evaluateMemberAccess(const Node *access, const std::shared_ptr<Scope> &scope);
    Value assignMember(const Node *assignment, const std::shared_ptr<Scope> &scope);
    Value readMember(const Node *identifier, const std::shared_ptr<Scope> &scope);
    bool writeMember(const Node *identifier, const std::shared_ptr<Scope> &scope, Value &value);
    Value evaluateCascade(const Node *cascade, const std::shared_ptr<Scope> &scope);
    /// Its text as `toString()` gives it, the program's own `toString` for its instances.
    QString textOf(const Value &value);
    [[nodiscard]] bool isInstanceOf(const Value &value, const QString &className) const;

    // declared types
    /// Dart's implicit cast of `value` to a declared `type`; an int literal `expression` in a
    /// double context is a double.
    Value implicitCast(const Node *type, Value value, const Node *expression);
    [[nodiscard]] bool isCheckedType(const Node *type) const;
    Value
    fieldValue(const ClassInfo &type, const QString &name, Value value, const Node *expression);

    // the core library's members (evaluate_library.cpp)
    friend class EvaluatorLibraryContext;
    std::optional<Value> callLibraryMember(const Value &target,
                                           const QString &name,
                                           const std::vector<Value> &positional,
                                           const std::vector<std::pair<QString, Value>> &named,
                                           const Node *at);
    std::optional<Value> readLibraryMember(const Value &target, const QString &name);
    /// A library function, constructor or static by its qualified name ("int.parse").
    std::optional<Value> callLibrary(const QString &name,
                                     const std::vector<Value> &positional,
                                     const std::vector<std::pair<QString, Value>> &named,
                                     const Node *at);
    std::optional<Value> readLibrary(const QString &name);
    std::optional<Value>
    applyLibraryOperator(const Node *at, const Value &left, const Value &right);

    // errors and limits
    void checkAbort() const;
    /// A new string of the program, its bytes counted.
    Value cappedString(QString text) const;
    /// Counts the bytes a collection, instance or closure holds now; ends the run when the live
    /// bytes of the program's values pass their cap.
    void account(const Value &value) const;
    [[noreturn]] void failMemory() const;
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
    std::shared_ptr<MemoryMeter> m_meter;
    std::vector<Frame> m_frames;
    Value m_returned;
    // The expression of the last `return`, for the int literal in a double context.
    const Node *m_returnedExpression = nullptr;
    QString m_jumpLabel;
    // The value a catch clause is handling, for `rethrow`.
    std::vector<ThrownValue> m_handling;
    // Scopes closures captured: a closure kept in the scope it captured is a cycle, broken when
    // the run ends.
    std::vector<std::weak_ptr<Scope>> m_captured;
    std::size_t m_pruneCapturedAt = 1024;
    std::deque<ClassInfo> m_classes;
    // Instances may hold each other in a cycle, broken when the run ends.
    std::vector<std::weak_ptr<InstanceValue>> m_instances;
    std::size_t m_pruneInstancesAt = 1024;
    std::vector<Value> m_cascades;
};

} // namespace internal
} // namespace tavrolo::interpreter
