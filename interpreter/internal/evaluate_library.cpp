// The evaluator's side of the core library: the run's services handed to the library members.

#include "interpreter/internal/evaluator.h"
#include "interpreter/internal/library.h"

namespace tavrolo::interpreter::internal {

// Adapter built on the stack for a single library call. It borrows the evaluator and the node, so
// it must not outlive that call. A null node means the call has no place of its own, and the
// evaluator's position is then left as it stands.
class EvaluatorLibraryContext final : public LibraryContext
{
public:
    EvaluatorLibraryContext(Evaluator &evaluator, const Node *at)
        : m_evaluator(evaluator)
        , m_at(at)
    {}

    Value call(const Value &function, const std::vector<Value> &arguments) override
    {
        // This check must come before the dereference below, since function() gives null for a
        // value of another kind.
        if (!function.function())
            failType(*this, function, QStringLiteral("Function"));
        Value result = m_evaluator.invoke(*function.function(), arguments, {}, m_at);
        place();
        return result;
    }

    Value callMethod(const Value &target,
                     const QString &name,
                     const std::vector<Value> &arguments) override
    {
        Value result = m_evaluator.callMethod(target, name, arguments, {}, m_at);
        place();
        return result;
    }

    void checkAbort() override { m_evaluator.checkAbort(); }

    void checkCollectionSize(std::size_t size) override
    {
        place();
        m_evaluator.checkCollectionSize(size);
    }

    void account(const Value &value) override
    {
        // The position is set first because a charge that does not fit ends the run through
        // failMemory(), which takes its stack trace at that moment.
        place();
        m_evaluator.account(value);
    }

    Value string(QString text) override
    {
        // Set before the text is measured: going over the string cap or the memory cap records the
        // trace at once.
        place();
        return m_evaluator.cappedString(std::move(text));
    }

    QString textOf(const Value &value) override { return m_evaluator.textOf(value); }

    Value await(const Value &value) override { return m_evaluator.awaitFuture(value); }

    bool isOfType(const Value &value, const Node *type) override
    {
        return m_evaluator.matches(value, type);
    }

    [[nodiscard]] RuntimeType runtimeTypeOf(const Node *type) const override
    {
        return Evaluator::runtimeTypeOf(type);
    }

    [[nodiscard]] const RunLimits &limits() const override { return m_evaluator.m_limits; }

protected:
    void raise(const char *className, const QString &message) override
    {
        // throwError() captures the stack trace as it throws, so a position set afterwards would
        // come too late to be in it.
        place();
        m_evaluator.throwError(className, message);
    }

private:
    // Errors raised after a callback name the library call's place, not the callback's.
    void place()
    {
        if (m_at)
            m_evaluator.place(m_at);
    }

