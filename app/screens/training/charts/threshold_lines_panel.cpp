/*
 * Shows the threshold lines held by GraphSettingsNotifier in a bottom sheet and lets the user
 * switch, add, edit, delete or clear them. The panel keeps no list of its own: actions change the
 * notifier, and its changed signal makes rebuild() replace everything below the header. Adding,
 * editing and deleting first await a dialog in a detached coroutine, so the panel or the notifier
 * may be gone by the time the answer arrives. For that reason those coroutines hold QPointers and
 * test the notifier after the await.
 */
#include "screens/training/charts/threshold_lines_panel.h"

#include "common/number_format.h"
#include "l10n/l10n.h"
#include "runtime/tasks.h"
#include "screens/training/charts/chart_variables.h"
#include "screens/training/charts/graph_settings_notifier.h"
#include "screens/training/charts/threshold_line_dialog.h"
#include "ui_kit/kit/choice/tavrolo_switch.h"
#include "ui_kit/kit/color_dot.h"
#include "ui_kit/kit/dialog/dialog_frames.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icon_glyph.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::training_charts {

namespace {

using l10n::L10n;

constexpr int sheetMaxWidth = 640;
// A tile is at least its 32-px stripe plus two 6-px margins, 44 px in all, so no more than eight
// whole rows show before the list scrolls.
constexpr int listMaxHeight = 360;

/// The metric's name on a small rounded fill.
QWidget *metricChip(const QString &variable, QWidget *parent)
{
    const auto &scheme = kit::ThemeService::current().app.scheme;
    const auto &text = kit::ThemeService::current().app.text;
    auto *chip = new kit::SurfaceCard({.fill = scheme.surfaceContainerHighest.isValid()
                                                   ? scheme.surfaceContainerHighest
                                                   : scheme.surface,
                                       .border = Qt::transparent,
                                       .radius = 4.0},
                                      parent);
    auto *layout = new QHBoxLayout(chip);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(kit::makeStyledLabel(
        formatVariableName(variable), text.labelSmall.withColor(scheme.onSurface), chip, true));
    // Fixed in both directions, so the chip hugs its text instead of stretching along the title
    // row.
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return chip;
}

QWidget *divider(QWidget *parent)
{
    // Starts as a 1 by 1 box. Lifting the width limits and expanding horizontally turns it into a
    // line across the whole column that stays 1 px high.
    auto *line = kit::makeColorBox(
        kit::ThemeService::current().app.scheme.outlineVariant, QSize(1, 1), 0.0, parent);
    line->setMinimumWidth(0);
    line->setMaximumWidth(QWIDGETSIZE_MAX);
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return line;
}

} // namespace

// The header and the divider are built once and only the body is replaced later. buildHeader() has
// to come before rebuild(), which sets the switch made there.
ThresholdLinesPanel::ThresholdLinesPanel(QStringList availableMetrics,
                                         GraphSettingsNotifier &settings,
                                         QWidget *parent)
    : QWidget(parent)
    , m_availableMetrics(std::move(availableMetrics))
    , m_settings(&settings)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("thresholdLinesPanel"));
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(8);
    m_column->addWidget(buildHeader());
    m_column->addWidget(divider(this));
    // With this as the receiver, Qt ends the connection when either the panel or the notifier is
    // destroyed.
    connect(&settings, &GraphSettingsNotifier::changed, this, &ThresholdLinesPanel::rebuild);
    rebuild();
}

// Creates the title row, which outlives every rebuild, and stores the switch in m_switch so
// rebuild() can update it.
QWidget *ThresholdLinesPanel::buildHeader()
{
    const auto &tokens = kit::ThemeService::current();
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(kit::makeStyledLabel(L10n::pick(u"Threshold lines", u"Kynnysarvoviivat"),
                                        tokens.app.text.titleMedium.withWeight(700).withColor(
                                            tokens.app.scheme.onSurface),
                                        header,
                                        true),
                   1);
    // The switch callback gets its own QPointer, which turns null when the notifier is destroyed;
    // a toggle after that does nothing.
    const QPointer<GraphSettingsNotifier> settings = m_settings;
    m_switch = new kit::TavroloSwitch(
        settings->showThresholdLines(),
        [settings](bool on) {
            if (settings)
                settings->toggleThresholdLines(on);
        },
        header);
    m_switch->setObjectName(QStringLiteral("thresholdLinesSwitch"));
    row->addWidget(m_switch);
    auto *add =
        new kit::TavroloButton(L10n::pick(u"Add", u"Lisää"),
                               {.onPressed = [this] { addThreshold(); }, .icon = kit::icons::plus},
                               header);
    add->setObjectName(QStringLiteral("thresholdPanelAdd"));
    row->addWidget(add);
    // Finishes the surface without a value. Changes have already reached the notifier, so there is
    // nothing to hand back.
    auto *close = new kit::TavroloIconButton(
        kit::icons::close,
        kit::IconButtonFrame::Borderless,
        {.onPressed = [this] { kit::OverlayHost::finish(this); }, .tooltip = {}},
        header);
    close->setObjectName(QStringLiteral("thresholdPanelClose"));
    row->addWidget(close);
    return header;
}

