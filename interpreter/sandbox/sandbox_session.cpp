#include "interpreter/sandbox/sandbox_session.h"

#include "interpreter/json_values.h"
#include "interpreter/program.h"
#include "interpreter/runtime.h"
#include "interpreter/sandbox/containment.h"
#include "interpreter/sandbox/sandbox_messages.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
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

// A start message may ask for less, never for more.
constexpr std::chrono::milliseconds maxWallClockLimit = std::chrono::minutes(10);

// How the process ends when it has no final message to write; the application reports the code.
enum ExitCode : int {
    Finished = 0,
    InputEnded = 2,
    NotContained = 3,
    OutputGone = 4,
    ParentGone = 5,
    WallClockLimit = 6,
};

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
    const ssize_t ignored = ::write(STDERR_FILENO, line.data(), line.size());
    (void)ignored;
}

// The program thread and the tool calls write from different threads; each message is one line.
class Output final
{
public:
    void send(const ordered_json &message)
    {
        const std::string line = messageLine(message);
        const std::lock_guard lock(m_mutex);
        writeAll(STDOUT_FILENO, line);
    }

private:
    std::mutex m_mutex;
};

// What the start message asks for.
struct StartRequest
{
    QString source;
    std::int64_t parentPid = 0;
    std::chrono::milliseconds wallClockLimit{0};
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
        std::size_t scanned = 0;
        char chunk[65536];
        for (;;) {
            const ssize_t count = ::read(STDIN_FILENO, chunk, sizeof chunk);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                end(QStringLiteral("the input ended"));
            buffer.append(chunk, std::size_t(count));
            std::size_t start = 0;
            for (std::size_t lineEnd = buffer.find('\n', scanned); lineEnd != std::string::npos;
                 lineEnd = buffer.find('\n', start)) {
                if (const QString refusal =
                        take(std::string_view(buffer).substr(start, lineEnd - start));
                    !refusal.isEmpty())
                    end(refusal);
                start = lineEnd + 1;
            }
            buffer.erase(0, start);
            scanned = buffer.size();
            if (buffer.size() > maxMessageLineBytes)
                end(QStringLiteral("an input line was too long"));
        }
    }

    StartRequest waitForStart()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_start.has_value(); });
        return *m_start;
    }

    /// The reply with `id`; the process ends instead when the input ends without it.
    ToolReply waitForReply(std::int64_t id)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this, id] { return m_replies.contains(id); });
        const auto found = m_replies.find(id);
        ToolReply reply = std::move(found->second);
        m_replies.erase(found);
        return reply;
    }

private:
    // Why a line is refused: the application writes none that is not one of its messages. Read
    // straight into the program's values: a tool reply of several MiB is read once, here.
    QString take(std::string_view line)
    {
        const QString malformed = QStringLiteral("an input line was not a message");
        if (line.size() > maxMessageLineBytes)
            return malformed;
        std::optional<Value> message = interpreter::valueFromJsonText(line, maxMessageDepth);
        if (!message || !message->map())
            return malformed;
        MapValue &fields = *message->map();
        const std::lock_guard lock(m_mutex);
        if (!m_start) {
            std::optional<StartRequest> start = startRequest(fields);
            if (!start)
                return QStringLiteral("the start message was not complete");
            m_start = std::move(*start);
        } else if (isText(field(fields, "type"), u"tool_reply")) {
            const Value *id = field(fields, "id");
            if (!id || id->kind != Value::Kind::Int)
                return malformed;
            ToolReply reply;
            const Value *success = field(fields, "success");
            reply.success = success && success->kind == Value::Kind::Bool && success->boolValue;
            if (reply.success) {
                if (Value *result = field(fields, "result"))
                    reply.result = std::move(*result);
            } else if (const Value *error = field(fields, "error");
                       error && error->kind == Value::Kind::String) {
                reply.error = error->string();
            }
            m_replies[id->intValue] = std::move(reply);
        }
        m_changed.notify_all();
        return {};
    }

    static std::optional<StartRequest> startRequest(MapValue &fields)
    {
        const Value *source = field(fields, "source");
        const Value *parent = field(fields, "parentPid");
        const Value *limit = field(fields, "wallClockLimitMs");
        if (!source || source->kind != Value::Kind::String || !isPositive(parent)
            || !isPositive(limit))
            return std::nullopt;
        return StartRequest{source->string(),
                            parent->intValue,
                            std::min<std::chrono::milliseconds>(
                                std::chrono::milliseconds(limit->intValue), maxWallClockLimit)};
    }

    static Value *field(MapValue &fields, const char *key)
    {
        std::pair<Value, Value> *entry = fields.find(Value::ofString(QString::fromLatin1(key)));
        return entry ? &entry->second : nullptr;
    }

    static bool isPositive(const Value *value)
    {
        return value && value->kind == Value::Kind::Int && value->intValue > 0;
    }

    static bool isText(const Value *value, QStringView text)
    {
        return value && value->kind == Value::Kind::String && value->string() == text;
    }

    // Without its input the run can neither be answered nor stopped by the application: it
    // ends here, whatever the program is doing.
    [[noreturn]] static void end(const QString &why)
    {
        writeDiagnostic(why);
        _exit(InputEnded);
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<StartRequest> m_start;
    std::map<std::int64_t, ToolReply> m_replies;
};

