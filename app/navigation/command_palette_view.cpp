/*
 * Draws the command palette and connects its widgets to the controller. Typing, clicks, hovering
 * and keys become controller calls, and changes of the controller's list and selection come back
 * as model updates, scrolling and repainting. On a wide window the view also animates its
 * entrance: each step stores an offset and an opacity and asks the overlay host for a new layout,
 * whose placement callback reads the offset back. The narrow form does without the shadow, the
 * entrance, hover selection and the key filter.
 */
#include "navigation/command_palette_view.h"

#include "navigation/command_list_model.h"
#include "navigation/command_palette_rules.h"
#include "ui_kit/kit/blocks/block_rules.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/motion.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_shadow.h"
#include "ui_kit/kit/theme_service.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tavrolo::navigation {

namespace {
// The row delegate recognises the assistant command by this name, so it must stay equal to the
// name makeAskAiCommand gives.
constexpr auto assistantName = "Ask Tavrolo AI";
// Shared by the painted panel and its shadow, so that their corners coincide on a wide window.
constexpr double panelRadius = 12.0;
constexpr int chipGap = 4;

// The dark theme gets a denser shadow: alpha 140 of 255 is about 55 %, against about 22 % for 56.
kit::ShadowLook panelShadow(bool dark)
{
    return {.color = QColor(0, 0, 0, dark ? 140 : 56), .blur = 24.0, .offset = QPointF(0, 8)};
}

QColor assistantAccent(bool dark)
{
    return dark ? QColor(0xFE, 0xCA, 0xCA) : QColor(0xC2, 0x18, 0x5B);
}

// Chips are laid out from the left, and the first one that does not fit ends the line, even if a
// later one would be short enough. A chip 52 wide starting at 100 ends at 152, and the next starts
// at 156.
void paintTagChips(QPainter &painter, const std::vector<CommandTag> &tags, QRect line)
{
    int x = line.left();
    for (const CommandTag &tag : tags) {
        const kit::TagChipLook look = kit::tagChipLook(tag.color, 1.0, false);
        const QFont font = kit::interFont(static_cast<int>(look.fontSize), 500);
        const int textWidth = QFontMetrics(font).horizontalAdvance(tag.label);
        const QRectF chip(
            x, line.top(), textWidth + look.padding.left() + look.padding.right(), line.height());
        if (chip.right() > line.right())
            break;
        kit::paintTagChipFrame(painter, chip, look.color);
        painter.setFont(font);
        painter.setPen(look.color);
        painter.drawText(chip, Qt::AlignCenter, tag.label);
        x = static_cast<int>(chip.right()) + chipGap;
    }
}

/// Paints a command row: icon, title, secondary line and tag chips; the selected row
/// highlighted, the assistant command framed in the accent colour.
class CommandRowDelegate final : public QStyledItemDelegate
{
public:
    // The model and the controller are kept as references and must be alive whenever a row is
    // measured or painted. The metrics are fixed here for both tasks.
    CommandRowDelegate(const CommandListModel &model,
                       const CommandPaletteController &controller,
                       bool narrow,
                       QObject *parent)
        : QStyledItemDelegate(parent)
        , m_model(model)
        , m_controller(controller)
        , m_metrics(commandRowMetrics(narrow))
    {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {option.rect.width(), commandRowHeight(*m_model.commandAt(index.row()), m_metrics)};
    }

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const Command &command = *m_model.commandAt(index.row());
        const kit::ThemeTokens &tokens = kit::ThemeService::current();
        const bool dark = tokens.brightness() == kit::Brightness::Dark;
        const bool assistant = command.name == QLatin1String(assistantName);
        // The inset leaves 4 pixels between the frames of neighbouring rows.
        const QRect row = option.rect.adjusted(4, 2, -4, -2);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Selection and the assistant's frame are independent: a selected ordinary row is filled
        // without an outline, an unselected assistant row is outlined without a fill, and a
        // selected assistant row has both. The selection is read from the controller, not from the
        // list view's own state.
        if (index.row() == m_controller.selectedIndex() || assistant) {
            painter->setPen(assistant ? QPen(assistantAccent(dark), 1) : Qt::NoPen);
            painter->setBrush(index.row() == m_controller.selectedIndex() ? tokens.kit.colors.accent
                                                                          : Qt::transparent);
            // Half a pixel inwards keeps the one-pixel outline on whole pixels and inside the row.
            painter->drawRoundedRect(QRectF(row).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        }
        const QColor titleColor = assistant ? assistantAccent(dark) : tokens.kit.colors.foreground;
        const int left = row.left() + m_metrics.padding;
        int y = row.top() + m_metrics.padding;
        painter->setFont(kit::iconFont(m_metrics.iconSize));
        painter->setPen(titleColor);
        // The icon is drawn as a single UTF-16 unit, so its code must fit into 16 bits.
        painter->drawText(QRect(left, y, m_metrics.iconSize, m_metrics.titleHeight),
                          Qt::AlignCenter,
                          QString(QChar(static_cast<char16_t>(command.icon))));
        const int textLeft = left + m_metrics.iconSize + m_metrics.iconGap;
        const int textWidth = row.right() - m_metrics.padding - textLeft;
        painter->setFont(kit::interFont(14, 500));
        painter->drawText(QRect(textLeft, y, textWidth, m_metrics.titleHeight),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          command.name);
        y += m_metrics.titleHeight;
        // The steps of y here and for the chips repeat the sum in commandRowHeight; a line added
        // to one must be added to the other, or the content leaves its row.
        if (const QString secondary = commandSecondaryLine(command); !secondary.isEmpty()) {
            y += m_metrics.lineGap;
            painter->setFont(kit::interFont(12));
            painter->setPen(tokens.kit.colors.mutedForeground);
            const QRect line(textLeft, y, textWidth, m_metrics.secondaryHeight);
            painter->drawText(
                line,
                Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(painter->font()).elidedText(secondary, Qt::ElideRight, textWidth));
            y += m_metrics.secondaryHeight;
        }
        if (!command.subWidgets.empty())
            paintTagChips(*painter,
                          command.subWidgets,
                          QRect(textLeft, y + m_metrics.lineGap, textWidth, m_metrics.chipsHeight));
        painter->restore();
    }

private:
    const CommandListModel &m_model;
    const CommandPaletteController &m_controller;
    CommandRowMetrics m_metrics;
};
} // namespace