// Brings the switch and the body in line with the notifier. It runs once from the constructor and
// then on each changed signal.
void ThresholdLinesPanel::rebuild()
{
    if (!m_settings)
        return;
    m_switch->setOn(m_settings->showThresholdLines());
    // Deleting the old body also removes it from m_column and takes its tiles along. The switch
    // sits in the header, so a toggle that leads here does not delete the control being used.
    delete m_body;
    m_body = new QWidget(this);
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    const auto lines = m_settings->thresholdLines();
    if (lines.empty()) {
        // buildEmptyState() parents its widgets to m_body, so the new body must already be
        // assigned here.
        body->addWidget(buildEmptyState());
    } else {
        // As tall as its rows, scrolling past a height that leaves the sheet on screen.
        auto *list = new QWidget;
        auto *rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        for (const auto &line : lines)
            rows->addWidget(buildTile(line, list));
        auto *scroll = new QScrollArea(m_body);
        scroll->setObjectName(QStringLiteral("thresholdLinesList"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The selector reaches the scroll area, its viewport and the list inside it, so the
        // sheet's own fill shows through all three.
        scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget"
                                             " { background: transparent; }"));
        // The rows are added before this call because QScrollArea expects the widget's layout to
        // be in place. The scroll area takes ownership of the list, which was created without a
        // parent.
        scroll->setWidget(list);
        // Rows that need 200 px give a 200-px area; rows that need 900 px give 360 px and a
        // vertical scroll bar.
        scroll->setFixedHeight(std::min(list->sizeHint().height(), listMaxHeight));
        body->addWidget(scroll);
        body->addSpacing(8);
        auto *clear = new kit::TavroloOutlinedIconButton(
            kit::icons::trash,
            {.onPressed = [this] { clearAll(); },
             .label = L10n::pick(u"Clear all", u"Tyhjennä kaikki")},
            m_body);
        clear->setObjectName(QStringLiteral("thresholdPanelClearAll"));
        body->addWidget(clear, 0, Qt::AlignHCenter);
    }
    // Header and divider come first in the column, so appending puts each new body in the same
    // third place.
    m_column->addWidget(m_body);
    // The body's height changes with the number of lines, so the host has to place the sheet
    // again. During construction the panel is not visible yet and this is skipped.
    if (auto *host = kit::OverlayHost::of(this); host && isVisible())
        host->relayout();
}

// Takes the place of both the list and the clear button when there are no lines. Its add button
// starts the same flow as the one in the header.
QWidget *ThresholdLinesPanel::buildEmptyState()
{
    const auto &tokens = kit::ThemeService::current();
    QColor disabled = tokens.app.scheme.onSurface;
    // The icon and the text share the normal text colour at 38 percent opacity, so both look
    // equally muted.
    disabled.setAlphaF(0.38);
    auto *empty = new QWidget(m_body);
    empty->setObjectName(QStringLiteral("thresholdPanelEmpty"));
    auto *column = new QVBoxLayout(empty);
    column->setContentsMargins(0, 24, 0, 24);
    column->setSpacing(8);
    column->addWidget(
        new kit::IconGlyph(kit::icons::tag, disabled, 48, empty), 0, Qt::AlignHCenter);
    auto *text = kit::makeStyledLabel(L10n::pick(u"No threshold lines added", u"Ei kynnysviivoja"),
                                      tokens.app.text.bodyMedium.withColor(disabled),
                                      empty,
                                      true);
    column->addWidget(text, 0, Qt::AlignHCenter);
    auto *add = new kit::TavroloOutlinedIconButton(
        kit::icons::plus,
        {.onPressed = [this] { addThreshold(); },
         .label = L10n::pick(u"Add threshold line", u"Lisää kynnysviiva")},
        empty);
    add->setObjectName(QStringLiteral("thresholdPanelAddLine"));
    column->addWidget(add, 0, Qt::AlignHCenter);
    return empty;
}

