/*
 * Loads the samples of a widget's sessions and shows them as charts, with a spinner while loading
 * and a message when the load failed or has no points. reload() starts a numbered load, runLoad()
 * stores its result, and rebuild() turns that result into a view. Choosing a variable or resizing
 * works on the stored result and fetches nothing. The layout depends on the height, so
 * m_shownLayout remembers which one is on screen and resizeEvent() compares against it.
 */
#include "screens/home/dashboard_widget/training_session_samples_widget_content.h"

#include "l10n/l10n.h"
#include "runtime/tasks.h"
#include "screens/home/dashboard_widget/session_samples_chart.h"
#include "screens/home/dashboard_widget/session_samples_loader.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/wrap_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::home {

namespace {

constexpr kit::Icon failedIcon{0xE077};
constexpr kit::Icon emptyIcon{0xE0F7};

// Plain text format makes the label show any markup in the text literally. The colour goes in
// through the palette's WindowText role, which a label draws its text with.
QLabel *coloredLabel(const QString &text, const QFont &font, const QColor &color)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QWidget *messagePanel(kit::Icon icon, const QString &text)
{
    const kit::AppTheme &theme = kit::ThemeService::current().app;
    const QColor color = kit::withOpacityScaled(theme.scheme.onSurface, 0.55);
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("session-samples-message"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    // This stretch and the equal one at the end centre the icon and text vertically.
    column->addStretch(1);
    QLabel *glyph = coloredLabel(icon.text(), kit::iconFont(20), color);
    glyph->setAlignment(Qt::AlignCenter);
    column->addWidget(glyph);
    QLabel *label = coloredLabel(text, theme.text.bodySmall.font(), color);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    column->addWidget(label);
    column->addStretch(1);
    return panel;
}

// The start is converted to local time first. A session begun at 9:05 on 5 March reads "5.3. 9.05"
// in Finnish and "Mar 5 09:05" otherwise.
QString legendText(const common::DateTime &start)
{
    const QDateTime local = start.toLocal().toQDateTime();
    return l10n::L10n::isFinnish() ? local.toString(QStringLiteral("d.M. H.mm"))
                                   : local.toString(QStringLiteral("MMM d HH:mm"));
}

class LegendBar final : public QWidget
{
public:
    explicit LegendBar(QColor color)
        : m_color(std::move(color))
    {
        setFixedSize(10, 3);
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawRoundedRect(rect(), 2, 2);
    }

private:
    QColor m_color;
};

// One entry per session in load order. The index passed to sessionSampleColor() is the session's
// place in the whole load, so leaving sessions out here would shift the colours of those after
// them.
QWidget *legend(const std::vector<SessionSamplesSeries> &series)
{
    const kit::AppTheme &theme = kit::ThemeService::current().app;
    auto *row = new kit::WrapRow(12, 2);
    row->setObjectName(QStringLiteral("session-samples-legend"));
    for (std::size_t i = 0; i < series.size(); ++i) {
        auto *entry = new QWidget;
        auto *layout = new QHBoxLayout(entry);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        layout->addWidget(
            new LegendBar(sessionSampleColor(i, theme.scheme.primary, theme.scheme.onSurface)));
        layout->addWidget(coloredLabel(legendText(series[i].startTime),
                                       theme.text.labelSmall.font(),
                                       kit::withOpacityScaled(theme.scheme.onSurface, 0.7)));
        row->addWidget(entry);
    }
    return row;
}

} // namespace

TrainingSessionSamplesWidgetContent::TrainingSessionSamplesWidgetContent(
    const widget_spec::TavroloWidgetSpecV2 &spec,
    runtime::ServiceRegistry &registry,
    Loader loader,
    QWidget *parent)
    : QWidget(parent)
    , m_spec(spec)
    , m_presentation(sessionSamplesPresentation(spec))
    , m_loader(std::move(loader))
    , m_body(this)
{
    // A loader passed in takes precedence. The default one captures the registry by reference, so
    // the registry has to outlive the loads started here.
    if (!m_loader) {
        m_loader = [&registry](widget_spec::TavroloWidgetSpecV2 definition) {
            return loadSessionSamples(registry, std::move(definition));
        };
    }
    setObjectName(QStringLiteral("session-samples-content"));
    layout()->setContentsMargins(4, 4, 8, 4);
    reload();
}

void TrainingSessionSamplesWidgetContent::setSpec(const widget_spec::TavroloWidgetSpecV2 &spec)
{
    // Only data, presentation and time range call for a new load. Another change, such as a new
    // title, is stored in m_spec and leaves the charts as they are.
    const bool sameSource = spec.data() == m_spec.data()
                            && spec.presentation() == m_spec.presentation()
                            && spec.timeRange() == m_spec.timeRange();
    m_spec = spec;
    if (sameSource) {
        return;
    }
    // Must come before reload(), since the rebuild after the load picks variables and layout from
    // m_presentation.
    m_presentation = sessionSamplesPresentation(spec);
    reload();
}

void TrainingSessionSamplesWidgetContent::reload()
{
    // Dropping the old result first makes rebuild() and resizeEvent() return early while loading,
    // so a resize cannot replace the spinner with old charts.
    m_load.reset();
    m_shownLayout.reset();
    // A QCoro task runs at once up to its first real suspension, so a loader that answers
    // immediately rebuilds within the next statement. Showing the spinner after that would cover
    // the result.
    m_body.showSpinner();
    runtime::fireAndForget(runLoad(++m_ticket),
                           QStringLiteral("TrainingSessionSamplesWidgetContent"));
}

// Each reload raises m_ticket and passes the new value along. If loads 1 and 2 are both running
// and 2 answers first, 1 later finds m_ticket at 2 and leaves without touching the result. The
// check for self comes before the one for the ticket because m_ticket belongs to the view, which
// may be gone after the wait.
QCoro::Task<void> TrainingSessionSamplesWidgetContent::runLoad(std::uint64_t ticket)
{
    QPointer<TrainingSessionSamplesWidgetContent> self(this);
    // A copy: the loader stays callable if this view goes while it runs.
    const Loader loader = m_loader;
    SessionSamplesLoad load = co_await loader(m_spec);
    // The newest load wins; an older answer arriving later is dropped.
    if (!self || ticket != m_ticket) {
        co_return;
    }
    m_load = std::move(load);
    rebuild();
}

// Redraws from the stored load. The choice outlives later loads too, and buildLoaded() decides
// whether it can still be honoured.
void TrainingSessionSamplesWidgetContent::selectVariable(const QString &variable)
{
    m_selectedVariable = variable;
    m_shownLayout.reset();
    rebuild();
}

void TrainingSessionSamplesWidgetContent::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // While loading or after a failure, what is shown does not depend on the height, so there is
    // nothing to compare.
    if (!m_load || m_load->failed) {
        return;
    }
    const auto available = availableSampleVariables(m_load->series, m_presentation.sampleVariables);
    // Charts already on screen stretch with the widget and are replaced only when the height
    // changes one of the layout's flags. This also corrects a layout that was built before the
    // widget got its real height.
    if (samplesLayout(height(), available.size(), m_presentation.showMultipleGraphs)
        != m_shownLayout) {
        rebuild();
    }
}

