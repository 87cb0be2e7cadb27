/*
 * Turns one day's activity record into widgets: a small summary card, a graph of activity classes,
 * and a scrolling details page with an optional analysis panel. The page keeps the record in its
 * controller, and buildScrolledContent() wraps what buildBody() lays out from it, top to bottom,
 * in a column of limited width. Labels take their text while they are built, so a changed flag or
 * record shows only after another build. Button callbacks run later and hold guarded pointers,
 * because the widget they act on may be gone by then. The full-screen graph runs as a coroutine
 * with its own copy of the record.
 */
#include "screens/activity/ui/activity_details.h"

#include "common/ui_util.h"
#include "common_components/datetime/date_format_helper.h"
#include "l10n/l10n.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/activity/ui/day_details_parts.h"
#include "screens/common_components/display_blocks/labeled_data.h"
#include "screens/training/details_view/session_view_parts.h"
#include "ui_kit/chart_core/activity_class_chart_data.h"
#include "ui_kit/charts/activity_class_graph.h"
#include "ui_kit/charts/minute_strip_chart.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/dividers.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/wrap_row.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace tavrolo::activity_ui {

namespace {

using l10n::L10n;
using training_details_view::iconLabel;
using training_details_view::styledLabel;

constexpr int maxColumnWidth = 500;
constexpr int classGraphHeight = 300;
constexpr kit::Icon activityIcon{0xE038};
constexpr kit::Icon fullScreenIcon{0xE112};

// Looked up at each call and not kept, so a build or a repaint takes the theme that is current at
// that moment.
const kit::AppTheme &theme()
{
    return kit::ThemeService::current().app;
}

// The rule sits in a holder because the 16 px above and below it are margins of a layout; callers
// can then add it like any other widget, with no spacing of their own.
QWidget *divider()
{
    auto *holder = new QWidget;
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 16, 0, 16);
    layout->addWidget(kit::makeStyledRule(theme().scheme.outlineVariant));
    return holder;
}

// The label at the left and the value at the right of one line.
QWidget *row(const QString &label, const QString &value)
{
    // The label has stretch 1 and the value 0, so the label takes the spare width and pushes the
    // value to the right edge. Both align on the baseline, which keeps the texts level if their
    // fonts differ.
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->addWidget(styledLabel(label, theme().text.bodyMedium, theme().scheme.onSurfaceVariant),
                      1,
                      Qt::AlignBaseline);
    QLabel *text = styledLabel(value, theme().text.bodyMedium, theme().scheme.onSurface);
    text->setAlignment(Qt::AlignRight);
    layout->addWidget(text, 0, Qt::AlignBaseline);
    return line;
}

// The label upper-cased over its value in a large light style.
QWidget *figure(const QString &label, const QString &value)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(
        styledLabel(label.toUpper(), theme().text.labelSmall, theme().scheme.onSurfaceVariant));
    QLabel *text = styledLabel(value, theme().text.titleLarge, theme().scheme.onSurface);
    QFont font = text->font();
    // A QFont holds its size either in pixels or in points, and pixelSize() is -1 when it was set
    // in points. Scaling the wrong one would give an invalid size, so the unit in use is the one
    // enlarged. Pixels are cut to a whole number (20 becomes 26, 22 becomes 28 from 28.6), while
    // points keep their fraction.
    if (font.pixelSize() > 0)
        font.setPixelSize(static_cast<int>(font.pixelSize() * 1.3));
    else
        font.setPointSizeF(font.pointSizeF() * 1.3);
    font.setWeight(QFont::Light);
    text->setFont(font);
    layout->addWidget(text);
    return box;
}

// Plain digits without group separators, whatever the locale: 12345 gives "12345".
QString number(std::int64_t value)
{
    return QString::number(value);
}

QString distanceText(const activity::DailyActivity &day)
{
    return activityKilometres(day.equivalentWalkingDistanceMeters) + QStringLiteral(" km");
}

