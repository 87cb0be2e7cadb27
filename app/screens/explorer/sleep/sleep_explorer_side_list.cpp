/*
 * Shows sleep nights in a side panel, grouped by month, with a search field and tool buttons. The
 * months, sort order, expanded set and frame colours come from SleepExplorerState; the panel keeps
 * the typed text, the query in force and the filtered groups. When the state signals a change,
 * onControllerChanged filters and then builds the tools and the list anew. Filtering must come
 * before building, since listedMonths reads the filtered groups. Cards are replaced rather than
 * updated, so their frame colours are carried over for the fade.
 */
#include "screens/explorer/sleep/sleep_explorer_side_list.h"

#include "common/date_format.h"
#include "l10n/l10n.h"
#include "navigation/command_entry_points.h"
#include "runtime/tasks.h"
#include "screens/common_components/display_blocks/integration_blocks.h"
#include "screens/explorer/sleep/internal/sleep_explorer_parts.h"
#include "screens/explorer/sleep/sleep_explorer_texts.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/menu/context_menu.h"
#include "ui_kit/kit/motion.h"
#include "ui_kit/kit/overlay/placement.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tap_area.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tavrolo::explorer {

namespace {

// Glyphs of the kit's icon font.
constexpr kit::Icon sleepIcon{0xE11E};       // moon, as the "Sleep" navigation entry
constexpr kit::Icon expandIcon{0xE211};      // chevrons-up-down
constexpr kit::Icon sortNewestIcon{0xE047};  // arrow-down-wide-narrow
constexpr kit::Icon sortOldestIcon{0xE04C};  // arrow-up-narrow-wide
constexpr kit::Icon moreIcon{0xE0B7};        // ellipsis-vertical
constexpr kit::Icon detailsIcon{0xE0F9};     // info
constexpr kit::Icon addIcon{0xE23F};         // list-plus
constexpr kit::Icon openedMonthIcon{0xE247}; // folder-open
constexpr kit::Icon closedMonthIcon{0xE0D7}; // folder
constexpr int searchDelayMs = 300;

// Looked up at every call instead of stored, so paint events pick up the theme in force.
const kit::AppTheme &theme()
{
    return kit::ThemeService::current().app;
}

using sleep_parts::iconLabel;

QColor qColor(const widget_spec::ArgbColor &color)
{
    return QColor(color.red(), color.green(), color.blue(), color.alpha());
}

// The clickable header of a month group.
class MonthHeader final : public kit::TapArea
{
public:
    // Icon, tint and count are fixed here: a header shows one state of its month, and opening or
    // closing it takes a new header from rebuildList.
    MonthHeader(const QString &monthKey,
                int count,
                bool opened,
                std::function<void()> onClick,
                QWidget *parent)
        : kit::TapArea(std::move(onClick), parent)
        , m_opened(opened)
    {
        setObjectName(QStringLiteral("sleepMonthHeader"));
        // paintEvent depends on underMouse, and this attribute makes Qt repaint the header when
        // the pointer enters or leaves.
        setAttribute(Qt::WA_Hover);
        const kit::AppTheme &t = theme();
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(8, 6, 8, 6);
        row->setSpacing(8);
        const QColor tint = opened ? t.scheme.primary : t.scheme.onSurface;
        row->addWidget(iconLabel(opened ? openedMonthIcon : closedMonthIcon, 16, tint, this));
        row->addWidget(
            kit::makeStyledLabel(
                sleepMonthTitle(monthKey), t.text.titleSmall.withColor(tint), this, true),
            1);
        row->addWidget(kit::makeStyledLabel(QString::number(count),
                                            t.text.labelMedium.withColor(t.scheme.onSurfaceVariant),
                                            this,
                                            true));
        m_chevron =
            iconLabel(opened ? kit::icons::chevronDown : kit::icons::chevronRight, 16, tint, this);
        row->addWidget(m_chevron);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // A closed header without the pointer over it stays bare; an open or hovered one gets a
        // 10% wash of the primary colour.
        if (!m_opened && !underMouse())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = theme().scheme.primary;
        fill.setAlphaF(0.10);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(rect(), 8, 8);
    }

private:
    bool m_opened;
    QLabel *m_chevron;
};

} // namespace

