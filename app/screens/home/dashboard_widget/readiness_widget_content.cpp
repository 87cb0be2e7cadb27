/*
 * Shows a readiness score with its level, advice, factor bars and notes, fitted to the space of
 * the tile. The constructor draws a first view and starts load, which awaits the given loader,
 * stores the score or its absence and calls rebuild. rebuild throws the old content away and draws
 * one of three views: loading, no data or the score. For the score, readinessSections decides from
 * width and height which parts have room, and resizeEvent rebuilds only when that choice changes.
 */
#include "screens/home/dashboard_widget/readiness_widget_content.h"

#include "features/sleep/sleep_services.h"
#include "features/wellness/readiness.h"
#include "features/wellness/readiness_service.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "ui_kit/kit/dividers.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/loading/tavrolo_icon_svg.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

namespace tavrolo::home {

namespace {

using l10n::L10n;
using wellness::ReadinessLevel;

// The limits that readinessSections works with, in pixels. The three heights are fixed allowances,
// not measured from the widgets, so a change to the rows, fonts or spacing in rebuild calls for a
// look at these too.
constexpr double compactBelowWidth = 220;
constexpr double factorSectionHeight = 97;
constexpr double noteHeight = 22;
constexpr double insightHeight = 40;

bool darkTheme()
{
    return kit::ThemeService::current().brightness() == kit::Brightness::Dark;
}

QColor mutedColor()
{
    return kit::ThemeService::current().app.scheme.onSurfaceVariant;
}

// One line cut with an ellipsis; several lines wrap and are cut at the last.
class ElidedLabel final : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // QLabel wraps by itself but doesn't elide, so only the single-line case is painted by
        // hand.
        if (wordWrap()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, width());
        painter.drawText(rect(), static_cast<int>(alignment() | Qt::AlignVCenter), shown);
    }
};

// Makes a muted label limited to a number of lines. One line is elided by ElidedLabel; with more,
// word wrap is on and the maximum height cuts off what goes beyond.
QLabel *mutedSmall(const QString &text, int lines)
{
    auto *label = new ElidedLabel;
    // Recommendation and insight texts pass through here; as plain text, any markup in them is
    // shown literally instead of being interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    QFont font = kit::ThemeService::current().app.text.bodySmall.font();
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, mutedColor());
    label->setPalette(palette);
    label->setWordWrap(lines > 1);
    const QFontMetrics metrics(font);
    label->setMaximumHeight(metrics.lineSpacing() * lines + 2);
    // Ignored makes the layout disregard the text's own width, so a long sentence is shortened or
    // wrapped instead of widening the tile.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Maximum);
    return label;
}

// The score in a ring of its level's colour, its digits in equal cells.
class ScoreCircle final : public QWidget
{
public:
    ScoreCircle(int score, QColor color, int size)
        : m_score(score)
        , m_color(std::move(color))
    {
        setObjectName(QStringLiteral("readiness_score_circle"));
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The two sizes in use give 3 px for the 60 px circle and 2.5 px for the 48 px one.
        const double stroke = width() >= 56 ? 3.0 : 2.5;
        painter.setPen(QPen(m_color, stroke));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so without this inset the outer half of the ring would
        // fall outside the widget and be cut.
        const double inset = stroke / 2;
        painter.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
        QFont font = painter.font();
        font.setBold(true);
        // Scales with the circle: 60 px gives 21.6, rounded to 22, and 48 px gives 17.28, rounded
        // to 17. The lower bound of 1 is there because setPixelSize needs a value above 0.
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(width() * 0.36))));
        painter.setFont(font);
        painter.setPen(m_color);
        const QString text = QString::number(m_score);
        const QFontMetricsF metrics(font);
        const double textWidth = kit::tabularTextWidth(metrics, text);
        // Centres the box from ascent to descent. With a height of 60, an ascent of 20 and a
        // descent of 5, the baseline is at 37.5 and the text spans 17.5 to 42.5.
        const double baseline = (height() + metrics.ascent() - metrics.descent()) / 2.0;
        kit::drawTabularText(painter, QPointF((width() - textWidth) / 2.0, baseline), text);
    }

private:
    int m_score;
    QColor m_color;
};

