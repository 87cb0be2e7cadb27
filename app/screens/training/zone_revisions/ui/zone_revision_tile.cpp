/*
 * Builds the expandable tile of one revision from plain widgets: a header that is always built,
 * and a body with zone rows or a hint, followed by the clone and delete buttons. The tile changes
 * no revision itself; toggling, cloning and deleting go out through the callbacks given to the
 * constructor. Expansion state lives in the inner expansion tile. The hint starts blank, and its
 * text depends on later calls to setLastOpened.
 */
#include "screens/training/zone_revisions/ui/zone_revision_tile.h"

#include "screens/training/zone_revisions/ui/zone_revision_texts.h"
#include "ui_kit/kit/color_dot.h"
#include "ui_kit/kit/form/tavrolo_expansion_tile.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::zone_revisions {
namespace {

// Shared by the dot of an open revision and the text and border of its chip, so the two marks
// match.
const QColor activeDotColor(0x4C, 0xAF, 0x50);
constexpr char16_t copyGlyph = 0xE09E;

QWidget *currentChip(QWidget *parent)
{
    const auto &tokens = kit::ThemeService::current();
    auto *chip = kit::makeStyledLabel(
        QStringLiteral("CURRENT"),
        tokens.app.text.labelSmall.withWeight(QFont::DemiBold).withColor(activeDotColor),
        parent,
        true);
    chip->setObjectName(QStringLiteral("zone_revision_current_chip"));
    chip->setContentsMargins(6, 2, 6, 2);
    chip->setStyleSheet(QStringLiteral("QLabel { border: 1px solid %1; border-radius: 6px; }")
                            .arg(activeDotColor.name()));
    return chip;
}

QWidget *header(const ZoneRevision &revision)
{
    const auto &tokens = kit::ThemeService::current();
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // A theme may leave onSurfaceVariant unset; the dot and the period then take the ordinary text
    // colour instead of an invalid one.
    QColor muted = tokens.app.scheme.onSurfaceVariant.isValid() ? tokens.app.scheme.onSurfaceVariant
                                                                : tokens.app.scheme.onSurface;
    auto *dot = new kit::ColorDot(revision.isOpen() ? activeDotColor : muted, 10, row);
    dot->setObjectName(QStringLiteral("zone_revision_dot"));
    layout->addWidget(dot);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = kit::makeStyledLabel(revision.name, tokens.app.text.bodyMedium, row, true);
    name->setObjectName(QStringLiteral("zone_revision_name"));
    texts->addWidget(name);
    auto *period = kit::makeStyledLabel(
        revisionPeriod(revision), tokens.app.text.bodySmall.withColor(muted), row, true);
    period->setObjectName(QStringLiteral("zone_revision_period"));
    texts->addWidget(period);
    // The stretch gives the texts all spare width, which keeps the chip at the right edge.
    layout->addLayout(texts, 1);
    if (revision.isOpen())
        layout->addWidget(currentChip(row));
    return row;
}

QWidget *zoneRow(const ZoneDefinition &zone, QWidget *parent)
{
    const auto &text = kit::ThemeService::current().app.text.bodySmall;
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("zone_revision_zone_row"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *index = kit::makeStyledLabel(QString::number(zone.zoneIndex), text, row, true);
    // Each row is a layout of its own, so a fixed index width is what lines up the zone names from
    // row to row. The name takes the remaining width and pushes the range to the right.
    index->setFixedWidth(28);
    layout->addWidget(index);
    layout->addWidget(kit::makeStyledLabel(zone.name, text, row, true), 1);
    auto *range = kit::makeStyledLabel(formatZoneRange(zone), text, row, true);
    range->setObjectName(QStringLiteral("zone_revision_zone_range"));
    layout->addWidget(range);
    return row;
}

} // namespace

ZoneRevisionTile::ZoneRevisionTile(ZoneRevision revision,
                                   bool expanded,
                                   ZoneRevisionTileActions actions,
                                   QWidget *parent)
    : QWidget(parent)
    , m_revision(std::move(revision))
{
    // The constructor parameter has been moved from by now, so everything below reads m_revision.
    // The id in the object name tells the tiles of a list apart.
    setObjectName(QStringLiteral("zone_revision_tile_") + m_revision.id);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(40, 0, 16, 8);
    column->setSpacing(2);
    // The hint label exists only for a revision without zones. With zones m_hint stays null, which
    // setLastOpened checks for.
    if (m_revision.zones.empty()) {
        m_hint = kit::makeStyledLabel({}, kit::ThemeService::current().app.text.bodySmall, body);
        m_hint->setObjectName(QStringLiteral("zone_revision_hint"));
        column->addWidget(m_hint);
    }
    for (const ZoneDefinition &zone : m_revision.zones)
        column->addWidget(zoneRow(zone, body));

    auto *bar = new QHBoxLayout;
    bar->setSpacing(8);
    bar->addStretch(1);
    // The button keeps its own copies of the callback and the whole revision, zones included, so a
    // click reads nothing from this tile. The caller must supply onClone: calling an empty
    // std::function throws std::bad_function_call.
    auto *clone = new kit::TavroloTextIconButton(
        kit::Icon{copyGlyph},
        QStringLiteral("Clone to new"),
        [onClone = actions.onClone, revision = m_revision] { onClone(revision); },
        body);
    clone->setObjectName(QStringLiteral("zone_revision_clone_button"));
    bar->addWidget(clone);
    // Only a closed revision can go: deleting the open one would leave the timeline without
    // zones from its start on.
    std::function<void()> onDelete;
    if (!m_revision.isOpen())
        onDelete = [remove = actions.onDelete, id = m_revision.id] { remove(id); };
    auto *remove =
        new kit::TavroloTextIconButton(kit::icons::trash, QStringLiteral("Delete"), onDelete, body);
    remove->setObjectName(QStringLiteral("zone_revision_delete_button"));
    remove->setEnabled(!m_revision.isOpen());
    bar->addWidget(remove);
    column->addSpacing(6);
    column->addLayout(bar);

    // The header and body are created without a parent and handed over here. onToggle receives
    // just the id, for opening and closing alike, so the receiver has to work out the direction
    // itself, for example from isExpanded().
    m_tile = new kit::TavroloExpansionTile(
        {.header = header(m_revision),
         .body = body,
         .initiallyExpanded = expanded,
         .onExpansionChanged = [onToggle = actions.onToggle,
                                id = m_revision.id](bool) { onToggle(id); }},
        this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tile);
}

bool ZoneRevisionTile::isExpanded() const
{
    return m_tile->isExpanded();
}

// Has to reach the other tiles as well as the newly opened one: a tile whose id does not match
// clears its hint, and that is how the previous one loses its text. A tile with zones ignores the
// call.
void ZoneRevisionTile::setLastOpened(const QString &revisionId)
{
    if (m_hint)
        m_hint->setText(revisionId == m_revision.id
                            ? QStringLiteral("Tap the revision to load its zone definitions.")
                            : QString());
}

} // namespace tavrolo::zone_revisions