    Evaluator &m_evaluator;
    const Node *m_at;
};

// Runs a method on a receiver through the library. An empty result is handed on without any
// accounting and means that no such member took the call; callTearOff() turns it into a
// NoSuchMethodError.
std::optional<Value>
Evaluator::callLibraryMember(const Value &target,
                             const QString &name,
                             Positional positional,
                             const std::vector<std::pair<QString, Value>> &named,
                             const Node *at,
                             std::int32_t member)
{
    EvaluatorLibraryContext context(*this, at);
    std::optional<Value> result =
        callLibraryMethod(context, target, name, Arguments{positional, named, at}, member);
    // What a member made, and the receiver it may have grown, count against the memory cap.
    if (result) {
        // account() passes on a value's whole present size rather than a difference, so the
        // receiver can be counted again after each call, whether it grew or not.
        account(target);
        account(*result);
    }
    return result;
}

// The receiver must already be known to be a list, because list() is dereferenced without a check.
// The charge is brought up to date after the element is in, when the storage has its new size.
void Evaluator::addToList(const Value &receiver, Value element, const Node *at)
{
    place(at);
    EvaluatorLibraryContext context(*this, at);
    // The qualifier is needed: inside this member function the plain name would find the member
    // itself and hide the free function.
    internal::addToList(context, *receiver.list(), std::move(element));
    account(receiver);
}

// Getters come without a node, so an error raised by one keeps the position set by whatever ran
// before. The value read is charged, while the receiver is not counted again as it is after a
// method call.
std::optional<Value>
Evaluator::readLibraryMember(const Value &target, const QString &name, std::int32_t member)
{
    EvaluatorLibraryContext context(*this, nullptr);
    std::optional<Value> result = libraryGetter(context, target, name, member);
    if (result)
        account(*result);
    return result;
}

// Tries `print`, then the library's functions, then a method of a library constant. An empty
// optional says that the name belongs to none of them and leaves the error to the caller.
std::optional<Value> Evaluator::callLibrary(const QString &name,
                                            Positional positional,
                                            const std::vector<std::pair<QString, Value>> &named,
                                            const Node *at)
{
    // The text is made even when no writer is set, so the work of textOf() happens either way. A
    // call without arguments writes an empty line.
    if (name == u"print") {
        const QString line = positional.empty() ? QString() : textOf(positional[0]);
        if (m_limits.printLine)
            m_limits.printLine(line);
        return Value::null();
    }
    EvaluatorLibraryContext context(*this, at);
    const Arguments arguments{positional, named, at};
    if (std::optional<Value> value = callLibraryFunction(context, name, arguments)) {
        account(*value);
        return value;
    }
    // A method of a library constant: `json.encode(...)`.
    if (const qsizetype dot = name.indexOf(u'.'); dot > 0) {
        // For `json.encode` the dot is at 4, so left(4) gives `json` and mid(5) gives `encode`. A
        // name without a dot (-1) or with a leading one (0) does not get here.
        if (std::optional<Value> constant = libraryConstant(name.left(dot)))
            return callLibraryMethod(context, *constant, name.mid(dot + 1), arguments);
    }
    return std::nullopt;
}

std::optional<Value> Evaluator::readLibrary(const QString &name)
{
    if (name == u"print") {
        // `forEach(print)`: the tear-off holds its own copy of the log's writer.
        return Value::ofHostFunction(
            name, [printLine = m_limits.printLine](const std::vector<Value> &arguments) {
                if (printLine)
                    printLine(arguments.empty() ? QString() : arguments[0].text());
                return Value::null();
            });
    }
    if (std::optional<Value> constant = libraryConstant(name))
        return constant;
    // A tear-off of a function or static (`map(int.parse)`, `reduce(max)`); a class's bare
    // name is a type, not its constructor.
    if (hasLibraryFunction(name) && (name.contains(u'.') || name.front().isLower()))
        return libraryTearOff(name, nullptr);
    return std::nullopt;
}

// Makes a function value that holds just a name and perhaps a receiver; the member is looked up
// when it is called. The non-empty libraryName is what makes invoke() send it to callTearOff(). A
// null receiver stands for a function or static, any other for a method bound to that value.
Value Evaluator::libraryTearOff(const QString &name, std::shared_ptr<const Value> receiver)
{
    auto function = std::make_shared<FunctionValue>();
    function->name = name;
    function->libraryName = name;
    function->receiver = std::move(receiver);
    Value value;
    value.kind = Kind::Function;
    value.heap = std::move(function);
    account(value);
    return value;
}

// The receiver decides the route: with one the name is a method of that value, without one it is
// looked up as a library function. An empty answer from either becomes an error the program can
// catch.
Value Evaluator::callTearOff(const FunctionValue &function,
                             Positional positional,
                             const std::vector<std::pair<QString, Value>> &named,
                             const Node *at)
{
    checkAbort();
    std::optional<Value> result =
        function.receiver
            ? callLibraryMember(*function.receiver, function.libraryName, positional, named, at)
            : callLibrary(function.libraryName, positional, named, at);
    if (!result) {
        if (at)
            place(at);
        throwError("NoSuchMethodError",
                   QStringLiteral("Closure call with mismatched arguments: function '")
                       + function.name + u'\'');
    }
    return std::move(*result);
}

std::optional<Value>
Evaluator::applyLibraryOperator(const Node *at, const Value &left, const Value &right)
{
    // The operator is cut out of the node's text. An assignment loses its last character, so `+=`
    // gives `+` and `~/=` gives `~/`; a prefix or postfix form keeps its first, so `++` gives `+`.
    // Other nodes use their text whole.
    QString op = at->text;
    if (at->kind == NodeKind::Assignment)
        op.chop(1);
    else if (at->kind == NodeKind::Prefix || at->kind == NodeKind::Postfix)
        op = op.left(1);
    EvaluatorLibraryContext context(*this, at);
    const std::vector<Value> operand{right};
    const std::vector<std::pair<QString, Value>> none;
    return callLibraryMethod(context, left, op, Arguments{operand, none, nullptr});
}

} // namespace tavrolo::interpreter::internal
