/*
 * Builds the page of one night and the view that loads it. The view runs its loader, shows a
 * spinner meanwhile and then swaps in the details page, a not-found text or an error with a retry.
 * The page lays out its sections from the night's fields and leaves out those without data. Its
 * charts share one controller found in the registry, which is how a hover on one can reach the
 * others. The free functions at the top turn raw night values into titles, texts and the options
 * of the analysis panel.
 */
#include "screens/sleep/ui/sleep_details.h"

#include "common/notice_error_text.h"
#include "common/ui_util.h"
#include "common_components/datetime/date_format_helper.h"
#include "features/sleep/sleep_queries.h"
#include "features/sleep/sleep_services.h"
#include "l10n/l10n.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/activity/ui/day_details_parts.h"
#include "screens/common_components/display_blocks/labeled_data.h"
#include "screens/sleep/ui/sleep_charts_controller.h"
#include "screens/sleep/ui/sleep_multi_type_chart.h"
#include "screens/sleep/ui/sleep_night_charts.h"
#include "screens/training/details_view/session_view_parts.h"
#include "ui_kit/kit/dividers.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/loading/tavrolo_icon_svg.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/wrap_row.h"
#include "ui_kit/kit_core/format_utils.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <chrono>

namespace tavrolo::sleep_ui {

namespace {

using training_details_view::iconLabel;
using training_details_view::styledLabel;

constexpr int headerHeight = 400;
constexpr int maxBodyWidth = 900;
constexpr int chartHeight = 360;
constexpr kit::Icon errorIcon{0xE077};

const kit::AppTheme &theme()
{
    return kit::ThemeService::current().app;
}

QWidget *divider()
{
    return kit::makeStyledRule(theme().scheme.outlineVariant);
}

QWidget *compactMetric(const QString &label, const QString &value)
{
    return new display_blocks::CompactLabeledData(label, value);
}

// A column as wide as its parent up to the maximum, centred.
QWidget *centred(QWidget *column, int maxWidth)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    column->setMaximumWidth(maxWidth);
    layout->addStretch(0);
    layout->addWidget(column, 1);
    layout->addStretch(0);
    return row;
}

} // namespace

// Only the very first character is raised, not each word: "late_NAP" becomes "late NAP" and then
// "Late nap". An empty type stays empty.
QString mapSleepType(const QString &type)
{
    QString text = type;
    text.replace(u'_', u' ');
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1).toLower();
}

QString sleepDurationText(std::int64_t seconds)
{
    return kit_core::prettyFormat(std::chrono::seconds(seconds));
}

// Averages and maxima count only above zero, while a minimum counts as soon as it is present. A
// night with every average at 0 but an hrMin of 0 therefore still gets the section.
bool hasSleepStatistics(const sleep::Sleep &night)
{
    const sleep::SleepFields &f = night.fields();
    return f.hrAvg > 0 || (f.hrMax && *f.hrMax > 0) || f.hrMin.has_value() || f.hrvAvg > 0
           || f.hrvMax > 0 || f.hrvMin.has_value() || (f.breathingAvg && *f.breathingAvg > 0);
}

agent::AnalysisPanelOptions sleepAnalysisOptions(const sleep::Sleep &night,
                                                 std::function<void()> onClose)
{
    // The division drops the odd seconds: a duration of 27,059 s is attached as 450 minutes. The
    // night's id fills both id fields.
    agent_chat::SleepDataAttachment attachment{.sleepStart = night->startTime,
                                               .id = night->id,
                                               .sleepSessionId = night->id,
                                               .sleepEnd = night->endTime,
                                               .totalSleepMinutes = night->duration / 60,
                                               .sleepScore = night->sleepScore,
                                               .sleepQuality = std::nullopt,
                                               .integration = night->integration,
                                               .tags = std::nullopt};
    // The chat key holds the night's id, so each night has a key of its own, and building the
    // options again for the same night gives the same key.
    return {.chatKey = QStringLiteral("sleep_analysis_") + night->id,
            .prompt = l10n::L10n::pick(
                u"Analyze this night's sleep: how it compares to my baseline, what may have "
                u"affected it, and what it means for today.",
                u"Analysoi tämän yön uni: miten se vertautuu tasooni, mikä siihen saattoi "
                u"vaikuttaa ja mitä se tarkoittaa tälle päivälle."),
            .skillName = QStringLiteral("sleep-analysis"),
            .attachments = {},
            .sleepAttachments = {std::move(attachment)},
            .inputHint = l10n::L10n::pick(u"Ask a follow-up about this night...",
                                          u"Kysy jatkokysymys tästä yöstä..."),
            .onClose = std::move(onClose),
            .panelKey = QStringLiteral("ai_analysis_panel"),
            .closeButtonKey = QStringLiteral("ai_analysis_close_button")};
}

