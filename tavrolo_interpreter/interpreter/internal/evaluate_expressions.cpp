// Expressions with Dart's value semantics: wrapping ints, `/` giving doubles, Euclidean `%`.

#include "tavrolo_interpreter/interpreter/internal/evaluator.h"

#include <cmath>
#include <limits>

namespace tavrolo::interpreter::internal {
namespace {

using Kind = Value::Kind;

// Arithmetic is done on unsigned values, where overflow is defined to wrap, and this reads the
// bits back as signed. The largest int plus 1 becomes the smallest int, where a signed C++
// addition would be undefined.
std::int64_t wrapping(std::uint64_t value)
{
    return static_cast<std::int64_t>(value);
}

// The operator a node applies: its own, or that of its compound assignment or increment.
QString operatorText(const Node *at)
{
    // The trailing = goes, so += gives + and >>>= gives >>>.
    if (at->kind == NodeKind::Assignment)
        return at->text.chopped(1);
    if (at->kind == NodeKind::Prefix || at->kind == NodeKind::Postfix)
        return at->text.left(1);
    return at->text;
}

// The classes each core class stands in for in an `on` clause.
bool isSubclass(const QString &actual, const QString &expected)
{
    // Names are compared directly and no chain is walked, which is why RangeError is listed under
    // Error as well as under ArgumentError.
    if (actual == expected)
        return true;
    if (expected == u"Exception")
        return actual == u"FormatException" || actual == u"IntegerDivisionByZeroException"
               || actual == u"TimeoutException";
    if (expected == u"Error")
        return actual == u"StateError" || actual == u"ArgumentError" || actual == u"RangeError"
               || actual == u"UnsupportedError" || actual == u"TypeError"
               || actual == u"NoSuchMethodError" || actual == u"AssertionError";
    if (expected == u"ArgumentError")
        return actual == u"RangeError";
    return false;
}

// Core classes whose call builds an object with a message.
constexpr const char16_t *constructedClasses[] = {u"Exception",
                                                  u"FormatException",
                                                  u"StateError",
                                                  u"ArgumentError",
                                                  u"RangeError",
                                                  u"UnsupportedError",
                                                  u"UnimplementedError",
                                                  u"TimeoutException",
                                                  u"IntegerDivisionByZeroException"};

} // namespace

// Goes from structured types to plain names. Null is settled before the num, instance and
// class-name tests, so none of them has to deal with it.
bool Evaluator::matches(const Value &value, const Node *type) const
{
    // These values carry type arguments, so whole runtime types are compared. A test by name would
    // accept a list of ints where a list of texts is asked for.
    if (value.kind == Kind::List || value.kind == Kind::Map || value.kind == Kind::Future
        || value.kind == Kind::Set)
        return isSubtype(value.runtimeType(), runtimeTypeOf(type));
    const QString &name = type->name;
    // dynamic accepts null and Object does not; a null tested against a nullable Object passes
    // just below, through the Nullable flag.
    if (name == u"dynamic" || (name == u"Object" && !value.isNull()))
        return true;
    if (value.isNull())
        return name == u"Null" || type->has(Nullable);
    if (name == u"num")
        return value.isNumber();
    if (value.kind == Kind::Instance)
        return isInstanceOf(value, name);
    return isSubclass(value.typeName(), name);
}

Value Evaluator::initialValue(const Node *type,
                              const Node *declarator,
                              const std::shared_ptr<Scope> &scope)
{
    if (declarator->children.empty())
        return Value::null();
    const Node *initializer = declarator->children[0];
    // A collection literal takes its type arguments from the type it initialises.
    const bool literal = initializer->kind == NodeKind::ListLiteral
                         || initializer->kind == NodeKind::SetOrMapLiteral;
    Value value =
        literal ? evaluateCollection(initializer, scope, type) : evaluate(initializer, scope);
    // What gets past this test is an int meeting a declared double. With double x = 3 the literal
    // is stored as 3.0; with double x = n and an int in n, the TypeError below is thrown.
    if (value.kind != Kind::Int || !type || type->kind != NodeKind::NamedType
        || type->name != u"double")
        return value;
    // An int literal in a double context is a double; any other int there is a type error.
    if (initializer->kind == NodeKind::IntLiteral)
        return Value::ofDouble(static_cast<double>(value.intValue));
    place(initializer);
    throwError("TypeError", QStringLiteral("type 'int' is not a subtype of type 'double'"));
}

// Rebuilds the type as source text for the failed-cast message, calling itself for the type
// arguments. The question mark is added last, after the closing angle bracket.
QString Evaluator::typeText(const Node *type) const
{
    if (type->kind != NodeKind::NamedType)
        return QStringLiteral("Function");
    QString text = type->name;
    if (!type->children.empty()) {
        QStringList arguments;
        for (const Node *argument : type->children)
            arguments << typeText(argument);
        text += u'<' + arguments.join(QStringLiteral(", ")) + u'>';
    }
    return type->has(Nullable) ? text + u'?' : text;
}

// There is no truthiness: 0, an empty text or null is a TypeError here, not false.
bool Evaluator::condition(const Node *expression, const std::shared_ptr<Scope> &scope)
{
    const Value value = evaluate(expression, scope);
    if (value.kind != Kind::Bool)
        throwError("TypeError",
                   QStringLiteral("type '") + value.typeName()
                       + QStringLiteral("' is not a subtype of type 'bool'"));
    return value.boolValue;
}

// A switch on the characters: this runs for every operator a program applies.
BinaryOp binaryOpOf(QStringView text)
{
    // Missing characters read as 0, and an empty text falls through the length tests to Unknown.
    const char16_t first = text.isEmpty() ? 0 : text[0].unicode();
    const char16_t second = text.size() > 1 ? text[1].unicode() : 0;
    if (text.size() == 1) {
        switch (first) {
        case '+':
            return BinaryOp::Add;
        case '-':
            return BinaryOp::Subtract;
        case '*':
            return BinaryOp::Multiply;
        case '/':
            return BinaryOp::Divide;
        case '%':
            return BinaryOp::Modulo;
        case '<':
            return BinaryOp::Less;
        case '>':
            return BinaryOp::Greater;
        case '&':
            return BinaryOp::And;
        case '|':
            return BinaryOp::Or;
        case '^':
            return BinaryOp::Xor;
        default:
            return BinaryOp::Unknown;
        }
    }
    // One operator has three characters, so a plain comparison will do. evaluateAssignment removes
    // the = of ~/= before asking.
    if (text.size() == 3)
        return text == u">>>" ? BinaryOp::ShiftRightUnsigned : BinaryOp::Unknown;
    if (text.size() != 2)
        return BinaryOp::Unknown;
    // This block must come before the one for doubled characters: == fits both, and there it would
    // end as Unknown.
    if (second == '=') {
        switch (first) {
        case '<':
            return BinaryOp::LessOrEqual;
        case '>':
            return BinaryOp::GreaterOrEqual;
        case '=':
            return BinaryOp::Equal;
        case '!':
            return BinaryOp::NotEqual;
        default:
            return BinaryOp::Unknown;
        }
    }
    if (first == '~' && second == '/')
        return BinaryOp::Truncate;
    if (first == second) {
        switch (first) {
        case '<':
            return BinaryOp::ShiftLeft;
        case '>':
            return BinaryOp::ShiftRight;
        case '&':
            return BinaryOp::LogicalAnd;
        case '|':
            return BinaryOp::LogicalOr;
        case '?':
            return BinaryOp::IfNull;
        default:
            return BinaryOp::Unknown;
        }
    }
    return BinaryOp::Unknown;
}

Value Evaluator::applyOperator(BinaryOp op, const Value &left, const Value &right, const Node *at)
{
    // Equality comes first because it is defined for null too; a null on the left would otherwise
    // end as an error in applyToOther.
    if (op == BinaryOp::Equal)
        return Value::ofBool(equals(left, right, at));
    if (op == BinaryOp::NotEqual)
        return Value::ofBool(!equals(left, right, at));
    // An instance's operators are the methods its class declares under their names.
    if (left.kind == Kind::Instance)
        return callMethod(left, operatorText(at), {right}, {}, at);
    const bool ints = left.kind == Kind::Int && right.kind == Kind::Int;
    // a and b have meaning only when both operands are ints, which the code below makes sure of
    // before using them. One double is enough to make the arithmetic double: 1 + 2.0 is 3.0.
    const std::int64_t a = left.intValue;
    const std::int64_t b = right.intValue;
    if (!ints && !(left.isNumber() && right.isNumber()))
        return applyToOther(op, left, right, at);
    const double x = left.asDouble();
    const double y = right.asDouble();
    switch (op) {
    case BinaryOp::Add:
        return ints ? Value::ofInt(wrapping(std::uint64_t(a) + std::uint64_t(b)))
                    : Value::ofDouble(x + y);
    case BinaryOp::Subtract:
        return ints ? Value::ofInt(wrapping(std::uint64_t(a) - std::uint64_t(b)))
                    : Value::ofDouble(x - y);
    case BinaryOp::Multiply:
        return ints ? Value::ofInt(wrapping(std::uint64_t(a) * std::uint64_t(b)))
                    : Value::ofDouble(x * y);
    // Two ints are divided as doubles too: 7 / 2 is 3.5, and 1 / 0 is infinity, not an error.
    case BinaryOp::Divide:
        return Value::ofDouble(x / y);
    case BinaryOp::Truncate: {
        place(at);
        if (ints) {
            if (b == 0)
                throwError("IntegerDivisionByZeroException", QString());
            // The true quotient, 2^63, does not fit in an int and C++ leaves this division
            // undefined. Wrapping gives the smallest int back.
            if (a == std::numeric_limits<std::int64_t>::min() && b == -1)
                return Value::ofInt(a);
            // C++ drops the fraction toward zero, as ~/ requires: -7 ~/ 2 is -3.
            return Value::ofInt(a / b);
        }
        const double quotient = std::trunc(x / y);
        // Covers a zero divisor among doubles: 1.0 ~/ 0 gives infinity and 0.0 ~/ 0 gives NaN.
        if (!std::isfinite(quotient))
            throwError("UnsupportedError", QStringLiteral("Infinity or NaN toInt"));
        // Casting a double outside the int range is undefined, so the quotient is clamped: 1e300
        // ~/ 1 gives the largest int. The upper test is >= because 2^63 is one past the largest
        // int, while -2^63 is itself a valid int.
        if (quotient >= 9223372036854775808.0 || quotient < -9223372036854775808.0)
            return Value::ofInt(quotient > 0 ? std::numeric_limits<std::int64_t>::max()
                                             : std::numeric_limits<std::int64_t>::min());
        return Value::ofInt(static_cast<std::int64_t>(quotient));
    }
    case BinaryOp::Modulo: {
        if (ints) {
            place(at);
            if (b == 0)
                throwError("IntegerDivisionByZeroException", QString());
            // The remainder by -1 is 0 for any int. Returning early avoids the smallest int % -1,
            // which is undefined in C++.
            if (b == -1)
                return Value::ofInt(0);
            std::int64_t r = a % b;
            // C++ gives the remainder the sign of the dividend, but the result must not be
            // negative, so the size of b is added. -7 % 3 goes from -1 to 2, and -7 % -3 also goes
            // from -1 to 2, by subtracting the negative b.
            if (r < 0)
                r = b < 0 ? wrapping(std::uint64_t(r) - std::uint64_t(b))
                          : wrapping(std::uint64_t(r) + std::uint64_t(b));
            return Value::ofInt(r);
        }
        // The same correction for doubles: -7.5 % 2 has the remainder -1.5, which becomes 0.5. A
        // zero divisor gives NaN here instead of an exception.
        double r = std::fmod(x, y);
        if (r < 0)
            r += std::fabs(y);
        return Value::ofDouble(r);
    }
    // Ints are compared as ints because doubles cannot hold all ints beyond 2^53; 2^53 and 2^53 +
    // 1 would look equal.
    case BinaryOp::Less:
        return Value::ofBool(ints ? a < b : x < y);
    case BinaryOp::Greater:
        return Value::ofBool(ints ? a > b : x > y);
    case BinaryOp::LessOrEqual:
        return Value::ofBool(ints ? a <= b : x <= y);
    case BinaryOp::GreaterOrEqual:
        return Value::ofBool(ints ? a >= b : x >= y);
    default:
        break;
    }
    place(at);
    if (!ints)
        throwError("NoSuchMethodError",
                   QStringLiteral("Class 'double' has no instance method '") + at->text + u'\'');
    switch (op) {
    case BinaryOp::And:
        return Value::ofInt(a & b);
    case BinaryOp::Or:
        return Value::ofInt(a | b);
    case BinaryOp::Xor:
        return Value::ofInt(a ^ b);
    case BinaryOp::ShiftLeft:
    case BinaryOp::ShiftRight:
    case BinaryOp::ShiftRightUnsigned:
        // C++ leaves shifts by a negative count, or by 64 and more, undefined. Negative counts are
        // refused here, and the three returns below spell out the result for large ones: 1 << 64
        // is 0.
        if (b < 0)
            throwError("ArgumentError", QString::number(b));
        if (op == BinaryOp::ShiftLeft)
            return Value::ofInt(b >= 64 ? 0 : wrapping(std::uint64_t(a) << b));
        // The sign fills in from the left: -8 >> 1 is -4, and from 64 on just the sign remains, as
        // -1 or 0.
        if (op == BinaryOp::ShiftRight)
            return Value::ofInt(b >= 64 ? (a < 0 ? -1 : 0) : a >> b);
        // Zeros fill in from the left, so -1 >>> 60 is 15.
        return Value::ofInt(b >= 64 ? 0 : wrapping(std::uint64_t(a) >> b));
    default:
        throwError("UnsupportedError", QStringLiteral("Operator ") + at->text);
    }
}

// Operators on what is not two numbers: texts, and the errors of everything else.
Value Evaluator::applyToOther(BinaryOp op, const Value &left, const Value &right, const Node *at)
{
    place(at);
    if (left.isNull())
        throwError("NoSuchMethodError",
                   QStringLiteral("The method '") + operatorText(at)
                       + QStringLiteral("' was called on null."));
    // An empty result leaves the operands to the text operators below.
    if (std::optional<Value> value = applyLibraryOperator(at, left, right))
        return *value;
    if (left.kind == Kind::String && op == BinaryOp::Add && right.kind == Kind::String) {
        // Sizes count UTF-16 units of two bytes, hence the factor 2 against a limit in bytes. The
        // sum is tested before the joined text takes any memory.
        if ((left.stringValue.size() + right.stringValue.size()) * 2 > m_limits.maxStringBytes)
            failStringCap();
        return cappedString(left.stringValue + right.stringValue);
    }
    if (left.kind == Kind::String && op == BinaryOp::Multiply && right.kind == Kind::Int) {
        // A negative count repeats nothing, so 'ab' * -3 is the empty text.
        const std::int64_t times = std::max<std::int64_t>(0, right.intValue);
        // Checked before the text is made, so that no huge repeat is ever allocated.
        if (times > 0 && left.stringValue.size() > m_limits.maxStringBytes / 2 / times)
            failStringCap();
        return cappedString(left.stringValue.repeated(qsizetype(times)));
    }
    throwError("TypeError",
               QStringLiteral("type '") + right.typeName()
                   + QStringLiteral("' is not a subtype of type '")
                   + (left.isNumber() ? QStringLiteral("num") : left.typeName()) + u'\'');
}

Value Evaluator::evaluateBinary(const Node *expression, const std::shared_ptr<Scope> &scope)
{
    const BinaryOp op = binaryOpOf(expression->text);
    // The C++ && and || skip the second condition in the same cases as the interpreted ones.
    if (op == BinaryOp::LogicalAnd)
        return Value::ofBool(condition(expression->children[0], scope)
                             && condition(expression->children[1], scope));
    if (op == BinaryOp::LogicalOr)
        return Value::ofBool(condition(expression->children[0], scope)
                             || condition(expression->children[1], scope));
    Value left = evaluate(expression->children[0], scope);
    if (op == BinaryOp::IfNull)
        return left.isNull() ? evaluate(expression->children[1], scope) : left;
    const Value right = evaluate(expression->children[1], scope);
    return applyOperator(op, left, right, expression);
}

// Looks in the stored values, then the functions, then the variables. Once a variable has been
// read or assigned it is found among the stored values, so its initializer does not run again.
Value Evaluator::globalValue(Library &library, const QString &name, const Node *at)
{
    if (auto found = library.globals.find(name); found != library.globals.end())
        return found.value();
    if (const Node *function = library.functions.value(name))
        return functionValue(library, function);
    const Node *declarator = library.variables.value(name);
    if (!declarator)
        throwError("UnsupportedError",
                   QStringLiteral("\"") + name + QStringLiteral("\" is not available here"));
    // A top-level variable is initialised at its first read.
    if (library.initialising.value(name))
        throwError("StateError",
                   QStringLiteral("Reading static variable '") + name
                       + QStringLiteral("' during its initialization"));
    // The mark stands while the initializer runs. With a = b + 1 and b = a + 1, reading a leads to
    // b and back to a, which ends in the StateError instead of endless recursion.
    library.initialising.insert(name, true);
    // The null scope keeps the locals of whatever code reads the variable first out of its
    // initializer.
    Value value = initialValue(library.variableTypes.value(name), declarator, nullptr);
    library.initialising.remove(name);
    Q_UNUSED(at)
    library.globals.insert(name, value);
    return value;
}

// A local hides a class member, and a class member hides a global. The scope is null inside
// top-level initializers, hence the test before find.
Value Evaluator::readName(const Node *identifier, const std::shared_ptr<Scope> &scope)
{
    if (scope) {
        if (Value *local = scope->find(identifier->name))
            return *local;
    }
    if (identifier->binding == Binding::ClassMember)
        return readMember(identifier, scope);
    return globalValue(*m_current, identifier->name, identifier);
}

void Evaluator::writeName(const Node *identifier, const std::shared_ptr<Scope> &scope, Value value)
{
    if (scope) {
        if (Value *local = scope->find(identifier->name)) {
            *local = std::move(value);
            return;
        }
    }
    // When writeMember returns false, the name is tried as a top-level variable instead.
    if (identifier->binding == Binding::ClassMember && writeMember(identifier, scope, value))
        return;
    if (!m_current->variables.contains(identifier->name))
        throwError("UnsupportedError",
                   QStringLiteral("\"") + identifier->name
                       + QStringLiteral("\" cannot be assigned"));
    // Storing a value also counts as initialisation: after an assignment before the first read,
    // globalValue finds this value and leaves the initializer alone.
    m_current->globals.insert(identifier->name, std::move(value));
}

// Index and member targets get methods of their own, which receive the whole expression. For a
// plain name, the value written is also the value of the expression, so a = b = 3 sets both.
Value Evaluator::evaluateAssignment(const Node *expression, const std::shared_ptr<Scope> &scope)
{
    const Node *target = expression->children[0];
    if (target->kind == NodeKind::Index)
        return assignIndex(expression, scope);
    if (target->kind == NodeKind::MemberAccess)
        return assignMember(expression, scope);
    if (target->kind != NodeKind::Identifier)
        throwError("UnsupportedError", QStringLiteral("Assignment to a member"));
    const QString &op = expression->text;
    Value value;
    if (op.size() == 1) {
        value = evaluate(expression->children[1], scope);
    } else if (op.size() == 3 && op[0] == u'?') {
        value = readName(target, scope);
        if (!value.isNull())
            return value;
        value = evaluate(expression->children[1], scope);
    } else {
        // The old value is read before the right side runs, so with x at 1, x += f() adds to 1
        // even if f changes x.
        const Value current = readName(target, scope);
        const Value right = evaluate(expression->children[1], scope);
        value = applyOperator(binaryOpOf(QStringView(op).chopped(1)), current, right, expression);
    }
    writeName(target, scope, value);
    return value;
}

Value Evaluator::evaluateIncrement(const Node *expression, const std::shared_ptr<Scope> &scope)
{
    const Node *target = expression->children[0];
    if (target->kind == NodeKind::MemberAccess)
        return assignMember(expression, scope);
    if (target->kind == NodeKind::Index)
        return assignIndex(expression, scope);
    if (target->kind != NodeKind::Identifier)
        throwError("UnsupportedError", QStringLiteral("Increment of a member"));
    const Value before = readName(target, scope);
    // Going through applyOperator gives an increment the wrapping of ints, double arithmetic for
    // doubles and the declared + or - of an instance.
    const Value after =
        applyOperator(expression->text[0] == u'+' ? BinaryOp::Add : BinaryOp::Subtract,
                      before,
                      Value::ofInt(1),
                      expression);
    writeName(target, scope, after);
    // With i at 5 both forms store 6, but i++ gives 5 and ++i gives 6.
    return expression->kind == NodeKind::Postfix ? before : after;
}

// Asks the library first, then falls back to the classes in constructedClasses. Their objects hold
// the class name and the text of the first argument, or an empty text when there is none.
Value Evaluator::evaluateLibraryCall(const QString &name,
                                     const std::vector<Value> &arguments,
                                     const std::vector<std::pair<QString, Value>> &named,
                                     const Node *at)
{
    place(at);
    if (std::optional<Value> value = callLibrary(name, arguments, named, at))
        return *value;
    for (const char16_t *className : constructedClasses) {
        if (name == className)
            return Value::ofObject(name, arguments.empty() ? QString() : arguments[0].text());
    }
    throwError("UnsupportedError",
               QStringLiteral("\"") + name + QStringLiteral("\" is not available here"));
}

// One pass from left to right keeps the written order of evaluation even when named and positional
// arguments are mixed. Children before first are skipped, such as the callee at index 0.
void Evaluator::addArguments(const Node *node,
                             std::size_t first,
                             const std::shared_ptr<Scope> &scope,
                             std::vector<Value> &positional,
                             std::vector<std::pair<QString, Value>> &named)
{
    for (std::size_t i = first; i < node->children.size(); ++i) {
        const Node *argument = node->children[i];
        if (argument->kind == NodeKind::NamedArgument)
            named.emplace_back(argument->name, evaluate(argument->children[0], scope));
        else
            positional.push_back(evaluate(argument, scope));
    }
}

// Sorts calls by what the callee refers to, trying library names, classes, import prefixes and
// super before anything that has to be evaluated as a receiver or a function value.
Value Evaluator::evaluateCall(const Node *call, const std::shared_ptr<Scope> &scope)
{
    std::vector<Value> positional;
    std::vector<std::pair<QString, Value>> named;
    addArguments(call, 1, scope, positional, named);
    const Node *callee = call->children[0];
    if (callee->kind == NodeKind::Identifier && callee->binding == Binding::Library)
        return evaluateLibraryCall(callee->name, positional, named, call);
    if (const ClassInfo *type = classReferredBy(callee, scope))
        return construct(*type, QString(), positional, named, call);
    if (callee->kind == NodeKind::MemberAccess) {
        const Node *target = callee->children[0];
        if (const ClassInfo *type = classReferredBy(target, scope)) {
            // Constructors are tried before static members. A static member is read as a value
            // first, so a field holding a closure can be called like a method, and a value that is
            // no function is refused.
            if (type->constructors.contains(callee->name))
                return construct(*type, callee->name, positional, named, call);
            const Value function = staticMember(*type, callee->name, callee);
            place(call);
            if (!function.function())
                throwError("NoSuchMethodError",
                           QStringLiteral("Class '") + function.typeName()
                               + QStringLiteral("' has no instance method 'call'."));
            return invoke(*function.function(), positional, named, call);
        }
        // A Library target is looked up by its qualified name, such as int.parse, while an import
        // prefix is dropped, so math.max is looked up as max.
        if (target->kind == NodeKind::Identifier
            && (target->binding == Binding::Library || target->binding == Binding::ImportPrefix))
            return evaluateLibraryCall(target->binding == Binding::Library
                                           ? target->name + u'.' + callee->name
                                           : callee->name,
                                       positional,
                                       named,
                                       call);
        // super is not evaluated as a receiver: superMember finds the method and invoke runs it
        // directly, which passes over an override in the object's own class.
        if (target->kind == NodeKind::Super) {
            const Value method = superMember(callee, scope);
            place(call);
            if (!method.function())
                throwError("NoSuchMethodError",
                           QStringLiteral("The superclass has no method '") + callee->name
                               + QStringLiteral("'."));
            return invoke(*method.function(), positional, named, call);
        }
        const Value receiver = evaluate(target, scope);
        if (receiver.isNull() && callee->has(NullAware))
            return receiver;
        return callMethod(receiver, callee->name, positional, named, call);
    }
    // What is left is a callee that is itself a value, such as a variable holding a closure or the
    // result of another call.
    const Value function = evaluate(callee, scope);
    place(call);
    if (function.kind != Kind::Function) {
        if (function.isNull())
            throwError("NoSuchMethodError",
                       QStringLiteral("The method 'call' was called on null."));
        throwError("NoSuchMethodError",
                   QStringLiteral("Class '") + function.typeName()
                       + QStringLiteral("' has no instance method 'call'."));
    }
    return invoke(*function.function(), positional, named, call);
}

// Dispatches on the node kind and calls itself for subexpressions. Where an operator can fail,
// place is called after its operands are evaluated, because evaluating them can call place for
// their own nodes.
Value Evaluator::evaluate(const Node *expression, const std::shared_ptr<Scope> &scope)
{
    switch (expression->kind) {
    case NodeKind::NullLiteral:
        return Value::null();
    case NodeKind::BoolLiteral:
        return Value::ofBool(expression->has(TrueValue));
    case NodeKind::IntLiteral:
        return Value::ofInt(expression->intValue);
    case NodeKind::DoubleLiteral:
        return Value::ofDouble(expression->doubleValue);
    case NodeKind::StringLiteral:
        return Value::ofString(expression->text);
    case NodeKind::StringPart:
        return Value::ofString(expression->text);
    case NodeKind::StringInterpolation: {
        QString text;
        for (const Node *part : expression->children) {
            text += textOf(evaluate(part, scope));
            // Tested after each part, so the text stops growing at the first part that takes it
            // over the limit.
            if (text.size() * 2 > m_limits.maxStringBytes)
                return cappedString(std::move(text));
        }
        return cappedString(std::move(text));
    }
    case NodeKind::Identifier:
        if (expression->binding == Binding::Library) {
            if (std::optional<Value> value = readLibrary(expression->name))
                return *value;
            place(expression);
            throwError("UnsupportedError",
                       QStringLiteral("\"") + expression->name
                           + QStringLiteral("\" is not available here"));
        }
        return readName(expression, scope);
    case NodeKind::Binary:
        return evaluateBinary(expression, scope);
    case NodeKind::Prefix: {
        // Two characters mean ++ or --; the prefixes of one character follow below.
        if (expression->text.size() == 2)
            return evaluateIncrement(expression, scope);
        if (expression->text == u'!')
            return Value::ofBool(!condition(expression->children[0], scope));
        const Value operand = evaluate(expression->children[0], scope);
        // Negating the double directly keeps the sign of zero: -x gives -0.0 for 0.0, where 0 - x
        // would give 0.0.
        if (expression->text == u'-' && operand.kind == Kind::Double)
            return Value::ofDouble(-operand.doubleValue);
        // Unary minus has a method name of its own, since - already names the binary operator an
        // instance may declare.
        if (operand.kind == Kind::Instance || operand.kind == Kind::Native)
            return callMethod(operand,
                              expression->text == u'-' ? unaryMinusName : expression->text,
                              {},
                              {},
                              expression);
        if (operand.kind != Kind::Int)
            throwError("NoSuchMethodError",
                       QStringLiteral("The method '") + expression->text
                           + QStringLiteral("' was called on ") + operand.typeName() + u'.');
        // Unsigned subtraction wraps, so negating the smallest int gives it back instead of
        // overflowing.
        if (expression->text == u'-')
            return Value::ofInt(wrapping(0 - std::uint64_t(operand.intValue)));
        return Value::ofInt(~operand.intValue);
    }
    case NodeKind::Postfix:
        return evaluateIncrement(expression, scope);
    case NodeKind::Assignment:
        return evaluateAssignment(expression, scope);
    case NodeKind::Conditional:
        return condition(expression->children[0], scope) ? evaluate(expression->children[1], scope)
                                                         : evaluate(expression->children[2], scope);
    case NodeKind::NullAssert: {
        Value value = evaluate(expression->children[0], scope);
        if (value.isNull()) {
            place(expression);
            throwError("TypeError", QStringLiteral("Null check operator used on a null value"));
        }
        return value;
    }
    case NodeKind::Is: {
        const bool result = matches(evaluate(expression->children[0], scope), expression->type);
        return Value::ofBool(expression->has(Negated) ? !result : result);
    }
    case NodeKind::ListLiteral:
    case NodeKind::SetOrMapLiteral:
        return evaluateCollection(expression, scope, nullptr);
    case NodeKind::Index:
        return evaluateIndex(expression, scope);
    case NodeKind::As: {
        Value value = evaluate(expression->children[0], scope);
        // A cast converts nothing: it returns the value as it is or throws, so 3 as double fails
        // instead of giving 3.0.
        if (matches(value, expression->type))
            return value;
        place(expression);
        throwError("TypeError",
                   QStringLiteral("type '") + value.typeName()
                       + QStringLiteral("' is not a subtype of type '") + typeText(expression->type)
                       + QStringLiteral("' in type cast"));
    }
    case NodeKind::Await: {
        const Value value = evaluate(expression->children[0], scope);
        place(expression);
        return awaitFuture(value);
    }
    case NodeKind::Throw: {
        Value value = evaluate(expression->children[0], scope);
        place(expression);
        if (value.isNull())
            throwError("TypeError", QStringLiteral("Throw of null."));
        throwValue(std::move(value));
    }
    case NodeKind::Call:
        return evaluateCall(expression, scope);
    case NodeKind::Closure:
        return closureOver(expression->children[0], scope);
    case NodeKind::This:
        // this is kept as a scope entry and found the way a local is. Where there is no such
        // entry, or no scope, it reads as null.
        if (Value *self = scope ? scope->find(QStringLiteral("this")) : nullptr)
            return *self;
        return Value::null();
    case NodeKind::MemberAccess:
        return evaluateMemberAccess(expression, scope);
    case NodeKind::InstanceCreation: {
        // The text of the node names the constructor and is empty for the unnamed one. A class
        // that classNamed does not find is left to the library, as the class name alone or joined
        // to the constructor name by a dot.
        const ClassInfo *type = classNamed(expression->children[0]->name);
        std::vector<Value> positional;
        std::vector<std::pair<QString, Value>> named;
        addArguments(expression, 1, scope, positional, named);
        if (!type)
            return evaluateLibraryCall(expression->text.isEmpty() ? expression->children[0]->name
                                                                  : expression->children[0]->name
                                                                        + u'.' + expression->text,
                                       positional,
                                       named,
                                       expression);
        return construct(*type, expression->text, positional, named, expression);
    }
    case NodeKind::Cascade:
        return evaluateCascade(expression, scope);
    case NodeKind::CascadeTarget:
        // The last entry is taken, so inside nested cascades the target is that of the innermost
        // one.
        return m_cascades.empty() ? Value::null() : m_cascades.back();
    default:
        place(expression);
        throwError("UnsupportedError", QStringLiteral("This expression is not available yet"));
    }
}

} // namespace tavrolo::interpreter::internal
