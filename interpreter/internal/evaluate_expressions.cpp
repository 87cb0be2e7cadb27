// Expressions with Dart's value semantics: wrapping ints, `/` giving doubles, Euclidean `%`.

#include "interpreter/internal/evaluator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

namespace tavrolo::interpreter::internal {
namespace {

using Kind = Value::Kind;

// Signed overflow is undefined in C++, so callers add, subtract and multiply as unsigned, where
// results wrap modulo 2^64, and turn the bits back here. 9223372036854775807 + 1 becomes 2^63
// unsigned and comes back as -9223372036854775808.
std::int64_t wrapping(std::uint64_t value)
{
    return static_cast<std::int64_t>(value);
}

// The operator a node applies: its own, or that of its compound assignment or increment.
QString operatorText(const Node *at)
{
    // A compound assignment drops its final `=`: `+=` gives `+` and `>>>=` gives `>>>`. An
    // increment keeps one character, so `++` on an instance looks up the method `+`.
    if (at->kind == NodeKind::Assignment)
        return at->text.chopped(1);
    if (at->kind == NodeKind::Prefix || at->kind == NodeKind::Postfix)
        return at->text.left(1);
    return at->text;
}

// The classes each core class stands in for in an `on` clause.
bool isSubclass(const QString &actual, const QString &expected)
{
    // The lookup takes one step and follows no chain. RangeError is therefore listed under Error
    // as well as under ArgumentError; a class added below another has to be named under each
    // ancestor that should catch it.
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

bool Evaluator::matches(const Value &value, const Node *type) const
{
    // Collections and futures carry type arguments, so they are compared by full runtime type. The
    // name tests below see only `type->name` and could not tell `List<int>` from `List<String>`.
    if (value.kind == Kind::List || value.kind == Kind::Map || value.kind == Kind::Future
        || value.kind == Kind::Set)
        return isSubtype(value.runtimeType(), runtimeTypeOf(type));
    const QString &name = type->name;
    if (name == u"dynamic" || (name == u"Object" && !value.isNull()))
        return true;
    // Null gets past the test above only for `dynamic`. Here it matches the type `Null` or one
    // marked nullable, so null is an `int?` and an `Object?` but neither an `int` nor an `Object`.
    // Deciding it here keeps null away from the name tests that follow.
    if (value.isNull())
        return name == u"Null" || type->has(Nullable);
    if (name == u"num")
        return value.isNumber();
    if (value.kind == Kind::Instance)
        return isInstanceOf(value, name);
    return isSubclass(value.typeName(), name);
}

// Runs an initialiser that stands outside a function body, as globalValue does for a top-level
// variable. The expression may need slots of its own, so a frame of the declarator's size is in
// place while initialValue evaluates it and ends on return.
Value Evaluator::initialiserValue(const Node *type, const Node *declarator)
{
    const InitialiserFrame frame(*this, declarator->frameSize);
    return initialValue(type, declarator);
}

// A declarator with no initialiser yields null. Otherwise only an int meeting a type named
// `double` needs care: `double x = 1` stores 1.0, while `double x = n` with n holding the int 1
// throws a TypeError. An absent type, as the null checks on `type` allow, leaves the value as it
// is.
Value Evaluator::initialValue(const Node *type, const Node *declarator)
{
    if (declarator->children.empty())
        return Value::null();
    const Node *initializer = declarator->children[0];
    // A collection literal takes its type arguments from the type it initialises.
    const bool literal = initializer->kind == NodeKind::ListLiteral
                         || initializer->kind == NodeKind::SetOrMapLiteral;
    Value value = literal ? evaluateCollection(initializer, type) : evaluate(initializer);
    if (value.kind != Kind::Int || !type || type->kind != NodeKind::NamedType
        || type->name != u"double")
        return value;
    // An int literal in a double context is a double; any other int there is a type error.
    if (initializer->kind == NodeKind::IntLiteral)
        return Value::ofDouble(static_cast<double>(value.intValue));
    place(initializer);
    throwError("TypeError", QStringLiteral("type 'int' is not a subtype of type 'double'"));
}

// Rebuilds the type as written, for error messages. It calls itself on the type arguments, so a
// nullable map from String to a list of int reads `Map<String, List<int>>?`. A type that is not a
// named one becomes plain `Function`.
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

// Gives a condition's truth as a plain bool and throws a TypeError when the value is not a bool;
// no other kind counts as true or false. Two ints are compared directly, and other operands of a
// comparison go through applyOperator with the values already evaluated, so neither side runs
// twice.
bool Evaluator::conditionOfValues(const Node *expression)
{
    // A comparison of two ints, the most common condition, makes no value.
    if (expression->kind == NodeKind::Binary) {
        const auto op = BinaryOp(expression->op);
        // This range test relies on the order of the BinaryOp enumerators: the six comparisons
        // have to stay together, with Less first and NotEqual last. The inner switch treats
        // whatever it does not name as NotEqual, so another enumerator placed in between would be
        // compared as `!=`.
        if (op >= BinaryOp::Less && op <= BinaryOp::NotEqual) {
            const Value left = evaluate(expression->children[0]);
            const Value right = evaluate(expression->children[1]);
            if (left.kind == Kind::Int && right.kind == Kind::Int) {
                const std::int64_t a = left.intValue;
                const std::int64_t b = right.intValue;
                switch (op) {
                case BinaryOp::Less:
                    return a < b;
                case BinaryOp::Greater:
                    return a > b;
                case BinaryOp::LessOrEqual:
                    return a <= b;
                case BinaryOp::GreaterOrEqual:
                    return a >= b;
                case BinaryOp::Equal:
                    return a == b;
                default:
                    return a != b;
                }
            }
            const Value result = applyOperator(op, left, right, expression);
            // An instance's own `<` or `>=` is a method of the program and can return something
            // other than a bool, so the result is checked before it is used as a truth.
            if (result.kind != Kind::Bool)
                throwError("TypeError",
                           QStringLiteral("type '") + result.typeName()
                               + QStringLiteral("' is not a subtype of type 'bool'"));
            return result.boolValue;
        }
    }
    const Value value = evaluate(expression);
    if (value.kind != Kind::Bool)
        throwError("TypeError",
                   QStringLiteral("type '") + value.typeName()
                       + QStringLiteral("' is not a subtype of type 'bool'"));
    return value.boolValue;
}

// A switch on the characters: this runs for every operator a program applies.
BinaryOp binaryOpOf(QStringView text)
{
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
    if (text.size() == 3)
        return text == u">>>" ? BinaryOp::ShiftRightUnsigned : BinaryOp::Unknown;
    if (text.size() != 2)
        return BinaryOp::Unknown;
    // Tested before the doubled characters because `==` fits both patterns. The switch on doubled
    // characters has no case for `=` and would return Unknown for it.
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

// Applies an operator to two evaluated operands; the shortcuts elsewhere fall back on it. The
// order of the tests matters: equality first, since it is defined for null and for every kind,
// then instances, then whatever is not two numbers, and last the arithmetic. Two ints stay ints
// except under `/`; one double among the operands makes the whole operation a double one.
Value Evaluator::applyOperator(BinaryOp op, const Value &left, const Value &right, const Node *at)
{
    if (op == BinaryOp::Equal)
        return Value::ofBool(equals(left, right, at));
    if (op == BinaryOp::NotEqual)
        return Value::ofBool(!equals(left, right, at));
    // An instance's operators are the methods its class declares under their names.
    if (left.kind == Kind::Instance)
        return callMethod(left, operatorText(at), {right}, {}, at);
    const bool ints = left.kind == Kind::Int && right.kind == Kind::Int;
    const std::int64_t a = left.intValue;
    const std::int64_t b = right.intValue;
    if (!ints && !(left.isNumber() && right.isNumber()))
        return applyToOther(op, left, right, at);
    // The doubles serve mixed operands and `/`. Two ints are still compared as ints below, because
    // a double cannot hold every integer above 2^53: 9007199254740993 and 9007199254740992 become
    // the same double, and `>` would give false.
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
    case BinaryOp::Divide:
        // Division by zero throws nothing here, even for ints: 7 / 2 is 3.5, 1 / 0 is infinity and
        // 0 / 0 is NaN.
        return Value::ofDouble(x / y);
    case BinaryOp::Truncate: {
        place(at);
        if (ints) {
            if (b == 0)
                throwError("IntegerDivisionByZeroException", QString());
            // The true quotient, 2^63, does not fit in 64 bits, and dividing would be undefined in
            // C++. The wrapped result is the left operand itself. Other quotients are cut toward
            // zero by C++ division, so -7 ~/ 2 is -3.
            if (a == std::numeric_limits<std::int64_t>::min() && b == -1)
                return Value::ofInt(a);
            return Value::ofInt(a / b);
        }
        const double quotient = std::trunc(x / y);
        // Catches a zero divisor as well as NaN or infinite operands: 1.0 ~/ 0.0 has an infinite
        // quotient and throws, where `/` would return it.
        if (!std::isfinite(quotient))
            throwError("UnsupportedError", QStringLiteral("Infinity or NaN toInt"));
        // Casting a double outside the int64 range is undefined in C++, so such quotients are
        // clamped to the nearest end. The bounds are not symmetric: 2^63 is one above the largest
        // int and must be caught, while -2^63 is itself an int and passes to the cast.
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
            // A remainder by -1 is 0 for every int. Answering early avoids computing the smallest
            // int % -1, which overflows and is undefined in C++.
            if (b == -1)
                return Value::ofInt(0);
            // The C++ remainder has the sign of the left operand, and adding the divisor's
            // magnitude moves a negative one into the range from 0 up to that magnitude. For -7 %
            // 3, r is -1 and -1 + 3 gives 2; for -7 % -3, r is -1 and -1 - (-3) gives 2 as well.
            std::int64_t r = a % b;
            if (r < 0)
                r = b < 0 ? wrapping(std::uint64_t(r) - std::uint64_t(b))
                          : wrapping(std::uint64_t(r) + std::uint64_t(b));
            return Value::ofInt(r);
        }
        // fmod also takes the sign of its left operand: for -5.5 % 2.0 it gives -1.5, and adding
        // 2.0 makes 0.5. A zero divisor gives NaN, which fails the `r < 0` test and is returned
        // without an error.
        double r = std::fmod(x, y);
        if (r < 0)
            r += std::fabs(y);
        return Value::ofDouble(r);
    }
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
    // What reaches this point is an operator the first switch did not take. The bitwise operators
    // and shifts are defined for ints only, so a double on either side throws before the second
    // switch reads `a` and `b`.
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
        // C++ leaves a shift by a negative count, or by 64 or more, undefined. Negative counts
        // throw; large ones get the value left once all bits have moved out, so -8 >> 70 is -1, 8
        // >> 70 is 0 and 1 << 64 is 0.
        if (b < 0)
            throwError("ArgumentError", QString::number(b));
        if (op == BinaryOp::ShiftLeft)
            return Value::ofInt(b >= 64 ? 0 : wrapping(std::uint64_t(a) << b));
        if (op == BinaryOp::ShiftRight)
            return Value::ofInt(b >= 64 ? (a < 0 ? -1 : 0) : a >> b);
        // Shifting the unsigned form fills with zeros from the left, where `>>` repeats the sign
        // bit: -1 >>> 1 is 9223372036854775807, while -1 >> 1 stays -1.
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
    if (std::optional<Value> value = applyLibraryOperator(at, left, right))
        return *value;
    if (left.kind == Kind::String && op == BinaryOp::Add && right.kind == Kind::String) {
        // QString holds UTF-16, two bytes a unit, so lengths are doubled before they are compared
        // with the byte limit. With a limit of 1000 bytes, 300 and 200 units fit exactly and 300
        // and 201 do not.
        if ((left.string().size() + right.string().size()) * 2 > m_limits.maxStringBytes)
            failStringCap();
        return cappedText({left.string(), right.string()});
    }
    if (left.kind == Kind::String && op == BinaryOp::Multiply && right.kind == Kind::Int) {
        // A negative count gives an empty text, as 0 does. The test divides the limit instead of
        // multiplying the length, so a huge count cannot overflow it: with a limit of 1000 bytes
        // and 7 repeats, 1000 / 2 / 7 is 71, so 71 units pass (497 in all) and 72 fail (504).
        const std::int64_t times = std::max<std::int64_t>(0, right.intValue);
        // Checked before the text is made, so that no huge repeat is ever allocated.
        if (times > 0 && left.string().size() > m_limits.maxStringBytes / 2 / times)
            failStringCap();
        return cappedString(left.string().repeated(qsizetype(times)));
    }
    throwError("TypeError",
               QStringLiteral("type '") + right.typeName()
                   + QStringLiteral("' is not a subtype of type '")
                   + (left.isNumber() ? QStringLiteral("num") : left.typeName()) + u'\'');
}

// Takes only the int cases that cannot throw and whose result needs no double. It returns false
// for the others, such as `/`, `~/` and the shifts, and leaves `result` untouched; the caller must
// then go on to applyOperator, which raises the errors.
bool Evaluator::intFastPath(BinaryOp op, std::int64_t a, std::int64_t b, Value &result)
{
    // A sum, the operator met most, without the jump table.
    if (op == BinaryOp::Add) {
        result = Value::ofInt(wrapping(std::uint64_t(a) + std::uint64_t(b)));
        return true;
    }
    switch (op) {
    case BinaryOp::Add:
        result = Value::ofInt(wrapping(std::uint64_t(a) + std::uint64_t(b)));
        return true;
    case BinaryOp::Subtract:
        result = Value::ofInt(wrapping(std::uint64_t(a) - std::uint64_t(b)));
        return true;
    case BinaryOp::Multiply:
        result = Value::ofInt(wrapping(std::uint64_t(a) * std::uint64_t(b)));
        return true;
    case BinaryOp::Less:
        result = Value::ofBool(a < b);
        return true;
    case BinaryOp::Greater:
        result = Value::ofBool(a > b);
        return true;
    case BinaryOp::LessOrEqual:
        result = Value::ofBool(a <= b);
        return true;
    case BinaryOp::GreaterOrEqual:
        result = Value::ofBool(a >= b);
        return true;
    case BinaryOp::Equal:
        result = Value::ofBool(a == b);
        return true;
    case BinaryOp::NotEqual:
        result = Value::ofBool(a != b);
        return true;
    case BinaryOp::Modulo:
        // A zero divisor has to throw and a negative one needs the other correction, so both are
        // left to applyOperator. With a positive divisor one addition is enough: -1 % 5 is -1 in
        // C++ and becomes 4.
        if (b <= 0)
            return false;
        result = Value::ofInt(a % b < 0 ? a % b + b : a % b);
        return true;
    default:
        return false;
    }
}

// Computes nested arithmetic such as `a * b + c` on Number structs without making a Value for each
// step. False means that some part did not qualify, even if other operands had been read, and the
// caller then evaluates the expression from the start. Whatever is read on this path must
// therefore have no effect that a second evaluation would repeat.
bool Evaluator::arithmeticOperand(const Node *node, Number &number, int depth)
{
    // Only arithmetic is taken here: a comparison, `??` or `&&` reads no operand.
    const auto op = BinaryOp(node->op);
    // The range test needs Add to stay the first and Modulo the last of the arithmetic
    // enumerators. The depth limit bounds the recursion, and with it the work thrown away when a
    // leaf far down turns out not to be a number.
    if (depth >= 4 || op < BinaryOp::Add || op > BinaryOp::Modulo)
        return false;
    Number a;
    Number b;
    const auto operand = [&](const Node *child, Number &value) {
        return child->kind == NodeKind::Binary ? arithmeticOperand(child, value, depth + 1)
                                               : leafOperand(child, value);
    };
    return operand(node->children[0], a) && operand(node->children[1], b)
           && arithmetic(op, a, b, number);
}

// Tries the cheapest way first and falls through when it does not apply: the operators that may
// skip their right side, then two operands readable as numbers, then an evaluated int on the left,
// then two evaluated values of one numeric kind, and at last applyOperator. Each step has to give
// the result applyOperator would give.
Value Evaluator::evaluateBinary(const Node *expression)
{
    const auto op = BinaryOp(expression->op);
    // `??`, `&&` and `||` take no number path: they evaluate their right operand only when
    // they need it.
    if (op == BinaryOp::IfNull) {
        Value left = evaluate(expression->children[0]);
        if (left.isNull())
            return evaluate(expression->children[1]);
        return left;
    }
    if (op == BinaryOp::LogicalAnd)
        return Value::ofBool(condition(expression->children[0])
                             && condition(expression->children[1]));
    if (op == BinaryOp::LogicalOr)
        return Value::ofBool(condition(expression->children[0])
                             || condition(expression->children[1]));
    Number a;
    Number b;
    if (numberOperand(expression->children[0], a) && numberOperand(expression->children[1], b)) {
        Number result;
        if (arithmetic(op, a, b, result))
            return valueOf(result);
        // comparison() has three outcomes: 1 for true, 0 for false and a negative number when it
        // gives no answer. In the last case the operands are evaluated in the ordinary way below.
        if (const int truth = comparison(op, a, b); truth >= 0)
            return Value::ofBool(truth == 1);
    }
    Value left = evaluateOperand(expression->children[0]);
    // An int literal or a frame's int on the right, read once the left is evaluated, as Dart
    // reads it: `(m[k] ?? 0) + 1` or `fib(n - 1) + n`.
    if (std::int64_t y; left.kind == Kind::Int && intOperand(expression->children[1], y)) {
        Value result;
        // A refusal here costs nothing but a second read of the right operand, which is only a
        // literal or a local. For `f() / 2` with f returning 7, intFastPath declines, the 2 is
        // evaluated as a Value and applyOperator gives 3.5; `f` is not called again.
        if (intFastPath(op, left.intValue, y, result))
            return result;
    }
    const Value right = evaluateOperand(expression->children[1]);
    if (left.kind == Kind::Int && right.kind == Kind::Int) {
        Value result;
        if (intFastPath(op, left.intValue, right.intValue, result))
            return result;
    } else if (left.kind == Kind::Double && right.kind == Kind::Double) {
        switch (op) {
        case BinaryOp::Add:
            return Value::ofDouble(left.doubleValue + right.doubleValue);
        case BinaryOp::Subtract:
            return Value::ofDouble(left.doubleValue - right.doubleValue);
        case BinaryOp::Multiply:
            return Value::ofDouble(left.doubleValue * right.doubleValue);
        case BinaryOp::Divide:
            return Value::ofDouble(left.doubleValue / right.doubleValue);
        default:
            break;
        }
    }
    return applyOperator(op, left, right, expression);
}

// Looks a name up in the order stored value, function, variable not yet read. The stored value has
// to come first: once a variable has been read or assigned, its initialiser must not run again.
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
    library.initialising.insert(name, true);
    Value value = initialiserValue(library.variableTypes.value(name), declarator);
    library.initialising.remove(name);
    Q_UNUSED(at)
    library.globals.insert(name, value);
    return value;
}

// A name is either a slot in a frame, a member of the enclosing class, or a global of the current
// library, and the node already carries which one. A slot number of 0 or more wins over the
// binding.
Value Evaluator::readName(const Node *identifier)
{
    if (identifier->slot >= 0)
        return local(identifier);
    if (identifier->binding == Binding::ClassMember)
        return readMember(identifier);
    return globalValue(*m_current, identifier->name, identifier);
}

void Evaluator::writeName(const Node *identifier, Value value)
{
    if (identifier->slot >= 0) {
        local(identifier) = std::move(value);
        return;
    }
    // writeMember can decline by returning false, and the write then goes on to the library's
    // variables. The value is passed without a move because it is still needed in that case.
    if (identifier->binding == Binding::ClassMember && writeMember(identifier, value))
        return;
    // Only declared variables can be written, so assigning to a function's name ends here. The
    // value goes straight into `globals`, where globalValue looks first; a variable assigned
    // before its first read therefore never runs its initialiser.
    if (!m_current->variables.contains(identifier->name))
        throwError("UnsupportedError",
                   QStringLiteral("\"") + identifier->name
                       + QStringLiteral("\" cannot be assigned"));
    m_current->globals.insert(identifier->name, std::move(value));
}

// Carries out an assignment whose value nobody needs, which is what lets `+=` change a string
// where it is. Index targets go to assignIndex, and other shapes without a shortcut fall back on
// evaluate with the result dropped.
void Evaluator::assignLocal(const Node *expression)
{
    const Node *target = expression->children[0];
    if (expression->kind == NodeKind::Assignment && target->kind == NodeKind::Index) {
        assignIndex(expression);
        return;
    }
    if (target->kind != NodeKind::Identifier || target->slot < 0) {
        evaluate(expression);
        return;
    }
    if (expression->kind == NodeKind::Assignment) {
        if (expression->text.size() == 1) {
            // The right side is evaluated before the slot is looked up, so no reference into the
            // frame is held while program code runs.
            Value value = evaluate(expression->children[1]);
            local(target) = std::move(value);
            return;
        }
        // A number changed in place was taken by changeNumberInPlace before this.
        const auto op = BinaryOp(expression->op);
        if (op == BinaryOp::Add) {
            // `s += piece` appends in place when only this variable holds the text.
            Value current = local(target);
            Value right = evaluate(expression->children[1]);
            Value &slot = local(target);
            // Adding an empty text gives the old text back with no new one made. It is still
            // written to the slot, since the right side may have assigned the variable meanwhile.
            if (current.kind == Kind::String && right.kind == Kind::String
                && right.string().isEmpty()) {
                slot = std::move(current);
                return;
            }
            // A string's text changes only here, so the same part is the same text.
            if (current.kind == Kind::String && right.kind == Kind::String
                && slot.kind == Kind::String && slot.heap == current.heap) {
                // The copy counts as a second holder of the text. It is released here so that the
                // use counts below can reach 1; otherwise no append could ever happen in place.
                current = Value();
                auto *part = static_cast<StringValue *>(slot.heap.get());
                const qsizetype size = part->text.size() + right.string().size();
                if (size * 2 > m_limits.maxStringBytes) {
                    place(expression);
                    failStringCap();
                }
                if (slot.heap.use_count() == 1 && part->charge.bytes() != 0
                    && !part->text.isDetached()) {
                    // A text made in one block with its part is never changed in place: it
                    // moves to a text of its own, with room to grow.
                    auto own = std::make_shared<StringValue>();
                    // Reserving twice the needed size leaves room for later appends: for 10 units
                    // it reserves at least 20, so a loop adding short pieces reallocates only now
                    // and then. The charge follows the capacity and not the length, because the
                    // capacity is what occupies memory.
                    own->text.reserve(2 * size);
                    own->text.append(part->text).append(right.string());
                    const qsizetype bytes = own->text.capacity() * qsizetype(sizeof(char16_t));
                    if (!own->charge.resize(m_meter.get(), bytes + qsizetype(sizeof(QArrayData))))
                        failMemory();
                    slot = Value::ofString(std::move(own));
                    return;
                }
                // The text may change only if this variable is its sole holder, both of the
                // StringValue and of the QString data inside it. In `s += s` the right operand is
                // a second holder, so the count is 2 and the append is not done in place.
                if (slot.heap.use_count() == 1 && part->text.isDetached()
                    && part->charge.bytes() != 0) {
                    part->text.append(right.string());
                    const qsizetype bytes = part->text.capacity() * qsizetype(sizeof(char16_t));
                    if (!part->charge.resize(m_meter.get(), bytes + qsizetype(sizeof(QArrayData))))
                        failMemory();
                    return;
                }
                // The copy was emptied above, so it is taken again from the slot, which still
                // holds the same text, before applyOperator builds a new one.
                current = slot;
            }
            local(target) = applyOperator(op, current, right, expression);
            return;
        }
        evaluate(expression);
        return;
    }
    evaluate(expression);
}

// Member and index targets have paths of their own; what is left is a plain name. The value is
// returned as well as stored, so `a = b = 3` gives both names 3.
Value Evaluator::evaluateAssignment(const Node *expression)
{
    const Node *target = expression->children[0];
    if (target->kind == NodeKind::Index)
        return assignIndex(expression);
    if (target->kind == NodeKind::MemberAccess)
        return assignMember(expression);
    if (target->kind != NodeKind::Identifier)
        throwError("UnsupportedError", QStringLiteral("Assignment to a member"));
    const QString &op = expression->text;
    Value value;
    if (op.size() == 1) {
        value = evaluate(expression->children[1]);
    } else if (op.size() == 3 && op[0] == u'?') {
        value = readName(target);
        if (!value.isNull())
            return value;
        value = evaluate(expression->children[1]);
    } else {
        // The old value is read before the right side runs. With x at 1 and f setting x to 10 and
        // returning 2, `x += f()` stores 3, not 12.
        const Value current = readName(target);
        const Value right = evaluate(expression->children[1]);
        value = applyOperator(BinaryOp(expression->op), current, right, expression);
    }
    writeName(target, value);
    return value;
}

Value Evaluator::evaluateIncrement(const Node *expression)
{
    const Node *target = expression->children[0];
    if (target->kind == NodeKind::MemberAccess)
        return assignMember(expression);
    if (target->kind == NodeKind::Index)
        return assignIndex(expression);
    if (target->kind != NodeKind::Identifier)
        throwError("UnsupportedError", QStringLiteral("Increment of a member"));
    // An int in a slot is changed where it is, with no program code in between, so the reference
    // stays good. The sum wraps: `++` on 9223372036854775807 leaves -9223372036854775808. Doubles,
    // instances and names outside a frame take the general path below, as an addition or
    // subtraction of the int 1.
    if (target->slot >= 0) {
        Value &slot = local(target);
        if (slot.kind == Kind::Int) {
            const std::int64_t before = slot.intValue;
            slot.intValue = wrapping(expression->text[0] == u'+' ? std::uint64_t(before) + 1
                                                                 : std::uint64_t(before) - 1);
            return Value::ofInt(expression->kind == NodeKind::Postfix ? before : slot.intValue);
        }
    }
    const Value before = readName(target);
    const Value after =
        applyOperator(expression->text[0] == u'+' ? BinaryOp::Add : BinaryOp::Subtract,
                      before,
                      Value::ofInt(1),
                      expression);
    writeName(target, after);
    return expression->kind == NodeKind::Postfix ? before : after;
}

// Arguments arrive already evaluated. The library is asked first, and only when it does not know
// the name are the classes built from a message tried: `StateError('x')` becomes an object holding
// 'x', and with no argument the message is empty. In that case named arguments are not read.
Value Evaluator::evaluateLibraryCall(const QString &name,
                                     Positional arguments,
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

// Evaluates arguments in source order, named and positional mixed, as a program with side effects
// can observe. `first` skips the children ahead of the arguments, such as the callee.
void Evaluator::addArguments(const Node *node,
                             std::size_t first,
                             std::vector<Value> &positional,
                             std::vector<std::pair<QString, Value>> &named)
{
    for (std::size_t i = first; i < node->children.size(); ++i) {
        const Node *argument = node->children[i];
        if (argument->kind == NodeKind::NamedArgument)
            named.emplace_back(argument->name, evaluate(argument->children[0]));
        else
            positional.push_back(evaluate(argument));
    }
}

// Puts positional arguments in adjacent cells of the slot stack and returns a view of them, not a
// copy. The view holds only until the stack is popped, so the caller has to keep an ArgumentsGuard
// from before this call until the callee has finished.
Positional Evaluator::pushArguments(const Node *node, std::size_t first, Named &named)
{
    // The positional arguments are counted first so that their cells are pushed as one block
    // before any argument runs; a nested call then pushes above the block and not into it. For
    // `f(1, a: 2, 3)` the count is 2, the cells hold 1 and 3, and `a` goes to `named`.
    std::size_t count = 0;
    for (std::size_t i = first; i < node->children.size(); ++i)
        count += node->children[i]->kind == NodeKind::NamedArgument ? 0 : 1;
    Value *cells = m_slots.push(count);
    std::size_t next = 0;
    for (std::size_t i = first; i < node->children.size(); ++i) {
        const Node *argument = node->children[i];
        if (argument->kind == NodeKind::NamedArgument)
            named.emplace_back(argument->name, evaluate(argument->children[0]));
        else
            cells[next++] = evaluate(argument);
    }
    return {cells, count};
}

namespace {

// The arguments a call pushed onto the slot stack, given back when it ends.
class ArgumentsGuard final
{
public:
    // The mark is taken on construction, so the guard must be made before pushArguments. Its
    // destructor then gives the cells back on every way out, including a C++ exception.
    explicit ArgumentsGuard(SlotStack &stack)
        : m_slots(stack)
        , m_mark(stack.mark())
    {}

    ~ArgumentsGuard() { m_slots.pop(m_mark); }

    // A copy would pop the stack to the same mark a second time, taking cells that others may have
    // pushed since.
    ArgumentsGuard(const ArgumentsGuard &) = delete;
    ArgumentsGuard &operator=(const ArgumentsGuard &) = delete;

private:
    SlotStack &m_slots;
    SlotStack::Mark m_mark;
};

// One shared empty list for calls known to have no named argument, so that they need not make one.
const Named noNamed;

} // namespace

// Most of the work here is order: whatever is called is evaluated before the arguments, and then
// the arguments are pushed once and handed to the kind of callee found. The tests after
// pushArguments repeat the distinctions made before it, so a new kind of callee has to be added in
// both places.
Value Evaluator::evaluateCall(const Node *call)
{
    const Node *callee = call->children[0];
    if (call->has(DirectCall) && m_directCalls)
        return callDirect(call, callee->function);
    // `local.add(element)`: the receiver is evaluated first, then the element, as every call
    // on a member does; a list takes it over.
    if (callee->kind == NodeKind::MemberAccess && callee->member == m_addMember
        && call->children.size() == 2 && call->children[1]->kind != NodeKind::NamedArgument
        && callee->children[0]->kind == NodeKind::Identifier && callee->children[0]->slot >= 0) {
        const Node *argument = call->children[1];
        // An element that assigns no variable leaves a frame's local as it was: read after it,
        // where it is, with no copy. No program code runs while a list takes the element.
        if (argument->has(Steady) && frameLocal(callee->children[0])) {
            // The null test comes before the argument, because with `?.` on null the argument must
            // not be evaluated at all.
            if (callee->has(NullAware) && local(callee->children[0]).isNull())
                return Value::null();
            Value element = evaluate(argument);
            if (const Value &list = local(callee->children[0]); list.kind == Kind::List) {
                addToList(list, std::move(element), call);
                return Value::null();
            }
            // A method call may run program code that assigns the variable, so here the receiver
            // is copied out of the frame; the list case above can do without.
            const Value receiver = local(callee->children[0]);
            return callMethod(
                receiver, callee->name, Positional(&element, 1), noNamed, call, callee->member);
        }
        // This argument may assign the variable, so the receiver is held from before it runs. In
        // `xs.add((xs = []).length)` the element goes into the list `xs` named at first, not into
        // the new one.
        const Value receiver = local(callee->children[0]);
        if (receiver.isNull() && callee->has(NullAware))
            return receiver;
        Value element = evaluate(argument);
        if (receiver.kind == Kind::List) {
            addToList(receiver, std::move(element), call);
            return Value::null();
        }
        return callMethod(
            receiver, callee->name, Positional(&element, 1), noNamed, call, callee->member);
    }
    const ArgumentsGuard guard(m_slots);
    Named named;
    // A call on a receiver evaluates the receiver before the arguments, as Dart does; `?.` on
    // null evaluates none of them.
    if (callee->kind == NodeKind::MemberAccess) {
        const Node *target = callee->children[0];
        // A class name, `super`, a library name and an import prefix are not values, so they
        // cannot be evaluated as receivers. These calls go on to the branches below.
        if (!classReferredBy(target) && target->kind != NodeKind::Super
            && !(target->kind == NodeKind::Identifier
                 && (target->binding == Binding::Library
                     || target->binding == Binding::ImportPrefix))) {
            const Value receiver = evaluate(target);
            if (receiver.isNull() && callee->has(NullAware))
                return receiver;
            const Positional positional = pushArguments(call, 1, named);
            return callMethod(receiver, callee->name, positional, named, call, callee->member);
        }
    }
    // A callee that is a value (a local, a getter's result) is evaluated before the arguments.
    Value function;
    // Without direct calls, a named top-level function is treated as a value too: it is evaluated
    // here and invoked at the very end. With them, it is left out and callDeclaration runs it
    // below.
    const bool calleeIsValue =
        callee->kind != NodeKind::MemberAccess
        && !(callee->kind == NodeKind::Identifier && callee->binding == Binding::Library)
        && !(callee->function && m_directCalls) && !classReferredBy(callee);
    if (calleeIsValue)
        function = evaluate(callee);
    // So is a static of a class that is not a constructor (a method, or a field or getter
    // holding a function).
    const ClassInfo *staticOwner =
        callee->kind == NodeKind::MemberAccess && !classReferredBy(callee)
            ? classReferredBy(callee->children[0])
            : nullptr;
    // A constructor is not read as a static member; `function` stays null for it and the call goes
    // to construct() further down. When the callee as a whole names a class, `staticOwner` is null
    // and the unnamed constructor is used.
    const bool isConstructor = staticOwner && staticOwner->constructors.contains(callee->name);
    if (staticOwner && !isConstructor)
        function = staticMember(*staticOwner, callee->name, callee);
    const Positional positional = pushArguments(call, 1, named);
    if (callee->kind == NodeKind::Identifier && callee->binding == Binding::Library)
        return evaluateLibraryCall(callee->name, positional, named, call);
    // A top-level function of this library called by its name runs without a function value.
    if (callee->function && m_directCalls)
        return callDeclaration(callee->function,
                               callee->function->name,
                               m_current->tree->libraryUri(),
                               nullptr,
                               nullptr,
                               nullptr,
                               positional,
                               named,
                               {});
    if (const ClassInfo *type = classReferredBy(callee))
        return construct(*type, QString(), positional, named, call);
    if (callee->kind == NodeKind::MemberAccess) {
        const Node *target = callee->children[0];
        if (isConstructor)
            return construct(*staticOwner, callee->name, positional, named, call);
        if (staticOwner) {
            place(call);
            if (!function.function())
                throwError("NoSuchMethodError",
                           QStringLiteral("Class '") + function.typeName()
                               + QStringLiteral("' has no instance method 'call'."));
            return invoke(*function.function(), positional, named, call);
        }
        if (target->kind == NodeKind::Identifier
            && (target->binding == Binding::Library || target->binding == Binding::ImportPrefix))
            return evaluateLibraryCall(target->binding == Binding::Library
                                           ? target->name + u'.' + callee->name
                                           : callee->name,
                                       positional,
                                       named,
                                       call);
        if (target->kind == NodeKind::Super) {
            const Value method = superMember(callee);
            place(call);
            if (!method.function())
                throwError("NoSuchMethodError",
                           QStringLiteral("The superclass has no method '") + callee->name
                               + QStringLiteral("'."));
            return invoke(*method.function(), positional, named, call);
        }
    }
    place(call);
    // What arrives here must have been evaluated as a value before the arguments. The check comes
    // after them, so calling a null variable still runs the arguments before it throws.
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

// The parts are gathered on the stack and the text is made once, of its final size; apart from
// evaluate() so that its buffer is not in the frame of every expression.
Value Evaluator::interpolate(const Node *expression)
{
    // The text gathers in a buffer on the stack; one that outgrows it goes on in `spill`.
    char16_t local[256];
    qsizetype size = 0;
    QString spill;
    bool spilled = false;
    const auto append = [&](const char16_t *units, qsizetype count) {
        // Comparing with the room left avoids adding to `size`. The first part that does not fit
        // moves the gathered text into `spill`, and all later parts go there, even short ones,
        // since the order would be lost otherwise. With 250 units gathered, a part of 10 makes the
        // switch.
        if (!spilled && count <= qsizetype(std::size(local)) - size) {
            std::copy_n(units, count, local + size);
            size += count;
            return;
        }
        if (!spilled) {
            spill = QString(reinterpret_cast<const QChar *>(local), size);
            spilled = true;
        }
        spill.append(reinterpret_cast<const QChar *>(units), count);
        size = spill.size();
    };
    for (const Node *part : expression->children) {
        // A literal part over the limit is not appended here but handed to evaluate, which reaches
        // the check in evaluateOther and fails there with the part's own place.
        if (part->kind == NodeKind::StringPart
            && part->text.size() * 2 <= m_limits.maxStringBytes) {
            append(QStringView(part->text).utf16(), part->text.size());
        } else if (const Value value = evaluate(part); value.kind == Kind::Int) {
            // An int's digits go straight into the text, with no text of their own made.
            char digits[24];
            char16_t units[24];
            const char *end = std::to_chars(digits, digits + sizeof digits, value.intValue).ptr;
            const auto count = qsizetype(end - digits);
            std::copy(static_cast<const char *>(digits), end, units);
            append(units, count);
        } else if (value.kind == Kind::String) {
            const QStringView text = value.string();
            append(text.utf16(), text.size());
        } else {
            const QString text = textOf(value);
            append(QStringView(text).utf16(), text.size());
        }
        // Checked after each part, so a long interpolation stops soon after passing the limit
        // instead of gathering everything first.
        if (size * 2 > m_limits.maxStringBytes)
            failStringCap();
    }
    return cappedText({spilled ? QStringView(spill) : QStringView(local, size)});
}

// The kinds met most, each a few instructions or a step of its own, so that this dispatch keeps
// few registers and a small frame; every other kind in evaluateOther.
Value Evaluator::evaluate(const Node *expression)
{
    // The loop exists for the conditional: the chosen branch replaces `expression` and goes round
    // again, so a long chain of `a ? b : c ? d : e` does not deepen the native stack. The other
    // cases return.
    for (;;) {
        switch (expression->kind) {
        case NodeKind::NullLiteral:
            return Value::null();
        case NodeKind::BoolLiteral:
            return Value::ofBool(expression->has(TrueValue));
        case NodeKind::IntLiteral:
            return Value::ofInt(expression->intValue);
        case NodeKind::DoubleLiteral:
            return Value::ofDouble(expression->doubleValue);
        case NodeKind::Identifier:
            if (expression->slot >= 0)
                return local(expression);
            return evaluateOther(expression);
        case NodeKind::Binary:
            return evaluateBinary(expression);
        case NodeKind::Conditional:
            // The branch taken is evaluated here, with no frame of its own.
            expression = condition(expression->children[0]) ? expression->children[1]
                                                            : expression->children[2];
            continue;
        case NodeKind::Call:
            if (expression->has(DirectCall) && m_directCalls)
                return callDirect(expression, expression->children[0]->function);
            return evaluateCall(expression);
        case NodeKind::MemberAccess:
            return evaluateMemberAccess(expression);
        case NodeKind::Index:
            return evaluateIndex(expression);
        case NodeKind::Assignment:
            return evaluateAssignment(expression);
        case NodeKind::Postfix:
            return evaluateIncrement(expression);
        case NodeKind::StringInterpolation:
            return interpolate(expression);
        default:
            return evaluateOther(expression);
        }
    }
}

// Handles the rarer kinds and also the identifiers without a slot that evaluate passes on. It must
// not hand the same node back to evaluate, since the two would then call each other for ever; it
// recurses only into children.
Value Evaluator::evaluateOther(const Node *expression)
{
    switch (expression->kind) {
    case NodeKind::StringLiteral:
    case NodeKind::StringPart:
        if (expression->text.size() * 2 > m_limits.maxStringBytes) {
            place(expression);
            failStringCap();
        }
        // When the node already carries a string value, that one is used, and a literal in a loop
        // need not be made anew from its text each time.
        if (expression->literal)
            return Value::ofString(expression->literal);
        return Value::ofString(expression->text);
    case NodeKind::Identifier:
        if (expression->binding == Binding::Library) {
            if (std::optional<Value> value = readLibrary(expression->name))
                return *value;
            place(expression);
            throwError("UnsupportedError",
                       QStringLiteral("\"") + expression->name
                           + QStringLiteral("\" is not available here"));
        }
        return readName(expression);
    case NodeKind::Prefix: {
        // Two characters mean `++` or `--`, which write to their operand and so must not evaluate
        // it as a plain value. `!` goes through condition(), so a value that is not a bool throws
        // instead of being negated.
        if (expression->text.size() == 2)
            return evaluateIncrement(expression);
        if (expression->text == u'!')
            return Value::ofBool(!condition(expression->children[0]));
        const Value operand = evaluate(expression->children[0]);
        if (expression->text == u'-' && operand.kind == Kind::Double)
            return Value::ofDouble(-operand.doubleValue);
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
        // Subtracting from an unsigned 0 makes the smallest int negate to itself instead of
        // overflowing. The operator left after this test is `~`, which flips every bit, so ~5 is
        // -6.
        if (expression->text == u'-')
            return Value::ofInt(wrapping(0 - std::uint64_t(operand.intValue)));
        return Value::ofInt(~operand.intValue);
    }
    case NodeKind::NullAssert: {
        Value value = evaluate(expression->children[0]);
        if (value.isNull()) {
            place(expression);
            throwError("TypeError", QStringLiteral("Null check operator used on a null value"));
        }
        return value;
    }
    case NodeKind::Is: {
        const bool result = matches(evaluate(expression->children[0]), expression->type);
        return Value::ofBool(expression->has(Negated) ? !result : result);
    }
    case NodeKind::ListLiteral:
    case NodeKind::SetOrMapLiteral:
        return evaluateCollection(expression, nullptr);
    // A cast converts nothing: it returns the value unchanged or throws. `null as int?` passes by
    // the same rules as `is`, while `1 as double` throws, since matches() sees only the kind the
    // value has.
    case NodeKind::As: {
        Value value = evaluate(expression->children[0]);
        if (matches(value, expression->type))
            return value;
        place(expression);
        throwError("TypeError",
                   QStringLiteral("type '") + value.typeName()
                       + QStringLiteral("' is not a subtype of type '") + typeText(expression->type)
                       + QStringLiteral("' in type cast"));
    }
    case NodeKind::Await: {
        // The operand is evaluated before place(), because evaluating it can call place() for
        // nodes of its own and the position should be that of this expression.
        const Value value = evaluate(expression->children[0]);
        place(expression);
        return awaitFuture(value);
    }
    case NodeKind::Throw: {
        Value value = evaluate(expression->children[0]);
        place(expression);
        if (value.isNull())
            throwError("TypeError", QStringLiteral("Throw of null."));
        throwValue(std::move(value));
    }
    case NodeKind::Closure:
        return closureOver(expression->children[0]);
    case NodeKind::This: {
        // Outside an instance `this` reads as null. Inside one, the value is put together around
        // the context's own pointer, so it refers to the same object and not to a copy.
        if (!m_context.self)
            return Value::null();
        Value self;
        self.kind = Kind::Instance;
        self.heap = m_context.self;
        return self;
    }
    case NodeKind::InstanceCreation: {
        const ClassInfo *type = classNamed(expression->children[0]->name);
        const ArgumentsGuard guard(m_slots);
        Named named;
        const Positional positional = pushArguments(expression, 1, named);
        // A name that is no class of the program is tried in the library, with the constructor's
        // name joined on: `new Foo.bar(1)` asks for "Foo.bar" and `new Foo(1)` for "Foo". The
        // guard stays in scope over both ways, as `positional` points into the slot stack.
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
        return evaluateCascade(expression);
    case NodeKind::CascadeTarget:
        // Reads the last entry of the cascade stack, so in nested cascades a section acts on the
        // innermost target. The value is the one stored there; the target expression is not
        // evaluated again for each section.
        return m_cascades.empty() ? Value::null() : m_cascades.back();
    default:
        place(expression);
        throwError("UnsupportedError", QStringLiteral("This expression is not available yet"));
    }
}

} // namespace tavrolo::interpreter::internal