// Lays out one row: colour stripe, label with metric chip above the value, a colour sample, then
// edit and delete. The tile is a snapshot; a changed line appears through a rebuild, not by
// updating the tile.
QWidget *ThresholdLinesPanel::buildTile(const ThresholdLine &line, QWidget *parent)
{
    const auto &tokens = kit::ThemeService::current();
    const QColor color = QColor::fromRgba(line.color.argb);
    auto *tile = new QWidget(parent);
    tile->setObjectName(QStringLiteral("thresholdLineTile"));
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(12);
    row->addWidget(kit::makeColorBox(color, QSize(4, 32), 4.0, tile));

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new QHBoxLayout;
    title->setSpacing(8);
    // The label is the user's text: always plain.
    auto *label = kit::makeStyledLabel(
        line.label, tokens.app.text.bodyMedium.withColor(tokens.app.scheme.onSurface), tile, true);
    label->setObjectName(QStringLiteral("thresholdLineLabel"));
    title->addWidget(label);
    title->addWidget(metricChip(line.variable, tile));
    // Takes up the spare width, which keeps the label and its chip together on the left.
    title->addStretch(1);
    texts->addLayout(title);
    texts->addWidget(kit::makeStyledLabel(
        L10n::pick(u"Value: ", u"Arvo: ") + common::formatDoubleShortest(line.value),
        tokens.app.text.bodySmall.withColor(tokens.app.scheme.onSurfaceVariant),
        tile,
        true));
    row->addLayout(texts, 1);

    // A plain bar in the line's colour; it is the same for solid, dashed and dotted lines.
    row->addWidget(kit::makeColorBox(color, QSize(24, 2), 0.0, tile));
    // The callbacks of both buttons capture the line by value. The reference passed in points into
    // a list local to rebuild(), which is gone long before a press.
    auto *edit = new kit::TavroloIconButton(
        kit::icons::pencil,
        kit::IconButtonFrame::Borderless,
        {.onPressed = [this, line] { editThreshold(line); }, .iconSize = 16},
        tile);
    edit->setObjectName(QStringLiteral("thresholdLineEdit"));
    row->addWidget(edit);
    auto *remove = new kit::TavroloIconButton(kit::icons::trash,
                                              kit::IconButtonFrame::Borderless,
                                              {.onPressed = [this, line] { deleteThreshold(line); },
                                               .iconSize = 16,
                                               .color = tokens.app.scheme.error},
                                              tile);
    remove->setObjectName(QStringLiteral("thresholdLineDelete"));
    row->addWidget(remove);
    return tile;
}

// Opens the dialog and adds its result, if there is one. The new tile comes from the notifier's
// changed signal, not from here.
void ThresholdLinesPanel::addThreshold()
{
    // The lambda captures nothing and gets its data as parameters. Parameters are copied into the
    // coroutine frame, while captures would die with the temporary lambda at the first suspension.
    runtime::fireAndForget(
        [](QPointer<ThresholdLinesPanel> self,
           QPointer<GraphSettingsNotifier> settings,
           QStringList metrics) -> QCoro::Task<void> {
            auto line = co_await showAddThresholdLineDialog(std::move(metrics), self);
            // The notifier is tested after the await, since it can be destroyed while the dialog
            // is open. A cancelled dialog gives no line and changes nothing.
            if (line && settings)
                settings->addThresholdLine(*line);
        }(this, m_settings, m_availableMetrics),
        QStringLiteral("add threshold line"));
}

// The line is passed on by value because the reference belongs to the tile's button, which a
// rebuild can delete while the dialog is open. The form keeps the id, so the result still names
// the line being edited.
void ThresholdLinesPanel::editThreshold(const ThresholdLine &line)
{
    runtime::fireAndForget(
        [](QPointer<ThresholdLinesPanel> self,
           QPointer<GraphSettingsNotifier> settings,
           QStringList metrics,
           ThresholdLine line) -> QCoro::Task<void> {
            auto edited =
                co_await showEditThresholdLineDialog(std::move(metrics), self, std::move(line));
            if (edited && settings)
                settings->updateThresholdLine(*edited);
        }(this, m_settings, m_availableMetrics, line),
        QStringLiteral("edit threshold line"));
}

