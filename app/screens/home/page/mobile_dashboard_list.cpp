/*
 * Shows the dashboard on a phone as one column of cards that can be pulled to refresh. A change of
 * the layout notifier or of the copy state leads to rebuild(), which shows a loading animation, an
 * empty state or one item per widget made by buildItem(). sizeItems() then sets the card heights,
 * and runs again when the list is resized or a tile asks for a new layout. Reordering and resizing
 * are sent to the controller; the list does not change the widgets itself.
 */
#include "screens/home/page/mobile_dashboard_list.h"

#include "features/home/home_dashboard_layout_notifier.h"
#include "features/home/home_page_controller.h"
#include "l10n/l10n.h"
#include "screens/home/ui/home_dashboard_card.h"
#include "ui_kit/dashboard_cards/empty_dashboard_state.h"
#include "ui_kit/kit/choice/tavrolo_segmented_control.h"
#include "ui_kit/kit/loading/tavrolo_icon_svg.h"
#include "ui_kit/kit/pull_to_refresh_area.h"
#include "ui_kit/kit/reorderable_column.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrolo::home {

namespace {

using widget_spec::TavroloWidgetSpecV2;

// Also subtracted on both sides in sizeItems() to get the card width, so the margins and that sum
// must keep using the same value.
constexpr int listPadding = 12;
constexpr int itemSpacing = 12;
constexpr int handleSide = 44;

/// The 44-px target that starts a drag after a long press: six dots in the text colour.
class MobileReorderHandle final : public QWidget
{
public:
    // The handle draws and names itself but handles no mouse input; buildItem() passes it to the
    // column's attachHandle() for the drag.
    explicit MobileReorderHandle(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("mobileReorderHandle"));
        setFixedSize(handleSide, handleSide);
        const QString label = l10n::L10n::pick(u"Reorder", u"Järjestä");
        setToolTip(label);
        setAccessibleName(label);
        setCursor(Qt::OpenHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor color = kit::ThemeService::current().app.scheme.onSurface;
        color.setAlphaF(0.6);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        const QPointF centre = QRectF(rect()).center();
        // Rows lie at -6, 0 and 6 and columns at -3 and 3 from the centre. With a radius of 1.8
        // the six dots fill 9.6 by 15.6 px in the middle of the target.
        for (int row = -1; row <= 1; ++row) {
            for (int col = 0; col < 2; ++col)
                painter.drawEllipse(centre + QPointF(col == 0 ? -3 : 3, row * 6), 1.8, 1.8);
        }
    }
};

/// One list entry: the card, outlined in edit mode or glowing as the copy chat's source, with
/// the edit row under it.
class MobileListItem final : public QWidget
{
public:
    MobileListItem(TavroloWidgetSpecV2 widget, bool isEditing, bool isCopySource, QWidget *parent)
        : QWidget(parent)
        , m_widget(std::move(widget))
        , m_isEditing(isEditing)
        , m_isCopySource(isCopySource)
    {
        setObjectName(QStringLiteral("mobileListItem-") + m_widget.id());
    }

    const TavroloWidgetSpecV2 &widget() const { return m_widget; }

    // Null until buildItem() has made the card, which needs the item as its parent first; painting
    // checks for that.
    QWidget *card = nullptr;
    /// The card's content, once the card has built it.
    QPointer<QWidget> tile;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if ((!m_isEditing && !m_isCopySource) || !card)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The line runs 2.5 px outside the card. The 2-px accent pen reaches 3.5 px out and the
        // 1.5-px edit pen 3.25 px, both within the 4-px frame that buildItem() leaves at the top
        // and sides.
        const QRectF box = QRectF(card->geometry()).adjusted(-2.5, -2.5, 2.5, 2.5);
        // The copy source goes before edit mode, so an item that is both gets the accent. The wide
        // translucent stroke is drawn first, to lie under the sharp line.
        if (m_isCopySource) {
            const QColor accent = aiAccentColor(kit::ThemeService::current().brightness());
            QColor glow = accent;
            glow.setAlphaF(0.28);
            painter.setPen(QPen(glow, 6));
            painter.drawRoundedRect(box.adjusted(-2, -2, 2, 2), 12, 12);
            painter.setPen(QPen(accent, 2));
        } else {
            QColor outline = kit::ThemeService::current().app.scheme.primary;
            outline.setAlphaF(0.55);
            painter.setPen(QPen(outline, 1.5));
        }
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, 12, 12);
    }

private:
    TavroloWidgetSpecV2 m_widget;
    bool m_isEditing;
    bool m_isCopySource;
};

} // namespace

