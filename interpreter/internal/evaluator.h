#pragma once

#include "interpreter/program.h"
#include "interpreter/runtime.h"
#include "interpreter/value.h"

#include <QHash>

#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace tavrolo::interpreter {

/// The locals of one block that closures capture, by the slots the resolution pass gave them;
/// made each time the block runs, as long as a closure made in it lives.
struct Scope
{
    std::shared_ptr<Scope> parent;
    std::vector<Value> variables;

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

/// How a value is checked against a declared type: a core type's check made at once, or the
/// whole implicit cast.
enum class TypeCheck : std::uint8_t { Full, None, Void, Int, Double, Num, String, Bool };

/// The positional arguments of a call.
using Positional = std::span<const Value>;
using Named = std::vector<std::pair<QString, Value>>;

/// The locals of the calls that are running: a frame's slots stay where they are while it runs.
class SlotStack final
{
public:
    struct Mark
    {
        std::size_t chunk;
        std::size_t used;
    };

    [[nodiscard]] Mark mark() const { return {m_chunk, m_used}; }

    /// `count` null slots.
    Value *push(std::size_t count)
    {
        if (m_chunk < m_chunks.size() && m_used + count <= m_chunks[m_chunk].size) {
            Value *cells = m_chunks[m_chunk].cells.get() + m_used;
            m_used += count;
            return cells;
        }
        return pushInNewChunk(count);
    }

    /// Gives back the slots pushed since `mark`, nulling them.
    [[gnu::always_inline]] void pop(Mark mark)
    {
        if (mark.chunk != m_chunk) {
            popAcross(mark);
            return;
        }
        while (m_used > mark.used)
            release(m_chunks[m_chunk].cells[--m_used]);
    }

private:
    struct Chunk
    {
        std::unique_ptr<Value[]> cells;
        std::size_t size = 0;
        // Where the chunk was cut when the next one began.
        std::size_t used = 0;
    };

    [[gnu::always_inline]] static void release(Value &cell)
    {
        // A number, a bool or null holds nothing to give back.
        if (cell.heap)
            cell = Value();
        else {
            cell.kind = Value::Kind::Null;
            cell.intValue = 0;
        }
    }

    // A pop back into an earlier chunk.
    void popAcross(Mark mark)
    {
        while (m_chunk > mark.chunk || m_used > mark.used) {
            if (m_chunk > mark.chunk && m_used == 0) {
                --m_chunk;
                m_used = m_chunks[m_chunk].used;
                continue;
            }
            release(m_chunks[m_chunk].cells[--m_used]);
        }
    }

    Value *pushInNewChunk(std::size_t count);