// onMenu is called in two ways: the menu button passes an empty point and itself as the anchor, a
// right click passes the global position and a null anchor. The callback from rebuildList picks
// the menu position by whether it gets an anchor.
SleepExplorerNightCard::SleepExplorerNightCard(const sleep::SleepSessionSearchResult &night,
                                               const QString &datePattern,
                                               std::function<void()> onClick,
                                               std::function<void(QPoint, QWidget *)> onMenu,
                                               QWidget *parent)
    : QWidget(parent)
    , m_id(night.id)
    , m_onClick(std::move(onClick))
    , m_onMenu(std::move(onMenu))
    , m_frameAnimation(new QVariantAnimation(this))
    , m_growAnimation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("sleepNightCard"));
    setCursor(Qt::PointingHandCursor);
    const kit::AppTheme &t = theme();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 8, 8);
    column->setSpacing(4);

    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(kit::makeStyledLabel(common::DateFormat(datePattern).format(night.date),
                                        t.text.titleSmall.withColor(t.scheme.onSurface),
                                        this,
                                        true));
    // A long provider label shrinks its chip rather than pushing the menu button out.
    auto *chip =
        new display_blocks::IntegrationChip(night.integration, night.providerLabel(), this);
    chip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    chip->setMinimumWidth(0);
    top->addWidget(chip, 1, Qt::AlignLeft);
    // The button opens the menu under itself; it is known only once built.
    auto anchor = std::make_shared<QPointer<QWidget>>();
    auto *pressMenu = new kit::TavroloIconButton(moreIcon,
                                                 kit::IconButtonFrame::Borderless,
                                                 {.onPressed =
                                                      [this, anchor] {
                                                          // The lambda is made before the button exists, so it
                                                          // holds a shared pointer that is filled just after;
                                                          // the QPointer in it turns null if the button is
                                                          // deleted.
                                                          if (m_onMenu && *anchor)
                                                              m_onMenu(QPoint(), anchor->data());
                                                      }},
                                                 this);
    *anchor = pressMenu;
    top->addWidget(pressMenu);
    column->addLayout(top);

    auto *provider = new QHBoxLayout;
    provider->setSpacing(6);
    provider->addWidget(iconLabel(sleepIcon, 14, t.scheme.onSurfaceVariant, this));
    provider->addWidget(
        kit::makeStyledLabel(
            night.providerLabel(), t.text.bodySmall.withColor(t.scheme.onSurface), this, true),
        1);
    column->addLayout(provider);
    column->addWidget(kit::makeStyledLabel(sleepMetricsLine(night),
                                           t.text.bodySmall.withColor(t.scheme.onSurfaceVariant),
                                           this,
                                           true));

    // A motion of zero duration is allowed for: setFrameColor and growTo then set the final value
    // directly and skip the animation.
    const kit::Motion frame = kit::Motion::of(kit::MotionKind::CardFrame);
    m_frameAnimation->setDuration(static_cast<int>(frame.duration.count()));
    m_frameAnimation->setEasingCurve(frame.easing);
    connect(
        m_frameAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_frame = value.value<QColor>();
            update();
        });
    const kit::Motion grow = kit::Motion::of(kit::MotionKind::CardHoverGrow);
    m_growAnimation->setDuration(static_cast<int>(grow.duration.count()));
    m_growAnimation->setEasingCurve(grow.easing);
    connect(m_growAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_scale = value.toDouble();
        update();
    });
}

// Fades the frame from the last target to the new colour. m_frameTarget holds where the frame is
// heading and m_frame what is drawn now, so repeating a target leaves a running fade alone.
void SleepExplorerNightCard::setFrameColor(const std::optional<QColor> &color)
{
    if (color == m_frameTarget)
        return;
    // None counts as transparent, so a frame fades in and out through its alpha: from none to an
    // opaque blue, alpha runs from 0 to 255.
    const QColor from = m_frameTarget.value_or(QColor(Qt::transparent));
    const QColor to = color.value_or(QColor(Qt::transparent));
    m_frameTarget = color;
    m_frameAnimation->stop();
    if (m_frameAnimation->duration() <= 0) {
        m_frame = to;
        update();
        return;
    }
    m_frameAnimation->setStartValue(from);
    m_frameAnimation->setEndValue(to);
    m_frameAnimation->start();
}

