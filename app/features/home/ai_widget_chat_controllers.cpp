/*
 * Runs the two AI widget chats, one generating a widget from a description and one copying a
 * widget with changes. A submit marks the chat busy, builds the parameters from its inputs and
 * awaits the use case found in the registry through awaitWidgetRequest, which reports failures. On
 * success the submit hands the widget to the callback it was given. The chat object may be
 * destroyed during the await, so the code after it works with copies and guarded pointers.
 */
#include "features/home/ai_widget_chat_controllers.h"

#include "common/notice_error_text.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <QPointer>

#include <exception>

namespace tavrolo::home {

namespace {

const QString unavailable = QStringLiteral("AI widget creation is not available");

// Takes the use case as a shared_ptr held in the coroutine frame, so it stays alive until its call
// has finished. A null pointer, when the registry has none, becomes an ordinary failure that takes
// the same reporting path as a refused request.
template<typename UseCase, typename Params>
QCoro::Task<agent::WidgetCreationResult> callUseCase(std::shared_ptr<UseCase> useCase,
                                                     Params params)
{
    if (!useCase)
        co_return common::Failure{agent::WidgetCreationFailure{unavailable}};
    co_return co_await useCase->call(std::move(params));
}

struct RequestLabels
{
    /// What the user described: returned to the composer when the request fails.
    QString description;
    // Prefix of the log lines only; it is not shown in the chat.
    QString chatName;
    /// Also the log's wording of the failure.
    QString failureTitle;
};

/// Awaits the request; a failure or an exception is logged and, while the chat is shown, raised
/// as an error with the chat no longer busy.
QCoro::Task<std::optional<widget_spec::TavroloWidgetSpecV2>>
awaitWidgetRequest(QCoro::Task<agent::WidgetCreationResult> request,
                   QPointer<AiWidgetChatEvents> chat,
                   RequestLabels labels)
{
    std::exception_ptr unexpected;
    // Stays empty when the request throws, so it may be dereferenced only after `unexpected` has
    // been ruled out, as the order of the branches below does.
    std::optional<agent::WidgetCreationResult> result;
    try {
        result = co_await std::move(request);
    } catch (...) {
        unexpected = std::current_exception();
    }
    QString title;
    QString message;
    if (unexpected) {
        title = QStringLiteral("Unexpected error");
        // The detail goes to the log; the chat says what a user can read.
        logging::getLogger().error(labels.chatName + QStringLiteral(": Unexpected error"),
                                   runtime::errorMessage(unexpected));
        message = common::noticeErrorText(unexpected);
    } else if (result->isFailure()) {
        title = labels.failureTitle;
        message = result->error().message;
        logging::getLogger().warning(labels.chatName + ": " + labels.failureTitle + " - "
                                     + message);
    } else {
        // Success leaves `busy` untouched: the caller decides whether the chat becomes usable
        // again.
        co_return std::move(*result).value();
    }
    // The pointer turns null when the chat is destroyed during the await. Logging is already done
    // by then, so a failure is recorded even without a chat to show it.
    if (chat) {
        emit chat->errorRaised(title, message);
        // Cleared before the description goes back, so the composer is enabled again when the text
        // arrives.
        chat->busy.set(false);
        emit chat->descriptionReturned(labels.description);
    }
    // An empty result means the failure has already been reported; callers just return.
    co_return std::nullopt;
}

} // namespace

GenerateWidgetChatController::GenerateWidgetChatController(runtime::ServiceRegistry &registry,
                                                           Inputs inputs)
    : m_registry(registry)
    , m_inputs(std::move(inputs))
{}

QCoro::Task<void> GenerateWidgetChatController::submit(QString text)
{
    // The trimmed text serves only this test; the request gets the text as typed. The busy check
    // keeps a second submit from starting while one is running.
    if (text.trimmed().isEmpty() || busy())
        co_return;
    // Runs before insertPosition is asked below, so the position is taken with edit mode already
    // entered.
    if (m_inputs.onEnterEditMode)
        m_inputs.onEnterEditMode();
    busy.set(true);
    emit burstRequested();
    agent::GenerateWidgetParams params{text,
                                       m_inputs.laneIndex,
                                       m_inputs.sectionIndex,
                                       m_inputs.insertPosition ? m_inputs.insertPosition()
                                                               : std::nullopt,
                                       attachments()};
    // The chat may be gone when the answer comes; the generated widget is still delivered.
    QPointer<GenerateWidgetChatController> self(this);
    // Copied out of the inputs because `this` may be gone after the await, and delivery must not
    // depend on it.
    auto onGenerated = m_inputs.onWidgetGenerated;
    // Built before the await: g++ 12 destroys a braced temporary in a co_await twice.
    RequestLabels labels{text,
                         QStringLiteral("GenerateWidgetChatInterface"),
                         QStringLiteral("Failed to generate widget")};
    auto widget = co_await awaitWidgetRequest(
        callUseCase(m_registry.tryFind<agent::GenerateWidgetUseCase>(), std::move(params)),
        QPointer<AiWidgetChatEvents>(this),
        std::move(labels));
    if (!widget)
        co_return;
    // Attachments are cleared only here, after a success; a failed request keeps them for the next
    // try along with the returned description.
    if (self) {
        self->busy.set(false);
        self->attachments.set({});
    }
    // Outside the check on `self`, so that the widget is delivered even when the chat has closed.
    // The chat is idle again before the callback runs.
    if (onGenerated)
        onGenerated(std::move(*widget));
}

bool GenerateWidgetChatController::canAttach()
{
    if (!m_inputs.widgetsForAttachment.empty())
        return true;
    emit errorRaised(QStringLiteral("No widgets available"),
                     QStringLiteral("Add widgets to the dashboard first."));
    return false;
}

void GenerateWidgetChatController::attachWidget(const widget_spec::TavroloWidgetSpecV2 &widget)
{
    // Changes a copy and sets it back only when attachWidgetOnce reports an addition, so a refused
    // widget leaves the list untouched.
    auto next = attachments();
    if (agent_chat::attachWidgetOnce(next, widget))
        attachments.set(std::move(next));
}

void GenerateWidgetChatController::removeAttachment(const QString &widgetId)
{
    auto next = attachments();
    // Removes every attachment with this id; an unknown id leaves the list as it was.
    std::erase_if(next, [&](const auto &attachment) { return attachment.widgetId == widgetId; });
    attachments.set(std::move(next));
}

CopyWithAdditionsChatController::CopyWithAdditionsChatController(runtime::ServiceRegistry &registry,
                                                                 Inputs inputs)
    : m_registry(registry)
    , m_inputs(std::move(inputs))
{}

QCoro::Task<void> CopyWithAdditionsChatController::submit(QString text)
{
    if (text.trimmed().isEmpty() || busy())
        co_return;
    busy.set(true);
    emit burstRequested();
    // The insert position is asked once, at submit; without the callback the request carries none.
    agent::CopyWidgetParams params{text,
                                   m_inputs.sourceWidget,
                                   m_inputs.laneIndex,
                                   m_inputs.sectionIndex,
                                   m_inputs.insertPosition ? m_inputs.insertPosition()
                                                           : std::nullopt};
    QPointer<CopyWithAdditionsChatController> self(this);
    // Both callbacks are copied before the await, so they can run after the controller is
    // destroyed.
    auto onCreated = m_inputs.onWidgetCreated;
    auto onClose = m_inputs.onClose;
    RequestLabels labels{text,
                         QStringLiteral("CopyWithAdditionsChatInterface"),
                         QStringLiteral("Failed to copy widget")};
    auto created = co_await awaitWidgetRequest(
        callUseCase(m_registry.tryFind<agent::CopyWidgetWithAdditionsUseCase>(), std::move(params)),
        QPointer<AiWidgetChatEvents>(this),
        std::move(labels));
    // A failure returns before either callback, so the chat stays open with its description
    // restored.
    if (!created)
        co_return;
    logging::getLogger().info(
        QStringLiteral("CopyWithAdditionsChatInterface: Widget created successfully - ")
        + created->id());
    // The widget is handed over before the chat is told to close. Neither call reads `this`, so
    // closing may destroy the controller.
    if (onCreated)
        onCreated(*created);
    if (onClose)
        onClose();
}

} // namespace tavrolo::home