QWidget *classesDialog(const activity::DailyActivity &day)
{
    // The size used when there is no primary screen; the card is then 1152 by 720. With a screen,
    // its available size counts, which leaves out areas such as a task bar.
    QSize screen(1440, 900);
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        screen = primary->availableSize();
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("activity_classes_dialog"));
    card->setFixedSize(static_cast<int>(screen.width() * 0.8),
                       static_cast<int>(screen.height() * 0.8));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(24, 16, 24, 24);
    auto *header = new QHBoxLayout;
    header->addWidget(
        styledLabel(L10n::pick(u"Activity classes", u"Aktiivisuusluokat"), theme().text.titleLarge),
        1);
    // The close button finds the dialog through its card, so the card is what finish() gets. The
    // pointer clears itself when the card is destroyed, and a press that comes after that does
    // nothing.
    const QPointer<QWidget> surface(card);
    header->addWidget(new kit::TavroloIconButton(kit::icons::close,
                                                 kit::IconButtonFrame::Borderless,
                                                 {.onPressed =
                                                      [surface] {
                                                          if (surface)
                                                              kit::OverlayHost::finish(surface);
                                                      },
                                                  .tooltip = L10n::pick(u"Close", u"Sulje")}));
    column->addLayout(header);
    column->addWidget(divider());
    column->addWidget(new ActivityClassGraph(day), 1);
    return card;
}

// The record comes by value because the coroutine goes on after its caller has returned; a
// reference could then point at a record that no longer exists. Each builder copies it again, so
// it can be called without relying on this frame.
QCoro::Task<void> openClassesDialog(QWidget *context, activity::DailyActivity day)
{
    if (kit::TavroloDialog::useNativePresentation(context)) {
        // The native form gets the bare graph, with the title passed to showBuilder() as an
        // argument, whereas the other form builds its own header and close button in
        // classesDialog(). The graph has no card here to fill, so its height is fixed at 55% of
        // the available screen: 495 px of 900.
        const kit::SurfaceBuilder sheet = [day] {
            auto *graph = new ActivityClassGraph(day);
            QSize screen(1440, 900);
            if (const QScreen *primary = QGuiApplication::primaryScreen())
                screen = primary->availableSize();
            graph->setFixedHeight(static_cast<int>(screen.height() * 0.55));
            return graph;
        };
        // Waits until the presentation is over; its result is dropped, as nothing is chosen in
        // this dialog.
        co_await kit::TavroloDialog::showBuilder<bool>(
            context, sheet, L10n::pick(u"Activity classes", u"Aktiivisuusluokat"), true);
        co_return;
    }
    const kit::SurfaceBuilder builder = [day] { return classesDialog(day); };
    co_await kit::TavroloDialog::showBuilder<bool>(context, builder);
}

} // namespace

QString activityMinutesText(std::int64_t seconds)
{
    // The division is done in double so that lround() sees the half minute: 90 s is 1.5 and gives
    // 2, where an integer division would already have cut it to 1.
    return QString::number(std::lround(static_cast<double>(seconds) / 60.0))
           + QStringLiteral(" min");
}

QString activityKilometres(std::int64_t meters)
{
    // Format 'f' with a precision of 2 rounds and keeps trailing zeros: 5234 m gives "5.23" and
    // 8000 m gives "8.00". The decimal sign is a point in every locale.
    return QString::number(static_cast<double>(meters) / 1000.0, 'f', 2);
}

// The key is built from the day and the integration alone, so the same record gives the same key
// each time, while two integrations with data for one day get different keys. The time of day and
// the figures play no part in it.
QString activityChatKey(const activity::DailyActivity &day)
{
    return QStringLiteral("activity_analysis_") + day.date.date().toString(u"yyyy-MM-dd") + u'_'
           + day.integration;
}

