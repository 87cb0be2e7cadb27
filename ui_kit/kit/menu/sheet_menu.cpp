/*
 * Builds the bottom-sheet form of a menu: a card with a drag handle and one staggered entry for
 * each item that is not a divider. makeTiles turns items into rows, and an item with sub-items
 * becomes a section that calls makeTiles again one level deeper. A tap runs a tile's onTap, which
 * leads either to pick or to the section's toggle, whose animation drives apply. The entrance is
 * separate: one animation on the sheet feeds a value to each entry, which paints a snapshot until
 * that value reaches 1.
 */
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/menu/menu_panels.h"
#include "ui_kit/kit/motion.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tavrolo::kit::menu_detail {

namespace {
constexpr int sheetTileHeight = 48;

/// A list tile of the bottom-sheet menu: icon, label, trailing view.
class SheetMenuTile final : public QWidget
{
public:
    /// `leftPadding`: where the icon starts; `chevron`: paint a turning chevron at the end.
    SheetMenuTile(const TavroloMenuItem &item, int leftPadding, bool enabled, QWidget *parent)
        : QWidget(parent)
        , m_icon(item.icon)
        , m_iconColor(item.iconColor)
        , m_leftPadding(leftPadding)
    {
        setObjectName(QStringLiteral("menu-tile"));
        setAccessibleName(item.label);
        setFixedHeight(sheetTileHeight);
        setEnabled(enabled);
        const auto &tokens = ThemeService::current();
        auto *layout = new QHBoxLayout(this);
        // The icon is painted, not laid out, so the margin reserves its 20 pixels plus a gap of
        // 16. With a leftPadding of 12 the label starts at 48, or at 12 when the item has no icon.
        layout->setContentsMargins(leftPadding + (item.icon.isNull() ? 0 : 36), 0, 12, 0);
        QColor text = item.textColor.value_or(tokens.app.scheme.onSurface);
        // The label is a child widget that paints itself, so the painter opacity set in paintEvent
        // does not reach it; its colour has to be faded separately by the same 0.38.
        if (!enabled)
            text.setAlphaF(text.alphaF() * 0.38);
        const TextStyle style = tokens.app.text.bodyMedium.withSize(15).withColor(text);
        layout->addWidget(makeStyledLabel(item.label, style, this, true), 1);
        if (item.trailing)
            layout->addWidget(item.trailing());
    }

    std::function<void()> onTap;
    double chevronRadians = -1.0; ///< below 0: no chevron

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled())
            painter.setOpacity(0.38);
        const QColor onSurface = ThemeService::current().app.scheme.onSurface;
        paintIcon(painter,
                  m_icon,
                  QRectF(m_leftPadding, 0, 20, height()),
                  20,
                  m_iconColor.value_or(onSurface));
        if (chevronRadians < 0.0)
            return;
        // Moves the origin to the chevron's centre, so that the rotation turns it in place. The
        // centre lies 12 pixels of margin and half of the 20 pixel box from the right edge: x =
        // 278 in a tile 300 wide.
        painter.translate(width() - 12 - 10, height() / 2.0);
        painter.rotate(chevronRadians * 180.0 / 3.14159265358979);
        paintIcon(painter, icons::chevronDown, QRectF(-10, -10, 20, 20), 18, onSurface);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A release outside the tile cancels the tap. Disabled tiles do not get here, because Qt
        // sends them no mouse events.
        if (rect().contains(event->position().toPoint()) && onTap)
            onTap();
    }

private:
    Icon m_icon;
    std::optional<QColor> m_iconColor;
    int m_leftPadding;
};

// Declared ahead because sections and tile columns build each other; the recursion ends at items
// without sub-items.
QWidget *makeTiles(const std::vector<TavroloMenuItem> &items, int level, QWidget *parent);

