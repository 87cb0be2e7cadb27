// Statements, calls, frames and the run's limits.

#include "interpreter/internal/evaluator.h"
#include "interpreter/internal/library.h"

#include <QSet>

#include <algorithm>
#include <chrono>

namespace tavrolo::interpreter {

Scope::~Scope()
{
    for (Value &variable : variables)
        releaseHeld(variable);
    releaseShared(std::move(parent));
}

namespace internal {
namespace {

const QString anonymousClosure = QStringLiteral("<anonymous closure>");

// Slots a chunk of the slot stack holds at least: a frame never spans two chunks.
constexpr std::size_t slotChunk = 4096;

} // namespace

// Moves the stack on to a chunk with room for the frame and returns its first cell. The cells are
// arrays allocated apart from m_chunks, so growing that vector moves the records but not the
// values, and pointers into earlier frames, such as m_context.locals, stay valid.
Value *SlotStack::pushInNewChunk(std::size_t count)
{
    // While a chunk is current its fill is kept in m_used. It is written back here, before m_used
    // is taken over for the next chunk.
    if (m_chunk < m_chunks.size())
        m_chunks[m_chunk].used = m_used;
    std::size_t next = m_chunk < m_chunks.size() ? m_chunk + 1 : m_chunk;
    if (m_chunks.empty())
        next = 0;
    // A later chunk too small for this frame is replaced.
    if (next < m_chunks.size() && m_chunks[next].size < count)
        m_chunks.erase(m_chunks.begin() + std::ptrdiff_t(next), m_chunks.end());
    // True when there was no later chunk or the erase above dropped it. A frame of 10 slots gets a
    // chunk of 4096 cells, a frame of 5000 gets one of exactly 5000.
    if (next >= m_chunks.size()) {
        const std::size_t size = std::max(slotChunk, count);
        m_chunks.push_back({std::make_unique<Value[]>(size), size, 0});
    }
    m_chunk = next;
    m_used = count;
    return m_chunks[m_chunk].cells.get();
}

Evaluator::Evaluator(const Program &program, const RunLimits &limits)
    : m_limits(limits)
    , m_meter(MemoryMeter::make(limits.maxMemoryBytes))
    , m_abort(limits.abort.get())
{
    m_addMember = libraryMemberId(u"add");
    // Clamped before the cast, as a negative depth would turn into a huge unsigned size. A limit
    // of 100 reserves 101 frames and a limit of a million reserves 4097; beyond that the vector
    // grows as usual, since the depth check uses the limit itself.
    m_frames.reserve(std::size_t(std::clamp(limits.maxCallDepth, 0, 4096)) + 1);
    for (const auto &tree : program.libraries()) {
        Library library;
        library.tree = tree;
        for (const Node *declaration : tree->root()->children) {
            if (declaration->kind == NodeKind::Function)
                library.functions.insert(declaration->name, declaration);
            else if (declaration->kind == NodeKind::Variable)
                for (const Node *declarator : declaration->children) {
                    // A declaration such as `int a, b;` has one declarator for each name; each
                    // gets its own entry, while both share the one declared type.
                    library.variables.insert(declarator->name, declarator);
                    library.variableTypes.insert(declarator->name, declaration->type);
                }
        }
        m_libraries.push_back(std::move(library));
    }
    declareClasses();
    QSet<QString> classNames;
    for (const ClassInfo &type : m_classes)
        classNames.insert(type.name);
    // A class of the program named `dynamic`, `Object` or `void` takes the name over, so these can
    // then no longer be assumed to be the built-in types.
    m_openTypes = !classNames.contains(QStringLiteral("dynamic"))
                  && !classNames.contains(QStringLiteral("Object"))
                  && !classNames.contains(QStringLiteral("void"));
    // One top-level function that shares its name with a class, even a class of another library,
    // turns direct calls off for the whole run. The `&&` with the old value keeps the flag off
    // once it is cleared.
    for (const Library &library : m_libraries) {
        for (auto function = library.functions.begin(); function != library.functions.end();
             ++function)
            m_directCalls = m_directCalls && !classNames.contains(function.key());
    }
}

// Breaks reference cycles that shared pointers cannot free by themselves, such as a scope variable
// holding a closure over that same scope, or a field holding a closure whose `this` is the
// instance. The lists hold weak pointers, so keeping them did not prolong any object's life.
Evaluator::~Evaluator()
{
    for (const std::weak_ptr<InstanceValue> &instance : m_instances) {
        // The locked pointer keeps the instance alive while its fields go; one of those fields may
        // hold the last other reference to it.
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

// Makes a function value that keeps the current scope, `this` and the class of the running frame,
// so that the body later sees what surrounded it. The scope is also noted in m_captured, for the
// destructor to empty.
Value Evaluator::closureOver(const Node *function)
{
    const std::shared_ptr<Scope> &scope = m_context.scope;
    if (scope) {
        // An expired entry still holds the block its scope was made in.
        if (m_captured.size() >= m_pruneCapturedAt) {
            std::erase_if(m_captured, [](const auto &captured) { return captured.expired(); });
            // The next pruning waits until the list has doubled, which keeps its cost small for
            // each closure made. With 1500 live entries left it comes at 3000, with 300 left at
            // 1024.
            m_pruneCapturedAt = std::max<std::size_t>(1024, m_captured.size() * 2);
        }
        // Added once per closure, so one scope may be listed several times; the destructor then
        // just empties it again.
        m_captured.push_back(scope);
    }
    Value value;
    value.kind = Value::Kind::Function;
    value.heap = std::make_shared<FunctionValue>(
        FunctionValue{function,
                      scope,
                      function->name,
                      m_current->tree->libraryUri(),
                      m_frames.empty() ? nullptr : m_frames.back().owner,
                      nullptr,
                      {},
                      m_context.self});
    account(value);
    return value;
}

// Entry point of a run. An unknown library and an unknown function name end in the same RunEnded.
// An uncaught program error leaves as RunEnded with its text if it is an instance, and otherwise
// as the ThrownValue it was.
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
        // Must be set before invoke(): callDeclaration() compares the callee's library with
        // m_current, even for the first call.
        m_current = &library;
        try {
            // The function value is a temporary that lives until invoke() returns. The frame
            // depends on that, because it points at the value's name and library URI instead of
            // copying them.
            return invoke(*functionValue(library, function).function(), arguments, {}, nullptr);
        } catch (const ThrownValue &thrown) {
            // An uncaught instance reads as its own toString() gives it.
            if (!thrown.value.instance())
                throw;
            // The trace is the one recorded at the throw; the frames it describes have been popped
            // by now.
            throw RunEnded{{textOf(thrown.value), thrown.stackTrace, false}};
        }
    }
    throw RunEnded{
        {QStringLiteral("No top-level function \"") + name + QStringLiteral("\" in ") + uri,
         {},
         false}};
}

// A top-level function closes over nothing, so its scope is null and there is nothing to note in
// m_captured.
Value Evaluator::functionValue(const Library &library, const Node *function)
{
    Value value;
    value.kind = Value::Kind::Function;
    value.heap = std::make_shared<FunctionValue>(
        FunctionValue{function, nullptr, function->name, library.tree->libraryUri()});
    return value;
}

void Evaluator::endAborted() const
{
    // The last field tells an abort from the other ways a run ends, which pass false.
    throw RunEnded{{QStringLiteral("aborted"), stackTrace(), true}};
}

Value Evaluator::cappedString(QString text) const
{
    // Text is UTF-16, so the cap is measured at two bytes a unit: 500 units make 1000 bytes. The
    // QArrayData header is added for the memory charge alone and does not count against the string
    // cap.
    const qsizetype bytes = text.size() * qsizetype(sizeof(char16_t));
    if (bytes > m_limits.maxStringBytes)
        failStringCap();
    auto part = std::make_shared<StringValue>(StringValue{std::move(text)});
    // The charge is shared by the copies of the value as its text is, and given back with it.
    if (bytes != 0 && !part->charge.resize(m_meter.get(), bytes + qsizetype(sizeof(QArrayData))))
        failMemory();
    return Value::ofString(std::move(part));
}

// Adds up the lengths first, so a result over the cap is refused before its block is allocated.
// The pieces `ab`, an empty one and `cde` make 5 units, or 10 bytes. With nothing to join it falls
// back to cappedString(), which takes no charge for empty text.
Value Evaluator::cappedText(std::initializer_list<QStringView> pieces) const
{
    qsizetype size = 0;
    for (QStringView piece : pieces)
        size += piece.size();
    if (size == 0)
        return cappedString(QString());
    const qsizetype bytes = size * qsizetype(sizeof(char16_t));
    if (bytes > m_limits.maxStringBytes)
        failStringCap();
    auto part = StringValue::inOneBlock(pieces);
    if (!part->charge.resize(m_meter.get(), bytes + qsizetype(sizeof(QArrayData))))
        failMemory();
    return Value::ofString(std::move(part));
}

void Evaluator::failStringCap() const
{
    throw RunEnded{{stringCapMessage(m_limits), stackTrace(), false}};
}

QStringList Evaluator::stackTrace() const
{
    QStringList lines;
    int number = 0;
    for (auto frame = m_frames.rbegin(); frame != m_frames.rend(); ++frame) {
        // The frames are read from the innermost outwards. The number is padded to 8 characters,
        // so `#0` is followed by six spaces and `#10` by five, and the function names line up.
        lines << QString(u'#' + QString::number(number++)).leftJustified(8) + *frame->function
                     + QStringLiteral(" (") + *frame->libraryUri + u':'
                     + QString::number(frame->line) + u':' + QString::number(frame->column) + u')';
    }
    return lines;
}

// The trace has to be taken here, while the frames still stand: unwinding pops them before a
// handler sees the exception.
void Evaluator::throwValue(Value value) const
{
    throw ThrownValue{std::move(value), stackTrace()};
}

void Evaluator::throwError(const char *className, const QString &message) const
{
    throwValue(Value::ofObject(QString::fromLatin1(className), message));
}

// Sends a function value to whoever can run it. Host functions and tear-offs are picked out first
// because they have no declaration, which invokeWith() needs.
Value Evaluator::invoke(const FunctionValue &function,
                        Positional positional,
                        const std::vector<std::pair<QString, Value>> &named,
                        const Node *at)
{
    if (function.host)
        return callHost(function, positional, named, at);
    if (!function.libraryName.isEmpty())
        return callTearOff(function, positional, named, at);
    return invokeWith(function, positional, named, at, {});
}

Value Evaluator::callHost(const FunctionValue &function,
                          Positional positional,
                          const std::vector<std::pair<QString, Value>> &named,
                          const Node *at)
{
    if (at)
        place(at);
    if (!named.empty())
        throwError("NoSuchMethodError",
                   QStringLiteral("Closure call with mismatched arguments: function '")
                       + function.name + u'\'');
    // Right before the call: once the flag is set, the host is not called again.
    checkAbort();
    Value result;
    try {
        result = (*function.host)(std::vector<Value>(positional.begin(), positional.end()));
    } catch (const HostThrow &thrown) {
        // An abort set while the host was running wins over what it threw. Otherwise a HostThrow
        // becomes an error the program can catch, while a std::exception ends the run.
        checkAbort();
        throwValue(thrown.value);
    } catch (const std::exception &error) {
        throw RunEnded{{function.name + QStringLiteral(": ") + QString::fromLocal8Bit(error.what()),
                        stackTrace(),
                        false}};
    }
    // Checked again after the call, so an abort that arrived during a long host call takes effect
    // before the program goes on with the result.
    checkAbort();
    return result;
}

// Unpacks what closureOver() captured and passes it on. beforeBody may be empty; if set, it runs
// once the parameters are bound and the frame is in place.
Value Evaluator::invokeWith(const FunctionValue &function,
                            Positional positional,
                            const std::vector<std::pair<QString, Value>> &named,
                            const Node *at,
                            const std::function<void()> &beforeBody)
{
    Q_UNUSED(at)
    return callDeclaration(function.function,
                           function.name,
                           function.libraryUri,
                           function.scope,
                           function.self,
                           function.owner,
                           positional,
                           named,
                           beforeBody);
}

// Checks the limits, switches the context, binds the parameters, pushes the frame and runs the
// body, in that order. The scope and `this` are taken by value, so they survive the program
// dropping the closure during the call. The name and the URI are references the frame points at:
// the caller must keep both alive until the call returns.
Value Evaluator::callDeclaration(const Node *declaration,
                                 const QString &name,
                                 const QString &libraryUri,
                                 std::shared_ptr<Scope> scope,
                                 std::shared_ptr<void> self,
                                 const ClassInfo *owner,
                                 Positional positional,
                                 const std::vector<std::pair<QString, Value>> &named,
                                 const std::function<void()> &beforeBody)
{
    checkAbort();
    // With a limit of 3, three frames may stand at once and the fourth call ends the run. RunEnded
    // is used, so a program cannot catch its own runaway recursion and carry on.
    if (static_cast<int>(m_frames.size()) >= m_limits.maxCallDepth)
        throw RunEnded{{QStringLiteral("Stack Overflow"), stackTrace(), false}};

    // The callee's frame and scope; a throw out of the call leaves the caller's again.
    struct CallGuard
    {
        Evaluator &evaluator;
        SlotStack::Mark mark;
        Context caller;

        ~CallGuard()
        {
            evaluator.m_context = std::move(caller);
            evaluator.m_slots.pop(mark);
        }
    } call{*this, m_slots.mark(), std::move(m_context)};

    // The mark in the guard was taken before this push, so popping to it gives back exactly the
    // slots of this call and whatever was pushed above them.
    m_context = Context{
        m_slots.push(std::size_t(declaration->frameSize)), std::move(scope), std::move(self)};
    // Declared after the call guard and so destroyed before it: the parameter scope is undone
    // while the callee's context is still in place.
    const ScopeGuard parameters(*this, declaration->scopeSize);

    // Positional values are handed out in order. With one value for `f(a, [b])`, a takes it, next
    // becomes 1 and b falls back to its default. A value left over after the loop is an error. The
    // callee's frame is pushed later, so a mismatch is traced to the caller.
    std::size_t next = 0;
    for (const Node *parameter : declaration->children) {
        if (parameter->kind != NodeKind::Parameter)
            continue;
        const Value *given = nullptr;
        if (parameter->has(NamedParameter)) {
            // The search does not stop at a match, so if a name is given twice the last value
            // counts.
            for (const auto &[argumentName, argument] : named) {
                if (argumentName == parameter->name)
                    given = &argument;
            }
        } else if (next < positional.size()) {
            given = &positional[next++];
        }
        if (!given && !parameter->has(NamedParameter) && !parameter->has(OptionalPositional))
            throwError("NoSuchMethodError",
                       QStringLiteral("Closure call with mismatched arguments: function '") + name
                           + u'\'');
        // An optional parameter with neither an argument nor a default keeps this initial value
        // and is not cast to its declared type.
        Value value;
        if (!given && !parameter->children.empty())
            value = cast(parameter->type, evaluate(parameter->children[0]), parameter->children[0]);
        else if (given)
            value = cast(parameter->type, *given, nullptr);
        local(parameter) = std::move(value);
    }
    if (next < positional.size())
        throwError("NoSuchMethodError",
                   QStringLiteral("Closure call with mismatched arguments: function '") + name
                       + u'\'');
    Library *caller = m_current;
    // Comparing the data pointers is a shortcut: shared text has the same buffer and needs no look
    // at its characters. Equal text in two buffers merely takes the slower path, which compares
    // the text and finds the library by its URI.
    if (m_current->tree->libraryUri().constData() != libraryUri.constData()) {
        for (Library &library : m_libraries) {
            if (library.tree->libraryUri() == libraryUri)
                m_current = &library;
        }
    }
    m_frames.push_back({name.isEmpty() ? &anonymousClosure : &name,
                        &libraryUri,
                        declaration->line,
                        declaration->column,
                        owner});

    // Created right after the push, so it pops just a frame that is really there. It is also
    // destroyed before the guards above, which means the frame goes before the scope and the slots
    // do.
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

    // At this point the parameters can be read and an error is traced to the callee.
    if (beforeBody)
        beforeBody();
    if (declaration->has(Async))
        return runAsync(declaration);
    return runBody(declaration, declaration->type);
}

// Runs a declaration whose arguments already lie in cells. Unlike callDeclaration() it switches
// only the locals and leaves m_current alone, so the callee must belong to the current library,
// whose URI the frame then shows.
Value Evaluator::runDirect(const Node *declaration, Value *cells)
{
    m_frames.push_back({declaration->name.isEmpty() ? &anonymousClosure : &declaration->name,
                        &m_current->tree->libraryUri(),
                        declaration->line,
                        declaration->column,
                        nullptr});

    struct FrameGuard
    {
        Evaluator &evaluator;
        Value *callerLocals;

        ~FrameGuard()
        {
            evaluator.m_frames.pop_back();
            evaluator.m_context.locals = callerLocals;
        }
    } frame{*this, m_context.locals};

    m_context.locals = cells;

    const Node *body = declaration->body;
    const Node *resultType = declaration->type;
    // An expression body is evaluated right here; blocks and missing bodies go through runBody(),
    // which also handles the return flow.
    if (!body || body->kind != NodeKind::ExpressionBody)
        return runBody(declaration, resultType);
    Value result = evaluate(body->children[0]);
    // A `void` result is passed on unchecked. For other types the quick test comes first, and
    // implicitCast() runs only when that test fails.
    if (resultType && TypeCheck(resultType->check) != TypeCheck::Void
        && !passesAtOnce(resultType, result))
        result = implicitCast(resultType, std::move(result), body->children[0]);
    return result;
}

Value Evaluator::callDirect(const Node *call, const Node *declaration)
{
    // The callee's frame, given back however the call ends; the arguments go into its slots,
    // parameter i in slot i.
    struct SlotsGuard
    {
        SlotStack &stack;
        SlotStack::Mark mark;

        ~SlotsGuard() { stack.pop(mark); }
    } frameSlots{m_slots, m_slots.mark()};

    const auto count = std::size_t(declaration->directArity);
    Value *cells = m_slots.push(std::size_t(declaration->frameSize));
    // Child 0 of the call is not an argument, so argument i is child i + 1. The locals still point
    // at the caller's frame here, so the arguments read the caller's variables. A call inside an
    // argument takes its slots beyond the ones just pushed.
    for (std::size_t i = 0; i < count; ++i) {
        // A number goes into its null slot without a value made on the way.
        const Node *argument = call->children[i + 1];
        Number number;
        if (numberOperand(argument, number))
            storeNumber(cells[i], number);
        else
            cells[i] = evaluate(argument);
    }

    checkAbort();
    if (static_cast<int>(m_frames.size()) >= m_limits.maxCallDepth)
        throw RunEnded{{QStringLiteral("Stack Overflow"), stackTrace(), false}};
    // The types are checked in a second pass, so a value of the wrong type raises its error after
    // the remaining arguments have been evaluated.
    for (std::size_t i = 0; i < count; ++i) {
        const Node *parameter = declaration->children[i];
        Value &value = cells[i];
        if (!passesAtOnce(parameter->type, value))
            value = implicitCast(parameter->type, std::move(value), nullptr);
    }
    // The callee makes no scope and has no `this`: the caller's are put aside only when it has
    // them.
    if (m_context.scope || m_context.self) [[unlikely]] {
        // Moving the pointers out leaves null ones in the context for the length of the call. The
        // destructor puts them back even when the callee throws.
        struct Aside
        {
            Context &context;
            std::shared_ptr<Scope> scope;
            std::shared_ptr<void> self;

            ~Aside()
            {
                context.scope = std::move(scope);
                context.self = std::move(self);
            }
        } aside{m_context, std::move(m_context.scope), std::move(m_context.self)};

        return runDirect(declaration, cells);
    }
    return runDirect(declaration, cells);
}

// Evaluates the body and fits its value to resultType. For an async function that is the T of
// Future<T>, not the future itself. A block that ends without a return yields the initial value,
// which is checked like any other.
Value Evaluator::runBody(const Node *declaration, const Node *resultType)
{
    Value result;
    const Node *body = declaration->body;
    const Node *returned = nullptr;
    if (body && body->kind == NodeKind::ExpressionBody) {
        returned = body->children[0];
        result = evaluate(returned);
    } else if (body) {
        if (executeBlock(body) == Flow::Return) {
            // m_returned is shared by the whole evaluator and holds the value between the return
            // statement and this point; it has to be taken before anything else runs a return.
            result = std::move(m_returned);
            returned = m_returnedExpression;
        }
    }
    // An async function that returns a future gives that future's value, so `Future<int> f() async
    // => g();` does not complete with a future inside a future.
    if (declaration->has(Async) && result.future())
        result = awaitFuture(result);
    if (declaration->kind == NodeKind::Function && resultType
        && TypeCheck(resultType->check) != TypeCheck::Void && !passesAtOnce(resultType, result))
        result = implicitCast(resultType, std::move(result), returned);
    return result;
}

// An async body runs to its end here, so its future is complete when the call returns.
Value Evaluator::runAsync(const Node *declaration)
{
    const Node *declared = declaration->type;
    // For `Future<int>` the body's result is checked against `int`, the single type argument. A
    // plain `Future` or any other type leaves resultType null, and the result then goes unchecked.
    const bool future = declared && declared->kind == NodeKind::NamedType
                        && (declared->name == u"Future" || declared->name == u"FutureOr")
                        && declared->children.size() == 1;
    const Node *resultType = future ? declared->children[0] : nullptr;
    auto completer = std::make_shared<FutureValue>();
    if (resultType)
        completer->type = runtimeTypeOf(resultType);
    try {
        // Without a declared Future<T> its type is Future<dynamic>, as in Dart.
        completer->complete(runBody(declaration, resultType));
    } catch (const ThrownValue &thrown) {
        // The error does not leave the call: it is stored with its trace and surfaces when the
        // future is awaited. RunEnded is not caught here, so an abort or a broken limit still ends
        // the run at once.
        completer->fail(thrown.value, thrown.stackTrace);
    }
    return Value::ofFuture(std::move(completer));
}

// A value that is not a future is its own result. The future may be completed by another thread,
// so its state is read under its mutex. The result is copied, not moved, because the same future
// can be awaited again.
Value Evaluator::awaitFuture(const Value &value)
{
    FutureValue *future = value.future();
    if (!future)
        return value;
    std::unique_lock lock(future->mutex);
    // The abort flag is not a wakeable object: the wait looks at it every millisecond.
    while (!future->done) {
        // The mutex is released while the abort flag is looked at, which lets the other side
        // complete the future meanwhile; `done` is read again once the lock is back.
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
    // Thrown with the trace stored in the future, so the program sees where the error arose and
    // not where it was awaited.
    if (failed)
        throw ThrownValue{std::move(result), std::move(trace)};
    return result;
}

void Evaluator::declareVariables(const Node *variables)
{
    // A local of this frame given arithmetic over numbers takes the number as it is, unless a
    // declared double makes an int literal a double.
    const Node *type = variables->type;
    // `int x = 1 + 2` can store 3 directly, while `double x = 1 + 2` has to go through
    // initialValue() to become 3.0.
    const bool asIs =
        !type
        || (type->kind == NodeKind::NamedType
            && (TypeCheck(type->check) == TypeCheck::Int || TypeCheck(type->check) == TypeCheck::Num
                || TypeCheck(type->check) == TypeCheck::None));
    for (const Node *declarator : variables->children) {
        Number number;
        if (asIs && declarator->hops < 0 && declarator->slot >= 0 && !declarator->children.empty()
            && numberOperand(declarator->children[0], number)) {
            Value &slot = m_context.locals[declarator->slot];
            // A slot can still hold a heap value, for example from the last round of a loop.
            // Assigning a whole value releases it; storeNumber() is kept for slots that hold none.
            if (slot.heap)
                slot = valueOf(number);
            else
                storeNumber(slot, number);
            continue;
        }
        local(declarator) = initialValue(type, declarator);
    }
}

Evaluator::Flow Evaluator::executeStatements(const Node *block)
{
    for (const Node *statement : block->children) {
        const Flow flow = execute(statement);
        if (flow != Flow::Normal)
            return flow;
    }
    return Flow::Normal;
}

Evaluator::Flow Evaluator::executeBlock(const Node *block)
{
    // Without slots of its own a block needs no scope, which saves making one each time it runs.
    // Otherwise the guard undoes the scope on a jump or a throw as well.
    if (block->scopeSize == 0)
        return executeStatements(block);
    const ScopeGuard scope(*this, block->scopeSize);
    return executeStatements(block);
}

// The label is the loop's own, or empty. loopContinues() decides from it whether the body's
// outcome lets the loop go on; if not, flow as it then stands is the result of the loop. The abort
// check in each round lets even a loop with an empty body be stopped.
Evaluator::Flow Evaluator::executeLoop(const Node *loop, const QString &label)
{
    Flow flow = Flow::Normal;
    switch (loop->kind) {
    case NodeKind::While:
        while (condition(loop->children[0])) {
            checkAbort();
            flow = execute(loop->body);
            if (!loopContinues(flow, label))
                return flow;
        }
        return Flow::Normal;
    case NodeKind::DoWhile:
        do {
            checkAbort();
            flow = execute(loop->body);
            if (!loopContinues(flow, label))
                return flow;
        } while (condition(loop->children[0]));
        return Flow::Normal;
    default: {
        // Child 0 is the initializer and child 1 the test, and either may be null; a loop without
        // a test runs until something in it jumps out, throws or the run is aborted. The remaining
        // children are the updates.
        const ScopeGuard outer(*this, loop->scopeSize);
        if (const Node *initializer = loop->child(0)) {
            if (initializer->kind == NodeKind::VariableStatement)
                declareVariables(initializer);
            else
                evaluate(initializer);
        }
        // A body block that makes no scope runs its statements here, each looking at the abort
        // flag as it starts.
        const Node *body = loop->body;
        const bool statements = body->kind == NodeKind::Block && body->scopeSize == 0;
        const Node *test = loop->child(1);
        while (!test || condition(test)) {
            checkAbort();
            if (statements) {
                // Reset for each round: the two shortcuts below do not set flow, so a `continue`
                // from the round before would otherwise still be in it.
                flow = Flow::Normal;
                for (const Node *statement : body->children) {
                    // An expression statement, most of a loop's body, is taken here as
                    // execute() would take it, without the call.
                    if (statement->kind == NodeKind::ExpressionStatement) {
                        // These steps must stay in line with execute(): the abort check, then the
                        // position, then the work.
                        checkAbort();
                        place(statement);
                        discard(statement->children[0]);
                        continue;
                    }
                    if (statement->kind == NodeKind::VariableStatement) {
                        checkAbort();
                        place(statement);
                        declareVariables(statement);
                        continue;
                    }
                    flow = execute(statement);
                    if (flow != Flow::Normal)
                        break;
                }
            } else {
                flow = execute(body);
            }
            if (!loopContinues(flow, label))
                return flow;
            // Reached after a `continue` too, so the loop variable still advances. In `for (i = 0;
            // i < 3; i++, j--)` the updates are children 2 and 3.
            for (std::size_t i = 2; i < loop->children.size(); ++i)
                discard(loop->children[i]);
        }
        return Flow::Normal;
    }
    }
}

// Child 0 is the guarded block, the others are the catch clauses, and the body is the `finally`
// block. Only ThrownValue is handled, so the end of a run passes through without running any of
// the program's code.
Evaluator::Flow Evaluator::executeTry(const Node *statement)
{
    Flow flow = Flow::Normal;
    const auto runFinally = [&] {
        if (!statement->body)
            return;
        // The `finally` block may call functions whose returns overwrite m_returned. After `return
        // 1` in the guarded block the 1 is put back, unless the `finally` block ends in a jump of
        // its own.
        const Value returned = m_returned;
        const Flow finallyFlow = executeBlock(statement->body);
        if (finallyFlow != Flow::Normal)
            flow = finallyFlow;
        else
            m_returned = returned;
    };
    try {
        flow = executeBlock(statement->children[0]);
    } catch (const ThrownValue &thrown) {
        const Node *handler = nullptr;
        for (std::size_t i = 1; i < statement->children.size(); ++i) {
            const Node *clause = statement->children[i];
            // Clauses are tried in source order and the first match wins; one without a type takes
            // anything.
            if (!clause->type || matches(thrown.value, clause->type)) {
                handler = clause;
                break;
            }
        }
        if (!handler) {
            runFinally();
            throw;
        }
        // The innermost error being handled is at the back, which is the one `rethrow` throws
        // again. It is taken off on both ways out of the handler and before `finally` runs.
        m_handling.push_back(thrown);
        try {
            // Opened inside the inner block, so the clause's scope is gone before the `finally`
            // block runs.
            const ScopeGuard inner(*this, handler->scopeSize);
            if (!handler->name.isEmpty())
                local(handler) = thrown.value;
            if (!handler->text.isEmpty())
                local(handler->stackSlot, handler->stackHops) =
                    Value::ofString(thrown.stackTrace.join(u'\n'));
            flow = executeBlock(handler->children[0]);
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

// A group's first count children are its labels and the rest its statements: `case 1: case 2: f();
// g();` has a count of 2, and f() is child 2. Labels are evaluated in order until one equals the
// subject. Once a group has run, the loop ends, so nothing falls through to the next.
Evaluator::Flow Evaluator::executeSwitch(const Node *statement)
{
    const Value subject = evaluate(statement->children[0]);
    bool matched = false;
    for (std::size_t i = 1; i < statement->children.size() && !matched; ++i) {
        const Node *group = statement->children[i];
        for (int label = 0; label < group->count && !matched; ++label)
            matched = equals(evaluate(group->children[std::size_t(label)]), subject, nullptr);
        // A group with a default is taken as soon as it is reached without a match.
        matched = matched || group->has(Default);
        if (!matched)
            continue;
        const ScopeGuard inner(*this, group->scopeSize);
        for (std::size_t k = std::size_t(group->count); k < group->children.size(); ++k) {
            Flow flow = execute(group->children[k]);
            // An unlabelled break ends the switch and goes no further. A labelled one is handed
            // outwards for the statement that carries the label.
            if (flow == Flow::Break && m_jumpLabel.isEmpty())
                return Flow::Normal;
            if (flow != Flow::Normal)
                return flow;
        }
    }
    return Flow::Normal;
}

Evaluator::Flow Evaluator::execute(const Node *statement)
{
    // Done before the statement's own work, so an abort stops the program between statements and
    // an error raised inside is traced to this position.
    checkAbort();
    place(statement);
    switch (statement->kind) {
    case NodeKind::Block:
        return executeBlock(statement);
    case NodeKind::VariableStatement:
        declareVariables(statement);
        return Flow::Normal;
    case NodeKind::LocalFunction:
        local(statement) = closureOver(statement->children[0]);
        return Flow::Normal;
    case NodeKind::ExpressionStatement:
        discard(statement->children[0]);
        return Flow::Normal;
    case NodeKind::If:
        if (condition(statement->children[0]))
            return execute(statement->children[1]);
        if (const Node *otherwise = statement->child(2))
            return execute(otherwise);
        return Flow::Normal;
    case NodeKind::While:
    case NodeKind::DoWhile:
    case NodeKind::For:
        return executeLoop(statement, {});
    case NodeKind::ForIn:
        return executeForIn(statement, {});
    case NodeKind::Labeled: {
        const Node *inner = statement->children[0];
        const bool loop = inner->kind == NodeKind::While || inner->kind == NodeKind::DoWhile
                          || inner->kind == NodeKind::For;
        // A loop is given the label so that it can tell a `continue` aimed at it from one meant
        // for an outer loop. Other statements have no use for it.
        Flow flow = inner->kind == NodeKind::ForIn ? executeForIn(inner, statement->name)
                    : loop                         ? executeLoop(inner, statement->name)
                                                   : execute(inner);
        // A break with this name has reached its target and becomes normal flow; one with another
        // name is passed on.
        if (flow == Flow::Break && m_jumpLabel == statement->name) {
            m_jumpLabel.clear();
            flow = Flow::Normal;
        }
        return flow;
    }
    case NodeKind::Switch:
        return executeSwitch(statement);
    case NodeKind::Try:
        return executeTry(statement);
    case NodeKind::Return:
        m_returned = statement->children.empty() ? Value::null() : evaluate(statement->children[0]);
        // Set after the value, which may run returns of its own.
        m_returnedExpression = statement->child(0);
        return Flow::Return;
    case NodeKind::Break:
    case NodeKind::Continue:
        // An unlabelled jump stores an empty name, which also wipes any label left from an earlier
        // jump; the switch relies on that to know its own break.
        m_jumpLabel = statement->name;
        return statement->kind == NodeKind::Break ? Flow::Break : Flow::Continue;
    case NodeKind::Rethrow:
        if (m_handling.empty())
            throwError("StateError", QStringLiteral("rethrow outside a catch clause"));
        // Throws a copy with the original trace, so executeTry() can take the entry off m_handling
        // while the copy is in flight.
        throw m_handling.back();
    case NodeKind::Assert:
        // The message is evaluated only when the condition fails, so its side effects do not
        // happen otherwise.
        if (!condition(statement->children[0]))
            throwError("AssertionError",
                       statement->children.size() > 1 ? evaluate(statement->children[1]).text()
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
