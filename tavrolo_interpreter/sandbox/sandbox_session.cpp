/*
 * Runs one program in a confined process and talks to the application in lines of JSON over
 * standard input and output. A reader thread fills a shared store with the source and the tool
 * replies, while the main thread waits on that store, compiles and runs the program, and sends the
 * final message. Log, visualization and tool calls go out through one locked writer. Input that
 * ends wakes the waiting side, which then exits with a code of its own.
 */
#include "tavrolo_interpreter/sandbox/sandbox_session.h"

#include "tavrolo_interpreter/interpreter/json_values.h"
#include "tavrolo_interpreter/interpreter/program.h"
#include "tavrolo_interpreter/interpreter/runtime.h"
#include "tavrolo_interpreter/sandbox/containment.h"
#include "tavrolo_interpreter/sandbox/sandbox_messages.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace tavrolo::sandbox {
namespace {

using interpreter::FutureValue;
using interpreter::MapValue;
using interpreter::Value;
using nlohmann::ordered_json;

// How the process ends when it has no final message to write; the application reports the code.
enum ExitCode : int {
    // Covers compile and runtime errors too: it says that a final message was written, not that
    // the program succeeded.
    Finished = 0,
    InputEnded = 2,
    NotContained = 3,
    OutputGone = 4,
};

// A pipe may accept part of a message: of 100000 bytes, a write that takes 65536 leaves 34464 for
// the next round. Interrupted writes are repeated; any other failure ends the process, since
// nobody is left to report to.
void writeAll(int descriptor, const std::string &bytes)
{
    const char *data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            _exit(OutputGone);
        data += written;
        left -= std::size_t(written);
    }
}

void writeDiagnostic(const QString &text)
{
    const std::string line =
        QString(QStringLiteral("tavrolo-sandbox: ") + text + u'\n').toStdString();
    // Tried once and the result dropped, so that a closed error stream does not change the exit
    // code the caller is about to give.
    const ssize_t ignored = ::write(STDERR_FILENO, line.data(), line.size());
    (void)ignored;
}

// The program thread and the tool calls write from different threads; each message is one line.
class Output final
{
public:
    void send(const ordered_json &message)
    {
        // Serialized before locking, so another thread waits for the write alone. The lock spans
        // the whole line, because writeAll may need several writes.
        const std::string line = messageLine(message);
        const std::lock_guard lock(m_mutex);
        writeAll(STDOUT_FILENO, line);
    }

private:
    std::mutex m_mutex;
};

// A tool's answer as the program takes it.
struct ToolReply
{
    bool success = false;
    Value result;
    QString error;
};

// What the application writes: the start message once, then tool replies by id. Read on a
// thread of its own, so that a tool call can wait for its reply on the program thread.
class Input final
{
public:
    void read()
    {
        std::string buffer;
        // How much of the buffer is known to hold no newline, so a long line is not searched again
        // with each chunk. After "ab" it is 2; "c\nde" then makes "abc\nde", the search from 2
        // finds the newline at 3, "abc" is taken, and "de" stays with scanned at 2 again.
        std::size_t scanned = 0;
        char chunk[65536];
        for (;;) {
            const ssize_t count = ::read(STDIN_FILENO, chunk, sizeof chunk);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                break;
            buffer.append(chunk, std::size_t(count));
            std::size_t start = 0;
            for (std::size_t end = buffer.find('\n', scanned); end != std::string::npos;
                 end = buffer.find('\n', start)) {
                // A line that take refuses ends the input for good; later lines are not read.
                if (!take(std::string_view(buffer).substr(start, end - start)))
                    return end_();
                start = end + 1;
            }
            buffer.erase(0, start);
            scanned = buffer.size();
            // An unfinished line past the cap also ends the input, which bounds the buffer even if
            // no newline ever comes.
            if (buffer.size() > maxMessageLineBytes)
                break;
        }
        end_();
    }

    std::optional<QString> waitForSource()
    {
        std::unique_lock lock(m_mutex);
        // The end of input must be part of the condition, or a missing start message would block
        // the main thread forever. A source that arrived before the end is still returned.
        m_changed.wait(lock, [this] { return m_source || m_ended; });
        return m_source;
    }

    /// The reply with `id`, or none once the input has ended without it.
    std::optional<ToolReply> waitForReply(std::int64_t id)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this, id] { return m_replies.contains(id) || m_ended; });
        // Looked up even after the input has ended, because the reply may have arrived just
        // before.
        const auto found = m_replies.find(id);
        if (found == m_replies.end())
            return std::nullopt;
        ToolReply reply = std::move(found->second);
        // A reply is handed out once; removing it keeps the store from growing with the number of
        // calls.
        m_replies.erase(found);
        return reply;
    }