    std::vector<Chunk> m_chunks;
    std::size_t m_chunk = 0;
    std::size_t m_used = 0;
};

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
        // The texts live as long as the call: in the tree, its class or its function value.
        const QString *function;
        const QString *libraryUri;
        int line = 0;
        int column = 0;
        const ClassInfo *owner = nullptr;
    };

    // Where a running function keeps its locals, and its `this`.
    struct Context
    {
        Value *locals = nullptr;
        std::shared_ptr<Scope> scope;
        std::shared_ptr<void> self;
    };

    // Makes a scope of `size` variables the current one while it lives.
    class ScopeGuard;
    // A frame of `size` slots with no scope and no `this`, for an initialiser.
    class InitialiserFrame;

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

    /// The variable a name or declaration refers to, by the place the resolution pass gave it.
    Value &local(std::int32_t slot, std::int32_t hops)
    {
        if (hops < 0)
            return m_context.locals[slot];
        Scope *scope = m_context.scope.get();
        for (std::int32_t i = 0; i < hops; ++i)
            scope = scope->parent.get();
        return scope->variables[std::size_t(slot)];
    }

    Value &local(const Node *node) { return local(node->slot, node->hops); }

    /// A name of a variable in this call's frame, which no closure holds and only this
    /// function's own code can change.
    const Value *frameLocal(const Node *node) const
    {
        if (node->kind != NodeKind::Identifier || node->slot < 0 || node->hops >= 0)
            return nullptr;
        return &m_context.locals[node->slot];
    }

    // statements
    Flow execute(const Node *statement);
    Flow executeBlock(const Node *block);
    Flow executeStatements(const Node *block);
    Flow executeLoop(const Node *loop, const QString &label);
    Flow executeTry(const Node *statement);
    Flow executeSwitch(const Node *statement);

    [[gnu::always_inline]] bool loopContinues(Flow &flow, const QString &label)
    {
        if (flow == Flow::Normal)
            return true;
        if (flow == Flow::Break && (m_jumpLabel.isEmpty() || m_jumpLabel == label)) {
            m_jumpLabel.clear();
            flow = Flow::Normal;
            return false;
        }
        if (flow == Flow::Continue && (m_jumpLabel.isEmpty() || m_jumpLabel == label)) {
            m_jumpLabel.clear();
            flow = Flow::Normal;
        }
        return flow == Flow::Normal;
    }

    void declareVariables(const Node *variables);

    // expressions
    Value evaluate(const Node *expression);

    /// An operand: a direct call, as in `fib(n - 1) + fib(n - 2)`, made without going through
    /// evaluate().
    [[gnu::always_inline]] Value evaluateOperand(const Node *expression)
    {
        if (expression->kind == NodeKind::Call && expression->has(DirectCall) && m_directCalls)
            return callDirect(expression, expression->children[0]->function);
        return evaluate(expression);
    }

    /// The kinds of expression evaluate() does not take itself.
    Value evaluateOther(const Node *expression);
    // `a + b` where both are ints, without a call.
    static bool intFastPath(BinaryOp op, std::int64_t a, std::int64_t b, Value &result);
    /// An assignment or increment whose value is not used.
    void assignLocal(const Node *expression);

    /// Evaluates an expression whose value is not used: an assignment to a local copies none out.
    [[gnu::always_inline]] void discard(const Node *expression)
    {
        if (expression->kind == NodeKind::Assignment || expression->kind == NodeKind::Postfix
            || expression->kind == NodeKind::Prefix) {
            if (!changeNumberInPlace(expression))
                assignLocal(expression);
        } else {
            evaluate(expression);
        }
    }

    /// `i++`, `--i` or `sum += i` on a local that holds a number, with an operand read where it
    /// is, done inline: the turn of a counting loop makes no call for them. False, having done
    /// nothing, for every other case, which assignLocal takes.
    [[gnu::always_inline]] bool changeNumberInPlace(const Node *expression)
    {
        const Node *target = expression->children[0];
        if (target->kind != NodeKind::Identifier || target->slot < 0)
            return false;
        Value &variable = local(target);
        const auto op = BinaryOp(expression->op);
        if (expression->kind != NodeKind::Assignment) {
            // A prefix `-x` or `!x` has one character; only `++` and `--` have two.
            if (variable.kind != Value::Kind::Int || expression->text.size() != 2)
                return false;
            variable.intValue = std::int64_t(std::uint64_t(variable.intValue)
                                             + (op == BinaryOp::Add ? 1 : std::uint64_t(-1)));
            return true;
        }
        if (op < BinaryOp::Add || op > BinaryOp::Modulo)
            return false;
        // An int with an int, a counting loop's sum, without going through a Number.
        std::int64_t y;
        if (variable.kind == Value::Kind::Int && intOperand(expression->children[1], y)) {
            const auto x = std::uint64_t(variable.intValue);
            switch (op) {
            case BinaryOp::Add:
                variable.intValue = std::int64_t(x + std::uint64_t(y));
                return true;
            case BinaryOp::Subtract:
                variable.intValue = std::int64_t(x - std::uint64_t(y));
                return true;
            case BinaryOp::Multiply:
                variable.intValue = std::int64_t(x * std::uint64_t(y));
                return true;
            default:
                break;
            }
        }
        Number a;
        Number b;
        Number result;
        if (variable.kind == Value::Kind::Int)
            a = {true, variable.intValue, 0};
        else if (variable.kind == Value::Kind::Double)
            a = {false, 0, variable.doubleValue};
        else
            return false;
        if (!numberOperand(expression->children[1], b) || !arithmetic(op, a, b, result))
            return false;
        storeNumber(variable, result);
        return true;
    }

    /// A number read where it is, without a copy: an int or double literal, or a local.
    struct Number
    {
        bool isInt;
        std::int64_t intValue;
        double doubleValue;
    };

    /// An int read where it is: an int literal, or a local of this frame that holds an int.
    [[gnu::always_inline]] bool intOperand(const Node *node, std::int64_t &value) const
    {
        if (node->kind == NodeKind::IntLiteral) {
            value = node->intValue;
            return true;
        }
        if (node->kind != NodeKind::Identifier || node->slot < 0 || node->hops >= 0)
            return false;
        const Value &variable = m_context.locals[node->slot];
        value = variable.intValue;
        return variable.kind == Value::Kind::Int;
    }

    // Arithmetic over number operands, which has no side effects, read at once.
    bool arithmeticOperand(const Node *node, Number &number, int depth);

    [[gnu::always_inline]] bool numberOperand(const Node *node, Number &number)
    {
        if (node->kind != NodeKind::Binary)
            return leafOperand(node, number);
        // `n - 1` or `i % 1000` over two ints, an argument's or a new local's most common form,
        // without a call.
        const auto op = BinaryOp(node->op);
        if (op < BinaryOp::Add || op > BinaryOp::Modulo)
            return false;
        // Both are read without side effects: the right one, more often no int, first.
        std::int64_t x;
        std::int64_t y;
        if (intOperand(node->children[1], y) && intOperand(node->children[0], x))
            return arithmetic(op, {true, x, 0}, {true, y, 0}, number);
        return arithmeticOperand(node, number, 0);
    }

    /// A number operand that is no operation: a local, an int or a double literal.
    [[gnu::always_inline]] bool leafOperand(const Node *node, Number &number)
    {
        // A local and an int literal, the operands met most, first.
        if (node->kind != NodeKind::Identifier) {
            if (node->kind == NodeKind::IntLiteral) {
                number = {true, node->intValue, 0};
                return true;
            }
            if (node->kind == NodeKind::DoubleLiteral) {
                number = {false, 0, node->doubleValue};
                return true;
            }
            return false;
        }
        if (node->slot < 0)
            return false;
        const Value &value = local(node);
        if (value.kind == Value::Kind::Int) {
            number = {true, value.intValue, 0};
            return true;
        }
        if (value.kind == Value::Kind::Double) {
            number = {false, 0, value.doubleValue};
            return true;
        }
        return false;
    }

    /// `a op b` over two numbers for the arithmetic that cannot fail; false for the rest, which
    /// takes the full path.
    [[gnu::always_inline]] static bool
    arithmetic(BinaryOp op, const Number &a, const Number &b, Number &out)
    {
        if (a.isInt && b.isInt) {
            const auto x = std::uint64_t(a.intValue);
            const auto y = std::uint64_t(b.intValue);
            switch (op) {
            case BinaryOp::Add:
                out = {true, std::int64_t(x + y), 0};
                return true;
            case BinaryOp::Subtract:
                out = {true, std::int64_t(x - y), 0};
                return true;
            case BinaryOp::Multiply:
                out = {true, std::int64_t(x * y), 0};
                return true;
            case BinaryOp::Modulo: {
                if (b.intValue <= 0)
                    return false;
                const std::int64_t r = a.intValue % b.intValue;
                out = {true, r < 0 ? r + b.intValue : r, 0};
                return true;
            }
            case BinaryOp::Divide:
                break;
            default:
                return false;
            }
        }
        const double x = a.isInt ? double(a.intValue) : a.doubleValue;
        const double y = b.isInt ? double(b.intValue) : b.doubleValue;
        switch (op) {
        case BinaryOp::Add:
            out = {false, 0, x + y};
            return true;
        case BinaryOp::Subtract:
            out = {false, 0, x - y};
            return true;
        case BinaryOp::Multiply:
            out = {false, 0, x * y};
            return true;
        case BinaryOp::Divide:
            out = {false, 0, x / y};
            return true;
        default:
            return false;
        }
    }

    template<typename T>
    [[gnu::always_inline]] static int compared(BinaryOp op, T x, T y)
    {
        // A loop's or a recursion's test, `i < n` or `n < 2`, first, without the jump table.
        if (op == BinaryOp::Less)
            return x < y;
        switch (op) {
        case BinaryOp::Less:
            return x < y;
        case BinaryOp::Greater:
            return x > y;
        case BinaryOp::LessOrEqual:
            return x <= y;
        case BinaryOp::GreaterOrEqual:
            return x >= y;
        case BinaryOp::Equal:
            return x == y;
        case BinaryOp::NotEqual:
            return x != y;
        default:
            return -1;
        }
    }

    /// `a op b` for a comparison of two numbers: 1 or 0, or -1 for an operator that is none.
    [[gnu::always_inline]] static int comparison(BinaryOp op, const Number &a, const Number &b)
    {
        if (a.isInt && b.isInt)
            return compared(op, a.intValue, b.intValue);
        return compared(op,
                        a.isInt ? double(a.intValue) : a.doubleValue,
                        b.isInt ? double(b.intValue) : b.doubleValue);
    }

    static Value valueOf(const Number &number)
    {
        return number.isInt ? Value::ofInt(number.intValue) : Value::ofDouble(number.doubleValue);
    }

    /// Stores a number in a variable that holds a number, which has no text or heap part.
    static void storeNumber(Value &variable, const Number &number)
    {
        if (number.isInt) {
            variable.kind = Value::Kind::Int;
            variable.intValue = number.intValue;
        } else {
            variable.kind = Value::Kind::Double;
            variable.doubleValue = number.doubleValue;
        }
    }

    [[gnu::noinline]] Value interpolate(const Node *expression);
    Value evaluateCollection(const Node *literal, const Node *declaredType);
    void addElement(const Node *element, Value &collection);
    Value evaluateIndex(const Node *expression);
    /// `target[index]`, through the class's `operator []` for an instance.
    Value indexed(const Value &target, const Value &index, const Node *at);
    void storeIndex(const Value &target, const Value &index, const Value &value, const Node *at);
    /// `a[i] = v`, its compound forms and `a[i]++`: the target and index are evaluated once.
    Value assignIndex(const Node *assignment);
    Flow executeForIn(const Node *loop, const QString &label);
    void checkCollectionSize(std::size_t size) const;
    static RuntimeType runtimeTypeOf(const Node *type);
    Value evaluateBinary(const Node *expression);
    Value evaluateAssignment(const Node *expression);
    Value evaluateIncrement(const Node *expression);
    /// Appends the arguments among `node`'s children from `first` on.
    void addArguments(const Node *node,
                      std::size_t first,
                      std::vector<Value> &positional,
                      std::vector<std::pair<QString, Value>> &named);
    /// Evaluates the arguments among `node`'s children from `first` on onto the slot stack.
    Positional pushArguments(const Node *node, std::size_t first, Named &named);
    Value evaluateCall(const Node *call);
    Value evaluateLibraryCall(const QString &name,
                              Positional arguments,
                              const std::vector<std::pair<QString, Value>> &named,
                              const Node *at);
    Value readName(const Node *identifier);
    void writeName(const Node *identifier, Value value);
    Value applyOperator(BinaryOp op, const Value &left, const Value &right, const Node *at);
    Value applyToOther(BinaryOp op, const Value &left, const Value &right, const Node *at);
    /// Dart's `==`: an instance's `operator ==` when its class declares one, never with null.
    bool equals(const Value &left, const Value &right, const Node *at);

    /// A condition's truth; a comparison of two numbers read where they are makes no value.
    [[gnu::always_inline]] bool condition(const Node *expression)
    {
        if (expression->kind == NodeKind::Binary) {
            const auto op = BinaryOp(expression->op);
            // Two ints, a counting loop's test, compared without going through a Number.
            std::int64_t x;
            std::int64_t y;
            if (op >= BinaryOp::Less && op <= BinaryOp::NotEqual
                && intOperand(expression->children[0], x) && intOperand(expression->children[1], y))
                return compared(op, x, y) == 1;
            Number a;
            Number b;
            if (op >= BinaryOp::Less && op <= BinaryOp::NotEqual
                && numberOperand(expression->children[0], a)
                && numberOperand(expression->children[1], b))
                return comparison(op, a, b) == 1;
        }
        return conditionOfValues(expression);
    }

    bool conditionOfValues(const Node *expression);
    Value initialValue(const Node *type, const Node *declarator);
    /// A top-level or field initialiser's value, in a frame of its own.
    Value initialiserValue(const Node *type, const Node *declarator);
    /// `value` as a declared type takes it: the core types' checks at once, else implicitCast.
    Value cast(const Node *type, Value value, const Node *expression);

    /// Whether `value` passes the declared `type` by its kind alone, with nothing to convert.
    [[nodiscard]] [[gnu::always_inline]] bool passesAtOnce(const Node *type,
                                                           const Value &value) const
    {
        if (!type)
            return true;
        // An int where an int is declared, the most common of all, first.
        if (TypeCheck(type->check) == TypeCheck::Int && value.kind == Value::Kind::Int)
            return true;
        const bool orNull = value.kind == Value::Kind::Null && type->has(Nullable);
        switch (TypeCheck(type->check)) {
        case TypeCheck::None:
        case TypeCheck::Void:
            return m_openTypes;
        case TypeCheck::Int:
            return value.kind == Value::Kind::Int || orNull;
        case TypeCheck::Double:
            return value.kind == Value::Kind::Double || orNull;
        case TypeCheck::Num:
            return value.kind == Value::Kind::Int || value.kind == Value::Kind::Double || orNull;
        case TypeCheck::String:
            return value.kind == Value::Kind::String || orNull;
        case TypeCheck::Bool:
            return value.kind == Value::Kind::Bool || orNull;
        case TypeCheck::Full:
            break;
        }
        return false;
    }

    // calls
    /// A program's function or a host function.
    Value invoke(const FunctionValue &function,
                 Positional positional,
                 const std::vector<std::pair<QString, Value>> &named,
                 const Node *at);

    Value invoke(const FunctionValue &function,
                 std::initializer_list<Value> positional,
                 const std::vector<std::pair<QString, Value>> &named,
                 const Node *at)
    {
        return invoke(function, Positional(positional.begin(), positional.size()), named, at);
    }

    // Binds the parameters, then runs `beforeBody` (a constructor's initialisers) and the body.
    Value invokeWith(const FunctionValue &function,
                     Positional positional,
                     const std::vector<std::pair<QString, Value>> &named,
                     const Node *at,
                     const std::function<void()> &beforeBody);
    // A program's function: its declaration, the scope and `this` it runs with, its frame's name.
    Value callDeclaration(const Node *declaration,
                          const QString &name,
                          const QString &libraryUri,
                          std::shared_ptr<Scope> scope,
                          std::shared_ptr<void> self,
                          const ClassInfo *owner,
                          Positional positional,
                          const std::vector<std::pair<QString, Value>> &named,
                          const std::function<void()> &beforeBody);
    /// A call marked `DirectCall`: its arguments evaluated into the callee's frame, its body run.
    Value callDirect(const Node *call, const Node *declaration);
    [[gnu::always_inline]] inline Value runDirect(const Node *declaration, Value *cells);
    Value callHost(const FunctionValue &function,
                   Positional positional,
                   const std::vector<std::pair<QString, Value>> &named,
                   const Node *at);
    Value runBody(const Node *declaration, const Node *resultType);
    Value runAsync(const Node *declaration);
    /// Blocks the program's thread until the future completes or the abort flag is set.
    Value awaitFuture(const Value &value);
    Value globalValue(Library &library, const QString &name, const Node *at);
    Value functionValue(const Library &library, const Node *function);
    Value closureOver(const Node *function);

    // classes and instances
    void declareClasses();
    [[nodiscard]] const ClassInfo *classNamed(const QString &name) const;
    [[nodiscard]] const ClassInfo *classReferredBy(const Node *expression) const;
    Value construct(const ClassInfo &type,
                    const QString &constructor,
                    Positional positional,
                    const std::vector<std::pair<QString, Value>> &named,
                    const Node *at);
    void runConstructor(const ClassInfo &type,
                        const Node *constructor,
                        const Value &self,
                        Positional positional,
                        const std::vector<std::pair<QString, Value>> &named,
                        const Node *at);
    std::optional<Value> property(const Value &target, const QString &name);
    Value
    getProperty(const Value &target, const QString &name, const Node *at, std::int32_t member = -2);
    void setProperty(const Value &target, const QString &name, Value value, const Node *at);
    Value callMethod(const Value &target,
                     const QString &name,
                     Positional positional,
                     const std::vector<std::pair<QString, Value>> &named,
                     const Node *at,
                     std::int32_t member = -2);

    Value callMethod(const Value &target,
                     const QString &name,
                     std::initializer_list<Value> positional,
                     const std::vector<std::pair<QString, Value>> &named,
                     const Node *at)
    {
        return callMethod(
            target, name, Positional(positional.begin(), positional.size()), named, at);
    }

    /// The qualified name of a class's member for its frames ("Point.move").
    const QString &memberName(const ClassInfo &owner, const Node *member);
    Value staticMember(const ClassInfo &type, const QString &name, const Node *at);
    bool setStatic(const ClassInfo &type, const QString &name, const Value &value);
    Value methodValue(const Value &self, const ClassInfo &owner, const Node *method);
    /// `super.name`: the superclass's member, on this instance.
    Value superMember(const Node *access);
    Value evaluateMemberAccess(const Node *access);
    Value assignMember(const Node *assignment);
    Value readMember(const Node *identifier);
    bool writeMember(const Node *identifier, Value &value);
    Value evaluateCascade(const Node *cascade);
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
                                           Positional positional,
                                           const std::vector<std::pair<QString, Value>> &named,
                                           const Node *at,
                                           std::int32_t member = -2);

    std::optional<Value> callLibraryMember(const Value &target,
                                           const QString &name,
                                           std::initializer_list<Value> positional,
                                           const std::vector<std::pair<QString, Value>> &named,
                                           const Node *at)
    {
        return callLibraryMember(
            target, name, Positional(positional.begin(), positional.size()), named, at);
    }

    /// `list.add(element)` on a list, without the look-up of the member by the receiver's class.
    void addToList(const Value &receiver, Value element, const Node *at);
    std::optional<Value>
    readLibraryMember(const Value &target, const QString &name, std::int32_t member = -2);
    /// A library function, constructor or static by its qualified name ("int.parse").
    std::optional<Value> callLibrary(const QString &name,
                                     Positional positional,
                                     const std::vector<std::pair<QString, Value>> &named,
                                     const Node *at);
    std::optional<Value> readLibrary(const QString &name);
    /// A core library function (`int.parse`), or a method bound to `receiver` (`list.add`),
    /// read as a function value.
    Value libraryTearOff(const QString &name, std::shared_ptr<const Value> receiver);
    Value callTearOff(const FunctionValue &function,
                      Positional positional,
                      const std::vector<std::pair<QString, Value>> &named,
                      const Node *at);
    std::optional<Value>
    applyLibraryOperator(const Node *at, const Value &left, const Value &right);

    // errors and limits
    [[gnu::always_inline]] void checkAbort() const
    {
        if (m_abort && m_abort->load(std::memory_order_relaxed)) [[unlikely]]
            endAborted();
    }

    [[noreturn]] void endAborted() const;
    /// A new string of the program, its bytes counted.
    Value cappedString(QString text) const;
    /// A new string of the pieces' text, made in one block with its part, its bytes counted.
    Value cappedText(std::initializer_list<QStringView> pieces) const;
    /// Counts the bytes a collection, instance or closure holds now; ends the run when the live
    /// bytes of the program's values pass their cap.
    void account(const Value &value) const;
    [[noreturn]] void failMemory() const;
    [[noreturn]] void failStringCap() const;
    QString typeText(const Node *type) const;

    void place(const Node *node)
    {
        if (!m_frames.empty()) {
            m_frames.back().line = node->line;
            m_frames.back().column = node->column;
        }
    }

    [[noreturn]] void throwValue(Value value) const;
    [[noreturn]] void throwError(const char *className, const QString &message) const;
    [[nodiscard]] QStringList stackTrace() const;
    [[nodiscard]] bool matches(const Value &value, const Node *type) const;

    std::vector<Library> m_libraries;
    Library *m_current = nullptr;
    RunLimits m_limits;

    struct ReleaseMeter
    {
        void operator()(MemoryMeter *meter) const noexcept { meter->release(); }
    };

    std::unique_ptr<MemoryMeter, ReleaseMeter> m_meter;
    std::vector<Frame> m_frames;
    Context m_context;
    SlotStack m_slots;
    const std::atomic<bool> *m_abort = nullptr;
    // No class is named like a top-level function, so a call by its name calls it directly.
    bool m_directCalls = true;
    // No class is named dynamic, Object or void, so those types take every value.
    bool m_openTypes = true;
    std::unordered_map<const Node *, QString> m_memberNames;
    // The number of the core library's members named `add`.
    std::int32_t m_addMember = -1;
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

