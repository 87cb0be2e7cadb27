// Statements, calls, frames and the run's limits.

#include "tavrolo_interpreter/interpreter/internal/evaluator.h"

#include <algorithm>
#include <chrono>

namespace tavrolo::interpreter {

// Runs a program's statements by walking its syntax tree, and sets up and tears down the state a
// run needs. A call goes from invoke to a host function or to invokeWith, which binds parameters
// in a new Scope, pushes a frame and hands the body to runBody, directly or through runAsync.
// Statements report how they ended as a Flow, while the returned value and the jump label travel
// beside it in m_returned and m_jumpLabel. Program exceptions travel as ThrownValue, which
// executeTry can catch; RunEnded passes through it and ends the run. The Evaluator must be
// constructed before callTopLevel enters the program.
Value *Scope::find(const QString &name)
{
    for (Scope *scope = this; scope; scope = scope->parent.get()) {
        // The newest definition is tried first, so a name defined twice in one scope resolves to
        // the later one, and an inner scope hides its parents.
        for (auto it = scope->variables.rbegin(); it != scope->variables.rend(); ++it) {
            // Names from one tree share their characters; the comparison is for the others.
            if (it->first.constData() == name.constData() || it->first == name)
                return &it->second;
        }
    }
    return nullptr;
}

// Appending may move the stored values, so a pointer obtained from find on this scope must not be
// used after another define on it.
void Scope::define(const QString &name, Value value)
{
    variables.emplace_back(name, std::move(value));
}

Scope::~Scope()
{
    for (auto &variable : variables)
        releaseShared(std::move(variable.second.heap));
    releaseShared(std::move(parent));
}

namespace internal {
namespace {

// The child shares ownership of its parent, which keeps the outer locals alive as long as a
// closure holds the child. A null parent, as top-level functions have, gives an outermost scope.
std::shared_ptr<Scope> childOf(const std::shared_ptr<Scope> &parent)
{
    auto scope = std::make_shared<Scope>();
    scope->parent = parent;
    return scope;
}

} // namespace

Evaluator::Evaluator(const Program &program, const RunLimits &limits)
    : m_limits(limits)
    , m_meter(std::make_shared<MemoryMeter>())
{
    m_meter->limit = limits.maxMemoryBytes;
    for (const auto &tree : program.libraries()) {
        Library library;
        // The shared tree keeps its nodes alive, since the tables below store plain pointers into
        // it.
        library.tree = tree;
        for (const Node *declaration : tree->root()->children) {
            if (declaration->kind == NodeKind::Function)
                library.functions.insert(declaration->name, declaration);
            else if (declaration->kind == NodeKind::Variable)
                for (const Node *declarator : declaration->children) {
                    // One declaration can hold several declarators that share its type: `int a =
                    // 1, b = 2;` enters a and b with a declarator each, and both with the same
                    // type node.
                    library.variables.insert(declarator->name, declarator);
                    library.variableTypes.insert(declarator->name, declaration->type);
                }
        }
        // m_current points into this vector during calls, so no library may be added once the
        // program runs.
        m_libraries.push_back(std::move(library));
    }
    declareClasses();
}

Evaluator::~Evaluator()
{
    // The lists hold weak pointers and so do not prolong a life themselves. Each object is locked
    // while it is emptied, and one that was already destroyed by an earlier clearing simply fails
    // to lock.
    for (const std::weak_ptr<InstanceValue> &instance : m_instances) {
        if (const auto alive = instance.lock())
            alive->fields.clear();
    }
    for (const std::weak_ptr<Scope> &captured : m_captured) {
        if (const auto scope = captured.lock()) {
            scope->variables.clear();
            scope->parent.reset();
        }
    }
}

// Makes a function value that shares the scope it was made in, so later changes to those locals
// are seen by the closure. The library URI recorded here is what invokeWith uses to make the right
// library current, and the owner carries the enclosing frame's class into the call.
Value Evaluator::closureOver(const Node *function, const std::shared_ptr<Scope> &scope)
{
    // An expired entry still holds the block its scope was made in.
    if (m_captured.size() >= m_pruneCapturedAt) {
        std::erase_if(m_captured, [](const auto &captured) { return captured.expired(); });
        // The next pruning waits until the list could have doubled, which keeps the average cost
        // per closure small: 900 survivors set the mark to 1800, and 300 leave it at 1024.
        m_pruneCapturedAt = std::max<std::size_t>(1024, m_captured.size() * 2);
    }
    m_captured.push_back(scope);
    Value value;
    value.kind = Value::Kind::Function;
    value.heap = std::make_shared<FunctionValue>(
        FunctionValue{function,
                      scope,
                      function->name,
                      m_current->tree->libraryUri(),
                      m_frames.empty() ? nullptr : m_frames.back().owner});
    account(value);
    return value;
}

// An unknown library and an unknown function both reach the final throw. A thrown value that is
// not an instance leaves as ThrownValue, so the caller has to expect that type as well as
// RunEnded.
Value Evaluator::callTopLevel(const QString &uri,
                              const QString &name,
                              const std::vector<Value> &arguments)
{
    for (Library &library : m_libraries) {
        if (library.tree->libraryUri() != uri)
            continue;
        const Node *function = library.functions.value(name);
        if (!function)
            break;
        // Must be set before invoke, because invokeWith saves the current library and restores it
        // afterwards.
        m_current = &library;
        try {
            return invoke(*functionValue(library, function).function(), arguments, {}, nullptr);
        } catch (const ThrownValue &thrown) {
            // An uncaught instance reads as its own toString() gives it.
            if (!thrown.value.instance())
                throw;
            throw RunEnded{{textOf(thrown.value), thrown.stackTrace, false}};
        }
    }
    throw RunEnded{
        {QStringLiteral("No top-level function \"") + name + QStringLiteral("\" in ") + uri,
         {},
         false}};
}

// A top-level function captures no scope and has no owning class, so its parameters' scope has no
// parent.
Value Evaluator::functionValue(const Library &library, const Node *function)
{
    Value value;
    value.kind = Value::Kind::Function;
    value.heap = std::make_shared<FunctionValue>(
        FunctionValue{function, nullptr, function->name, library.tree->libraryUri()});
    return value;
}

// A null flag means the run cannot be aborted this way. The last field of the error is true here
// and false in the other RunEnded errors built in this file, which lets a caller tell an abort
// from a failure.
void Evaluator::checkAbort() const
{
    if (m_limits.abort && m_limits.abort->load(std::memory_order_relaxed))
        throw RunEnded{{QStringLiteral("aborted"), stackTrace(), true}};
}

Value Evaluator::cappedString(QString text) const
{
    // The cap counts UTF-16 bytes, two per code unit: with a cap of 20, ten units pass and eleven,
    // at 22 bytes, end the run. The memory charge below also adds the size of an array header,
    // which this cap leaves out.
    const qsizetype bytes = text.size() * qsizetype(sizeof(char16_t));
    if (bytes > m_limits.maxStringBytes)
        failStringCap();
    Value value = Value::ofString(std::move(text));
    if (bytes == 0)
        return value;
    // The charge is shared by the copies of the value as its text is, and given back with it.
    auto charge = std::make_shared<MemoryCharge>();
    if (!charge->resize(m_meter, bytes + qsizetype(sizeof(QArrayData))))
        failMemory();
    value.heap = std::move(charge);
    return value;
}

void Evaluator::failStringCap() const
{
    throw RunEnded{{stringCapMessage(m_limits), stackTrace(), false}};
}

// Only the innermost frame moves. The frames below keep the position they last reached, which is
// how a stack trace shows where each caller stood.
void Evaluator::place(const Node *node)
{
    if (!m_frames.empty()) {
        m_frames.back().line = node->line;
        m_frames.back().column = node->column;
    }
}

QStringList Evaluator::stackTrace() const
{
    QStringList lines;
    int number = 0;
    // The innermost call comes first as #0, with the number padded to eight characters so that the
    // function names line up.
    for (auto frame = m_frames.rbegin(); frame != m_frames.rend(); ++frame) {
        lines << QString(u'#' + QString::number(number++)).leftJustified(8) + frame->function
                     + QStringLiteral(" (") + frame->libraryUri + u':'
                     + QString::number(frame->line) + u':' + QString::number(frame->column) + u')';
    }
    return lines;
}

void Evaluator::throwValue(Value value) const
{
    // The trace is taken now because unwinding pops the frames before a handler sees the value.
    throw ThrownValue{std::move(value), stackTrace()};
}

void Evaluator::throwError(const char *className, const QString &message) const
{
    throwValue(Value::ofObject(QString::fromLatin1(className), message));
}

Value Evaluator::invoke(const FunctionValue &function,
                        const std::vector<Value> &positional,
                        const std::vector<std::pair<QString, Value>> &named,
                        const Node *at)
{
    if (function.host)
        return callHost(function, positional, named, at);
    return invokeWith(function, positional, named, at, {});
}

Value Evaluator::callHost(const FunctionValue &function,
                          const std::vector<Value> &positional,
                          const std::vector<std::pair<QString, Value>> &named,
                          const Node *at)
{
    if (at)
        place(at);
    // A host function receives a plain list of positional values, so there is no way to pass it a
    // name.
    if (!named.empty())
        throwError("NoSuchMethodError",
                   QStringLiteral("Closure call with mismatched arguments: function '")
                       + function.name + u'\'');
    // Right before the call: once the flag is set, the host is not called again.
    checkAbort();
    Value result;
    try {
        result = (*function.host)(positional);
    } catch (const HostThrow &thrown) {
        // An abort raised during the host call wins over what the host threw; otherwise the
        // program could catch that value and carry on. Without an abort, the host's value becomes
        // an ordinary exception of the program, with the program's stack.
        checkAbort();
        throwValue(thrown.value);
    } catch (const std::exception &error) {
        // Any other C++ exception ends the run and cannot be caught by the program.
        throw RunEnded{{function.name + QStringLiteral(": ") + QString::fromLocal8Bit(error.what()),
                        stackTrace(),
                        false}};
    }
    checkAbort();
    return result;
}

Value Evaluator::invokeWith(const FunctionValue &function,
                            const std::vector<Value> &positional,
                            const std::vector<std::pair<QString, Value>> &named,
                            const Node *at,
                            const std::function<void(const std::shared_ptr<Scope> &)> &beforeBody)
{
    checkAbort();
    // With a limit of 3, a call made while three frames are active ends the run. The check comes
    // before binding, so no scope is created for the refused call.
    if (static_cast<int>(m_frames.size()) >= m_limits.maxCallDepth)
        throw RunEnded{{QStringLiteral("Stack Overflow"), stackTrace(), false}};
    const Node *declaration = function.function;
    // The parent is the scope the function was made in, not the caller's, so free names resolve
    // where the function was written.
    auto scope = childOf(function.scope);
    std::size_t next = 0;
    for (const Node *parameter : declaration->children) {
        if (parameter->kind != NodeKind::Parameter)
            continue;
        Value value;
        bool given = false;
        if (parameter->has(NamedParameter)) {
            for (const auto &[name, argument] : named) {
                if (name == parameter->name) {
                    value = argument;
                    given = true;
                }
            }
        } else if (next < positional.size()) {
            value = positional[next++];
            given = true;
        }
        // Positional arguments are consumed in declaration order, so a required parameter is
        // missing exactly when they have run out before it.
        if (!given && !parameter->has(NamedParameter) && !parameter->has(OptionalPositional))
            throwError("NoSuchMethodError",
                       QStringLiteral("Closure call with mismatched arguments: function '")
                           + function.name + u'\'');
        // A default is evaluated in the new scope, where the earlier parameters are already
        // defined. Its expression goes along with the cast, so the literal in `double x = 1` can
        // become a double. A parameter with neither argument nor default is left uncast.
        if (!given && !parameter->children.empty())
            value = implicitCast(
                parameter->type, evaluate(parameter->children[0], scope), parameter->children[0]);
        else if (given)
            value = implicitCast(parameter->type, std::move(value), nullptr);
        scope->define(parameter->name, std::move(value));
    }
    // Every parameter has taken its share by now, so a remainder means too many arguments: two
    // passed to a function of one leave next at 1.
    if (next < positional.size())
        throwError("NoSuchMethodError",
                   QStringLiteral("Closure call with mismatched arguments: function '")
                       + function.name + u'\'');
    Q_UNUSED(at)
    Library *caller = m_current;
    for (Library &library : m_libraries) {
        if (library.tree->libraryUri() == function.libraryUri)
            m_current = &library;
    }
    // Pushed after binding, so a mismatch error carries the caller's trace. The position starts at
    // the declaration and moves with the first statement placed.
    m_frames.push_back(
        {function.name.isEmpty() ? QStringLiteral("<anonymous closure>") : function.name,
         function.libraryUri,
         declaration->line,
         declaration->column,
         function.owner});

    // A throw out of the call leaves the caller's frame and library current again.
    struct FrameGuard
    {
        Evaluator &evaluator;
        Library *caller;

        ~FrameGuard()
        {
            evaluator.m_frames.pop_back();
            evaluator.m_current = caller;
        }
    } guard{*this, caller};

    // A constructor's initialisers run in the same scope as the parameters, so they can read them,
    // and inside the new frame, so their errors name this call.
    if (beforeBody)
        beforeBody(scope);
    if (declaration->has(Async))
        return runAsync(declaration, scope);
    return runBody(declaration, declaration->type, scope);
}

Value Evaluator::runBody(const Node *declaration,
                         const Node *resultType,
                         const std::shared_ptr<Scope> &scope)
{
    Value result;
    const Node *body = declaration->body;
    const Node *returned = nullptr;
    if (body && body->kind == NodeKind::ExpressionBody) {
        returned = body->children[0];
        result = evaluate(returned, scope);
    } else if (body) {
        if (executeBlock(body, scope) == Flow::Return) {
            // Moved out so that the evaluator does not keep the returned value alive after the
            // call. A block that ends without a return leaves the result as it was initialised.
            result = std::move(m_returned);
            returned = m_returnedExpression;
        }
    }
    // An async body that returns a future is unwrapped here; otherwise runAsync would complete its
    // own future with another future.
    if (declaration->has(Async) && result.future())
        result = awaitFuture(result);
    // The returned expression goes along, so `return 1;` in a function declared double can yield a
    // double.
    if (declaration->kind == NodeKind::Function && resultType && resultType->name != u"void")
        result = implicitCast(resultType, std::move(result), returned);
    return result;
}

// An async body runs to its end here, so its future is complete when the call returns.
Value Evaluator::runAsync(const Node *declaration, const std::shared_ptr<Scope> &scope)
{
    const Node *declared = declaration->type;
    const bool future = declared && declared->kind == NodeKind::NamedType
                        && (declared->name == u"Future" || declared->name == u"FutureOr")
                        && declared->children.size() == 1;
    // For `Future<int>` the body's result is cast to int, not to the future. A declared type
    // without that one argument gives null here, and runBody then skips the cast.
    const Node *resultType = future ? declared->children[0] : nullptr;
    auto completer = std::make_shared<FutureValue>();
    if (resultType)
        completer->type = runtimeTypeOf(resultType);
    try {
        // Without a declared Future<T> its type is Future<dynamic>, as in Dart.
        completer->complete(runBody(declaration, resultType, scope));
    } catch (const ThrownValue &thrown) {
        // A program exception is stored and reappears at the await, with its original trace.
        // RunEnded is not caught, so an abort or a passed limit still ends the run at once.
        completer->fail(thrown.value, thrown.stackTrace);
    }
    return Value::ofFuture(std::move(completer));
}

// A value that is not a future is returned unchanged. The outcome is copied out under the lock and
// the future keeps its own, so the same future can be awaited again.
Value Evaluator::awaitFuture(const Value &value)
{
    FutureValue *future = value.future();
    if (!future)
        return value;
    std::unique_lock lock(future->mutex);
    // The abort flag is not a wakeable object: the wait looks at it every millisecond.
    while (!future->done) {
        // Unlocked during the check so that another thread can take the mutex and complete the
        // future meanwhile.
        lock.unlock();
        checkAbort();
        lock.lock();
        future->completed.wait_for(
            lock, std::chrono::milliseconds(1), [&] { return future->done; });
    }
    Value result = future->result;
    const bool failed = future->failed;
    QStringList trace = future->stackTrace;
    lock.unlock();
    checkAbort();
    if (failed)
        throw ThrownValue{std::move(result), std::move(trace)};
    return result;
}

void Evaluator::declareVariables(const Node *variables, const std::shared_ptr<Scope> &scope)
{
    for (const Node *declarator : variables->children) {
        // The initial value is computed before the name is defined, and declarators go left to
        // right: in `var a = 1, b = a;` the second sees the first.
        scope->define(declarator->name, initialValue(variables->type, declarator, scope));
    }
}

Evaluator::Flow Evaluator::executeBlock(const Node *block, const std::shared_ptr<Scope> &scope)
{
    // A block that declares nothing runs in the scope around it.
    const bool declares =
        std::any_of(block->children.begin(), block->children.end(), [](const Node *statement) {
            return statement->kind == NodeKind::VariableStatement
                   || statement->kind == NodeKind::LocalFunction;
        });
    // A declaring block gets a new scope each time it runs, so closures made in different rounds
    // of a loop capture different locals. Sharing the outer scope is possible otherwise because no
    // direct child would add a name to it.
    const std::shared_ptr<Scope> inner = declares ? childOf(scope) : scope;
    for (const Node *statement : block->children) {
        const Flow flow = execute(statement, inner);
        if (flow != Flow::Normal)
            return flow;
    }
    return Flow::Normal;
}

// Tells a loop whether to go on after its body, absorbing the jumps meant for it. An unlabelled
// break becomes Normal with a false result, so the loop ends and its successor runs. For `continue
// outer` in an inner loop, the inner one gets false with Continue intact and returns it; the outer
// one matches the label, clears it and goes on. A return also gives false and passes outwards.
bool Evaluator::loopContinues(Flow &flow, const QString &label)
{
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

Evaluator::Flow
Evaluator::executeLoop(const Node *loop, const std::shared_ptr<Scope> &scope, const QString &label)
{
    Flow flow = Flow::Normal;
    switch (loop->kind) {
    case NodeKind::While:
        while (condition(loop->children[0], scope)) {
            checkAbort();
            flow = execute(loop->body, scope);
            if (!loopContinues(flow, label))
                return flow;
        }
        return Flow::Normal;
    case NodeKind::DoWhile:
        do {
            checkAbort();
            flow = execute(loop->body, scope);
            if (!loopContinues(flow, label))
                return flow;
        } while (condition(loop->children[0], scope));
        return Flow::Normal;
    default: {
        // Holds the loop's own variables, so they are not visible after the loop.
        auto outer = childOf(scope);
        if (const Node *initializer = loop->child(0)) {
            if (initializer->kind == NodeKind::VariableStatement)
                declareVariables(initializer, outer);
            else
                evaluate(initializer, outer);
        }
        // A missing condition counts as true, so such a loop ends through a jump, a return or an
        // exception.
        while (!loop->child(1) || condition(loop->child(1), outer)) {
            checkAbort();
            flow = execute(loop->body, outer);
            if (!loopContinues(flow, label))
                return flow;
            // The updates follow the condition among the children. They also run after a continue,
            // which loopContinues has turned into Normal.
            for (std::size_t i = 2; i < loop->children.size(); ++i)
                evaluate(loop->children[i], outer);
        }
        return Flow::Normal;
    }
    }
}

Evaluator::Flow Evaluator::executeTry(const Node *statement, const std::shared_ptr<Scope> &scope)
{
    Flow flow = Flow::Normal;
    const auto runFinally = [&] {
        if (!statement->body)
            return;
        // Calls made by the finally block overwrite m_returned, so in `try { return 1; } finally {
        // f(); }` the 1 has to be put back. If the finally block itself returns or jumps, its own
        // flow and value replace the earlier ones.
        const Value returned = m_returned;
        const Flow finallyFlow = executeBlock(statement->body, scope);
        if (finallyFlow != Flow::Normal)
            flow = finallyFlow;
        else
            m_returned = returned;
    };
    try {
        flow = executeBlock(statement->children[0], scope);
    } catch (const ThrownValue &thrown) {
        const Node *handler = nullptr;
        // Clauses are tried in source order and the first match wins; one without a type takes any
        // value.
        for (std::size_t i = 1; i < statement->children.size(); ++i) {
            const Node *clause = statement->children[i];
            if (!clause->type || matches(thrown.value, clause->type)) {
                handler = clause;
                break;
            }
        }
        if (!handler) {
            runFinally();
            throw;
        }
        auto inner = childOf(scope);
        if (!handler->name.isEmpty())
            inner->define(handler->name, thrown.value);
        if (!handler->text.isEmpty())
            inner->define(handler->text, Value::ofString(thrown.stackTrace.join(u'\n')));
        // A stack rather than a single value, because a handler may contain another try: once the
        // inner catch is done, `rethrow` means the outer exception again. Each way out through a
        // program exception or normal completion must pop exactly once.
        m_handling.push_back(thrown);
        try {
            flow = executeBlock(handler->children[0], inner);
        } catch (const ThrownValue &) {
            m_handling.pop_back();
            runFinally();
            throw;
        }
        m_handling.pop_back();
    }
    runFinally();
    return flow;
}

Evaluator::Flow Evaluator::executeSwitch(const Node *statement, const std::shared_ptr<Scope> &scope)
{
    const Value subject = evaluate(statement->children[0], scope);
    bool matched = false;
    for (std::size_t i = 1; i < statement->children.size() && !matched; ++i) {
        const Node *group = statement->children[i];
        // A group's first count children are its labels and the rest its statements: `case 1: case
        // 2: f(); break;` has count 2, so its statements start at index 2. Labels are evaluated
        // one at a time until one equals the subject.
        for (int label = 0; label < group->count && !matched; ++label)
            matched =
                equals(evaluate(group->children[std::size_t(label)], scope), subject, nullptr);
        matched = matched || group->has(Default);
        if (!matched)
            continue;
        auto inner = childOf(scope);
        for (std::size_t k = std::size_t(group->count); k < group->children.size(); ++k) {
            Flow flow = execute(group->children[k], inner);
            // An unlabelled break belongs to the switch and stops here, while continue, return and
            // labelled jumps pass outwards. A group that runs off its end does not enter the next
            // one, since matched ends the outer loop.
            if (flow == Flow::Break && m_jumpLabel.isEmpty())
                return Flow::Normal;
            if (flow != Flow::Normal)
                return flow;
        }
    }
    return Flow::Normal;
}

Evaluator::Flow Evaluator::execute(const Node *statement, const std::shared_ptr<Scope> &scope)
{
    checkAbort();
    place(statement);
    switch (statement->kind) {
    case NodeKind::Block:
        return executeBlock(statement, scope);
    case NodeKind::VariableStatement:
        declareVariables(statement, scope);
        return Flow::Normal;
    case NodeKind::LocalFunction: {
        const Node *function = statement->children[0];
        // The closure captures the very scope its name is defined in, so the function can call
        // itself. That also forms a reference cycle, which is why closureOver records the scope.
        scope->define(function->name, closureOver(function, scope));
        return Flow::Normal;
    }
    case NodeKind::ExpressionStatement:
        evaluate(statement->children[0], scope);
        return Flow::Normal;
    case NodeKind::If:
        if (condition(statement->children[0], scope))
            return execute(statement->children[1], scope);
        if (const Node *otherwise = statement->child(2))
            return execute(otherwise, scope);
        return Flow::Normal;
    case NodeKind::While:
    case NodeKind::DoWhile:
    case NodeKind::For:
        return executeLoop(statement, scope, {});
    case NodeKind::ForIn:
        return executeForIn(statement, scope, {});
    case NodeKind::Labeled: {
        const Node *inner = statement->children[0];
        const bool loop = inner->kind == NodeKind::While || inner->kind == NodeKind::DoWhile
                          || inner->kind == NodeKind::For;
        Flow flow = inner->kind == NodeKind::ForIn ? executeForIn(inner, scope, statement->name)
                    : loop                         ? executeLoop(inner, scope, statement->name)
                                                   : execute(inner, scope);
        // Loops have already absorbed a break with their own label, so this serves other labelled
        // statements, such as `done: { break done; }`.
        if (flow == Flow::Break && m_jumpLabel == statement->name) {
            m_jumpLabel.clear();
            flow = Flow::Normal;
        }
        return flow;
    }
    case NodeKind::Switch:
        return executeSwitch(statement, scope);
    case NodeKind::Try:
        return executeTry(statement, scope);
    case NodeKind::Return:
        m_returned =
            statement->children.empty() ? Value::null() : evaluate(statement->children[0], scope);
        // Set after the value, which may run returns of its own.
        m_returnedExpression = statement->child(0);
        return Flow::Return;
    case NodeKind::Break:
    case NodeKind::Continue:
        // Written for plain jumps too, where the name is empty, so a label from an earlier jump
        // cannot affect this one.
        m_jumpLabel = statement->name;
        return statement->kind == NodeKind::Break ? Flow::Break : Flow::Continue;
    case NodeKind::Rethrow:
        if (m_handling.empty())
            throwError("StateError", QStringLiteral("rethrow outside a catch clause"));
        // Throws a copy with the original trace, so the exception still shows where it was first
        // thrown.
        throw m_handling.back();
    case NodeKind::Assert:
        // The message expression is evaluated only after the condition fails, so its side effects
        // do not occur in a passing assert.
        if (!condition(statement->children[0], scope))
            throwError("AssertionError",
                       statement->children.size() > 1
                           ? evaluate(statement->children[1], scope).text()
                           : QString());
        return Flow::Normal;
    case NodeKind::Empty:
        return Flow::Normal;
    default:
        throwError("UnsupportedError", QStringLiteral("this statement is not available yet"));
    }
}

} // namespace internal
} // namespace tavrolo::interpreter
