/*
 * Loads the activity records of one date and shows what comes of it: an error with a retry button,
 * a notice that nothing was found, the details page of a single record, or a list to choose from
 * when there are several. Each load() first puts up a spinner, waits for the loader, and then
 * replaces the spinner through show(), which holds one content widget at a time. A generation
 * number ties each result to the load that asked for it, so results of an overtaken load are
 * dropped.
 */
#include "screens/activity/ui/activity_details_with_query.h"

#include "common/notice_error_text.h"
#include "features/activity/activity_rows.h"
#include "features/activity/daily_activity_summaries.h"
#include "navigation/tavrolo_navigator.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/activity/ui/activity_details.h"
#include "screens/training/details_view/session_view_parts.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/loading/tavrolo_icon_svg.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/tap_area.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace tavrolo::activity_ui {

namespace {

using training_details_view::iconLabel;
using training_details_view::styledLabel;

constexpr kit::Icon queryErrorIcon{0xE077};
constexpr kit::Icon queryActivityIcon{0xE038};

const kit::AppTheme &queryTheme()
{
    return kit::ThemeService::current().app;
}

// Wraps long text, such as an error message, over several centred lines. Without a colour an
// invalid QColor goes to styledLabel().
QLabel *centredText(const QString &text, const kit::TextStyle &style, const QColor &color = {})
{
    QLabel *label = styledLabel(text, style, color);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// One provider's record among several: tapping it opens that record's page.
class ProviderCard final : public kit::TapArea
{
public:
    // The day is read only while the card is built; what a tap needs must be held by onTap itself.
    // The numbers fill the markers in order, as in "Score: 80 | Steps: 9000 | Calories: 2400".
    ProviderCard(const activity::DailyActivity &day, std::function<void()> onTap)
        : kit::TapArea(std::move(onTap))
    {
        setObjectName(QStringLiteral("activity_provider_card"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 12, 16, 12);
        auto *texts = new QVBoxLayout;
        texts->addWidget(styledLabel(day.integration + QStringLiteral(" Activity Data"),
                                     queryTheme().text.titleMedium));
        texts->addWidget(styledLabel(QStringLiteral("Score: %1 | Steps: %2 | Calories: %3")
                                         .arg(day.score)
                                         .arg(day.steps)
                                         .arg(day.caloriesTotal),
                                     queryTheme().text.bodyMedium,
                                     queryTheme().scheme.onSurfaceVariant));
        row->addLayout(texts, 1);
        row->addWidget(
            iconLabel(kit::icons::chevronRight, 18, queryTheme().scheme.onSurfaceVariant));
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(queryTheme().card.background);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1),
                                queryTheme().card.radius,
                                queryTheme().card.radius);
    }
};

} // namespace

// Supplies the loader that reads from the registry. The registry is captured by reference and must
// outlive the view, while date and integration are copied. The integration is passed on by copy
// and not moved, since the lambda copies it too and the order in which arguments are evaluated is
// not fixed. The service is looked up at each load, so a retry looks again.
ActivityDetailsWithQuery::ActivityDetailsWithQuery(common::DateTime date,
                                                   std::optional<QString> integration,
                                                   runtime::ServiceRegistry &registry,
                                                   QWidget *parent)
    : ActivityDetailsWithQuery(
        date,
        integration,
        [date, integration, &registry]() -> QCoro::Task<std::vector<activity::DailyActivity>> {
            const auto services = registry.find<activity::ActivityServices>();
            return activity::getDailyActivitySummaryForDate(*services, date, true, integration);
        },
        registry,
        parent)
{}

ActivityDetailsWithQuery::ActivityDetailsWithQuery(common::DateTime date,
                                                   std::optional<QString> integration,
                                                   Loader load,
                                                   runtime::ServiceRegistry &registry,
                                                   QWidget *parent)
    : QWidget(parent)
    , m_date(date)
    , m_integration(std::move(integration))
    , m_loader(std::move(load))
    , m_registry(registry)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("activity_details_with_query"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Comes last because the load uses the loader and the layout set above. A QCoro task starts
    // running at once, so the spinner is already in place when the constructor returns.
    reload();
}

void ActivityDetailsWithQuery::reload()
{
    runtime::fireAndForget(load(), QStringLiteral("Activity details load"));
}

// The old content is discarded before the new one takes its place, so pointers to widgets inside
// it must not be used after this call.
void ActivityDetailsWithQuery::show(QWidget *content)
{
    kit::discardWidget(m_content);
    m_content = content;
    m_layout->addWidget(content);
}