/// An entry with sub-items: a header that opens and closes the tiles of its sub-items.
class ExpandableMenuSection final : public QWidget
{
public:
    ExpandableMenuSection(const TavroloMenuItem &item, int level, QWidget *parent)
        : QWidget(parent)
        , m_header(new SheetMenuTile(item, sectionHeaderPadding(level), true, this))
        , m_body(new QWidget(this))
        , m_children(makeTiles(item.subItems, level + 1, m_body))
        , m_animation(new QVariantAnimation(this))
    {
        setObjectName(QStringLiteral("menu-section"));
        m_header->setObjectName(QStringLiteral("menu-section-header"));
        // A trailing view takes the place of the chevron at the end of the header. The -1 set here
        // is also the mark by which apply leaves the chevron off later.
        m_header->chevronRadians = item.trailing ? -1.0 : 0.0;
        m_header->onTap = [this] { toggle(); };
        m_body->setObjectName(QStringLiteral("menu-section-body"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(m_header);
        layout->addWidget(m_body);
        auto *bodyLayout = new QVBoxLayout(m_body);
        bodyLayout->setContentsMargins(0, 0, 0, 0);
        bodyLayout->addWidget(m_children);
        bodyLayout->addStretch(1);
        // Read once per section, so a change of the reduced-motion setting affects only sections
        // built afterwards.
        const Motion motion = Motion::of(MotionKind::MenuSection);
        m_animation->setDuration(static_cast<int>(motion.duration.count()));
        m_animation->setEasingCurve(motion.easing);
        m_animation->setStartValue(0.0);
        m_animation->setEndValue(1.0);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            apply(value.toDouble());
        });
        // Puts the section into its collapsed look at once, since the animation sends no value
        // before the first tap.
        apply(0.0);
    }

    [[nodiscard]] bool isExpanded() const { return m_expanded; }

private:
    // Flips the target state and lets the animation run towards it. A tap during a run only
    // reverses the direction, so the section turns back from where it is: tapped 100 ms into
    // opening, it needs 100 ms to close again.
    void toggle()
    {
        m_expanded = !m_expanded;
        m_animation->setDirection(m_expanded ? QAbstractAnimation::Forward
                                             : QAbstractAnimation::Backward);
        // Under reduced motion there is no run to wait for, so the end state is applied directly.
        if (m_animation->duration() == 0) {
            apply(m_expanded ? 1.0 : 0.0);
            return;
        }
        if (m_animation->state() != QAbstractAnimation::Running)
            m_animation->start();
    }

    // Sets everything that depends on the expansion, from 0 (closed) to 1 (open). Both the
    // animation and the zero-duration path come through here, so a new visual effect belongs here
    // too.
    void apply(double expansion)
    {
        const SectionLook look = sectionLook(expansion);
        // Measured on the tiles column, not on the body, whose own height is fixed in the next
        // step and would no longer tell the full size.
        const int full = m_children->sizeHint().height();
        m_body->setFixedHeight(qRound(full * look.heightFactor));
        m_body->layout()->setContentsMargins(0, qRound(look.dy), 0, 0);
        m_children->setVisible(look.opacity > 0.0);
        // A negative angle is kept, so a header with a trailing view never gains a chevron.
        m_header->chevronRadians = m_header->chevronRadians < 0.0 ? -1.0 : look.chevronRadians;
        m_header->update();
    }

    SheetMenuTile *m_header;
    // Must stay declared before m_children: members are initialised in declaration order, and
    // makeTiles receives m_body as the parent of the tiles.
    QWidget *m_body;
    QWidget *m_children;
    QVariantAnimation *m_animation;
    bool m_expanded = false;
};

// Makes a column with a tile or a section per item, in list order; dividers are left out. `level`
// counts the nesting and only affects the indents.
QWidget *makeTiles(const std::vector<TavroloMenuItem> &items, int level, QWidget *parent)
{
    auto *column = new QWidget(parent);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const auto &item : items) {
        if (item.isDivider)
            continue;
        if (item.hasSubItems()) {
            layout->addWidget(new ExpandableMenuSection(item, level, column));
            continue;
        }
        // Indented outside the tile's own content padding of 12.
        auto *tile = new SheetMenuTile(item, tileIndent(level) + 12, item.enabled, column);
        // The tile keeps its own copy of the action, so the item list may be gone once the column
        // is built. makeSheetMenu relies on this when it passes a temporary list.
        tile->onTap = [tile, action = item.action] { pick(tile, action); };
        layout->addWidget(tile);
    }
    return column;
}