// Starts from the preset that matches the widget's stored phone height. The control is a child of
// this widget, so the pointers that the two lambdas hold to each other stay valid as long as both
// stand.
MobileResizeHandle::MobileResizeHandle(const TavroloWidgetSpecV2 &widget,
                                       std::function<void(int)> onResize,
                                       QWidget *parent)
    : QWidget(parent)
    , m_onResize(std::move(onResize))
    , m_preset(mobilePresetFromHeight(widget.layout().smallScreenHeight))
{
    setObjectName(QStringLiteral("mobileResizeHandle"));
    const QString sizeLabel = l10n::L10n::pick(u"Size", u"Koko");
    setAccessibleName(sizeLabel);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto *label = new QLabel(sizeLabel, this);
    QColor muted = kit::ThemeService::current().app.scheme.onSurface;
    muted.setAlphaF(0.6);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, muted);
    label->setPalette(palette);
    QFont font = label->font();
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    label->setFont(font);
    row->addWidget(label);
    std::vector<kit::TavroloSegment<MobileResizePreset>> segments;
    for (const auto preset :
         {MobileResizePreset::Compact, MobileResizePreset::Normal, MobileResizePreset::Tall})
        segments.push_back({preset, mobilePresetLabel(preset)});
    auto *control = new kit::TavroloSegmentedControl<MobileResizePreset>(
        {.segments = std::move(segments),
         .value = m_preset,
         .onChanged = [this](const MobileResizePreset &preset) { choose(preset); },
         .height = 36},
        this);
    // Lets choose() move the control's selection without keeping a pointer to the control in a
    // member.
    m_show = [control](MobileResizePreset preset) { control->setValue(preset); };
    row->addWidget(control, 1);
}

void MobileResizeHandle::choose(MobileResizePreset preset)
{
    // Choosing the present preset again reports nothing, so the widget is not updated for no
    // change.
    if (preset == m_preset)
        return;
    // Stored before the control is told: should setValue() report back through onChanged, the test
    // above ends the round trip.
    m_preset = preset;
    if (m_show)
        m_show(preset);
    if (m_onResize)
        m_onResize(smallScreenHeightOf(preset));
}

