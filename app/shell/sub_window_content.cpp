/*
 * Builds the content of a secondary window from its arguments. buildSubWindow gets a route from
 * chooseSubWindow and returns a plain text, a registered view under a title bar, or a
 * SubWindowContent for the detail of one item. SubWindowContent looks for the database at
 * construction and then on a timer, until it is registered or the check fails. checkReadiness
 * changes the state and rebuild turns that state into the one page on show.
 */
#include "shell/sub_window_content.h"

#include "common/notice_error_text.h"
#include "data/database/tavrolo_database.h"
#include "logging/log_manager.h"
#include "navigation/mobile_navigation_helper.h"
#include "navigation/navigator.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/training/details_view/training_session_details.h"
#include "shell/loading_placeholder.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/tavrolo_icon_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace tavrolo::shell {
namespace {

constexpr runtime::Milliseconds readinessInterval{100};

QLabel *centredText(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("subWindowText"));
    // Some of these texts quote error messages or argument data, which must not be read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

/// A title bar over a body, with the close button that pops the window's current page.
QWidget *page(const QString &title, QWidget *body, bool closable)
{
    auto *result = new QWidget;
    result->setObjectName(QStringLiteral("subWindowPage"));
    auto *column = new QVBoxLayout(result);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new QWidget(result);
    bar->setObjectName(QStringLiteral("subWindowAppBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 8);
    if (closable) {
        // The guarded pointer turns null when the bar is deleted, so a call that comes after the
        // page is gone does nothing.
        QPointer<QWidget> context(bar);
        const auto pop = [context] {
            if (!context)
                return;
            if (auto *navigator = navigation::MobileNavigationHelper::navigatorFor(context))
                navigator->maybePop();
        };
        auto *close = new kit::TavroloIconButton(
            kit::icons::close,
            kit::IconButtonFrame::Borderless,
            {.onPressed = pop, .tooltip = QStringLiteral("Close"), .iconSize = 16.0},
            bar);
        close->setObjectName(QStringLiteral("subWindowClose"));
        row->addWidget(close);
    }
    auto *titleLabel = new QLabel(title, bar);
    titleLabel->setObjectName(QStringLiteral("subWindowTitle"));
    titleLabel->setTextFormat(Qt::PlainText);
    QFont font = titleLabel->font();
    font.setPixelSize(18);
    font.setWeight(QFont::DemiBold);
    titleLabel->setFont(font);
    // The title takes all the width left over, which keeps the close button at its natural size on
    // the left.
    row->addWidget(titleLabel, 1);
    column->addWidget(bar);
    // Bodies are created without a parent; from here the page owns the body and deletes it with
    // itself.
    body->setParent(result);
    column->addWidget(body, 1);
    return result;
}

} // namespace

// The registry is kept by reference and read again in later timer calls, so it must outlive this
// widget.
SubWindowContent::SubWindowContent(metric_query::DomainType domain,
                                   std::optional<nlohmann::ordered_json> data,
                                   std::optional<QString> header,
                                   runtime::ServiceRegistry &registry,
                                   QWidget *parent)
    : QWidget(parent)
    , m_domain(domain)
    , m_data(std::move(data))
    , m_header(std::move(header))
    , m_registry(registry)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("subWindowContent"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The loading page goes up first, as m_initialized is still false. If the database is already
    // registered, checkReadiness replaces that page before the constructor returns.
    rebuild();
    checkReadiness();
}

// Each round that finds no database starts one new timer, which calls this method again after 100
// ms. Success and failure both end the rounds, since neither starts another timer.
void SubWindowContent::checkReadiness()
{
    try {
        if (!m_registry.isRegistered<database::TavroloDatabase>()) {
            // The window may be closed while the timer is pending; the guarded pointer makes that
            // last call do nothing.
            QPointer<SubWindowContent> self(this);
            runtime::Clock::shared()->startTimer(readinessInterval, [self] {
                if (self)
                    self->checkReadiness();
            });
            // Returning before rebuild leaves the loading page as it is, instead of making a new
            // one ten times a second.
            return;
        }
        m_initialized = true;
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Secondary window failed to start"),
                                   runtime::errorMessage());
        m_error = common::noticeErrorText();
    }
    rebuild();
}

// Deleting the old page also takes it out of m_layout, so the layout holds one page at a time. On
// the first call m_page is null and the delete has no effect.
void SubWindowContent::rebuild()
{
    // Rebuilt only from the constructor and the readiness timer, never from the page's own
    // controls, so the old page can go at once.
    delete m_page;
    QWidget *body = nullptr;
    // The order matters: after a failed check m_initialized is still false, so testing it first
    // would show the loading page instead of the error.
    if (m_error)
        body = centredText(QStringLiteral("Error: ") + *m_error, nullptr);
    else if (!m_initialized)
        body = new LoadingPlaceholder;
    else
        body = buildBody();
    // The close button is left out only while the window is loading; the error page has it as well
    // as the finished one.
    m_page = page(subWindowTitle(m_header), body, m_error || m_initialized);
    m_layout->addWidget(m_page);
}

// Called only once the database is registered. The result of subWindowBody holds a text, a session
// or a day, and each needs its own widget.
QWidget *SubWindowContent::buildBody()
{
    const SubWindowBody body = subWindowBody(m_domain, m_data);
    if (const auto *text = std::get_if<QString>(&body))
        return centredText(*text, nullptr);
    if (const auto *session = std::get_if<training::TrainingSession>(&body))
        return new training_details_view::TrainingSessionDetails(*session, m_registry);
    // The two other alternatives have returned by now, so the variant must hold a date and
    // std::get cannot throw.
    const QDate day = std::get<QDate>(body);
    // The factory is optional: without one the user gets a text rather than an error. It is given
    // no parent, as page() adopts the widget.
    if (auto factory = m_registry.tryFind<ActivityDetailsFactory>())
        return (*factory)(day, nullptr);
    return centredText(QStringLiteral("Activity details not implemented"), nullptr);
}

QWidget *buildSubWindow(const WindowArguments &window, runtime::ServiceRegistry &registry)
{
    const SubWindowChoice choice = chooseSubWindow(window);
    switch (choice.route) {
    case SubWindowChoice::Route::MissingArguments:
        return centredText(QStringLiteral("Window arguments not found"), nullptr);
    case SubWindowChoice::Route::Detail:
        return new SubWindowContent(choice.domain, choice.data, choice.header, registry);
    case SubWindowChoice::Route::Registered:
        break;
    }
    // An exception from the registry lookup or from the view's own factory becomes a text in the
    // window instead of reaching the caller.
    try {
        const auto widgets = registry.find<WindowWidgets>(QString::fromLatin1(windowWidgetsTag));
        // A window without an id is treated as an unknown id: both give the end iterator and so
        // the "not found" text.
        const auto entry = window.windowId ? widgets->find(*window.windowId) : widgets->end();
        if (entry == widgets->end())
            return centredText(QStringLiteral("Window content not found"), nullptr);
        QWidget *view = entry->second(nullptr);
        return page(subWindowTitle(choice.header), view, true);
    } catch (const std::exception &) {
        return centredText(QStringLiteral("Error loading window content"), nullptr);
    }
}

} // namespace tavrolo::shell