agent::AnalysisPanelOptions activityAnalysisOptions(const activity::DailyActivity &day,
                                                    std::function<void()> onClose)
{
    // The figures are copied out of the record, so the options can be used after the record they
    // were made from is gone. They are a snapshot: a later change to the day needs new options,
    // though the chat key stays the same.
    agent_chat::DailyActivityAttachment attachment{.date = day.date,
                                                   .integration = day.integration,
                                                   .steps = day.steps,
                                                   .caloriesBurned = day.caloriesTotal,
                                                   .activeMinutes = day.activeTimeMinutes,
                                                   .tags = std::nullopt};
    return {.chatKey = activityChatKey(day),
            .prompt = L10n::pick(u"Analyze this day's activity: how it compares to my typical "
                                 u"day and how it fits my training and recovery.",
                                 u"Analysoi tämän päivän aktiivisuus: miten se vertautuu "
                                 u"tyypilliseen päivääni ja miten se sopii harjoitteluuni ja "
                                 u"palautumiseeni."),
            .skillName = QStringLiteral("daily-activity-analysis"),
            .attachments = {},
            .dailyActivityAttachments = {std::move(attachment)},
            .inputHint = L10n::pick(u"Ask a follow-up about this day...",
                                    u"Kysy jatkokysymys tästä päivästä..."),
            .onClose = std::move(onClose),
            .panelKey = QStringLiteral("ai_analysis_panel"),
            .closeButtonKey = QStringLiteral("ai_analysis_close_button")};
}