// The view owns the controller. The search field and the list are child widgets, and the model is
// a child object of the view.
CommandPaletteView::CommandPaletteView(std::unique_ptr<CommandPaletteController> controller,
                                       bool narrow,
                                       QWidget *parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
    , m_narrow(narrow)
    , m_search(new QLineEdit(this))
    , m_list(new QListView(this))
    , m_model(new CommandListModel(this))
{
    setObjectName(QStringLiteral("command-palette"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(narrow ? 12 : 8);
    m_search->setObjectName(QStringLiteral("command-palette-search"));
    m_search->setPlaceholderText(QString::fromLatin1(searchHint));
    m_search->setFont(kit::interFont(15));
    const kit::KitColors &colors = kit::ThemeService::current().kit.colors;
    m_search->setStyleSheet(
        QStringLiteral("QLineEdit { border: none; border-bottom: 1px solid %1; border-radius: 0;"
                       " padding: 8px 6px; background: transparent; color: %2; }")
            .arg(colors.border.name(QColor::HexArgb), colors.foreground.name(QColor::HexArgb)));
    m_list->setObjectName(QStringLiteral("command-palette-list"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new CommandRowDelegate(*m_model, *m_controller, narrow, m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // The list view reports entered rows only with mouse tracking on, which the hover selection
    // below relies on.
    m_list->setMouseTracking(!narrow);
    layout->addWidget(m_search);
    layout->addWidget(m_list, 1);

    // The first list is copied by hand, because the connection below reports only later changes.
    m_model->setCommands(m_controller->shown());
    connect(&m_controller->shown, &runtime::RxNotifier::changed, this, [this] {
        m_model->setCommands(m_controller->shown());
    });
    connect(&m_controller->selectedIndex,
            &runtime::RxNotifier::changed,
            this,
            &CommandPaletteView::followSelection);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_controller->filter(text);
    });
    // The clicked row is selected first because executeSelected runs whatever is selected. Nothing
    // follows it, since the command may close the view.
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) {
        m_controller->select(index.row());
        m_controller->executeSelected();
    });
    if (!narrow) {
        connect(m_list, &QListView::entered, this, [this](const QModelIndex &index) {
            m_controller->select(index.row());
        });
        // Both widgets are watched so that the keys work whether the search field or the list has
        // the focus.
        m_search->installEventFilter(this);
        m_list->installEventFilter(this);
    }
}

CommandPaletteView::~CommandPaletteView() = default;

// Returning true consumes the key, so neither the text field nor the list acts on it as well;
// returning false lets the watched widget handle it as usual.
bool CommandPaletteView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Repeats of a held key do not reach the controller, so holding Return cannot run a command
    // several times through this filter.
    if (key->isAutoRepeat())
        return false;
    switch (key->key()) {
    case Qt::Key_Down:
        m_controller->moveSelection(1);
        return true;
    case Qt::Key_Up:
        m_controller->moveSelection(-1);
        return true;
    case Qt::Key_Return:
        // Running the command may close this view: nothing of it is used afterwards.
        m_controller->executeSelected();
        return true;
    default:
        return false;
    }
}

// The narrow form is drawn with square corners and no outline; the one-pixel border appears only
// on the wide panel in the dark theme.
void CommandPaletteView::paintEvent(QPaintEvent * /*event*/)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = tokens.brightness() == kit::Brightness::Dark;
    painter.setPen(dark && !m_narrow ? QPen(tokens.kit.colors.border, 1) : Qt::NoPen);
    painter.setBrush(tokens.kit.colors.popover);
    const double radius = m_narrow ? 0.0 : panelRadius;
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// The wide form puts the focus in the search field on each show. The entrance needs a parent and
// is started only while there is no shadow, which startEntrance creates, so showing the view again
// does not replay it.
void CommandPaletteView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_narrow)
        return;
    m_search->setFocus();
    if (!m_shadow && parentWidget())
        startEntrance();
}

