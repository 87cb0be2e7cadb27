/*
 * Builds the summary card of a night and the widget that loads the night for it.
 * SleepCardWithFuture shows a spinner, waits for its nights loader and then replaces the spinner
 * with an error text, an empty text or a SleepCard for the first night. The SleepCard first draws
 * itself without averages, starts its own load and is redrawn when they arrive; a tap opens the
 * full-screen page. Both loads are coroutines that can outlast their widget, so each checks a
 * QPointer after its wait before touching it.
 */
#include "screens/sleep/ui/sleep_card.h"

#include "common_components/datetime/date_format_helper.h"
#include "features/sleep/sleep_queries.h"
#include "features/sleep/sleep_services.h"
#include "l10n/l10n.h"
#include "navigation/tavrolo_navigator.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/sleep/ui/full_screen_sleep.h"
#include "screens/training/details_view/session_view_parts.h"
#include "ui_kit/content_widgets/recent_summary_card.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/theme_service.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <chrono>
#include <cmath>

namespace tavrolo::sleep_ui {

namespace {

using l10n::L10n;

// Shared by the spinner, the empty text and the error, so the widget keeps its height when one
// state follows another.
constexpr int stateHeight = 100;
constexpr kit::Icon cardErrorIcon{0xE077};

std::optional<QString> averageOf(const sleep::SleepFieldAverages &averages, const char *key)
{
    for (const auto &[name, value] : averages) {
        if (name == QLatin1String(key))
            return QString::number(std::lround(value));
    }
    return std::nullopt;
}

QWidget *stateBox(QWidget *content)
{
    auto *box = new QWidget;
    box->setFixedHeight(stateHeight);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(content, 0, Qt::AlignCenter);
    return box;
}

} // namespace

// These names must match the keys sleepCardInputs looks up: a name changed in one place only
// leaves its cell without an average.
QStringList sleepCardAverageFields()
{
    return {QStringLiteral("hr_average"),
            QStringLiteral("hrv_average"),
            QStringLiteral("breathing_average"),
            QStringLiteral("sleep_score")};
}

content_widgets::RecentSummaryCardInputs sleepCardInputs(const sleep::Sleep &night,
                                                         const sleep::SleepFieldAverages &averages,
                                                         std::function<void()> onTap)
{
    const sleep::SleepFields &f = night.fields();
    content_widgets::RecentSummaryCardInputs inputs{
        .icon = kit::icons::moon,
        .title = L10n::pick(u"Sleep", u"Uni"),
        .subtitle = datetime::DateFormatHelper::formatDate(f.date),
        .primaryValue = content_widgets::formatSleepCardDuration(std::chrono::seconds(f.duration)),
        .primaryLabel = L10n::pick(u"Duration", u"Kesto"),
        .source = night.providerLabel(),
        .stats = {},
        .onTap = std::move(onTap)};
    // The score and breathing cells appear only when the night has those values; the HR and HRV
    // cells are added in any case. A night without both optional values therefore has two cells.
    if (f.sleepScore)
        inputs.stats.push_back({L10n::pick(u"Score", u"Pisteet"),
                                QString::number(*f.sleepScore),
                                averageOf(averages, "sleep_score")});
    inputs.stats.push_back(
        {L10n::pick(u"HR", u"Syke"), QString::number(f.hrAvg), averageOf(averages, "hr_average")});
    inputs.stats.push_back(
        {QStringLiteral("HRV"), QString::number(f.hrvAvg), averageOf(averages, "hrv_average")});
    // The night's own value keeps one decimal while its average is whole: a night of 14.26 against
    // an average of 14.26 reads "14.3" and "14".
    if (f.breathingAvg)
        inputs.stats.push_back(
            {content_widgets::sourceDisplayName(L10n::pick(u"breath/min", u"hengitys/min"))
                 .value_or(QString()),
             QString::number(*f.breathingAvg, 'f', 1),
             averageOf(averages, "breathing_average")});
    return inputs;
}

SleepCard::SleepCard(sleep::Sleep night,
                     AveragesLoader averages,
                     runtime::ServiceRegistry &registry,
                     QWidget *parent)
    : QWidget(parent)
    , m_night(std::move(night))
    , m_registry(registry)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("sleep_card"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Drawn before the load is started, so the night is visible while the averages are on their
    // way and the later rebuild replaces this first card.
    rebuild({});
    runtime::fireAndForget(loadAverages(std::move(averages)),
                           QStringLiteral("Sleep card averages"));
}

// Each call makes a new page with a new controller, so the previous day is loaded again every time
// the night is opened.
void SleepCard::open()
{
    auto *page = new FullScreenSleep(
        m_night, FullScreenSleepController::fromRegistry(m_registry), m_registry);
    navigation::TavroloNavigator::to(page,
                                     L10n::pick(u"Sleep ", u"Uni ")
                                         + datetime::DateFormatHelper::formatDate(m_night->date));
}

// The loader is taken by value so that it lives in the coroutine, with its captures, for the whole
// wait.
QCoro::Task<void> SleepCard::loadAverages(AveragesLoader loader)
{
    // Taken before the wait, while the card surely exists. Afterwards the card is reached only
    // through this pointer, which turns null when the card is deleted.
    const QPointer<SleepCard> self(this);
    sleep::SleepFieldAverages averages;
    try {
        averages = co_await loader();
    } catch (...) {
        // Without averages the card stays as it is.
        co_return;
    }
    if (self)
        self->rebuild(averages);
}

void SleepCard::rebuild(const sleep::SleepFieldAverages &averages)
{
    // The tap handler is stored in the inputs, which inputs() hands out and a caller may copy, so
    // it must not assume that the card still exists when it is called.
    const QPointer<SleepCard> self(this);
    m_inputs = sleepCardInputs(m_night, averages, [self] {
        if (self)
            self->open();
    });
    kit::discardWidget(m_card);
    m_card = new content_widgets::RecentSummaryCard(m_inputs);
    m_layout->addWidget(m_card);
}

// Delegates with loaders that hold the registry by reference, so it must outlive this widget and
// its loads. Today's date is read when the nights are loaded, and the averages are asked for only
// once there is a night to show.
SleepCardWithFuture::SleepCardWithFuture(runtime::ServiceRegistry &registry, QWidget *parent)
    : SleepCardWithFuture(
        [&registry]() -> QCoro::Task<std::vector<sleep::Sleep>> {
            const auto services = registry.find<sleep::SleepServices>();
            return sleep::getSleepForDate(*services, common::DateTime::now());
        },
        [&registry]() -> QCoro::Task<sleep::SleepFieldAverages> {
            const auto services = registry.find<sleep::SleepServices>();
            return sleep::getAverageForSleepFields(*services, sleepCardAverageFields());
        },
        registry,
        parent)
{}

SleepCardWithFuture::SleepCardWithFuture(NightsLoader nights,
                                         SleepCard::AveragesLoader averages,
                                         runtime::ServiceRegistry &registry,
                                         QWidget *parent)
    : QWidget(parent)
    , m_averages(std::move(averages))
    , m_registry(registry)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("sleep_card_with_future"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Must come last: a QCoro task runs at once up to its first real wait, so load already uses
    // m_layout to show the spinner before this constructor returns.
    runtime::fireAndForget(load(std::move(nights)), QStringLiteral("Last night's sleep"));
}

// Puts the content in place of what was shown before, so there is one state at a time. The name
// hides QWidget::show() for code that holds this type.
void SleepCardWithFuture::show(QWidget *content)
{
    kit::discardWidget(m_content);
    m_content = content;
    m_layout->addWidget(content);
}

QCoro::Task<void> SleepCardWithFuture::load(NightsLoader nights)
{
    const QPointer<SleepCardWithFuture> self(this);
    show(stateBox(new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium)));
    std::vector<sleep::Sleep> found;
    bool failed = false;
    try {
        found = co_await nights();
    } catch (...) {
        // Only noted here, because the check that the widget still exists has to come before
        // anything is drawn, for a failure as well as for an answer.
        failed = true;
    }
    if (!self)
        co_return;
    // Read after the wait, so the texts follow the theme in use when the answer arrives.
    const kit::AppTheme &theme = kit::ThemeService::current().app;
    if (failed) {
        auto *error = new QWidget;
        auto *column = new QVBoxLayout(error);
        column->addWidget(training_details_view::iconLabel(cardErrorIcon, 24, theme.scheme.error),
                          0,
                          Qt::AlignHCenter);
        column->addWidget(training_details_view::styledLabel(
            QStringLiteral("Failed to load sleep data"), theme.text.bodySmall, theme.scheme.error));
        self->show(stateBox(error));
        co_return;
    }
    if (found.empty()) {
        self->show(stateBox(training_details_view::styledLabel(
            QStringLiteral("No sleep data for last night"), theme.text.bodyMedium)));
        co_return;
    }
    // Any further nights are dropped. m_card is set on this path alone, so card() stays null while
    // loading and in the error and empty states.
    self->m_card = new SleepCard(std::move(found.front()), self->m_averages, self->m_registry);
    self->show(self->m_card);
}

} // namespace tavrolo::sleep_ui