/// Draws a top-level entry scaled, lowered and faded while the stagger runs, from a snapshot
/// of the entry; the entry itself shows once it has come in.
class StaggeredEntry final : public QWidget
{
public:
    StaggeredEntry(QWidget *entry, QWidget *parent)
        : QWidget(parent)
        , m_entry(entry)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(entry);
        QSizePolicy policy = entry->sizePolicy();
        // Without this the layout would give the hidden entry no room, and the rows below would
        // jump while the snapshot stands in for it.
        policy.setRetainSizeWhenHidden(true);
        entry->setSizePolicy(policy);
    }

    // Takes the entry's progress. The first value below 1 that finds the entry visible captures
    // the snapshot, and later values reuse it. As long as there is no snapshot the real entry
    // stays up, so a row is not left blank.
    void setValue(double value)
    {
        m_value = value;
        const bool done = value >= 1.0;
        if (!done && m_snapshot.isNull() && m_entry->isVisible())
            m_snapshot = m_entry->grab();
        m_entry->setVisible(done || m_snapshot.isNull());
        update();
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        if (m_entry->isVisible() || m_snapshot.isNull())
            return;
        const StaggerLook look = staggerLook(m_value);
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setOpacity(look.opacity);
        // Scales about the centre, not the top left corner, and then shifts by dy. At 300 by 48
        // and a scale of 0.5 the snapshot's corner lands at (75, 12 + dy).
        painter.translate(width() / 2.0, height() / 2.0 + look.dy);
        painter.scale(look.scale, look.scale);
        painter.translate(-width() / 2.0, -height() / 2.0);
        painter.drawPixmap(QPoint(0, 0), m_snapshot);
    }

private:
    QWidget *m_entry;
    QPixmap m_snapshot;
    // Starts as finished, so an entry that is never given a value simply shows its widget.
    double m_value = 1.0;
};
} // namespace

QWidget *makeSheetMenu(const std::vector<TavroloMenuItem> &items)
{
    auto *sheet = new SurfaceCard({raisedSurfaceColor(), Qt::transparent, 16.0, true});
    sheet->setObjectName(QStringLiteral("menu-sheet"));
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(16, 16 + 8, 16, 16 + 16);
    column->setSpacing(0);
    column->addWidget(makeDragHandle(QColor::fromRgb(0xE0E0E0), sheet));
    column->addSpacing(24);
    std::vector<StaggeredEntry *> entries;
    for (const auto &item : items) {
        if (item.isDivider)
            continue;
        // The column is made without a parent; the entry's layout takes it over. Each entry holds
        // one top-level item, so a section comes in together with its sub-items.
        auto *entry = new StaggeredEntry(makeTiles({item}, 0, nullptr), sheet);
        entries.push_back(entry);
        column->addWidget(entry);
    }
    const Motion motion = Motion::of(MotionKind::MenuStagger);
    // Without a stagger the entries get no values and are visible from the start.
    if (motion.duration.count() == 0)
        return sheet;
    auto *stagger = new QVariantAnimation(sheet);
    stagger->setDuration(static_cast<int>(motion.duration.count()));
    stagger->setEasingCurve(motion.easing);
    stagger->setStartValue(0.0);
    stagger->setEndValue(1.0);
    // The sheet is the context object, so the connection ends with it and the captured entries,
    // its children, are not used after their deletion. Dividers are not in the list, so they take
    // up no index in the stagger.
    QObject::connect(
        stagger, &QVariantAnimation::valueChanged, sheet, [entries](const QVariant &t) {
            for (std::size_t i = 0; i < entries.size(); ++i)
                entries[i]->setValue(staggerValue(static_cast<int>(i), t.toDouble()));
        });
    // Starts when the sheet is first shown, after the host has laid it out.
    QMetaObject::invokeMethod(
        stagger, [stagger] { stagger->start(); }, Qt::QueuedConnection);
    return sheet;
}

} // namespace tavrolo::kit::menu_detail