// Sets the frame without a fade. A new card takes its predecessor's colour this way, so that a
// following setFrameColor with the same colour does nothing and one with another colour fades from
// the old.
void SleepExplorerNightCard::jumpFrameTo(const std::optional<QColor> &color)
{
    m_frameAnimation->stop();
    m_frameTarget = color;
    m_frame = color.value_or(QColor(Qt::transparent));
    update();
}

void SleepExplorerNightCard::growTo(double scale)
{
    m_growAnimation->stop();
    if (m_growAnimation->duration() <= 0) {
        m_scale = scale;
        update();
        return;
    }
    // Starting from the drawn scale avoids a jump when the pointer leaves midway: at 1.01 the card
    // shrinks from 1.01 to 1.0.
    m_growAnimation->setStartValue(m_scale);
    m_growAnimation->setEndValue(scale);
    m_growAnimation->start();
}

void SleepExplorerNightCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moving the origin to the centre before scaling and back afterwards keeps the centre in
    // place: at 1.02 a point 100 px to its right is drawn 102 px away. This scales just the box
    // and its frame; the labels are child widgets and paint themselves.
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.scale(m_scale, m_scale);
    painter.translate(-centre);
    const kit::AppTheme &t = theme();
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    painter.setBrush(t.scheme.surfaceContainerLow);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(box, 10, 10);
    if (m_frame.alpha() > 0) {
        painter.setBrush(Qt::NoBrush);
        // The 2 px pen straddles its path. With the box 2 px inside the widget, the path runs at 3
        // px and the stroke covers 2 to 4, flush with the box edge; radius 9 is the box's 10 less
        // that 1 px.
        painter.setPen(QPen(m_frame, 2));
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 9, 9);
    }
}

void SleepExplorerNightCard::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    growTo(1.02);
}

void SleepExplorerNightCard::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    growTo(1.0);
}

void SleepExplorerNightCard::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing the button outside the card cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
        && m_onClick)
        m_onClick();
}

void SleepExplorerNightCard::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_onMenu)
        m_onMenu(event->globalPos(), nullptr);
}