void TrainingSessionSamplesWidgetContent::rebuild()
{
    if (!m_load) {
        return;
    }
    const bool finnish = l10n::L10n::isFinnish();
    // Checked before the variables, because a failed load without series would otherwise be
    // reported as sessions without samples.
    if (m_load->failed) {
        m_body.show(messagePanel(failedIcon,
                                 finnish ? QStringLiteral("Harjoitusnäytteiden lataus epäonnistui")
                                         : QString::fromLatin1(failedText)));
        return;
    }
    const auto available = availableSampleVariables(m_load->series, m_presentation.sampleVariables);
    if (available.empty()) {
        m_body.show(messagePanel(emptyIcon,
                                 finnish ? QStringLiteral("Näille harjoituksille ei ole näytteitä")
                                         : QString::fromLatin1(emptyText)));
        return;
    }
    const SamplesLayout layout =
        samplesLayout(height(), available.size(), m_presentation.showMultipleGraphs);
    // Recorded before the new view goes in, so a resize event arriving during the swap is compared
    // with the layout being built.
    m_shownLayout = layout;
    m_body.show(buildLoaded(layout, available));
}

// Needs a finished load and at least one available variable: m_load is dereferenced and front() is
// taken without a check. rebuild() ensures both.
QWidget *TrainingSessionSamplesWidgetContent::buildLoaded(const SamplesLayout &layout,
                                                          const std::vector<QString> &available)
{
    const kit::AppTheme &theme = kit::ThemeService::current().app;
    const bool finnish = l10n::L10n::isFinnish();
    // A chosen variable that the current load has no points for gives way to the first available
    // one. m_selectedVariable is left as it is, so the choice returns once a later load has such
    // points.
    const QString selected =
        m_selectedVariable
                && std::find(available.begin(), available.end(), *m_selectedVariable)
                       != available.end()
            ? *m_selectedVariable
            : available.front();
    auto *view = new QWidget;
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (layout.chips) {
        // The strip keeps its height of 26 however many chips there are: those that do not fit run
        // on sideways inside the scroll area, whose bars stay hidden.
        auto *strip = new QScrollArea;
        strip->setObjectName(QStringLiteral("session-samples-chips"));
        strip->setFrameShape(QFrame::NoFrame);
        strip->setFixedHeight(26);
        strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip->setWidgetResizable(true);
        auto *chips = new QWidget;
        auto *row = new QHBoxLayout(chips);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        for (const QString &variable : available) {
            const bool isSelected = variable == selected;
            const QColor text = isSelected ? theme.scheme.primary
                                           : kit::withOpacityScaled(theme.scheme.onSurface, 0.7);
            const QColor fill = isSelected ? kit::withOpacityScaled(theme.scheme.primary, 0.14)
                                           : kit::withOpacityScaled(theme.scheme.onSurface, 0.05);
            auto *chip = new QPushButton(sampleVariableLabel(variable, finnish));
            chip->setObjectName(QStringLiteral("session-samples-chip-") + variable);
            chip->setCursor(Qt::PointingHandCursor);
            chip->setFont(theme.text.labelSmall.withWeight(600).font());
            // The colours are written with their alpha part, since the unselected text and both
            // fills are translucent and the plain RGB form would lose that.
            chip->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: "
                                               "none; border-radius: 11px; padding: 3px 10px; }")
                                    .arg(text.name(QColor::HexArgb), fill.name(QColor::HexArgb)));
            // The lambda copies the variable's name, because the list it comes from belongs to
            // rebuild() and is gone by the time of a click.
            connect(
                chip, &QPushButton::clicked, this, [this, variable] { selectVariable(variable); });
            row->addWidget(chip);
        }
        row->addStretch(1);
        strip->setWidget(chips);
        column->addWidget(strip);
        column->addSpacing(6);
    }
    if (layout.multipleCharts) {
        // Equal stretch shares the height evenly, so three variables get a third each. Every chart
        // carries its label here, as nothing else in this branch tells them apart.
        for (const QString &variable : available) {
            column->addWidget(new SessionSamplesChart(m_load->series,
                                                      variable,
                                                      m_presentation.showAverages,
                                                      sampleVariableLabel(variable, finnish)),
                              1);
        }
    } else {
        // The title stays empty unless the layout asks for it; with chips on screen the
        // highlighted one already names the variable.
        std::optional<QString> title;
        if (layout.singleChartTitle) {
            title = sampleVariableLabel(selected, finnish);
        }
        column->addWidget(
            new SessionSamplesChart(m_load->series, selected, m_presentation.showAverages, title),
            1);
    }
    // The legend lists every session of the load, including one without points of the selected
    // variable, which keeps its entries the same when the variable changes.
    if (layout.legend) {
        column->addSpacing(4);
        column->addWidget(legend(m_load->series));
    }
    return view;
}

} // namespace tavrolo::home