// Asks first, then removes by id. For a label FTP the English question reads: Delete "FTP"?
void ThresholdLinesPanel::deleteThreshold(const ThresholdLine &line)
{
    // The label goes in as it is: the alert shows its text plain.
    const QString message = L10n::pick(u"Delete", u"Poistetaanko") + QStringLiteral(" \"")
                            + line.label + QStringLiteral("\"?");
    // The alert is created while the arguments are evaluated, so this coroutine needs only the
    // pending answer, the notifier and the id, and not the panel.
    runtime::fireAndForget(
        [](QCoro::Task<bool> confirm,
           QPointer<GraphSettingsNotifier> settings,
           QString id) -> QCoro::Task<void> {
            // The answer is awaited before the notifier is tested; the other order would test a
            // pointer that could turn null during the wait.
            if (co_await std::move(confirm) && settings)
                settings->removeThresholdLine(id);
        }(confirmThresholdAlert(this,
                                L10n::pick(u"Delete threshold line", u"Poista kynnysviiva"),
                                message,
                                L10n::pick(u"Delete", u"Poista")),
                       m_settings,
                       line.id),
        QStringLiteral("delete threshold line"));
}

// Follows the same steps as deleting one line, but needs no id because the whole list goes.
void ThresholdLinesPanel::clearAll()
{
    runtime::fireAndForget(
        [](QCoro::Task<bool> confirm, QPointer<GraphSettingsNotifier> settings)
            -> QCoro::Task<void> {
            if (co_await std::move(confirm) && settings)
                settings->clearThresholdLines();
        }(confirmThresholdAlert(
                this,
                L10n::pick(u"Clear all threshold lines", u"Tyhjennä kaikki kynnysviivat"),
                L10n::pick(u"Delete all threshold lines?", u"Poista kaikki kynnysviivat?"),
                L10n::pick(u"Clear all", u"Tyhjennä kaikki")),
            m_settings),
        QStringLiteral("clear threshold lines"));
}

// An ordinary function that opens the alert at once and returns a task for the answer. The context
// widget is used only to open it.
QCoro::Task<bool>
confirmThresholdAlert(QWidget *context, QString title, QString message, QString confirm)
{
    // The texts are made here, outside any coroutine frame.
    std::vector<kit::TavroloDialogAction<bool>> actions = {
        {L10n::pick(u"Cancel", u"Peruuta"), false, kit::TavroloDialogActionStyle::Cancel},
        {std::move(confirm), true, kit::TavroloDialogActionStyle::Destructive}};
    // An alert closed without choosing an action answers with no value, which counts as false,
    // just like Cancel. Only the destructive action gives true.
    return [](QCoro::Task<std::optional<bool>> answer) -> QCoro::Task<bool> {
        co_return (co_await std::move(answer)).value_or(false);
    }(kit::TavroloDialog::alert<bool>(context, title, message, std::move(actions)));
}

// Also an ordinary function: the sheet is open before the returned task is awaited, and the task
// ends when the sheet closes.
QCoro::Task<void> showThresholdLinesPanel(QStringList availableMetrics,
                                          QWidget *context,
                                          GraphSettingsNotifier &settings)
{
    namespace detail = kit::dialog_detail;
    // Created without a parent, since it goes straight into the sheet. The settings are passed by
    // reference, and the panel reads them already in its constructor.
    auto *panel = new ThresholdLinesPanel(std::move(availableMetrics), settings);
    auto *sheet = detail::makeBottomSheet(panel, {});
    sheet->setObjectName(QStringLiteral("thresholdLinesSheet"));
    // As tall as its content needs, centred and at most 640 wide on wide windows.
    kit::SurfaceOptions options{
        detail::phoneBarrierColor(),
        true,
        {},
        detail::centredBottomPlacement(sheetMaxWidth, detail::fractionOfHeight(0.9))};
    // The context has to sit under an overlay host, because the host found here is used directly.
    auto outcome = kit::OverlayHost::of(context)->open(sheet, std::move(options));
    // The sheet is built above, outside the coroutine frame.
    return [](std::shared_ptr<kit::SurfaceOutcome> outcome) -> QCoro::Task<void> {
        // The shared outcome is moved into the coroutine, which keeps it alive during the wait.
        // Its result is ignored, as the panel writes changes straight to the settings.
        co_await kit::awaitOutcome(std::move(outcome));
    }(std::move(outcome));
}

} // namespace tavrolo::training_charts