// The 4-px bar of one factor on its track, or "-" without a value.
class FactorBar final : public QWidget
{
public:
    FactorBar(std::optional<int> value, QColor color)
        : m_value(value)
        , m_color(std::move(color))
    {
        setMinimumWidth(8);
        setFixedHeight(20);
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!m_value) {
            painter.setPen(mutedColor());
            painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("-"));
            return;
        }
        // In the 20 px high widget the track lies from 8 to 12, level with the middle of the label
        // and number beside it.
        const QRectF track(0, height() / 2.0 - 2, width(), 4);
        QColor trackColor = kit::ThemeService::current().app.scheme.outlineVariant;
        trackColor.setAlphaF(0.4F);
        painter.setPen(Qt::NoPen);
        painter.setBrush(trackColor);
        painter.drawRoundedRect(track, 2, 2);
        // Clamped so that a value outside 0 to 100 can't draw past the track: 65 fills 0.65 of it,
        // 120 fills it whole. At 0 only the track shows.
        const double share = std::clamp(*m_value / 100.0, 0.0, 1.0);
        if (share > 0) {
            painter.setBrush(m_color);
            painter.drawRoundedRect(
                QRectF(track.left(), track.top(), track.width() * share, 4), 2, 2);
        }
    }

private:
    std::optional<int> m_value;
    QColor m_color;
};

// The number after a factor's bar. Its fixed width and right alignment keep the digits of the rows
// in one column.
class FactorValue final : public QWidget
{
public:
    explicit FactorValue(int value)
        : m_text(QString::number(value))
    {
        setFixedSize(28, 20);
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.setPen(kit::ThemeService::current().app.scheme.onSurface);
        QFont font = kit::ThemeService::current().app.text.bodySmall.font();
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        const double textWidth = kit::tabularTextWidth(metrics, m_text);
        const double baseline = (height() + metrics.ascent() - metrics.descent()) / 2.0;
        kit::drawTabularText(painter, QPointF(width() - textWidth, baseline), m_text);
    }

private:
    QString m_text;
};

// One factor as label, bar and number. Without a value the number is left out, and the bar, having
// the stretch, takes its room and draws the dash.
QWidget *factorRow(const QString &label, std::optional<int> value, bool compact)
{
    auto *row = new QWidget;
    // The name includes the translated label, so it differs by language: "readiness_factor_Sleep"
    // in English, "readiness_factor_Uni" in Finnish.
    row->setObjectName(QStringLiteral("readiness_factor_") + label);
    row->setFixedHeight(20);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    QLabel *name = mutedSmall(label, 1);
    // A fixed label width makes the bars start at the same x in each row. The size policy is set
    // again because mutedSmall leaves it at Ignored.
    name->setFixedWidth(compact ? 52 : 64);
    name->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addWidget(name);
    const QColor color =
        value ? readinessLevelColor(readinessFactorLevel(*value), darkTheme()) : QColor();
    layout->addWidget(new FactorBar(value, color), 1);
    if (value)
        layout->addWidget(new FactorValue(*value));
    return row;
}

QWidget *dividerLine()
{
    return kit::makeStyledRule(kit::ThemeService::current().app.scheme.outlineVariant);
}

} // namespace

// Hands out the height from top to bottom: circle, factors, note, insight. At 300 by 210 the
// budget is 202; the circle leaves 142 and the factors 45. An insight of 40 then fits, but with a
// confidence of 0.4 the note takes 22 first and the remaining 23 are too few.
ReadinessSections
readinessSections(double width, std::optional<double> height, double confidence, bool hasInsight)
{
    ReadinessSections sections;
    sections.compact = width < compactBelowWidth;
    sections.circleSize = sections.compact ? 48 : 60;
    // An unbounded height leaves every part room.
    std::optional<double> budget;
    // The 8 px match the 4 px margins that rebuild puts above and below the column.
    if (height)
        budget = *height - 8;
    const auto fits = [&budget](double needed) { return !budget || *budget >= needed; };
    const auto take = [&budget](double used) {
        if (budget)
            *budget -= used;
    };
    if (fits(sections.circleSize))
        take(sections.circleSize);
    // Each part is tested on its own, so a smaller one further down can still show when the
    // factors don't fit: at 300 by 110, 42 px remain after the circle, too few for the factors but
    // enough for the insight.
    sections.factors = fits(factorSectionHeight);
    if (sections.factors)
        take(factorSectionHeight);
    sections.limitedDataNote = confidence < 0.5 && fits(noteHeight);
    if (sections.limitedDataNote)
        take(noteHeight);
    sections.insight = hasInsight && fits(insightHeight);
    return sections;
}

// Rates a single factor on the same scale as the calculator uses for a score, so bar colours and
// the level's colour mean the same.
ReadinessLevel readinessFactorLevel(int score)
{
    return wellness::ReadinessCalculator::levelOf(score);
}

QString readinessLevelText(ReadinessLevel level)
{
    switch (level) {
    case ReadinessLevel::optimal:
        return L10n::pick(u"Optimal", u"Optimaalinen");
    case ReadinessLevel::good:
        return L10n::pick(u"Good", u"Hyvä");
    case ReadinessLevel::reduced:
        return L10n::pick(u"Reduced", u"Alentunut");
    case ReadinessLevel::poor:
        break;
    }
    return L10n::pick(u"Poor", u"Huono");
}