QCoro::Task<void> ActivityDetailsWithQuery::load()
{
    const QPointer<ActivityDetailsWithQuery> self(this);
    // Each load takes the next number and keeps its own copy. If load 1 is still waiting when a
    // reload starts load 2, the member is 2 when load 1 ends, and its result is dropped.
    const int generation = ++m_generation;
    auto *loading = new QWidget;
    auto *loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addWidget(
        new kit::TavroloIconSvgBouncySpinAnimated(kit::TavroloSvgVariant::Bike),
        0,
        Qt::AlignCenter);
    show(loading);
    // A copy in the coroutine's frame keeps the callable and its captures alive through the wait,
    // even if the view and its m_loader are destroyed meanwhile.
    const Loader loader = m_loader;
    std::vector<activity::DailyActivity> days;
    // Holds the error text until after the try block, so that success and failure both pass the
    // same check below before anything touches the view.
    std::optional<QString> failure;
    try {
        days = co_await loader();
    } catch (...) {
        // An absent service reads as a sentence, never as the registry's text.
        failure = common::noticeErrorText();
    }
    // Only the newest load of a view still shown lands.
    if (!self || self->m_generation != generation)
        co_return;
    // Failure is tested first because the list is empty then as well, and would otherwise read as
    // a day without data.
    if (failure)
        self->show(self->errorState(*failure));
    else if (days.empty())
        self->show(self->emptyState());
    else if (days.size() == 1)
        self->show(new ActivityDetailsView(std::move(days.front()), self->m_registry, self));
    else
        self->show(self->choice(days));
}

QWidget *ActivityDetailsWithQuery::emptyState() const
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->addStretch(1);
    column->addWidget(iconLabel(queryActivityIcon,
                                64,
                                kit::withOpacityScaled(queryTheme().scheme.onSurface, 0.4)),
                      0,
                      Qt::AlignHCenter);
    column->addWidget(
        centredText(QStringLiteral("No activity data found"), queryTheme().text.titleMedium));
    // Repeats the query, so the reader sees which day was asked for; the integration is added only
    // when the query was limited to one.
    QString text =
        QStringLiteral("No activity data found for ") + m_date.date().toString(u"yyyy-MM-dd");
    if (m_integration)
        text += QStringLiteral(" in ") + *m_integration;
    column->addWidget(
        centredText(text, queryTheme().text.bodyMedium, queryTheme().scheme.onSurfaceVariant));
    column->addStretch(1);
    return box;
}

QWidget *ActivityDetailsWithQuery::errorState(const QString &message)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->addStretch(1);
    column->addWidget(
        iconLabel(queryErrorIcon, 64, queryTheme().scheme.error), 0, Qt::AlignHCenter);
    column->addWidget(
        centredText(QStringLiteral("Error loading activity data"), queryTheme().text.titleMedium));
    column->addWidget(
        centredText(message, queryTheme().text.bodyMedium, queryTheme().scheme.onSurfaceVariant));
    const QPointer<ActivityDetailsWithQuery> self(this);
    // Pressing it starts a load whose spinner replaces this whole box, the button included, so the
    // callback does nothing more after reload().
    column->addWidget(new kit::TavroloButton(QStringLiteral("Retry"),
                                             {.onPressed =
                                                  [self] {
                                                      if (self)
                                                          self->reload();
                                                  }}),
                      0,
                      Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

QWidget *ActivityDetailsWithQuery::choice(const std::vector<activity::DailyActivity> &days)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addWidget(
        styledLabel(QStringLiteral("Multiple activity data sources found for this date"),
                    queryTheme().text.titleMedium));
    // The taps capture the registry directly and not the view, so opening a record does not depend
    // on this view; the registry must still exist at that time.
    runtime::ServiceRegistry *registry = &m_registry;
    for (const activity::DailyActivity &day : days) {
        // The day is captured by copy because the list belongs to load() and is gone before a tap
        // can come. The record opens through the navigator and not through show(), so the list
        // stays as this view's content.
        column->addWidget(new ProviderCard(day, [day, registry] {
            navigation::TavroloNavigator::to(new ActivityDetailsView(day, *registry),
                                             day.integration + QStringLiteral(" Activity Details"));
        }));
    }
    column->addStretch(1);
    return box;
}

} // namespace tavrolo::activity_ui