private:
    // False for a line that is not an object: the application does not write such lines. Read
    // straight into the program's values: a tool reply of several MiB is read once, here.
    bool take(std::string_view line)
    {
        if (line.size() > maxMessageLineBytes)
            return false;
        // Parsed before the lock is taken, so a large reply does not hold up a thread that needs
        // the store.
        std::optional<Value> message = interpreter::valueFromJsonText(line, maxMessageDepth);
        if (!message || !message->map())
            return false;
        MapValue &fields = *message->map();
        const std::lock_guard lock(m_mutex);
        // The first object must carry the source as a string. After that, objects of a type other
        // than tool_reply are skipped without ending the input.
        if (!m_source) {
            const Value *source = field(fields, "source");
            if (!source || source->kind != Value::Kind::String)
                return false;
            m_source = source->stringValue;
        } else if (isText(field(fields, "type"), u"tool_reply")) {
            const Value *id = field(fields, "id");
            if (!id || id->kind != Value::Kind::Int)
                return false;
            ToolReply reply;
            const Value *success = field(fields, "success");
            // A missing or non-boolean success counts as failure.
            reply.success = success && success->kind == Value::Kind::Bool && success->boolValue;
            if (reply.success) {
                // Moved out, as the parsed message is dropped on return. A success without a
                // result leaves the default value, null.
                if (Value *result = field(fields, "result"))
                    reply.result = std::move(*result);
            } else if (const Value *error = field(fields, "error");
                       error && error->kind == Value::Kind::String) {
                reply.error = error->stringValue;
            }
            // A second reply with the same id replaces one not yet taken.
            m_replies[id->intValue] = std::move(reply);
        }
        // One condition variable serves both kinds of wait, so all waiters are woken and each
        // checks its own condition.
        m_changed.notify_all();
        return true;
    }

    // The pointer leads into the map's own entry, so it is valid only while the message lives and
    // its entries stay unchanged.
    static Value *field(MapValue &fields, const char *key)
    {
        std::pair<Value, Value> *entry = fields.find(Value::ofString(QString::fromLatin1(key)));
        return entry ? &entry->second : nullptr;
    }

    static bool isText(const Value *value, QStringView text)
    {
        return value && value->kind == Value::Kind::String && value->stringValue == text;
    }

    void end_()
    {
        const std::lock_guard lock(m_mutex);
        m_ended = true;
        m_changed.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<QString> m_source;
    std::map<std::int64_t, ToolReply> m_replies;
    bool m_ended = false;
};

struct Channels
{
    Output output;
    Input input;
    std::atomic<std::int64_t> nextToolId{1};
};

// Completed before anyone else can see it, so waiting on it returns at once.
Value completedFuture(Value value)
{
    auto future = std::make_shared<FutureValue>();
    future->complete(std::move(value));
    return Value::ofFuture(future);
}

Value logCallback(Channels &channels, const SandboxHooks &hooks)
{
    // The callback keeps references to the channels and hooks, so both must outlive the run.
    return Value::ofHostFunction(QStringLiteral("log"), [&](const std::vector<Value> &args) {
        if (args.empty() || args[0].isNull())
            return Value::null();
        QString text = args[0].kind == Value::Kind::String ? args[0].stringValue : args[0].text();
        // The hook may replace the text; an empty answer leaves it as it was.
        if (hooks.onLog) {
            if (std::optional<QString> answer = hooks.onLog(text))
                text = *answer;
        }
        channels.output.send({{"type", "log"}, {"message", text.toStdString()}});
        return Value::null();
    });
}

Value visualizationCallback(Channels &channels)
{
    return Value::ofHostFunction(
        QStringLiteral("visualization"), [&](const std::vector<Value> &args) {
            if (args.empty())
                return Value::null();
            channels.output.send(
                {{"type", "visualization"}, {"artifact", interpreter::jsonFromValue(args[0])}});
            return Value::null();
        });
}