// Each level has a lighter shade for the dark theme and a darker one for the light theme, to stand
// out from the background.
QColor readinessLevelColor(ReadinessLevel level, bool dark)
{
    switch (level) {
    case ReadinessLevel::optimal:
        return dark ? QColor(0x4A, 0xDE, 0x80) : QColor(0x15, 0x80, 0x3D);
    case ReadinessLevel::good:
        return dark ? QColor(0xFA, 0xCC, 0x15) : QColor(0xA1, 0x62, 0x07);
    case ReadinessLevel::reduced:
        return dark ? QColor(0xFB, 0x92, 0x3C) : QColor(0xC2, 0x41, 0x0C);
    case ReadinessLevel::poor:
        break;
    }
    return dark ? QColor(0xF8, 0x71, 0x71) : QColor(0xDC, 0x26, 0x26);
}

ReadinessWidgetContent::ReadinessWidgetContent(Loader load, QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("readiness_widget_content"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The parts shown follow the space given; they never ask for more.
    m_layout->setSizeConstraint(QLayout::SetNoConstraint);
    // Has to run before load: a QCoro task starts at once, so a loader that finishes without
    // suspending rebuilds inside the next statement, and its result must be the last one drawn.
    rebuild();
    runtime::fireAndForget(this->load(std::move(load)), QStringLiteral("Readiness widget"));
}

// The loader is taken by value, so it lives in the coroutine for as long as the await lasts. A
// failure of any kind is logged and leaves the score empty, which rebuild draws as no data.
QCoro::Task<void> ReadinessWidgetContent::load(Loader loader)
{
    // The widget can be deleted while the loader is awaited. The pointer then turns null, and no
    // member may be touched before it has been tested.
    const QPointer<ReadinessWidgetContent> self(this);
    std::optional<wellness::ReadinessScore> score;
    try {
        // The try covers the call of the loader as well as the await, as a loader can throw before
        // it returns a task.
        score = co_await loader();
    } catch (...) {
        logging::getLogger().error(QStringLiteral("ReadinessWidget: failed to load"),
                                   runtime::errorMessage());
    }
    if (!self)
        co_return;
    self->m_loading = false;
    self->m_failed = !score.has_value();
    self->m_score = std::move(score);
    self->rebuild();
}

// Single source of the section choice for both resizeEvent and rebuild, so the two can't disagree
// for the same size. Without a score, a confidence of 1.0 and no insight rule out both notes.
ReadinessSections ReadinessWidgetContent::sectionsFor(QSize size) const
{
    // A view not laid out yet takes the room it would ask for.
    const std::optional<double> height =
        size.height() > 0 ? std::optional<double>(size.height()) : std::nullopt;
    return readinessSections(size.width() > 0 ? size.width() : 300,
                             height,
                             m_score ? m_score->confidence : 1.0,
                             m_score && !m_score->insights.isEmpty());
}

void ReadinessWidgetContent::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Rebuilding replaces the whole widget tree, so it's done only when a part appears, disappears
    // or changes size class. The loading and no-data views don't depend on the sections and adapt
    // through their layouts.
    if (m_score && sectionsFor(event->size()) != m_sections)
        rebuild();
}

