/*
 * Turns a prompt, alone or with an existing widget, into a new widget spec, through either the
 * cloud service or the on-device agent. Both routes end in finishWidget, which validates the
 * answered map, repairs it, gives it a fresh id and places it in the layout; a Finishing record
 * carries what differs between the callers. Expected problems come back as a
 * WidgetCreationFailure, and standard exceptions raised while a request runs are turned into one
 * as well. The resolving use cases read the settings at each call and forward to the local or the
 * cloud variant.
 */
#include "features/agent/widget_creation_use_cases.h"

#include "features/agent/generated_widget_repairs.h"
#include "features/agent/generated_widget_validation.h"
#include "features/agent/local_agent_provider_holder.h"
#include "features/agent/widget_api_service.h"
#include "features/settings/settings_notifier.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <QUuid>

#include <functional>
#include <stdexcept>

namespace tavrolo::agent {

namespace {

using common::Failure;
using common::Success;
using widget_spec::Json;
using widget_spec::TavroloWidgetSpecV2;

// The one tool both routes accept; an answer that names another tool ends in a failure before its
// arguments are read.
constexpr char widgetToolName[] = "create_or_update_dashboard_widget";

WidgetCreationResult failure(QString message)
{
    return Failure{WidgetCreationFailure{std::move(message)}};
}

/// How one use case turns a checked widget map into the widget it answers with.
struct Finishing
{
    // Prefix of the log lines, also handed to the validation and the time range repair.
    QString source;
    /// The on-device path words its log lines and a bad definition its own way.
    bool local = false;
    /// A new widget takes its view's default size and its table's date column.
    bool generate = false;
    // Becomes layout.x: lane 2 and section 1 place the widget at x = 2, y = 1.
    int laneIndex = 0;
    // Becomes layout.y. The insert position below becomes layout.z, and only when it is set.
    int sectionIndex = 0;
    std::optional<int> insertPosition;
};

// Validates the raw map before reading it as a spec, then repairs the spec, and sets id and layout
// last so that they hold whatever the answer contained. It may throw for a definition that cannot
// be read, so it has to be called inside a try block, as runCloud and runLocal do.
WidgetCreationResult finishWidget(const Json &widgetArgument, const Finishing &how)
{
    auto &log = logging::getLogger();
    const ParsedWidget parsed = parseAndValidateWidgetArg(widgetArgument, how.source);
    // A missing widgetJson is what marks a refusal; the fixed text stands in only when the
    // validation gave no reason.
    if (!parsed.widgetJson)
        return failure(parsed.error.value_or(QStringLiteral("Invalid widget data")));
    // Replaces any id the answered map carries, so a copy does not take over the id of its source
    // widget.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    log.debug(how.source
              + (how.local ? QStringLiteral(": creating widget with ID: ")
                           : QStringLiteral(": Creating widget with ID: "))
              + id);
    auto read = TavroloWidgetSpecV2::fromMap(*parsed.widgetJson);
    if (!read) {
        const QString reason = read.error().toString();
        // The two routes report the same problem differently. Here the throw reaches the catch in
        // runCloud, which logs it and answers "Unexpected error: " with the reason; the local
        // route logs it below and answers "Failed to parse widget data: " with the reason.
        if (!how.local)
            throw std::runtime_error(reason.toStdString());
        log.error(how.source + QStringLiteral(": TavroloWidgetSpecV2.fromMap threw"), reason);
        return failure(QStringLiteral("Failed to parse widget data: ") + reason);
    }
    TavroloWidgetSpecV2 spec = normalizeGeneratedWidgetTimeRanges(read.value(), how.source);
    // Copies skip this step and keep the columns they were answered with.
    if (how.generate)
        spec = ensureMandatoryDateColumn(spec);
    // Taken from the view of the repaired spec. The lookup runs for copies too, but its result is
    // applied only when generate is set; a copy keeps the size from the answered map.
    const auto dimensions = TavroloWidgetSpecV2::getDefaultDimensions(spec.view());
    spec = spec.copyWith({.id = id}).copyWithLayout([&](widget_spec::WidgetLayout &layout) {
        // Lane and section overwrite the answer's position in both cases, since the place is the
        // caller's choice and not the model's.
        layout.x = how.laneIndex;
        layout.y = how.sectionIndex;
        if (how.generate) {
            layout.width = dimensions.width;
            layout.height = dimensions.height;
            layout.smallScreenWidth = dimensions.smallScreenWidth;
            layout.smallScreenHeight = dimensions.smallScreenHeight;
        }
        // Without an insert position, z stays as the answered spec had it.
        if (how.insertPosition)
            layout.z = *how.insertPosition;
    });
    log.info(how.source
             + (how.local ? QStringLiteral(": successfully created widget ")
                          : QStringLiteral(": Successfully created widget: "))
             + id);
    return Success{std::move(spec)};
}

/// The widget of a cloud answer, or the failure its answer stands for.
WidgetCreationResult widgetFromResponse(const WidgetServiceResponse &response, const Finishing &how)
{
    auto &log = logging::getLogger();
    // The order of the checks matters: an error answer need not carry a tool or arguments, so it
    // has to be recognised before those are examined, or its own message would be lost.
    if (response.isError()) {
        const QString message = response.message.value_or(QStringLiteral("Unknown API error"));
        log.warning(how.source + QStringLiteral(": API returned error - ") + message);
        return failure(message);
    }
    if (!response.isToolInstruction()) {
        log.error(how.source + QStringLiteral(": Unexpected response type: ") + response.type);
        return failure(QStringLiteral("Unexpected response type from server"));
    }
    // An empty optional compares unequal to a value, so an answer without a tool also ends here
    // and is reported as "null".
    if (response.tool != QLatin1String(widgetToolName)) {
        const QString tool = response.tool.value_or(QStringLiteral("null"));
        log.error(how.source + QStringLiteral(": Unexpected tool: ") + tool);
        return failure(QStringLiteral("Unexpected tool from server: ") + tool);
    }
    if (!response.arguments) {
        log.error(how.source + QStringLiteral(": No arguments in response"));
        return failure(QStringLiteral("No widget data in response"));
    }
    // If the key is absent, a null value goes on to finishWidget and its validation. Arguments
    // that are not an object make value() throw, which runCloud's catch turns into a failure.
    return finishWidget(response.arguments->value("tavrolo_widget", Json()), how);
}

// The shared end of both runners for exceptions: logs the text and returns it to the caller as an
// ordinary failure.
WidgetCreationResult unexpected(const QString &source, const std::exception &e)
{
    const QString what = QString::fromUtf8(e.what());
    logging::getLogger().error(source + QStringLiteral(": Unexpected error"), what);
    return failure(QStringLiteral("Unexpected error: ") + what);
}

// A prompt of spaces or line breaks counts as blank. Trimming serves only this test; the prompt is
// passed on as typed.
bool isBlank(const QString &prompt)
{
    return prompt.trimmed().isEmpty();
}

const QString blankInput = QStringLiteral("User input cannot be empty");

QString notReadyMessage()
{
    return QStringLiteral("The on-device agent model is not ready. Open Tavrolo AI Settings to "
                          "download or select a model, then try again.");
}

// Only the context size failure has its text built here: a contextSize of 8192 gives "Agent
// context size 8192 is below the 16384 required for widget generation". Each other alternative of
// the variant must have a message member, or the else branch does not compile.
WidgetCreationResult mapAgentFailure(const SingleShotFailure &agentFailure)
{
    return std::visit(
        [](const auto &f) -> WidgetCreationResult {
            using F = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<F, SingleShotContextTooSmallFailure>)
                return failure(QStringLiteral("Agent context size ")
                               + QString::number(f.contextSize)
                               + QStringLiteral(" is below the 16384 required for widget "
                                                "generation"));
            else
                return failure(f.message);
        },
        agentFailure);
}

