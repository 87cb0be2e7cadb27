/*
 * Loads the sessions around the current time and shows the newest one as a card. The constructor
 * puts up a spinner and starts the load, which ends by swapping in an error text, an empty text or
 * the card. Each swap goes through show(), which keeps one content widget in the layout. The load
 * can outlast the widget, so it tests a guarded pointer before it touches members again.
 */
#include "screens/training/details_view/training_card_with_future.h"

#include "common/date_time.h"
#include "data/database/tavrolo_database.h"
#include "features/training/data/queries/get_sessions.h"
#include "logging/log_manager.h"
#include "navigation/session_openers.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/training/details_view/session_card_data.h"
#include "screens/training/details_view/session_view_parts.h"
#include "ui_kit/content_widgets/recent_card_widgets.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/theme_service.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <chrono>

namespace tavrolo::training_details_view {

namespace {

constexpr int boxHeight = 100;

// Equal stretches above and below centre the content. The fixed height is shared by the spinner,
// error and empty states, so swapping one for another does not move the layout around it.
QWidget *centredBox(QWidget *child, QWidget *below = nullptr)
{
    auto *box = new QWidget;
    box->setFixedHeight(boxHeight);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(child, 0, Qt::AlignHCenter);
    if (below) {
        layout->addSpacing(4);
        layout->addWidget(below, 0, Qt::AlignHCenter);
    }
    layout->addStretch(1);
    return box;
}

QWidget *errorBox()
{
    const kit::AppTheme &theme = kit::ThemeService::current().app;
    QLabel *text = styledLabel(QString::fromLatin1(TrainingCardWithFuture::failedText),
                               theme.text.labelSmall,
                               theme.scheme.error);
    text->setAlignment(Qt::AlignCenter);
    return centredBox(iconLabel(alertIcon, 24, theme.scheme.error), text);
}

QWidget *emptyBox()
{
    const kit::AppTheme &theme = kit::ThemeService::current().app;
    QLabel *text = styledLabel(QString::fromLatin1(TrainingCardWithFuture::emptyText),
                               theme.text.bodyMedium,
                               theme.scheme.onSurface);
    text->setAlignment(Qt::AlignCenter);
    return centredBox(text);
}

} // namespace

TrainingCardWithFuture::TrainingCardWithFuture(runtime::ServiceRegistry &registry, QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
{
    setObjectName(QStringLiteral("recent-training-card"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The spinner must be in place before load() starts. A QCoro task runs at once up to its first
    // wait, so a load that fails early would otherwise have its error replaced by the spinner.
    show(centredBox(new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium)));
    runtime::fireAndForget(load(), QStringLiteral("TrainingCardWithFuture"));
}

void TrainingCardWithFuture::show(QWidget *content)
{
    if (m_content) {
        // deleteLater removes the widget on a later turn of the event loop; hiding it now keeps
        // the old and new content from showing together.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content;
    layout()->addWidget(content);
}

QCoro::Task<void> TrainingCardWithFuture::load()
{
    QPointer<TrainingCardWithFuture> self(this);
    runtime::ServiceRegistry &registry = m_registry;
    std::vector<training::TrainingSession> sessions;
    bool failed = false;
    try {
        const auto database = registry.find<database::TavroloDatabase>();
        // The range runs from seven days back to one day ahead: at noon on the 10th it spans noon
        // on the 3rd to noon on the 11th.
        const common::DateTime now =
            common::DateTime::fromQDateTime(runtime::Clock::shared()->now());
        using std::chrono::days;
        sessions = co_await training::getTrainingSessionsForRange(
            {*database, registry}, now.subtract(days(7)), now.add(days(1)));
    } catch (...) {
        logging::getLogger().error(QStringLiteral("[TrainingCardWithFuture] Failed to load"),
                                   runtime::describeError(std::current_exception()).message);
        // The error is shown further down instead of here, because the widget may have been
        // destroyed during the wait and is tested first.
        failed = true;
    }
    if (!self) {
        co_return;
    }
    // Set after a failure as well, so it tells that loading has ended, not that it succeeded.
    m_loaded = true;
    if (failed) {
        show(errorBox());
        co_return;
    }
    // No index means there is no session to show; otherwise it picks the one entry the card gets.
    const auto newest = newestSessionIndex(sessions);
    if (!newest) {
        show(emptyBox());
        co_return;
    }
    content_widgets::TrainingCardInputs inputs;
    inputs.sessions = {trainingCardDataFromSession(sessions[*newest])};
    inputs.maxItems = 1;
    // Captures the registry, not this widget, so the tap handler does not depend on the widget's
    // lifetime; the registry must outlive the card.
    inputs.onSessionTap = [services = &m_registry](const content_widgets::TrainingCardData &card) {
        navigation::openTrainingSessionDetailsById(*services, card.id);
    };
    show(new content_widgets::TrainingCardWidget(std::move(inputs)));
}

} // namespace tavrolo::training_details_view