// A tool call waits on the program thread for its reply; the program sees a completed future.
Value toolCallback(Channels &channels)
{
    return Value::ofHostFunction(QStringLiteral("tool"), [&](const std::vector<Value> &args) {
        if (args.size() < 2)
            return completedFuture(Value::null());
        // A name that is not a string is sent as an empty one, and arguments that are not a map as
        // an empty object.
        const QString name = args[0].kind == Value::Kind::String ? args[0].stringValue : QString();
        const ordered_json arguments =
            args[1].map() ? interpreter::jsonFromValue(args[1]) : ordered_json::object();
        // The id ties the reply to this call; the first call gets 1, the next 2.
        const std::int64_t id = channels.nextToolId++;
        channels.output.send(
            {{"type", "tool"}, {"id", id}, {"toolName", name.toStdString()}, {"args", arguments}});
        std::optional<ToolReply> reply = channels.input.waitForReply(id);
        // The input ended, so no reply can come any more and the run cannot go on.
        if (!reply)
            _exit(InputEnded);
        if (reply->success)
            return completedFuture(std::move(reply->result));
        auto future = std::make_shared<FutureValue>();
        // The program sees a failed future. With error "no access" its text reads "Exception: no
        // access"; with no error text given, just "Exception".
        future->fail(Value::ofObject(QStringLiteral("Exception"), reply->error), {});
        return Value::ofFuture(future);
    });
}

ordered_json errorMessage(const char *type, const QString &message, const QStringList &stack)
{
    return {{"type", type},
            {"message", message.toStdString()},
            {"stackTrace", stack.join(u'\n').toStdString()}};
}

// The program's answer once its future has settled.
ordered_json settledMessage(const Value &answer)
{
    // The entry function may return a plain value, which is then the answer without any waiting.
    FutureValue *future = answer.future();
    if (!future)
        return {{"type", "done"}, {"returnValue", interpreter::jsonFromValue(answer)}};
    // The result and stack trace are read under the future's own lock, since another thread may
    // complete it.
    std::unique_lock lock(future->mutex);
    future->completed.wait(lock, [future] { return future->done; });
    if (future->failed)
        return errorMessage("runtime_error", future->result.text(), future->stackTrace);
    return {{"type", "done"}, {"returnValue", interpreter::jsonFromValue(future->result)}};
}

ordered_json runProgram(const QString &source, Channels &channels, const SandboxHooks &hooks)
{
    // The package and file names given here must match the library address used in the call below.
    auto program = interpreter::compileProgram(
        {{QStringLiteral("sandbox"), {{QStringLiteral("main.dart"), source}}}});
    if (!program)
        return errorMessage("compile_error", program.error().text(), {});
    interpreter::RunLimits limits;
    limits.abort = std::make_shared<std::atomic<bool>>(false);
    interpreter::Runtime runtime(std::move(*program), limits);
    // The callbacks are positional, so their order of log, tool, visualization is part of the
    // contract with runMain.
    const auto answer = runtime.call(
        QStringLiteral("package:sandbox/main.dart"),
        QStringLiteral("runMain"),
        {logCallback(channels, hooks), toolCallback(channels), visualizationCallback(channels)});
    if (!answer)
        return errorMessage("runtime_error", answer.error().message, answer.error().stackTrace);
    // Evaluated before the locals are destroyed, so the runtime still lives while the future
    // settles.
    return settledMessage(*answer);
}

} // namespace

void runSandboxProcess(const SandboxHooks &hooks)
{
    // A write to an application that is gone fails instead of killing the process silently.
    std::signal(SIGPIPE, SIG_IGN);
    closeInheritedDescriptors();
    // Must precede applyContainment, after which no file can be opened.
    loadLocalTimeZone();
    // Never destroyed: the process ends with _exit, whatever thread still waits.
    auto *channels = new Channels;
    std::thread([channels] { channels->input.read(); }).detach();
    // Applied before the source is fetched, so no program is compiled or run unless the limits and
    // the filter took hold.
    if (const QString failure = applyContainment(defaultContainmentLimits()); !failure.isEmpty()) {
        writeDiagnostic(QStringLiteral("containment failed: ") + failure);
        _exit(NotContained);
    }
    const std::optional<QString> source = channels->input.waitForSource();
    if (!source) {
        writeDiagnostic(QStringLiteral("no start message"));
        _exit(InputEnded);
    }
    ordered_json last;
    // An exception that escapes the run becomes a normal runtime_error message, so the application
    // still gets a final line.
    try {
        last = runProgram(*source, *channels, hooks);
    } catch (const std::exception &error) {
        last = errorMessage("runtime_error", QString::fromLocal8Bit(error.what()), {});
    }
    channels->output.send(last);
    // No destructors or exit handlers: other threads may still wait on the input.
    _exit(Finished);
}

} // namespace tavrolo::sandbox