class Evaluator::ScopeGuard final
{
public:
    ScopeGuard(Evaluator &evaluator, std::int32_t size)
        : m_evaluator(evaluator)
        , m_made(size > 0)
    {
        if (!m_made)
            return;
        auto scope = std::make_shared<Scope>();
        scope->parent = evaluator.m_context.scope;
        scope->variables.resize(std::size_t(size));
        evaluator.m_context.scope = std::move(scope);
    }

    ~ScopeGuard()
    {
        if (m_made) {
            std::shared_ptr<Scope> inner = std::move(m_evaluator.m_context.scope);
            m_evaluator.m_context.scope = inner->parent;
            releaseShared(std::move(inner));
        }
    }

    ScopeGuard(const ScopeGuard &) = delete;
    ScopeGuard &operator=(const ScopeGuard &) = delete;

private:
    Evaluator &m_evaluator;
    bool m_made;
};

class Evaluator::InitialiserFrame final
{
public:
    InitialiserFrame(Evaluator &evaluator, std::int32_t size)
        : m_evaluator(evaluator)
        , m_mark(evaluator.m_slots.mark())
        , m_saved(std::move(evaluator.m_context))
    {
        evaluator.m_context = Context{evaluator.m_slots.push(std::size_t(size)), nullptr, nullptr};
    }

    ~InitialiserFrame()
    {
        m_evaluator.m_context = std::move(m_saved);
        m_evaluator.m_slots.pop(m_mark);
    }

    InitialiserFrame(const InitialiserFrame &) = delete;
    InitialiserFrame &operator=(const InitialiserFrame &) = delete;

private:
    Evaluator &m_evaluator;
    SlotStack::Mark m_mark;
    Context m_saved;
};

} // namespace internal
} // namespace tavrolo::interpreter