ActivityClassGraph::ActivityClassGraph(const activity::DailyActivity &day, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("activity_class_graph"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The timeline is copied with each class code as a plain int, the form the chart's conversion
    // takes, and in the record's own order. It is then moved on, so the graph widget keeps no
    // reference to the day.
    std::vector<std::pair<common::DateTime, int>> timeline;
    timeline.reserve(day.activityClasses.size());
    for (const auto &[time, code] : day.activityClasses)
        timeline.emplace_back(time, static_cast<int>(code));
    auto *view = new charts::ActivityClassGraphView(this);
    view->setPoints(chart_core::activityClassPointsFromTimeline(std::move(timeline)));
    layout->addWidget(view);
}

// The day is read during construction only; the labels hold its text from then on. Showing other
// figures takes a new card.
ActivityCard::ActivityCard(const activity::DailyActivity &day, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("activity_card"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    // The title goes under the date where the card is narrow (beside the night's page).
    auto *header = new kit::WrapRow(8, 4);
    header->addWidget(iconLabel(activityIcon, 20, theme().scheme.onSurface));
    header->addWidget(
        styledLabel(datetime::DateFormatHelper::formatDate(day.date), theme().text.titleLarge));
    header->addWidget(styledLabel(QStringLiteral("Activity Summary"), theme().text.titleLarge));
    column->addWidget(header);
    column->addWidget(kit::makeStyledRule(theme().scheme.outlineVariant));
    auto *values = new QHBoxLayout;
    values->addWidget(new display_blocks::LabeledData(QStringLiteral("steps"), number(day.steps)));
    values->addWidget(new display_blocks::LabeledData(QStringLiteral("Calories Total"),
                                                      number(day.caloriesTotal)));
    values->addWidget(new display_blocks::LabeledData(QStringLiteral("Score"), number(day.score)));
    values->addStretch(1);
    column->addLayout(values);
}

void ActivityCard::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The box leaves 1 px free at the left, top and right and 2 px below, so that the shadow, the
    // same box moved down by 1 px, still fits. In a card 100 px high the box runs from 1 to 98 and
    // the shadow from 2 to 99.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -2);
    painter.setPen(Qt::NoPen);
    // The shadow goes first and the background over it, which leaves just the shadow's lower edge
    // in sight. In the other order the shadow would darken the card.
    painter.setBrush(kit::withOpacityScaled(Qt::black, 0.08));
    painter.drawRoundedRect(box.translated(0, 1), theme().card.radius, theme().card.radius);
    painter.setBrush(theme().card.background);
    painter.drawRoundedRect(box, theme().card.radius, theme().card.radius);
}

ActivityDetailsView::ActivityDetailsView(activity::DailyActivity day,
                                         runtime::ServiceRegistry &registry,
                                         QWidget *parent)
    : DayDetailsPage(registry, QStringLiteral("activity_details_scroll"), parent)
    , m_controller(std::make_unique<ActivityDetailsController>(std::move(day)))
{
    setObjectName(QStringLiteral("activity_details"));
    // The content is built here, when m_controller is set, because buildBody() reads the record
    // through it. The base constructor could not do this: a virtual call made there does not reach
    // the override in this class.
    rebuild();
}

// Returns without waiting for the dialog. The record is copied into the coroutine's parameter, so
// the open graph does not depend on the controller.
void ActivityDetailsView::showClassesFullScreen()
{
    runtime::fireAndForget(openClassesDialog(this, m_controller->activity()),
                           QStringLiteral("Activity classes dialog"));
}

// The body centred in a column at most maxColumnWidth wide (the whole width when narrow).
QWidget *ActivityDetailsView::buildScrolledContent()
{
    auto *content = new QWidget;
    auto *outer = new QHBoxLayout(content);
    outer->setContentsMargins(m_narrow ? 12 : 24, 24, m_narrow ? 12 : 24, 0);
    QWidget *column = buildBody();
    // The column has all the stretch and grows first; once it reaches its maximum, the two spacers
    // share what is left. A page 1000 px wide has 952 px inside its margins, so the column gets
    // 500 and each side about 226. QWIDGETSIZE_MAX lifts the limit, which lets a narrow page use
    // its full width.
    column->setMaximumWidth(m_narrow ? QWIDGETSIZE_MAX : maxColumnWidth);
    outer->addStretch(0);
    outer->addWidget(column, 1);
    outer->addStretch(0);
    return content;
}

// m_narrow and m_analysisOpen are read while the body is built and decide which widgets exist, so
// a change to either needs another build to show.
QWidget *ActivityDetailsView::buildBody()
{
    const activity::DailyActivity &day = m_controller->activity();
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("activity_details_column"));
    auto *body = new QVBoxLayout(column);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);

    const bool analysis = agent::isAnalysisPanelAvailable(m_registry);
    // Shared by the callbacks below. They may be called after the page is deleted, and the pointer
    // is null by then.
    const QPointer<ActivityDetailsView> self(this);
    // The open state is read when the button is pressed, not when it is made, so the callback
    // turns round whatever holds at that moment.
    const auto toggle = [self] {
        if (self)
            self->setAnalysisOpen(!self->m_analysisOpen);
    };

    auto *header = new QHBoxLayout;
    auto *names = new QVBoxLayout;
    names->addWidget(styledLabel(datetime::DateFormatHelper::formatDate(day.date.startOfDay()),
                                 theme().text.titleLarge));
    // A copy, because its first letter is changed for display ("abc" becomes "Abc") while the
    // record and the chat key keep the original spelling. The empty check must come first: an
    // empty string has no character at index 0.
    QString integration = day.integration;
    if (!integration.isEmpty())
        integration[0] = integration[0].toUpper();
    names->addWidget(
        styledLabel(integration, theme().text.bodyMedium, theme().scheme.onSurfaceVariant));
    header->addLayout(names, 1);
    const QString analysisKey = QStringLiteral("activity_ai_analysis_button");
    // A wide page has the button beside the names and a narrow one has it in a row of its own
    // below them. The conditions exclude each other, so at most one button carries this key, and
    // none is made when analysis is unavailable.
    if (analysis && !m_narrow)
        header->addWidget(analysisToggleButton(toggle, analysisKey), 0, Qt::AlignTop);
    body->addLayout(header);
    if (analysis && m_narrow)
        addAskAnalysisRow(body, toggle, analysisKey);
    if (m_analysisOpen) {
        // Sets the panel closed instead of toggling it, so being called twice cannot open it
        // again.
        const auto close = [self] {
            if (self)
                self->setAnalysisOpen(false);
        };
        addOpenAnalysisPanel(body, m_registry, activityAnalysisOptions(day, close), column);
    }

    body->addSpacing(32);
    auto *figures = new kit::WrapRow(32, 16);
    figures->setObjectName(QStringLiteral("activity_details_figures"));
    figures->addWidget(
        figure(L10n::pick(u"Activity score", u"Aktiivisuuspisteet"), number(day.score)));
    figures->addWidget(figure(L10n::pick(u"Steps", u"Askeleet"), number(day.steps)));
    figures->addWidget(figure(L10n::pick(u"Calories", u"Kalorit"), number(day.caloriesTotal)));
    figures->addWidget(figure(L10n::pick(u"Distance", u"Matka"), distanceText(day)));
    body->addWidget(figures);

    body->addWidget(divider());
    body->addWidget(boldSectionHeading(L10n::pick(u"STEPS SUMMARY", u"ASKELTEN YHTEENVETO")));
    // Reached and target values share one line, and the unit stands once at the end where there is
    // one: "9000 / 10000" for steps, "5.23 / 8.00 km" for the distance.
    body->addWidget(row(L10n::pick(u"Daily steps", u"Päivittäiset askeleet"),
                        number(day.steps) + QStringLiteral(" / ") + number(day.stepsTarget)));
    body->addWidget(row(L10n::pick(u"Distance", u"Matka"),
                        activityKilometres(day.equivalentWalkingDistanceMeters)
                            + QStringLiteral(" / ") + activityKilometres(day.targetMeters)
                            + QStringLiteral(" km")));

    body->addWidget(divider());
    body->addWidget(boldSectionHeading(L10n::pick(u"CALORIES SUMMARY", u"KALORIEN YHTEENVETO")));
    body->addWidget(
        row(L10n::pick(u"Total calories", u"Kalorit yhteensä"), number(day.caloriesTotal)));
    body->addWidget(
        row(L10n::pick(u"Active calories", u"Aktiiviset kalorit"), number(day.caloriesActive)));
    body->addWidget(row(L10n::pick(u"Average MET", u"Keskimääräinen MET"),
                        QString::number(day.averageMetMinutes, 'f', 1)));

    body->addWidget(divider());
    body->addWidget(
        boldSectionHeading(L10n::pick(u"ACTIVITY TIME DISTRIBUTION", u"AKTIIVISUUSAJAN JAKAUMA")));
    // The order here is the order on the page. The values are seconds, and each is rounded to
    // minutes on its own, so the rows need not add up to the rounded total: two rows of 90 s read
    // "2 min" each, though together they are 3 minutes.
    const std::pair<QString, std::int64_t> times[] = {
        {L10n::pick(u"High activity", u"Korkea aktiivisuus"), day.highActivityTime},
        {L10n::pick(u"Medium activity", u"Keskiverto aktiivisuus"), day.mediumActivityTime},
        {L10n::pick(u"Low activity", u"Matala aktiivisuus"), day.lowActivityTime},
        {L10n::pick(u"Sedentary", u"Paikallaanolo"), day.sedentaryTime},
        {L10n::pick(u"Resting", u"Lepo"), day.restingTime},
        {L10n::pick(u"Non-wear", u"Ei päällä"), day.nonWearTime},
    };
    for (const auto &[label, seconds] : times)
        body->addWidget(row(label, activityMinutesText(seconds)));
    body->addSpacing(8);
    body->addWidget(row(L10n::pick(u"Inactivity alerts", u"Inaktiivisuushälytykset"),
                        number(day.inactivityAlerts)));

    // Without classes the whole section is left out, with its divider, heading and full-screen
    // button, so neither an empty graph nor a button that opens one appears.
    if (m_controller->hasActivityClasses()) {
        body->addWidget(divider());
        auto *classesHeader = new QHBoxLayout;
        classesHeader->addWidget(
            boldSectionHeading(L10n::pick(u"ACTIVITY CLASSES", u"AKTIIVISUUSLUOKAT")), 1);
        auto *full =
            new kit::TavroloIconButton(fullScreenIcon,
                                       kit::IconButtonFrame::Borderless,
                                       {.onPressed =
                                            [self] {
                                                if (self)
                                                    self->showClassesFullScreen();
                                            },
                                        .tooltip = L10n::pick(u"Full screen", u"Koko näyttö")});
        full->setObjectName(QStringLiteral("activity_classes_full_screen_button"));
        classesHeader->addWidget(full);
        body->addLayout(classesHeader);
        auto *graph = new ActivityClassGraph(day);
        // A fixed height, since the graph stands among other sections in a scrolling column; in
        // the dialog it has stretch 1 and fills the card instead.
        graph->setFixedHeight(classGraphHeight);
        body->addWidget(graph);
    }
    body->addSpacing(48);
    // Takes up spare height when the page is taller than its content, so the sections stay
    // together at the top instead of spreading out.
    body->addStretch(1);
    return column;
}

} // namespace tavrolo::activity_ui