// Can be called at any time after construction; what it draws follows from m_loading and m_score
// alone, plus the size when there is a score.
void ReadinessWidgetContent::rebuild()
{
    kit::discardWidget(m_content);
    // Cleared so that no pointer to the discarded widget remains while the new content is built.
    m_content = nullptr;
    const kit::AppTheme &theme = kit::ThemeService::current().app;
    if (m_loading) {
        auto *box = new QWidget;
        auto *layout = new QVBoxLayout(box);
        auto *bike = new kit::TavroloIconSvgAnimated(kit::TavroloSvgVariant::Bike);
        bike->setFixedSize(120, 120);
        layout->addWidget(bike, 0, Qt::AlignCenter);
        m_content = box;
        m_layout->addWidget(box);
        return;
    }
    if (!m_score) {
        // The scroll area keeps the message reachable in a low tile, while the stretches above and
        // below centre it in a high one. Stretches work only because the box is made to follow the
        // viewport's size.
        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        auto *box = new QWidget;
        auto *layout = new QVBoxLayout(box);
        layout->addStretch(1);
        auto *icon = new QLabel(QString(QChar(0xE1A6)));
        icon->setFont(kit::iconFont(32));
        QPalette palette = icon->palette();
        palette.setColor(QPalette::WindowText, mutedColor());
        icon->setPalette(palette);
        layout->addWidget(icon, 0, Qt::AlignHCenter);
        auto *title = new QLabel(L10n::pick(u"No readiness data", u"Ei valmiustietoja"));
        title->setFont(theme.text.titleSmall.font());
        title->setAlignment(Qt::AlignCenter);
        layout->addWidget(title);
        QLabel *hint = mutedSmall(L10n::pick(u"Sync sleep data to see your score",
                                             u"Synkronoi untietosi nähdäksesi pisteesi"),
                                  2);
        hint->setAlignment(Qt::AlignCenter);
        layout->addWidget(hint);
        layout->addStretch(1);
        scroll->setWidget(box);
        m_content = scroll;
        m_layout->addWidget(scroll);
        return;
    }
    const wellness::ReadinessScore &score = *m_score;
    // Stored before building, as resizeEvent compares against it to tell whether the parts on
    // screen still suit the size.
    m_sections = sectionsFor(size());
    const QColor levelColor = readinessLevelColor(score.level, darkTheme());
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(6);
    // Together with the stretch at the end this centres the parts vertically; without it they sit
    // at the top.
    if (m_sections.centred())
        column->addStretch(1);

    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(new ScoreCircle(score.score, levelColor, m_sections.circleSize));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *level = new ElidedLabel(readinessLevelText(score.level));
    level->setObjectName(QStringLiteral("readiness_level"));
    QFont levelFont = theme.text.titleMedium.font();
    levelFont.setBold(true);
    level->setFont(levelFont);
    QPalette levelPalette = level->palette();
    levelPalette.setColor(QPalette::WindowText, levelColor);
    level->setPalette(levelPalette);
    // Lets the level text shrink below its natural width, where ElidedLabel shortens it, so the
    // circle keeps its size in a narrow tile.
    level->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    level->setMinimumWidth(0);
    texts->addWidget(level);
    QLabel *recommendation = mutedSmall(score.recommendation, m_sections.compact ? 1 : 2);
    recommendation->setObjectName(QStringLiteral("readiness_recommendation"));
    texts->addWidget(recommendation);
    top->addLayout(texts, 1);
    column->addLayout(top);

    if (m_sections.factors) {
        column->addWidget(dividerLine());
        column->addWidget(
            factorRow(L10n::pick(u"Sleep", u"Uni"), score.factors.sleep, m_sections.compact));
        column->addWidget(factorRow(QStringLiteral("HRV"), score.factors.hrv, m_sections.compact));
        column->addWidget(factorRow(
            L10n::pick(u"RHR", u"Leposyke"), score.factors.restingHr, m_sections.compact));
        column->addWidget(factorRow(QStringLiteral("TSB"), score.factors.tsb, m_sections.compact));
    }
    if (m_sections.limitedDataNote) {
        QLabel *note = mutedSmall(L10n::pick(u"Limited data. Sync more to improve accuracy.",
                                             u"Rajoitetusti dataa. Synkronoi lisää parantaaksesi "
                                             u"tarkkuutta."),
                                  1);
        note->setObjectName(QStringLiteral("readiness_note"));
        column->addWidget(note);
    }
    if (m_sections.insight) {
        // constFirst needs a filled list. That holds because sectionsFor reports an insight only
        // when the score's list isn't empty.
        QLabel *insight = mutedSmall(score.insights.constFirst(), 2);
        insight->setObjectName(QStringLiteral("readiness_insight"));
        column->addWidget(insight);
    }
    column->addStretch(1);
    // With Ignored in both directions the box takes the room the tile has and its minimum size
    // doesn't push back, so the tile can shrink enough for resizeEvent to drop a part.
    box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_content = box;
    m_layout->addWidget(box);
}

std::vector<std::pair<widget_spec::WidgetView, WidgetContentFactory>> readinessWidgetContents()
{
    return {{widget_spec::WidgetView::Readiness, [](const WidgetContentInputs &in) -> QWidget * {
                 // The loader keeps a pointer to the registry instead of a reference to the
                 // inputs, which are only lent for this call. The registry has to exist when the
                 // loader runs.
                 runtime::ServiceRegistry *registry = &in.registry;
                 return new ReadinessWidgetContent(
                     [registry]() -> QCoro::Task<wellness::ReadinessScore> {
                         const auto services = registry->tryFind<sleep::SleepServices>();
                         // Thrown from the call itself, before there is a task; load catches it,
                         // logs it and shows the no-data view.
                         if (!services)
                             throw std::runtime_error("No sleep services registered");
                         return wellness::calculateReadiness(*services, common::DateTime::now());
                     });
             }}};
}

} // namespace tavrolo::home