/// What the catalogue names as the user's integrations; none when they could not be read.
QCoro::Task<std::optional<QStringList>> readStoredIntegrations(LocalWidgetAgentParts parts)
{
    // No reader and a failed read both give nullopt, which the agent factory can tell apart from
    // an empty list, meaning that the read worked and found nothing.
    if (!parts.storedIntegrations)
        co_return std::nullopt;
    // The integrations are an optional aid, so a failed read is logged and the request goes on
    // without them.
    try {
        co_return co_await parts.storedIntegrations();
    } catch (...) {
        logging::getLogger().warning(
            QStringLiteral("Widget generation: the stored integrations could not be read"),
            runtime::errorMessage());
    }
    co_return std::nullopt;
}

/// Runs the on-device agent once and builds the widget from its tool call.
QCoro::Task<WidgetCreationResult> runLocal(LocalWidgetAgentParts parts,
                                           WidgetSingleShotKind kind,
                                           QString prompt,
                                           std::optional<QString> attachedContext,
                                           std::optional<std::vector<Json>> attachments,
                                           Finishing how)
{
    if (isBlank(prompt))
        co_return failure(blankInput);
    // Asked for at each request, so a provider configured since the last one is picked up. The
    // shared pointer stays in the coroutine frame and keeps the provider alive until the run ends.
    // No holder and no provider give the same answer.
    const auto provider = parts.holder ? parts.holder->provider() : nullptr;
    if (!provider)
        co_return failure(notReadyMessage());
    try {
        auto reading = readStoredIntegrations(parts);
        std::optional<QStringList> integrations = co_await std::move(reading);
        // One agent per request. It is a local of this coroutine and so outlives the awaited run
        // below; the context size is likewise read anew each time.
        const SingleShotWidgetAgent agent = parts.agentFactory(provider, std::move(integrations));
        const int contextSize = parts.contextSize();
        const SingleShotOutcome outcome = co_await agent.run(
            contextSize, kind, prompt, std::move(attachedContext), std::move(attachments));
        // A failure the agent reports itself keeps its own wording; only exceptions get the
        // "Unexpected error: " prefix.
        if (!outcome)
            co_return mapAgentFailure(outcome.error());
        const SingleShotResult &result = outcome.value();
        if (result.toolName != QLatin1String(widgetToolName))
            co_return failure(QStringLiteral("The agent returned an unexpected tool: ")
                              + result.toolName);
        // The local agent's arguments use the same key as the cloud answer, so both routes share
        // the validation and placement.
        co_return finishWidget(result.arguments.value("tavrolo_widget", Json()), how);
    } catch (const std::exception &e) {
        co_return unexpected(how.source, e);
    }
}