// The state is kept as a reference, so it has to outlive the panel.
SleepExplorerSideList::SleepExplorerSideList(SleepExplorerState &state,
                                             std::shared_ptr<runtime::Clock> clock,
                                             QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_debounce(runtime::Milliseconds(searchDelayMs), std::move(clock))
{
    setObjectName(QStringLiteral("sleepExplorerSideList"));
    setFixedWidth(listWidth);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(8, 8, 8, 8);
    m_column->setSpacing(8);
    m_field = new kit::TavroloDenseTextField(
        {.field = {.label = QStringLiteral("Filter"),
                   .hint = QStringLiteral("Filter sleep data..."),
                   .onChanged = [this](const QString &text) { onSearchChanged(text); }}},
        this);
    m_column->addWidget(m_field);
    m_tools = new QWidget(this);
    auto *tools = new QHBoxLayout(m_tools);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(4);
    m_column->addWidget(m_tools);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_column->addWidget(m_scroll, 1);

    m_filtered = m_state.sessionsByMonth();
    m_filteredKeys = sortedSleepMonthKeys(m_filtered, m_state.sortAscending());
    connect(
        &m_state, &SleepExplorerState::changed, this, &SleepExplorerSideList::onControllerChanged);
    // The list's texts are coloured when made: a theme switch makes them anew.
    if (const auto themes = kit::ThemeService::registered())
        connect(themes.get(), &kit::ThemeService::themeChanged, this, [this] { rebuildList(); });
    rebuildTools();
    rebuildList();
}

// Calls onSearchChanged itself, so the search runs whether or not setText reports the change. If
// both happen, the second call finds the text equal to m_typed and returns.
void SleepExplorerSideList::setSearchText(const QString &text)
{
    m_field->setText(text);
    onSearchChanged(text);
}

// m_typed follows the field at once; m_searchQuery, by which listedMonths decides whether a search
// is on, changes only when the delayed call runs.
void SleepExplorerSideList::onSearchChanged(const QString &text)
{
    if (text == m_typed)
        return;
    m_typed = text;
    // The panel may be destroyed before the delay ends.
    QPointer<SleepExplorerSideList> self(this);
    m_debounce.run([self] {
        if (!self)
            return;
        // Reads m_typed at run time, not the text this call was made with, so the latest text
        // counts.
        self->m_searchQuery = self->m_typed;
        self->m_autoExpandedOnSearch = false;
        self->filter(self->m_typed);
        self->rebuildList();
    });
}

// Recomputes the filtered groups and their key order together, then, for a non-empty search that
// found something, opens the first month once. It builds no widgets, so its callers follow it with
// rebuildList.
void SleepExplorerSideList::filter(const QString &text)
{
    const SleepMonthGroups &all = m_state.sessionsByMonth();
    m_filtered = filterSleepMonths(all, m_state.searchTexts(), text);
    m_filteredKeys = sortedSleepMonthKeys(m_filtered, m_state.sortAscending());
    if (text.isEmpty() || m_filteredKeys.isEmpty() || m_autoExpandedOnSearch)
        return;
    // Set once per query so that the user can close the month again: without it, the next filter
    // call, from a refresh or a sort, would reopen it.
    m_autoExpandedOnSearch = true;
    if (!m_state.expandedMonths().contains(m_filteredKeys.first()))
        m_state.toggleMonth(m_filteredKeys.first());
}

void SleepExplorerSideList::onControllerChanged()
{
    filter(m_typed);
    rebuildTools();
    rebuildList();
}

// Returns copies of the groups in display order, from the filtered set while a query is in force
// and from the full set otherwise. The groups need not be sorted: keys B, A over groups A, B give
// B, A, and a key without a group is dropped.
std::vector<std::pair<QString, std::vector<sleep::SleepSessionSearchResult>>>
SleepExplorerSideList::listedMonths() const
{
    const bool searching = !m_searchQuery.isEmpty();
    const SleepMonthGroups &groups = searching ? m_filtered : m_state.sessionsByMonth();
    const QStringList keys =
        searching ? m_filteredKeys : sortedSleepMonthKeys(groups, m_state.sortAscending());
    SleepMonthGroups listed;
    for (const QString &key : keys) {
        for (const auto &group : groups) {
            if (group.first == key) {
                listed.push_back(group);
                break;
            }
        }
    }
    return listed;
}

QStringList SleepExplorerSideList::listedMonthKeys() const
{
    QStringList keys;
    for (const auto &group : listedMonths())
        keys << group.first;
    return keys;
}

void SleepExplorerSideList::refresh()
{
    runtime::fireAndForget(refreshAndFilter(), QStringLiteral("Sleep explorer refresh"));
}

QCoro::Task<void> SleepExplorerSideList::refreshAndFilter()
{
    // The panel can be destroyed while the load is awaited; self tells whether its members may
    // still be used. The filter runs again because the load may change the months it was computed
    // from.
    QPointer<SleepExplorerSideList> self(this);
    co_await m_state.loadSleepSessions();
    if (self) {
        filter(m_typed);
        rebuildList();
    }
}

void SleepExplorerSideList::toggleAllMonths()
{
    // Decides by count: with three listed months, three expanded ones are collapsed, while none to
    // two lead to expanding all.
    if (m_state.expandedMonths().size() == static_cast<qsizetype>(listedMonths().size()))
        m_state.collapseAllMonths();
    else
        m_state.expandAllMonths();
}

void SleepExplorerSideList::toggleSort()
{
    m_state.toggleSortOrder();
    // The filtered keys hold the old order until they are sorted again.
    filter(m_typed);
    rebuildList();
}

void SleepExplorerSideList::rebuildTools()
{
    // The constructor gave m_tools a QHBoxLayout, which this cast relies on; the layout stays and
    // its items are replaced.
    auto *row = static_cast<QHBoxLayout *>(m_tools->layout());
    kit::discardLayoutItems(row);
    const bool ascending = m_state.sortAscending();
    row->addWidget(new kit::TavroloIconButton(
        kit::icons::refresh,
        kit::IconButtonFrame::Borderless,
        {.onPressed = [this] { refresh(); },
         .tooltip = l10n::L10n::pick(u"Refresh Sleep Data", u"Päivitä unitiedot")},
        m_tools));
    row->addWidget(new kit::TavroloIconButton(
        expandIcon,
        kit::IconButtonFrame::Borderless,
        {.onPressed = [this] { toggleAllMonths(); },
         .tooltip = l10n::L10n::pick(u"Expand/Collapse All", u"Laajenna/tiivistä kaikki")},
        m_tools));
    // Icon and tooltip depend on the sort order, which is why the row is rebuilt on a change of
    // state rather than built once.
    row->addWidget(new kit::TavroloIconButton(
        ascending ? sortOldestIcon : sortNewestIcon,
        kit::IconButtonFrame::Borderless,
        {.onPressed = [this] { toggleSort(); },
         .tooltip = ascending ? l10n::L10n::pick(u"Sort Oldest First", u"Vanhimmat ensin")
                              : l10n::L10n::pick(u"Sort Newest First", u"Uusimmat ensin")},
        m_tools));
    row->addStretch(1);
}

QString SleepExplorerSideList::emptyText() const
{
    // An empty result means there is no message to show, because nights are loading or months are
    // listed; rebuildList relies on this to choose its branch.
    if (m_state.isLoading() || !listedMonths().empty())
        return {};
    return m_searchQuery.isEmpty() ? l10n::L10n::pick(u"No sleep data", u"Ei unitietoja")
                                   : l10n::L10n::pick(u"No sleep data matches your search",
                                                      u"Haullesi ei löytynyt unitietoja");
}

QList<SleepExplorerNightCard *> SleepExplorerSideList::nightCards() const
{
    // The first rebuildList, from the constructor, runs before the scroll area has a widget.
    if (!m_scroll->widget())
        return {};
    return m_scroll->widget()->findChildren<SleepExplorerNightCard *>();
}

// Builds a new content widget and swaps it in for the old one, showing a spinner, a message or the
// months with their cards. What must survive the swap, the scroll position and the frame colours,
// is read from the old content first.
void SleepExplorerSideList::rebuildList()
{
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // New cards start from the frames the old ones showed, so only a change fades.
    QHash<QString, std::optional<QColor>> previous;
    for (SleepExplorerNightCard *card : nightCards())
        previous.insert(card->sleepId(), card->frameTarget());
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("sleepExplorerMonths"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(4);
    const kit::AppTheme &t = theme();
    if (m_state.isLoading()) {
        column->addStretch(1);
        column->addWidget(new kit::TavroloSpinner(
                              kit::TavroloSpinnerSize::Medium, std::nullopt, std::nullopt, content),
                          0,
                          Qt::AlignHCenter);
        column->addStretch(1);
    } else if (const QString empty = emptyText(); !empty.isEmpty()) {
        column->addStretch(1);
        auto *label = kit::makeStyledLabel(
            empty, t.text.bodyMedium.withColor(t.scheme.onSurfaceVariant), content);
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
        // During a search the nights may exist and just not match, so the hint would mislead.
        if (m_searchQuery.isEmpty()) {
            // Nights come only from the sleep trackers' integrations.
            auto *wayIn = kit::makeStyledLabel(
                l10n::L10n::pick(u"Nights arrive from a connected Oura, Polar or Garmin.",
                                 u"Yöt saapuvat yhdistetystä Ourasta, Polarista tai Garminista."),
                t.text.bodySmall.withColor(t.scheme.onSurfaceVariant),
                content);
            wayIn->setObjectName(QStringLiteral("sleepExplorerWayIn"));
            wayIn->setAlignment(Qt::AlignCenter);
            wayIn->setWordWrap(true);
            column->addWidget(wayIn);
        }
        column->addStretch(1);
    } else {
        const QString pattern = activeSleepNightDatePattern();
        const QSet<QString> &opened = m_state.expandedMonths();
        for (const auto &[key, nights] : listedMonths()) {
            const bool isOpen = opened.contains(key);
            // The loop runs over a temporary from listedMonths, so the callbacks below keep copies
            // of the key, the id and the month's nights.
            QString monthKey = key;
            column->addWidget(new MonthHeader(
                key,
                static_cast<int>(nights.size()),
                isOpen,
                [this, monthKey] { m_state.toggleMonth(monthKey); },
                content));
            // A closed month gets no cards, so no frame colours are carried over for it and they
            // fade in from none when it opens.
            if (!isOpen)
                continue;
            for (const auto &night : nights) {
                QString id = night.id;
                auto monthNights = nights;
                auto *card = new SleepExplorerNightCard(
                    night,
                    pattern,
                    [this, id] {
                        runtime::fireAndForget(openSleep(id),
                                               QStringLiteral("Sleep explorer click"));
                    },
                    [this, night, monthNights](QPoint globalPos, QWidget *anchor) {
                        QWidget *window = this->window();
                        const kit::MenuPosition position =
                            anchor ? kit::leftAlignedTavroloMenuPosition(anchor, window)
                                   : kit::pointTavroloMenuPosition(globalPos, window);
                        runtime::fireAndForget(
                            kit::showTavroloContextMenu(
                                this, nightMenuItems(night, monthNights), {.position = position}),
                            QStringLiteral("Sleep explorer menu"));
                    },
                    content);
                // The old frame has to be set before the new one: a night that was green and now
                // has no colour fades out, and one that stays green doesn't move. In the other
                // order the card would end on its old colour.
                card->jumpFrameTo(previous.value(night.id));
                const auto colour = m_state.getColorForSleep(night.id);
                card->setFrameColor(colour ? std::optional(qColor(*colour)) : std::nullopt);
                column->addWidget(card);
            }
        }
        column->addStretch(1);
    }
    // Later, not now: the card whose click rebuilt the list may still be in its handler.
    if (QWidget *old = m_scroll->takeWidget())
        old->deleteLater();
    // The scroll area takes ownership of content, which was made without a parent.
    m_scroll->setWidget(content);
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

// A click toggles: a night already in the workbench leaves it, another one is added. The id is
// taken by value because the card that started this may be deleted while the coroutine waits.
QCoro::Task<void> SleepExplorerSideList::openSleep(QString id)
{
    if (m_state.isInWorkbench(id)) {
        m_state.removeFromWorkbench(id);
        co_return;
    }
    co_await m_state.addToWorkbench(id);
}

// Adds the nights one after another, each waiting for the one before. Once started it uses just
// its own copy of the nights and the guarded state pointer, so it can go on when the panel is
// gone, and it stops when the state is.
QCoro::Task<void> SleepExplorerSideList::addAll(std::vector<sleep::SleepSessionSearchResult> nights)
{
    QPointer<SleepExplorerState> state(&m_state);
    for (const auto &night : nights) {
        if (!state)
            co_return;
        co_await state->addToWorkbench(night.id);
    }
}

// Builds the menu for one night. The actions run later, when the panel may have been deleted, so
// each holds a QPointer to it and does nothing once that is null.
std::vector<kit::TavroloMenuItem>
SleepExplorerSideList::nightMenuItems(const sleep::SleepSessionSearchResult &night,
                                      std::vector<sleep::SleepSessionSearchResult> monthNights)
{
    std::vector<kit::TavroloMenuItem> items;
    QPointer<SleepExplorerSideList> self(this);
    // The details view belongs to the sleep pages; the entry shows only while they offer it.
    if (navigation::isEntryPointRegistered(
            QString::fromLatin1(navigation::entry_points::sleepDetails),
            runtime::ServiceRegistry::instance())) {
        const QString title =
            QStringLiteral("Sleep ")
            + common::DateFormat(activeSleepNightDatePattern()).format(night.date);
        items.push_back({.icon = detailsIcon,
                         .label = QStringLiteral("Open Details"),
                         .action = [self, id = night.id, integration = night.integration, title] {
                             if (!self)
                                 return;
                             runtime::fireAndForget(
                                 navigation::runEntryPoint(
                                     QString::fromLatin1(navigation::entry_points::sleepDetails),
                                     QPointer<QWidget>(self.data()),
                                     {id, integration, title},
                                     runtime::ServiceRegistry::instance()),
                                 QStringLiteral("Sleep details"));
                         }});
    }
    items.push_back({.icon = addIcon,
                     .label = QStringLiteral("Add to Workbench"),
                     .action = [self, id = night.id] {
                         if (self)
                             runtime::fireAndForget(self->m_state.addToWorkbench(id),
                                                    QStringLiteral("Sleep explorer add"));
                     }});
    // monthNights is the group as it was listed when the card was built; addAll gets its own copy.
    items.push_back({.icon = addIcon,
                     .label = QStringLiteral("Add all from month"),
                     .action = [self, monthNights] {
                         if (self)
                             runtime::fireAndForget(self->addAll(monthNights),
                                                    QStringLiteral("Sleep explorer add month"));
                     }});
    return items;
}

} // namespace tavrolo::explorer