// False before the entrance has started, and also when its duration is zero, since no animation is
// created then.
bool CommandPaletteView::isEntering() const
{
    return m_entranceRun && m_entranceRun->state() == QAbstractAnimation::Running;
}

void CommandPaletteView::startEntrance()
{
    const bool dark = kit::ThemeService::current().brightness() == kit::Brightness::Dark;
    m_shadow = new kit::SurfaceShadow(this, panelShadow(dark), panelRadius);
    const kit::Motion motion = kit::Motion::of(kit::MotionKind::PaletteEntrance);
    // With a zero duration the view goes straight to its final state, without an opacity effect or
    // an animation; the shadow is already in place.
    if (motion.duration.count() == 0)
        return applyEntrance(1.0);
    m_fade = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(m_fade);
    m_entranceRun = new QVariantAnimation(this);
    m_entranceRun->setStartValue(0.0);
    m_entranceRun->setEndValue(1.0);
    m_entranceRun->setDuration(static_cast<int>(motion.duration.count()));
    m_entranceRun->setEasingCurve(motion.easing);
    connect(m_entranceRun, &QVariantAnimation::valueChanged, this, [this](const QVariant &run) {
        applyEntrance(run.toDouble());
    });
    // Sets the first state, fully transparent and 50 above its place, before the animation runs,
    // so that the panel is not seen at its final position first.
    applyEntrance(0.0);
    m_entranceRun->start();
}

// Applies one point of the run to the shadow, the opacity and the position. The host is looked for
// two parents up; if no OverlayHost is there, the offset is stored but no layout is requested.
void CommandPaletteView::applyEntrance(double run)
{
    m_entrance = paletteEntranceAt(run);
    if (m_shadow)
        m_shadow->setEntrance(m_entrance.opacity, 1.0);
    // Qt deletes the effect when it is replaced, so m_fade is cleared together with it; a later
    // call then leaves the opacity alone.
    if (run >= 1.0 && m_fade) {
        // In place: drawn directly again.
        setGraphicsEffect(nullptr);
        m_fade = nullptr;
    } else if (m_fade) {
        m_fade->setOpacity(m_entrance.opacity);
    }
    // Placed again by its host, which adds the offset.
    if (auto *host = parentWidget()
                         ? qobject_cast<kit::OverlayHost *>(parentWidget()->parentWidget())
                         : nullptr)
        host->relayout();
}

// The narrow sheet starts at 65 % of the height and stays between 40 % and 90 %. The wide panel
// opens in the context's overlay host over a lighter barrier, with alpha 102 of 255, or 40 %,
// instead of about 50 %.
std::shared_ptr<kit::SurfaceOutcome>
openCommandPaletteSurface(QWidget *context, CommandPaletteView *view, bool narrow)
{
    if (narrow)
        return kit::dialog_detail::openPageSheet(context,
                                                 [view] { return view; },
                                                 {.showHandle = false,
                                                  .showCloseButton = false,
                                                  .initialHeightRatio = 0.65,
                                                  .minHeightRatio = 0.4,
                                                  .maxHeightRatio = 0.9,
                                                  .barrierColor = QColor(0, 0, 0, 128)});
    // The placement callback may be called after the view is gone, so it holds a QPointer and
    // falls back to an offset of 0.
    const QPointer<CommandPaletteView> panel(view);
    return kit::OverlayHost::of(context)->open(
        view,
        {.barrierColor = QColor(0, 0, 0, 102),
         .dismissible = true,
         .place = [panel](const kit::PlacementInput &input) {
             // The offset is rounded to whole pixels: -6.25 becomes -6, which puts a panel whose
             // place is y = 160 at 154 for that step.
             const double offset = panel ? panel->entranceOffset() : 0.0;
             return commandPalettePanelRect(input.area)
                 .translated(0, static_cast<int>(std::lround(offset)));
         }});
}

// An empty list has no valid index for row 0, so scrolling is skipped then.
void CommandPaletteView::followSelection()
{
    const QModelIndex index = m_model->index(m_controller->selectedIndex());
    if (index.isValid())
        m_list->scrollTo(index);
    // The delegate takes the highlight from the controller, so the list view does not know that
    // rows changed their look; without this repaint the old highlight could remain.
    m_list->viewport()->update();
}

} // namespace tavrolo::navigation
