/*
 * Builds the hover card of a planned session and runs its life from opening to a single dismissal.
 * The show function creates the card, hands it to the overlay host and returns a close function;
 * the close timer, a press outside the card and the card's destruction end in that same handle,
 * which runs its work once. The constructor lays out the sections from the template and the
 * session, then starts loading tags, which are inserted later at a remembered place in the column.
 * Hover and pin state together decide whether the close timer runs.
 */
#include "screens/planning/ui/planned_session_hover_overlay.h"

#include "common_components/datetime/date_format_helper.h"
#include "data/database/tavrolo_database.h"
#include "logging/log_manager.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/common_components/display_blocks/sport_type_icon.h"
#include "screens/planning/ui/planned_session_card_rules.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/overlay/surface_shadow.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/wrap_row.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTextLayout>
#include <QVBoxLayout>

#include <chrono>

namespace tavrolo::planning {

namespace {

constexpr int overlayPadding = 12;
/// The width of the card's content inside its padding.
constexpr int cardInnerWidth = hoverCardWidth - 2 * overlayPadding;
constexpr int overlaySectionGap = 10;
constexpr int sportTileSize = 40;
constexpr double overlayRadius = 8.0;
// A pointer that leaves the unpinned card has this long to come back before the card closes.
constexpr auto overlayCloseDelay = std::chrono::milliseconds(200);
constexpr kit::Icon overlayPinGlyph{0xE259};
constexpr kit::Icon overlayPinOffGlyph{0xE2B6};
constexpr kit::Icon overlayCalendarGlyph{0xE063};
constexpr kit::Icon overlayNotesGlyph{0xE303};

QLabel *overlayLabel(const QString &text, const QFont &font, const QColor &colour, QWidget *parent)
{
    auto *made = new QLabel(text, parent);
    made->setFont(font);
    QPalette palette = made->palette();
    palette.setColor(QPalette::WindowText, colour);
    made->setPalette(palette);
    return made;
}

QLabel *overlayGlyph(kit::Icon icon, int size, const QColor &colour, QWidget *parent)
{
    // The box is 2 px larger than the glyph, so a 14 px icon takes 16 × 16 and keeps that size
    // whatever the font's metrics say.
    auto *made = overlayLabel(icon.text(), kit::iconFont(size), colour, parent);
    made->setFixedSize(size + 2, size + 2);
    made->setAlignment(Qt::AlignCenter);
    return made;
}

/// The text broken into the lines it takes at the width, the last of at most `maxLines` ending
/// in an ellipsis when more would follow.
QString elideToLines(const QString &text, const QFont &font, int width, int maxLines)
{
    // The breaks are worked out here and joined with newlines, so the label needs no word wrap and
    // its height is known from the start. maxLines must be at least 1: with 0 the test for the
    // last line would never match and the text would not be cut.
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width must be set before the line's length is read and before the next line is
        // created, because it decides where this line ends.
        line.setLineWidth(width);
        // On the last allowed line everything still left is taken as one run, with its line breaks
        // turned into spaces. elidedText returns it unchanged when it fits, so the ellipsis
        // appears just when text is cut.
        if (lines.size() == maxLines - 1) {
            const QString rest = text.mid(line.textStart()).simplified();
            lines << QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines.join(u'\n');
}

/// A note of the card: at most three lines of the text across the card, in the colour.
QLabel *noteLabel(
    const QString &text, const QFont &font, const QColor &colour, const char *name, QWidget *parent)
{
    // The lines are broken at 236 px, the card's 260 less 12 of padding on both sides.
    auto *label = overlayLabel(elideToLines(text, font, cardInnerWidth, 3), font, colour, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

/// A rounded box painted in one colour behind its children.
class HoverTintedBox final : public QWidget
{
public:
    HoverTintedBox(QColor fill, double radius, QWidget *parent)
        : QWidget(parent)
        , m_fill(fill)
        , m_radius(radius)
    {}

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        painter.fillPath(box, m_fill);
    }

private:
    QColor m_fill;
    double m_radius;
};

// The id is taken by value because the coroutine may outlive the caller's string; its frame keeps
// this copy.
QCoro::Task<std::vector<TemplateTagWithAbstractTag>> tagsFromRegistry(QString templateId)
{
    auto database = runtime::ServiceRegistry::instance().tryFind<database::TavroloDatabase>();
    // Without a registered database the card simply gets no tags; this is not treated as an error.
    if (!database)
        co_return {};
    auto pending = getTemplateTagsWithColors(std::move(database), std::move(templateId));
    co_return co_await std::move(pending);
}

/// The open hover card's close function and its once-only end.
struct HoverOverlayHandle
{
    // Both pointers turn null when their object is destroyed, so close() still works after the
    // host has removed the card. They do not own, so the closures that hold this handle form no
    // cycle with the card.
    QPointer<QWidget> card;
    QPointer<kit::OverlayHost> host;
    std::function<void()> onDismissed;
    bool closed = false;

    void close()
    {
        if (closed)
            return;
        // Set before anything else, because dismissing the card can destroy it, and its destroyed
        // signal calls close() again. The second call then returns at once.
        closed = true;
        // Moved out of the handle so that what the callback captured is released after this call,
        // even while copies of the close function keep the handle alive.
        const auto dismissed = std::move(onDismissed);
        onDismissed = nullptr;
        if (card && host)
            host->dismiss(card);
        if (dismissed)
            dismissed();
    }
};

/// Sees every press of the application first: one outside the card closes it, and the press
/// goes on to its target all the same.
class PressCatcher final : public QObject
{
public:
    // The catcher is a child of the card, so it is deleted with it, and Qt drops the event filter
    // at that moment.
    PressCatcher(QWidget *card, std::function<void()> close)
        : QObject(card)
        , m_card(card)
        , m_close(std::move(close))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The second press of a double click arrives as MouseButtonDblClick, not as a press, so it
        // is listed as well. Releases and moves pass untouched.
        const auto type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick
            && type != QEvent::TouchBegin)
            return false;
        // Widgets only: the window sees a press before the widget under it does.
        const auto *target = qobject_cast<QWidget *>(watched);
        if (!target || target == m_card || m_card->isAncestorOf(target))
            return false;
        // A press the card's children leave unhandled goes on to the layer below the card.
        if (type != QEvent::TouchBegin && m_card->isVisible()) {
            // The cast holds because touch events were ruled out by the condition above. The
            // comparison is in global coordinates, since the receiving widget may belong to
            // another part of the window.
            const QPointF at = static_cast<QMouseEvent *>(event)->globalPosition();
            if (QRectF(QPointF(m_card->mapToGlobal(QPoint(0, 0))), QSizeF(m_card->size()))
                    .contains(at))
                return false;
        }
        // An unhandled press travels up through the parents and can be seen here several times;
        // the handle's closed flag makes the repeats do nothing.
        m_close();
        return false;
    }

private:
    QWidget *m_card;
    std::function<void()> m_close;
};

} // namespace

// Fills just the services the caller left empty, on a copy. A given loader or clock is kept, which
// lets a caller supply its own tags or control the time.
PlannedSessionCardServices PlannedSessionCardServices::resolved() const
{
    PlannedSessionCardServices made = *this;
    if (!made.loadTags)
        made.loadTags = tagsFromRegistry;
    if (!made.clock)
        made.clock = runtime::Clock::shared();
    return made;
}

PlannedSessionHoverOverlay::PlannedSessionHoverOverlay(Setup setup, QWidget *parent)
    : QWidget(parent)
    , m_setup(std::move(setup))
{
    // Comes first because both the tag loading below and the close timer use the resolved services
    // without checking them.
    m_setup.services = m_setup.services.resolved();
    setObjectName(QStringLiteral("plannedSessionHoverOverlay"));
    setFixedWidth(hoverCardWidth);
    setMaximumHeight(hoverCardMaxHeight);
    setAttribute(Qt::WA_Hover);

    const auto &theme = kit::ThemeService::current();
    const auto &scheme = theme.app.scheme;
    const auto &text = theme.app.text;
    const TrainingSessionTemplate &workout = m_setup.workoutTemplate;
    const PlannedTrainingSession &planned = m_setup.plannedSession;

    // Creates m_content and m_column, which the other builders add to, so it has to run before
    // them.
    buildScrollingColumn();
    buildHeader();
    m_column->addWidget(buildSchedule());

    if (workout.description) {
        const QFont font = text.bodySmall.font();
        m_column->addWidget(noteLabel(
            *workout.description, font, scheme.onSurfaceVariant, "hover-description", m_content));
    }

    if (const auto metrics = hoverCardMetrics(workout); !metrics.empty())
        m_column->addWidget(buildMetricChips(metrics));
    // The index is taken after the metrics and before the notes, so late tags land between the
    // two. With a description and metrics present, the header, schedule, description and chips
    // hold 0 to 3 and the tags go in at 4.
    m_tagsAt = m_column->count();

    if (planned.notes)
        addNotes(*planned.notes);
    // Takes up spare height, so the sections stay together at the top instead of spreading out.
    m_column->addStretch(1);

    // A template without tags asks nothing of the store.
    if (!workout.tagIds.empty()) {
        // Set before the task starts, since a loader that finishes at once would call showTags()
        // inside the next statement, and that clears the flag. For the same reason the column must
        // be complete by now.
        m_loadingTags = true;
        runtime::fireAndForget(
            showTemplateTagsWhenLoaded(this,
                                       m_setup.services.loadTags,
                                       workout.id,
                                       [this](const auto &tags) { showTags(tags); }),
            QStringLiteral("hover card tags"));
    }
    // Done last, so that the hint measures the sections added above.
    resize(sizeHint());
}

/// The card's column in a scroll area with a thin handle.
void PlannedSessionHoverOverlay::buildScrollingColumn()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("hover-scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport and the content stay unfilled so that the surface drawn by paintEvent() shows
    // through, rounded corners included.
    scroll->viewport()->setAutoFillBackground(false);
    // A thin handle instead of the platform's bar with arrows.
    scroll->setStyleSheet(QStringLiteral(
        "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
        "QScrollBar:vertical { width: 6px; background: transparent; margin: 4px 2px 4px 0; }"
        "QScrollBar::handle:vertical { background: rgba(128, 128, 128, 0.45); border-radius: 2px;"
        " min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
    outer->addWidget(scroll);
    // Created without a parent; setWidget() below makes the scroll area its owner.
    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    scroll->setWidget(m_content);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(overlayPadding, overlayPadding, overlayPadding, overlayPadding);
    m_column->setSpacing(overlaySectionGap);
}

/// The sport tile, the title and type, and the pin.
void PlannedSessionHoverOverlay::buildHeader()
{
    const auto &theme = kit::ThemeService::current();
    const auto &scheme = theme.app.scheme;
    const auto &text = theme.app.text;
    const TrainingSessionTemplate &workout = m_setup.workoutTemplate;
    const QColor typeColour = display_blocks::SportTypeIcon::getDefaultColor(workout.workoutType);
    m_header = new QWidget(m_content);
    auto *header = new QHBoxLayout(m_header);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(10);
    auto *tile = new HoverTintedBox(kit::withOpacity(typeColour, 0.15), 8, m_header);
    tile->setFixedSize(sportTileSize, sportTileSize);
    auto *tileLayout = new QVBoxLayout(tile);
    // Margins of 8 inside the 40 px tile leave exactly the 24 px the sport icon needs.
    tileLayout->setContentsMargins(8, 8, 8, 8);
    auto *sport = new display_blocks::SportTypeIcon(workout.workoutType, 24, tile);
    sport->setFixedSize(24, 24);
    tileLayout->addWidget(sport, 0, Qt::AlignCenter);
    header->addWidget(tile, 0, Qt::AlignTop);
    // The null tells rebuildPin() that there is no old button to replace. The pin is made before
    // the title because its width limits the title's.
    m_pin = nullptr;
    rebuildPin();
    // What the row leaves for the title: 236 − 40 for the tile − 10 of spacing − the pin − 6 of
    // room. A pin 24 px wide would leave 156.
    const int titleWidth = cardInnerWidth - sportTileSize - 10 - m_pin->sizeHint().width() - 6;
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    const QFont titleFont = text.titleSmall.withWeight(600).font();
    auto *title = overlayLabel(elideToLines(workout.title, titleFont, titleWidth, 2),
                               titleFont,
                               scheme.onSurface,
                               m_header);
    title->setObjectName(QStringLiteral("hover-title"));
    names->addWidget(title);
    auto *type = overlayLabel(workoutTypeLabel(workout.workoutType),
                              text.labelSmall.withWeight(500).font(),
                              typeColour,
                              m_header);
    type->setObjectName(QStringLiteral("hover-type"));
    names->addWidget(type);
    // The names take the stretch, which pushes the pin to the right edge.
    header->addLayout(names, 1);
    header->addWidget(m_pin, 0, Qt::AlignTop);
    m_column->addWidget(m_header);
}

/// The date and time, then the status.
QWidget *PlannedSessionHoverOverlay::buildSchedule()
{
    const auto &theme = kit::ThemeService::current();
    const auto &scheme = theme.app.scheme;
    const auto &text = theme.app.text;
    const PlannedTrainingSession &planned = m_setup.plannedSession;
    auto *schedule = new HoverTintedBox(kit::withOpacity(scheme.onSurface, 0.05), 6, m_content);
    schedule->setObjectName(QStringLiteral("hover-schedule"));
    auto *scheduleColumn = new QVBoxLayout(schedule);
    scheduleColumn->setContentsMargins(10, 8, 10, 8);
    scheduleColumn->setSpacing(6);
    auto *when = new QHBoxLayout;
    when->setSpacing(6);
    when->addWidget(overlayGlyph(overlayCalendarGlyph, 14, scheme.onSurfaceVariant, schedule));
    auto *whenText = overlayLabel(
        datetime::DateFormatHelper::formatDate(planned.scheduledDate) + QStringLiteral(" at ")
            + datetime::DateFormatHelper::formatTime(planned.scheduledDate),
        text.bodySmall.withWeight(500).font(),
        scheme.onSurface,
        schedule);
    whenText->setObjectName(QStringLiteral("hover-when"));
    when->addWidget(whenText, 1);
    scheduleColumn->addLayout(when);
    // Glyph and label share the status colour; the date row above keeps the theme's neutral
    // colours.
    const PlannedStatusLook status = plannedStatusLook(planned.status);
    auto *statusRow = new QHBoxLayout;
    statusRow->setSpacing(6);
    statusRow->addWidget(overlayGlyph(status.icon, 14, status.color, schedule));
    auto *statusText =
        overlayLabel(status.label, text.labelSmall.withWeight(600).font(), status.color, schedule);
    statusText->setObjectName(QStringLiteral("hover-status"));
    statusRow->addWidget(statusText, 1);
    scheduleColumn->addLayout(statusRow);
    return schedule;
}

/// A chip for each metric, wrapping onto more rows.
QWidget *PlannedSessionHoverOverlay::buildMetricChips(const std::vector<HoverMetric> &metrics)
{
    const auto &theme = kit::ThemeService::current();
    const auto &scheme = theme.app.scheme;
    const auto &text = theme.app.text;
    auto *row = new kit::WrapRow(6, 6, m_content);
    row->setObjectName(QStringLiteral("hover-metrics"));
    for (const HoverMetric &metric : metrics) {
        auto *chip = new HoverTintedBox(kit::withOpacity(scheme.onSurface, 0.06), 6, row);
        chip->setObjectName(QStringLiteral("hover-metric"));
        // Label and value are also set as properties, so they can be read from the chip itself
        // without searching its child labels.
        chip->setProperty("metricLabel", metric.label);
        chip->setProperty("metricValue", metric.value);
        auto *chipRow = new QHBoxLayout(chip);
        chipRow->setContentsMargins(8, 4, 8, 4);
        chipRow->setSpacing(4);
        chipRow->addWidget(overlayGlyph(metric.icon, 12, scheme.onSurfaceVariant, chip));
        chipRow->addWidget(overlayLabel(
            metric.value, text.labelMedium.withWeight(600).font(), scheme.onSurface, chip));
        chipRow->addWidget(
            overlayLabel(metric.label, text.labelSmall.font(), scheme.onSurfaceVariant, chip));
        row->addWidget(chip);
    }
    return row;
}

/// Below a divider: the heading and the notes, in italics.
void PlannedSessionHoverOverlay::addNotes(const QString &notes)
{
    const auto &theme = kit::ThemeService::current();
    const auto &scheme = theme.app.scheme;
    const auto &text = theme.app.text;
    auto *divider = new QFrame(m_content);
    divider->setFixedHeight(1);
    // A plain frame paints no background of its own; without this the palette colour set below
    // would not appear and the divider would be invisible.
    divider->setAutoFillBackground(true);
    QPalette palette = divider->palette();
    palette.setColor(QPalette::Window, kit::withOpacity(scheme.outlineVariant, 0.6));
    divider->setPalette(palette);
    m_column->addWidget(divider);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(6);
    heading->addWidget(overlayGlyph(overlayNotesGlyph, 14, scheme.onSurfaceVariant, m_content));
    heading->addWidget(overlayLabel(QStringLiteral("Notes"),
                                    text.labelMedium.withWeight(600).font(),
                                    scheme.onSurface,
                                    m_content),
                       1);
    m_column->addLayout(heading);
    QFont italic = text.bodySmall.font();
    // Set before the label is made, because noteLabel() measures its line breaks with this very
    // font.
    italic.setItalic(true);
    m_column->addWidget(
        noteLabel(notes, italic, scheme.onSurfaceVariant, "hover-notes", m_content));
}

// The timer's callback holds a bare pointer to this card, so a pending timer must not outlast it.
// The clock is still alive here, as members are destroyed after this body.
PlannedSessionHoverOverlay::~PlannedSessionHoverOverlay()
{
    cancelCloseTimer();
}

// A failed load is logged and becomes an empty list, so the awaiting code has one path for
// "failed" and "no tags". The try covers both a loader that throws when called and a task that
// fails while awaited.
QCoro::Task<std::vector<TemplateTagWithAbstractTag>>
loadTemplateTagsOrNone(TemplateTagsLoader loader, QString templateId)
{
    try {
        auto pending = loader(templateId);
        co_return co_await std::move(pending);
    } catch (...) {
        logging::getLogger().warning(QStringLiteral("Failed to load template tags: ")
                                     + runtime::errorMessage(std::current_exception()));
    }
    co_return std::vector<TemplateTagWithAbstractTag>{};
}

// The guard is tested after the await, because the card may have been closed meanwhile. That test
// is what allows the show callback to capture a bare pointer to the guarded object.
QCoro::Task<void> showTemplateTagsWhenLoaded(QPointer<QObject> guard,
                                             TemplateTagsLoader loader,
                                             QString templateId,
                                             TemplateTagsShown show)
{
    auto loading = loadTemplateTagsOrNone(std::move(loader), std::move(templateId));
    const std::vector<TemplateTagWithAbstractTag> tags = co_await std::move(loading);
    if (guard)
        show(tags);
}

void PlannedSessionHoverOverlay::showTags(const std::vector<TemplateTagWithAbstractTag> &tags)
{
    // Cleared, and tagsLoaded emitted at the end, for an empty list too, so a listener learns that
    // loading has ended even when nothing is added.
    m_loadingTags = false;
    if (!tags.empty()) {
        const auto &text = kit::ThemeService::current().app.text;
        auto *heading = overlayLabel(QStringLiteral("Tags"),
                                     text.labelMedium.withWeight(600).font(),
                                     kit::ThemeService::current().app.scheme.onSurface,
                                     m_content);
        heading->setObjectName(QStringLiteral("hover-tags-heading"));
        auto *row = new kit::WrapRow(6, 6, m_content);
        row->setObjectName(QStringLiteral("hover-tags"));
        for (const auto &entry : tags) {
            // A custom name that is missing or empty falls back to the type code, so a blank
            // custom name does not hide the code.
            const QString custom = entry.tag.customName.value_or(QString());
            const QString name = custom.isEmpty() ? entry.tag.tagTypeCode : custom;
            m_tagLabels << name;
            row->addWidget(new kit::TagChipSquared(entry.tag.color, name, 0.9, {}, row));
        }
        // Both go in at the same index, the heading second, which pushes the row down: with
        // m_tagsAt at 4 the heading ends at 4 and the row at 5.
        m_column->insertWidget(m_tagsAt, row);
        m_column->insertWidget(m_tagsAt, heading);
        // Widgets created under a visible parent start hidden, and Qt layouts leave hidden widgets
        // out of their size. Showing them now lets sizeHint() count them before the host measures
        // again.
        heading->show();
        row->show();
        updateGeometry();
        // Taller now: its host places it again.
        for (QWidget *at = parentWidget(); at; at = at->parentWidget()) {
            // The nearest host up the parent chain is the one that placed the card. If the tags
            // arrive before the card has been opened, the loop finds none and ends without effect.
            if (auto *host = qobject_cast<kit::OverlayHost *>(at)) {
                host->relayout();
                break;
            }
        }
    }
    emit tagsLoaded();
}

void PlannedSessionHoverOverlay::rebuildPin()
{
    auto *old = m_pin;
    // The button is rebuilt rather than changed, so glyph, tooltip and colour are chosen together
    // from m_pinned.
    m_pin = new kit::TavroloIconButton(
        m_pinned ? overlayPinOffGlyph : overlayPinGlyph,
        kit::IconButtonFrame::Borderless,
        {.onPressed = [this] { togglePin(); },
         .tooltip = m_pinned ? QStringLiteral("Unpin") : QStringLiteral("Keep open"),
         .iconSize = 14,
         .color = m_pinned ? kit::ThemeService::current().kit.colors.primary
                           : kit::ThemeService::current().app.scheme.onSurfaceVariant},
        m_header);
    m_pin->setObjectName(QStringLiteral("hover-pin"));
    // On the first call buildHeader() puts the button in the layout itself, so there is nothing to
    // swap.
    if (!old)
        return;
    // The old button is still in its press handler.
    if (auto *layout = m_header->layout())
        kit::replaceLayoutWidget(layout, old, m_pin);
    else
        kit::discardWidget(old);
    m_pin->show();
}

void PlannedSessionHoverOverlay::togglePin()
{
    // Flipped before the rebuild, which reads it to pick the new look.
    m_pinned = !m_pinned;
    rebuildPin();
    // Pinning stops a close already under way. Unpinning starts one just when the pointer is
    // elsewhere; with the pointer still on the card, leaveEvent() will start it.
    if (m_pinned)
        cancelCloseTimer();
    else if (!m_hovered)
        startCloseTimer();
}

QSize PlannedSessionHoverOverlay::sizeHint() const
{
    // Wrapping chip rows make the height depend on the width, so the layout is asked for its
    // height at 260 px. A layout without such a dependency answers with no positive height and the
    // plain hint is used. A column of 420 is cut to 350 and scrolls; one of 280 stays 280.
    const int height = m_content->layout()->totalHeightForWidth(hoverCardWidth);
    return {hoverCardWidth,
            std::min(height > 0 ? height : m_content->sizeHint().height(), hoverCardMaxHeight)};
}

void PlannedSessionHoverOverlay::hideEvent(QHideEvent * /*event*/)
{
    // Taken off the screen: nothing is left to close.
    cancelCloseTimer();
}

void PlannedSessionHoverOverlay::enterEvent(QEnterEvent * /*event*/)
{
    // Cancelled even while pinned, which costs nothing, as cancelling without a timer is a no-op.
    cancelCloseTimer();
    m_hovered = true;
}

void PlannedSessionHoverOverlay::leaveEvent(QEvent * /*event*/)
{
    m_hovered = false;
    // m_hovered is cleared even when pinned, so that a later unpin knows the pointer has gone.
    if (!m_pinned)
        startCloseTimer();
}

void PlannedSessionHoverOverlay::startCloseTimer()
{
    // Keeps at most one timer pending; a restart counts the full 200 ms again.
    cancelCloseTimer();
    m_closeTimer = m_setup.services.clock->startTimer(overlayCloseDelay, [this] {
        // The timer has fired, so its id is forgotten first; otherwise a later cancel would pass a
        // spent id to the clock.
        m_closeTimer.reset();
        // The state is tested again on firing instead of relying on what held when the timer
        // started.
        if (isVisible() && !m_hovered && !m_pinned && m_setup.onClose)
            m_setup.onClose();
    });
}

void PlannedSessionHoverOverlay::cancelCloseTimer()
{
    if (m_closeTimer)
        m_setup.services.clock->cancelTimer(*m_closeTimer);
    m_closeTimer.reset();
}

void PlannedSessionHoverOverlay::paintEvent(QPaintEvent * /*event*/)
{
    const auto &scheme = kit::ThemeService::current().app.scheme;
    QPainter painter(this);
    // The half-pixel inset puts a 1 px border on whole pixels: across 260 px the outline runs from
    // 0.5 to 259.5 and is not clipped at the edges.
    kit::paintSurface(painter,
                      QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                      {.fill = scheme.surface,
                       .border = kit::withOpacity(scheme.outlineVariant, 0.6),
                       .radius = overlayRadius});
}

std::function<void()> showPlannedSessionHoverOverlay(QWidget *anchor,
                                                     std::function<void()> onDismissed,
                                                     PlannedTrainingSession plannedSession,
                                                     TrainingSessionTemplate workoutTemplate,
                                                     PlannedSessionCardServices services)
{
    // Shared by the copies of the close function, in the card, the press catcher, the destroyed
    // connection and the caller. It lives as long as the last of them, so a late call still finds
    // the closed flag.
    auto handle = std::make_shared<HoverOverlayHandle>();
    handle->onDismissed = std::move(onDismissed);
    const auto close = [handle] { handle->close(); };
    auto *host = kit::OverlayHost::of(anchor);
    auto *card = new PlannedSessionHoverOverlay({.plannedSession = std::move(plannedSession),
                                                 .workoutTemplate = std::move(workoutTemplate),
                                                 .onClose = close,
                                                 .services = std::move(services)});
    // Filled in after the card exists, because the card itself needs the close function at
    // construction.
    handle->card = card;
    handle->host = host;
    new PressCatcher(card, close);
    // Removed by the host (its anchor hidden or gone, the window closed): the same end.
    QObject::connect(card, &QObject::destroyed, [handle] { handle->close(); });
    kit::SurfaceOptions options;
    options.anchor = anchor;
    options.passThrough = true;
    // The position comes from the assumed full height, the size from the card's real hint, so a
    // short card keeps the spot a tall one would get. Without a usable anchor the result is an
    // empty rectangle.
    options.place = [](const kit::PlacementInput &input) {
        const auto at = hoverCardPosition(input.anchor, input.area);
        return at ? QRect(*at, input.surfaceHint) : QRect();
    };
    host->open(card, std::move(options));
    const bool dark = kit::ThemeService::current().brightness() == kit::Brightness::Dark;
    // Uses the same radius as paintEvent(), so the shadow follows the card's corners; change both
    // together.
    new kit::SurfaceShadow(card, kit::raisedCardShadow(dark), overlayRadius);
    // Calling the result more than once is harmless, and dropping it leaves the card open, as the
    // card holds its own copy.
    return close;
}

} // namespace tavrolo::planning