// The body starts without a parent and passes to the scroll area in setWidget(). The column is
// built on the body, so the body must be initialised first.
MobileDashboardList::MobileDashboardList(MobileDashboardListInputs inputs,
                                         HomeDashboardLayoutNotifier &layout,
                                         QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_layout(&layout)
    , m_scroll(new kit::PullToRefreshArea(this))
    , m_body(new QWidget)
    , m_column(new kit::ReorderableColumn(m_body))
{
    setObjectName(QStringLiteral("mobileDashboardList"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidget(m_body);
    m_scroll->setOnRefresh(m_inputs.onRefresh);
    auto *bodyLayout = new QVBoxLayout(m_body);
    // The bottom inset is read once here and its fraction is cut off: 80.7 adds 80 px below the
    // list padding.
    bodyLayout->setContentsMargins(listPadding,
                                   listPadding,
                                   listPadding,
                                   listPadding + static_cast<int>(m_inputs.bottomInset));
    bodyLayout->addWidget(m_column);
    bodyLayout->addStretch(1);
    m_column->setSpacing(itemSpacing);
    // The callback holds a guarded pointer, so a drop after the controller is gone is ignored.
    m_column->setOnReorder([home = QPointer(m_inputs.controller.get())](int from, int to) {
        if (home)
            home->reorderMobileListWidgets(from, to);
    });
    // Both notifiers lead to the same full rebuild, since edit mode and the copy source change how
    // each item is built.
    connect(&layout, &HomeDashboardLayoutNotifier::changed, this, &MobileDashboardList::rebuild);
    connect(&m_inputs.controller->overlayManager.copyState,
            &runtime::RxNotifier::changed,
            this,
            &MobileDashboardList::rebuild);
    rebuild();
}

// Sets up the list anew from the present state, without comparing it with what was shown before.
void MobileDashboardList::rebuild()
{
    if (!m_layout)
        return;
    const bool editing = m_layout->isEditing();
    m_column->setReorderEnabled(editing);
    // Removes the loading animation or empty state of the last run; deleting null is harmless on
    // the first one. Qt takes a deleted widget out of its layout.
    delete m_empty;
    m_empty = nullptr;
    // The animation stands in just while there is no dashboard at all; a reload of one already
    // present keeps its cards on screen.
    if (m_layout->isLoading() && !m_layout->dashboard()) {
        m_column->setItems({});
        m_shownIds.clear();
        m_empty = new kit::TavroloIconSvgBouncySpinAnimated(kit::TavroloSvgVariant::Bike, m_body);
        m_body->layout()->addWidget(m_empty);
        return;
    }
    const auto widgets = m_inputs.controller->getMobileListOrderedWidgets();
    const auto &copy = m_inputs.controller->overlayManager.copyState.value();
    std::vector<QWidget *> items;
    m_shownIds.clear();
    for (const auto &widget : widgets) {
        // An unset copy state means no copy chat is open, and then no item is marked.
        const bool isCopySource = copy && copy->widget.id() == widget.id();
        items.push_back(buildItem(widget, editing, isCopySource));
        m_shownIds << widget.id();
    }
    m_column->setItems(std::move(items));
    if (widgets.empty()) {
        m_empty = new dashboard_cards::EmptyDashboardState(
            {.onAddWidget = m_inputs.onAddWidget, .title = QStringLiteral("No widgets yet")},
            m_body);
        // The column has index 0 and the stretch index 1, so inserting at 1 puts the empty state
        // between them instead of below the stretch.
        static_cast<QVBoxLayout *>(m_body->layout())->insertWidget(1, m_empty);
    }
    // Must follow setItems(), because the sizes are set on the items the column holds.
    sizeItems();
}

// Builds the item from the inside out: the card first, then in edit mode a row with the drag
// handle and, where the view allows it, the size control.
QWidget *
MobileDashboardList::buildItem(const TavroloWidgetSpecV2 &widget, bool isEditing, bool isCopySource)
{
    // Created without a parent and handed to the column by rebuild(). sizeItems() casts the
    // column's entries back to this type without a check, so no other kind of widget may be put
    // there.
    auto *item = new MobileListItem(widget, isEditing, isCopySource, nullptr);
    auto *column = new QVBoxLayout(item);
    // Room for the outline around the card.
    const int frame = isEditing || isCopySource ? 4 : 0;
    column->setContentsMargins(frame, frame, frame, 0);
    column->setSpacing(6);
    HomeCardActions actions = homeCardActions(m_inputs.controller, m_inputs.actions);
    const auto tiles = m_inputs.tileBuilder;
    // The card keeps the tile builder, which may not assume the item still exists; the guarded
    // pointer covers that.
    const QPointer<MobileListItem> owner(item);
    auto *card = new DashboardWidgetWithActionButtons(
        {.widget = widget,
         .tileBuilder = [tiles, owner](QWidget *parent,
                                       const TavroloWidgetSpecV2 &spec) -> QWidget * {
             // Without a tile builder the card gets a blank widget, so the builder returns a
             // widget either way.
             QWidget *tile = tiles ? tiles(parent, spec) : new QWidget(parent);
             if (owner)
                 owner->tile = tile;
             return tile;
         },
         .actions = std::move(actions),
         .onShowFullScreen = m_inputs.actions.onShowFullScreen,
         .isEditing = isEditing},
        item);
    // Set before the item is painted or sized, as sizeItems() uses the card without a null check.
    item->card = card;
    column->addWidget(card);
    // A content whose wanted height changes (its data came) resizes its card.
    if (item->tile)
        item->tile->installEventFilter(this);
    if (!isEditing)
        return item;
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto *handle = new MobileReorderHandle(item);
    m_column->attachHandle(handle, item);
    row->addWidget(handle);
    // Other views get a stretch in place of the size control, which keeps the handle at the start
    // of the row.
    if (supportsMobileResize(widget.view())) {
        row->addWidget(new MobileResizeHandle(
                           widget,
                           [home = QPointer(m_inputs.controller.get()), widget](int height) {
                               if (!home)
                                   return;
                               // Starts from the widget as it was when the item was built and
                               // replaces its phone height alone.
                               home->updateWidget(
                                   widget.copyWithLayout([height](widget_spec::WidgetLayout &l) {
                                       l.smallScreenHeight = height;
                                   }),
                                   widget.id());
                           },
                           item),
                       1);
    } else {
        row->addStretch(1);
    }
    column->addLayout(row);
    return item;
}

void MobileDashboardList::sizeItems()
{
    // A 360-px viewport leaves 336 px for the cards. A viewport narrower than the two margins
    // counts as 0 rather than a negative width.
    const double width = std::max(0, m_scroll->viewport()->width() - 2 * listPadding);
    for (int i = 0; i < m_column->count(); ++i) {
        auto *item = static_cast<MobileListItem *>(m_column->itemAt(i));
        const MobileFrameHeight range = mobileFrameHeight(item->widget(), width);
        // Views without presets take what their content asks for, within their range.
        const double wanted = item->tile ? item->tile->sizeHint().height() : range.min;
        // A tile that wants 500 in a range of 200 to 400 gets 400. A plain widget without a layout
        // hints -1 and so gets the minimum, as does an item with no tile.
        item->card->setFixedHeight(
            static_cast<int>(std::round(std::clamp(wanted, range.min, range.max))));
    }
}

bool MobileDashboardList::eventFilter(QObject *watched, QEvent *event)
{
    // A burst of layout requests leads to one sizing pass: the flag drops the later ones until the
    // timer fires. Waiting for the event loop also keeps card heights from changing while the
    // tile's event is still being delivered.
    if (event->type() == QEvent::LayoutRequest && !m_sizing) {
        m_sizing = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before sizing, so a request that arrives during the pass can schedule
            // another one.
            m_sizing = false;
            sizeItems();
        });
    }
    // The event is watched, not consumed, so the tile still carries out its own layout.
    return QWidget::eventFilter(watched, event);
}

// The height range of a card depends on the width, so a new width calls for new heights but not
// for new items.
void MobileDashboardList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    sizeItems();
}

} // namespace tavrolo::home