/// The attachments' context maps; none for an empty list.
std::optional<std::vector<Json>>
contextMapsOf(const std::vector<agent_chat::WidgetAttachment> &attachments)
{
    // An empty list becomes nullopt, not an empty vector, so that "no attachments" has a single
    // form for the service and the agent.
    if (attachments.empty())
        return std::nullopt;
    std::vector<Json> maps;
    for (const auto &attachment : attachments)
        maps.push_back(attachment.toContextJson());
    return maps;
}

/// Sends one cloud request and builds the widget from its answer; nothing escapes.
QCoro::Task<WidgetCreationResult>
runCloud(QString prompt, Finishing how, std::function<QCoro::Task<WidgetServiceResponse>()> request)
{
    // The request is passed as a function so that nothing is sent until the prompt has passed the
    // blank check. As a by-value parameter it lives in the coroutine frame, which keeps its
    // captures, the service among them, alive while the answer is awaited.
    try {
        if (isBlank(prompt))
            co_return failure(blankInput);
        const WidgetServiceResponse response = co_await request();
        co_return widgetFromResponse(response, how);
    } catch (const std::exception &e) {
        co_return unexpected(how.source, e);
    }
}

} // namespace

CloudGenerateWidgetUseCase::CloudGenerateWidgetUseCase(
    std::shared_ptr<WidgetGenerateApiService> service)
    : m_service(std::move(service))
{}

// Sets generate, so the result gets its view's default size and the date column step. The
// attachments are converted to context maps up front, and the request carries those maps.
QCoro::Task<WidgetCreationResult> CloudGenerateWidgetUseCase::call(GenerateWidgetParams params)
{
    // The request holds the service: it may outlive this use case's registration.
    return runCloud(
        params.prompt,
        {.source = QStringLiteral("GenerateWidgetUseCase"),
         .generate = true,
         .laneIndex = params.laneIndex,
         .sectionIndex = params.sectionIndex,
         .insertPosition = params.insertPosition},
        [service = m_service,
         attachments = contextMapsOf(params.attachments),
         prompt = params.prompt] { return service->generateWidget(attachments, prompt); });
}

CloudCopyWidgetWithAdditionsUseCase::CloudCopyWidgetWithAdditionsUseCase(
    std::shared_ptr<WidgetCopyApiService> service)
    : m_service(std::move(service))
{}

// Leaves generate at false, so the answered widget keeps its own size and columns and only its id
// and position are set.
QCoro::Task<WidgetCreationResult> CloudCopyWidgetWithAdditionsUseCase::call(CopyWidgetParams params)
{
    const QString source = QStringLiteral("CopyWidgetWithAdditionsUseCase");
    return runCloud(params.prompt,
                    {.source = source,
                     .laneIndex = params.laneIndex,
                     .sectionIndex = params.sectionIndex,
                     .insertPosition = params.insertPosition},
                    [service = m_service, source, params] {
                        // Runs only once runCloud accepts the prompt, so a blank prompt is neither
                        // logged nor sent. The source widget is also turned into its map only at
                        // this point.
                        logging::getLogger().debug(
                            source + QStringLiteral(": Calling API with input: ") + params.prompt);
                        return service->copyWidget(params.prompt, params.sourceWidget.toMap());
                    });
}