SleepDetails::SleepDetails(sleep::Sleep night, runtime::ServiceRegistry &registry, QWidget *parent)
    : DayDetailsPage(registry, QStringLiteral("sleep_details_scroll"), parent)
    , m_night(std::move(night))
{
    setObjectName(QStringLiteral("sleep_details"));
    // All charts of the page, and of every other night page, follow one controller.
    const QString tag = QStringLiteral("sleep_charts");
    // The put is skipped when an earlier page has already registered a controller, so the find
    // below yields the shared one in either case.
    if (!m_registry.isRegistered<SleepChartsController>(tag))
        m_registry.put(std::make_shared<SleepChartsController>(m_registry), tag);
    m_charts = m_registry.find<SleepChartsController>(tag);
    // Comes last because buildScrolledContent() reads both m_night and m_charts.
    rebuild();
}

// Builds a whole new widget tree from the night and the current m_narrow and m_analysisOpen.
// Nothing built here is stored in a member, so a change of either flag shows only in a newly built
// tree.
QWidget *SleepDetails::buildScrolledContent()
{
    const sleep::SleepFields &f = m_night.fields();
    const int gap = m_narrow ? 24 : 48;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("sleep_details_content"));
    auto *outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Without hypnogram data there is no header at all, and the page starts with the title.
    if (!f.hypnogram.empty()) {
        const QString id = sleepChartId(SleepChartKind::Hypnogram, f.id);
        auto *header = new SleepHypnogramChart(m_night, id, m_charts);
        header->setObjectName(QStringLiteral("sleep_details_header"));
        // The frame below adds margins of 16 px above and 8 px below, so 376 px of chart fill its
        // 400 px exactly. Change the margins and this 24 together.
        header->setFixedHeight(headerHeight - 24);
        m_charts->watchPointer(header, id);
        // Inside the header's 400 px, clear of the window's edges.
        auto *frame = new QWidget;
        frame->setFixedHeight(headerHeight);
        auto *frameLayout = new QVBoxLayout(frame);
        frameLayout->setContentsMargins(16, 16, 16, 8);
        frameLayout->addWidget(header);
        outer->addWidget(frame);
    }

    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("sleep_details_column"));
    auto *body = new QVBoxLayout(column);
    body->setContentsMargins(m_narrow ? 16 : 24, 16, m_narrow ? 16 : 24, gap);
    body->setSpacing(0);

    QLabel *title = styledLabel(mapSleepType(f.type), theme().text.titleLarge);
    title->setObjectName(QStringLiteral("sleep_details_title"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    body->addWidget(title);
    body->addSpacing(12);

    const bool analysis = agent::isAnalysisPanelAvailable(m_registry);
    // The callbacks below are handed to other widgets, so they hold a guarded pointer: a call
    // after the page is gone does nothing.
    const QPointer<SleepDetails> self(this);
    // Reads m_analysisOpen when pressed, not when built, so it flips the state of that moment.
    const auto toggle = [self] {
        if (self)
            self->setAnalysisOpen(!self->m_analysisOpen);
    };

    auto *facts = new kit::WrapRow(24, 12);
    facts->setObjectName(QStringLiteral("sleep_details_facts"));
    facts->addWidget(
        compactMetric(QStringLiteral("Date"), datetime::DateFormatHelper::formatDate(f.date)));
    // The product name wins and the manufacturer stands in when it is empty. A night without a
    // device gets no such entry.
    if (f.device) {
        const auto &device = f.device->fields();
        facts->addWidget(
            compactMetric(QStringLiteral("Device"),
                          device.product.isEmpty() ? device.manufacturer : device.product));
    }
    facts->addWidget(compactMetric(QStringLiteral("Provider"), m_night.providerLabel()));
    facts->addWidget(compactMetric(QStringLiteral("Duration"), sleepDurationText(f.duration)));
    const QString analysisKey = QStringLiteral("sleep_ai_analysis_button");
    // A wide page has the button among the facts, a narrow one in a row of its own below them. The
    // two conditions exclude each other, so the key is used once per page.
    if (analysis && !m_narrow)
        facts->addWidget(activity_ui::analysisToggleButton(toggle, analysisKey));
    body->addWidget(facts);

    if (analysis && m_narrow)
        activity_ui::addAskAnalysisRow(body, toggle, analysisKey);

    if (m_analysisOpen) {
        // Closes outright instead of toggling, so a repeated call cannot open the panel again.
        const auto close = [self] {
            if (self)
                self->setAnalysisOpen(false);
        };
        activity_ui::addOpenAnalysisPanel(
            body, m_registry, sleepAnalysisOptions(m_night, close), column);
    }

    body->addSpacing(12);
    auto *stages = new kit::WrapRow(24, 24);
    stages->setObjectName(QStringLiteral("sleep_details_stages"));
    // The three sleep stages are always listed, with a missing duration shown as zero. Awake time
    // appears only above zero, and the two scores whenever they are present, even at 0.
    stages->addWidget(compactMetric(QStringLiteral("Deep Sleep"),
                                    sleepDurationText(f.deepSleepDuration.value_or(0))));
    stages->addWidget(compactMetric(QStringLiteral("REM Sleep"),
                                    sleepDurationText(f.remSleepDuration.value_or(0))));
    stages->addWidget(compactMetric(QStringLiteral("Light Sleep"),
                                    sleepDurationText(f.lightSleepDuration.value_or(0))));
    if (f.awakeDuration && *f.awakeDuration > 0)
        stages->addWidget(
            compactMetric(QStringLiteral("Awake Time"), sleepDurationText(*f.awakeDuration)));
    if (f.sleepScore)
        stages->addWidget(
            compactMetric(QStringLiteral("Sleep Score"), QString::number(*f.sleepScore)));
    if (f.readinessScore)
        stages->addWidget(
            compactMetric(QStringLiteral("Readiness"), QString::number(*f.readinessScore)));
    body->addWidget(stages);

    body->addSpacing(32);
    // The heading, the table and the gap after them come and go together; the divider below is
    // drawn either way, so the charts are always set off from the facts.
    if (hasSleepStatistics(m_night)) {
        body->addWidget(activity_ui::boldSectionHeading(QStringLiteral("STATISTICS")));
        body->addSpacing(16);
        body->addWidget(new SleepMetricStatisticsTable(m_night));
        body->addSpacing(gap);
    }
    body->addWidget(divider());
    body->addSpacing(gap);

    // Adds a complete section or nothing, so a chart left out leaves no heading or divider behind.
    // It captures by reference, which holds only because it is called within this function and
    // never stored.
    const auto addChart = [&](bool shown, const char *title, SleepChartKind kind, const char *key) {
        if (!shown)
            return;
        body->addWidget(activity_ui::boldSectionHeading(QString::fromLatin1(title)));
        body->addSpacing(16);
        // The same id names the chart to the controller and serves as its object name. It contains
        // the night's id, which keeps charts of different nights apart on the shared controller.
        auto *chart = new SleepMultiTypeChart(
            m_night, sleepChartId(kind, f.id), m_charts, {QString::fromLatin1(key)});
        chart->setObjectName(sleepChartId(kind, f.id));
        chart->setFixedHeight(chartHeight);
        body->addWidget(chart);
        body->addSpacing(gap);
        body->addWidget(divider());
        body->addSpacing(gap);
    };
    addChart(!f.hrSamples.empty(), "HEART RATE", SleepChartKind::HeartRate, "hr");
    // Having samples is not enough here: a night whose integration is "apple_health" gets no
    // variability section even when hrvSamples is filled.
    addChart(!f.hrvSamples.empty() && f.integration != u"apple_health",
             "HEART RATE VARIABILITY",
             SleepChartKind::Hrv,
             "hrv");
    addChart(!f.breathingSamples.empty(), "BREATHING RATE", SleepChartKind::Breathing, "breathing");
    body->addStretch(1);

    // A narrow page passes Qt's largest widget size, which amounts to no limit; a wide one stops
    // at 900 px.
    outer->addWidget(centred(column, m_narrow ? QWIDGETSIZE_MAX : maxBodyWidth));
    outer->addStretch(1);
    return content;
}

// The id is copied into both arguments, not moved: their order of evaluation is unspecified, so a
// move could leave the loader with an empty id. The registry is held by reference and must outlive
// the loader.
SleepDetailsViewWithQuery::SleepDetailsViewWithQuery(QString id,
                                                     std::optional<QString> integration,
                                                     runtime::ServiceRegistry &registry,
                                                     QWidget *parent)
    : SleepDetailsViewWithQuery(
        id,
        [id, integration, &registry]() -> QCoro::Task<std::optional<sleep::Sleep>> {
            // The services are looked up on each run of the loader, so a retry asks the registry
            // afresh. As load() calls the loader inside its try block, a throw from the lookup
            // ends in the error state too.
            const auto services = registry.find<sleep::SleepServices>();
            return sleep::getSleepById(*services, id, integration);
        },
        registry,
        parent)
{}

SleepDetailsViewWithQuery::SleepDetailsViewWithQuery(QString id,
                                                     Loader load,
                                                     runtime::ServiceRegistry &registry,
                                                     QWidget *parent)
    : QWidget(parent)
    , m_id(std::move(id))
    , m_registry(registry)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("sleep_details_with_query"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Stored before the first read, because the retry button starts later reads from m_loader.
    m_loader = std::move(load);
    // The parameter named load hides the method of that name, hence the explicit this.
    runtime::fireAndForget(this->load(m_loader), QStringLiteral("Sleep details load"));
}

// Replaces whatever the view shows. On a retry the old content holds the very button whose handler
// is running, so it is discarded and not deleted on the spot. The name hides QWidget::show()
// inside this class.
void SleepDetailsViewWithQuery::show(QWidget *content)
{
    kit::discardWidget(m_content);
    m_content = content;
    m_layout->addWidget(content);
}

// Takes the loader by value so that the coroutine's own frame keeps the callable and its captures
// alive while the read is suspended, even if the view is destroyed meanwhile.
QCoro::Task<void> SleepDetailsViewWithQuery::load(Loader loader)
{
    const QPointer<SleepDetailsViewWithQuery> self(this);
    // Each read takes the next number. If read 1 is still pending when read 2 starts, it finds
    // m_generation at 2 on its return and drops its result.
    const int generation = ++m_generation;
    auto *spinner = new QWidget;
    auto *spinnerLayout = new QVBoxLayout(spinner);
    auto *icon = new kit::TavroloIconSvgAnimated(kit::TavroloSvgVariant::Sleep);
    icon->setFixedSize(120, 120);
    spinnerLayout->addWidget(icon, 0, Qt::AlignCenter);
    show(spinner);
    // Both results live outside the try block so that the view is touched only after the check
    // that it still exists. After the await, members must be reached through self.
    std::optional<sleep::Sleep> night;
    std::optional<QString> failure;
    try {
        night = co_await loader();
    } catch (...) {
        // An absent service reads as a sentence, never as the registry's text.
        failure = common::noticeErrorText();
    }
    // Only the newest read of a view still shown lands.
    if (!self || self->m_generation != generation)
        co_return;
    // Tested before the night: a failed read leaves the night empty as well and would otherwise be
    // reported as not found.
    if (failure) {
        self->showError(*failure);
        co_return;
    }
    // The read succeeded but no night has this id, so the text names the id and offers no retry.
    if (!night) {
        auto *empty = new QWidget;
        auto *column = new QVBoxLayout(empty);
        column->addStretch(1);
        column->addWidget(
            iconLabel(kit::icons::moon, 48, kit::withOpacityScaled(theme().scheme.onSurface, 0.4)),
            0,
            Qt::AlignHCenter);
        QLabel *title =
            styledLabel(QStringLiteral("Sleep session not found"), theme().text.titleMedium);
        title->setAlignment(Qt::AlignCenter);
        column->addWidget(title);
        QLabel *text = styledLabel(QStringLiteral("The requested sleep session (ID: ") + self->m_id
                                       + QStringLiteral(") could not be found."),
                                   theme().text.bodyMedium,
                                   theme().scheme.onSurfaceVariant);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        column->addWidget(text);
        column->addStretch(1);
        self->show(empty);
        co_return;
    }
    // The one place that sets m_details, so details() stays null during loading and in the
    // not-found and error states.
    self->m_details = new SleepDetails(std::move(*night), self->m_registry, self);
    self->show(self->m_details);
}

void SleepDetailsViewWithQuery::showError(const QString &message)
{
    auto *error = new QWidget;
    auto *column = new QVBoxLayout(error);
    column->addStretch(1);
    column->addWidget(iconLabel(errorIcon, 48, theme().scheme.error), 0, Qt::AlignHCenter);
    QLabel *title =
        styledLabel(QStringLiteral("Error loading sleep session"), theme().text.titleMedium);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    QLabel *text = styledLabel(message, theme().text.bodyMedium, theme().scheme.onSurfaceVariant);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    // Retry reads the night again: the first read may have failed on a busy store.
    const QPointer<SleepDetailsViewWithQuery> self(this);
    // The press calls load() again, which takes a new generation and puts the spinner in place of
    // this error.
    auto *retry =
        new kit::TavroloButton(QStringLiteral("Retry"), {.onPressed = [self] {
                                   if (self)
                                       runtime::fireAndForget(self->load(self->m_loader),
                                                              QStringLiteral("Sleep details load"));
                               }});
    column->addWidget(retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
    show(error);
}

} // namespace tavrolo::sleep_ui