struct Channels
{
    Output output;
    Input input;
    std::atomic<std::int64_t> nextToolId{1};
};

Value completedFuture(Value value)
{
    auto future = std::make_shared<FutureValue>();
    future->complete(std::move(value));
    return Value::ofFuture(future);
}

Value logCallback(Channels &channels, const SandboxHooks &hooks)
{
    return Value::ofHostFunction(QStringLiteral("log"), [&](const std::vector<Value> &args) {
        if (args.empty() || args[0].isNull())
            return Value::null();
        QString text = args[0].kind == Value::Kind::String ? args[0].string() : args[0].text();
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
        const QString name = args[0].kind == Value::Kind::String ? args[0].string() : QString();
        const ordered_json arguments =
            args[1].map() ? interpreter::jsonFromValue(args[1]) : ordered_json::object();
        const std::int64_t id = channels.nextToolId++;
        channels.output.send(
            {{"type", "tool"}, {"id", id}, {"toolName", name.toStdString()}, {"args", arguments}});
        ToolReply reply = channels.input.waitForReply(id);
        if (reply.success)
            return completedFuture(std::move(reply.result));
        auto future = std::make_shared<FutureValue>();
        future->fail(Value::ofObject(QStringLiteral("Exception"), reply.error), {});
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
    FutureValue *future = answer.future();
    if (!future)
        return {{"type", "done"}, {"returnValue", interpreter::jsonFromValue(answer)}};
    std::unique_lock lock(future->mutex);
    future->completed.wait(lock, [future] { return future->done; });
    if (future->failed)
        return errorMessage("runtime_error", future->result.text(), future->stackTrace);
    return {{"type", "done"}, {"returnValue", interpreter::jsonFromValue(future->result)}};
}

ordered_json runProgram(const QString &source, Channels &channels, const SandboxHooks &hooks)
{
    auto program = interpreter::compileProgram(
        {{QStringLiteral("sandbox"), {{QStringLiteral("main.dart"), source}}}});
    if (!program)
        return errorMessage("compile_error", program.error().text(), {});
    interpreter::RunLimits limits;
    limits.abort = std::make_shared<std::atomic<bool>>(false);
    interpreter::Runtime runtime(std::move(*program), limits);
    const auto answer = runtime.call(
        QStringLiteral("package:sandbox/main.dart"),
        QStringLiteral("runMain"),
        {logCallback(channels, hooks), toolCallback(channels), visualizationCallback(channels)});
    if (!answer)
        return errorMessage("runtime_error", answer.error().message, answer.error().stackTrace);
    return settledMessage(*answer);
}

// A program that only awaits uses no processor time, so the processor limit never comes: the
// run's own clock ends it too.
void endAtWallClockLimit(std::chrono::steady_clock::time_point started,
                         std::chrono::milliseconds limit)
{
    std::thread([until = started + limit, limit] {
        std::this_thread::sleep_until(until);
        writeDiagnostic(
            QStringLiteral("the run passed its wall-clock limit of %1 ms").arg(limit.count()));
        _exit(WallClockLimit);
    }).detach();
}

} // namespace

void runSandboxProcess(const SandboxHooks &hooks)
{
    endWithParent();
    const auto started = std::chrono::steady_clock::now();
    // A write to an application that is gone fails instead of killing the process silently.
    std::signal(SIGPIPE, SIG_IGN);
    closeInheritedDescriptors();
    loadLocalTimeZone();
    // Never destroyed: the process ends with _exit, whatever thread still waits.
    auto *channels = new Channels;
    std::thread([channels] { channels->input.read(); }).detach();
    if (const QString failure = applyContainment(defaultContainmentLimits()); !failure.isEmpty()) {
        writeDiagnostic(QStringLiteral("containment failed: ") + failure);
        _exit(NotContained);
    }
    const StartRequest start = channels->input.waitForStart();
    // The parent's end kills this process only from the moment it asked for that; one that
    // ended before has left it to another parent.
    if (std::int64_t(getppid()) != start.parentPid) {
        writeDiagnostic(QStringLiteral("the application that started it has ended"));
        _exit(ParentGone);
    }
    endAtWallClockLimit(started, start.wallClockLimit);
    ordered_json last;
    try {
        last = runProgram(start.source, *channels, hooks);
    } catch (const std::exception &error) {
        last = errorMessage("runtime_error", QString::fromLocal8Bit(error.what()), {});
    }
    channels->output.send(last);
    // No destructors or exit handlers: other threads may still wait on the input.
    _exit(Finished);
}

} // namespace tavrolo::sandbox