LocalGenerateWidgetUseCase::LocalGenerateWidgetUseCase(LocalWidgetAgentParts parts)
    : m_parts(std::move(parts))
{}

// A new widget has no source to show the agent, so the attached context is nullopt and the
// attachments travel as context maps.
QCoro::Task<WidgetCreationResult> LocalGenerateWidgetUseCase::call(GenerateWidgetParams params)
{
    return runLocal(m_parts,
                    WidgetSingleShotKind::generate,
                    params.prompt,
                    std::nullopt,
                    contextMapsOf(params.attachments),
                    {.source = QStringLiteral("LocalGenerateWidgetUseCase"),
                     .local = true,
                     .generate = true,
                     .laneIndex = params.laneIndex,
                     .sectionIndex = params.sectionIndex,
                     .insertPosition = params.insertPosition});
}

LocalCopyWidgetUseCase::LocalCopyWidgetUseCase(LocalWidgetAgentParts parts)
    : m_parts(std::move(parts))
{}

QCoro::Task<WidgetCreationResult> LocalCopyWidgetUseCase::call(CopyWidgetParams params)
{
    // Wraps the source widget under the key the answer is read from, so the agent sees the same
    // shape it has to return. It goes along as JSON text in the attached context, and the
    // attachments stay unset.
    const Json context{{"tavrolo_widget", params.sourceWidget.toMap()}};
    return runLocal(m_parts,
                    WidgetSingleShotKind::copy,
                    params.prompt,
                    QString::fromStdString(context.dump()),
                    std::nullopt,
                    {.source = QStringLiteral("LocalCopyWidgetUseCase"),
                     .local = true,
                     .laneIndex = params.laneIndex,
                     .sectionIndex = params.sectionIndex,
                     .insertPosition = params.insertPosition});
}

// Local needs both the switch and a provider kind available in this build. If no settings notifier
// is registered the answer is false, which selects the cloud.
bool useLocalAgent(runtime::ServiceRegistry &registry)
{
    const auto notifier = registry.tryFind<settings::SettingsNotifier>();
    if (!notifier)
        return false;
    const settings::LocalAgentSettings &ai = notifier->settings().localAgent();
    return ai.enabled && settings::isAgentProviderAvailableInBuild(ai.provider);
}

// Looks the variant up under its concrete type, because the interface type is where the resolving
// use case itself is registered; asking for the interface here would lead back to it.
std::shared_ptr<GenerateWidgetUseCase>
resolveGenerateWidgetUseCase(runtime::ServiceRegistry &registry)
{
    if (useLocalAgent(registry))
        return registry.find<LocalGenerateWidgetUseCase>();
    return registry.find<CloudGenerateWidgetUseCase>();
}

// Follows the same setting as generation, so a new widget and a copy take the same route while the
// settings stay unchanged.
std::shared_ptr<CopyWidgetWithAdditionsUseCase>
resolveCopyWidgetWithAdditionsUseCase(runtime::ServiceRegistry &registry)
{
    if (useLocalAgent(registry))
        return registry.find<LocalCopyWidgetUseCase>();
    return registry.find<CloudCopyWidgetWithAdditionsUseCase>();
}

// Keeps only a reference, so the registry must outlive this object and the calls still running on
// it.
ResolvingGenerateWidgetUseCase::ResolvingGenerateWidgetUseCase(runtime::ServiceRegistry &registry)
    : m_registry(registry)
{}

QCoro::Task<WidgetCreationResult> ResolvingGenerateWidgetUseCase::call(GenerateWidgetParams params)
{
    // Held for the whole call: a soft restart may replace the registration meanwhile.
    const std::shared_ptr<GenerateWidgetUseCase> useCase = resolveGenerateWidgetUseCase(m_registry);
    // Awaits the inner task instead of returning it: a plain return would release useCase before
    // the inner call had finished.
    co_return co_await useCase->call(std::move(params));
}

ResolvingCopyWidgetWithAdditionsUseCase::ResolvingCopyWidgetWithAdditionsUseCase(
    runtime::ServiceRegistry &registry)
    : m_registry(registry)
{}

QCoro::Task<WidgetCreationResult>
ResolvingCopyWidgetWithAdditionsUseCase::call(CopyWidgetParams params)
{
    // The local pointer stays in the coroutine frame until the copy is done, whatever happens to
    // the registration in between.
    const std::shared_ptr<CopyWidgetWithAdditionsUseCase> useCase =
        resolveCopyWidgetWithAdditionsUseCase(m_registry);
    co_return co_await useCase->call(std::move(params));
}

} // namespace tavrolo::agent
