/*
 * Builds two pieces of the route page, the strip that guides the picking of a section's ends and
 * the row that stands for one section. Both are filled once in their constructors from the values
 * passed in, so a changed step, name or subtitle needs a new widget. They change no route data
 * themselves: a press runs a callback that the creator supplied. Two free functions decide when
 * the strip applies and what it says, and the strip takes its text from the second.
 */
#include "screens/routes/ui/route_detail_blocks.h"

#include "screens/routes/ui/route_ui_parts.h"
#include "ui_kit/kit/color_dot.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace tavrolo::routes {

namespace {

const QColor bannerOrange(0xF9, 0x73, 0x16);
constexpr kit::Icon bannerIcon{0xE0F9};
constexpr kit::Icon compareIcon{0xE2A5};

kit::TavroloIconButton *
tileButton(kit::Icon icon, const QString &tooltip, std::function<void()> action, QWidget *parent)
{
    return new kit::TavroloIconButton(icon,
                                      kit::IconButtonFrame::Borderless,
                                      {.onPressed = std::move(action), .tooltip = tooltip},
                                      parent);
}

} // namespace

bool showsCreationBanner(SectionCreationStep step)
{
    // Naming is left out along with Idle, since both ends are already chosen by then.
    return step == SectionCreationStep::PickingStart || step == SectionCreationStep::PickingEnd;
}

QString creationInstruction(SectionCreationStep step, SectionCreationInput input)
{
    const bool map = input == SectionCreationInput::Map;
    // Any step other than PickingStart gets the text for the end, Idle and Naming included, so the
    // result is meaningful only where showsCreationBanner() is true.
    if (step == SectionCreationStep::PickingStart) {
        return map ? QStringLiteral("Tap the start of your section on the map")
                   : QStringLiteral("Tap the section start on the elevation profile");
    }
    return map ? QStringLiteral("Now tap the end of your section")
               : QStringLiteral("Now tap the section end on the elevation profile");
}

CreationBanner::CreationBanner(SectionCreationStep step,
                               SectionCreationInput input,
                               std::function<void()> onCancel,
                               QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("creationBanner"));
    const auto &text = kit::ThemeService::current().app.text;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 8, 6);
    row->setSpacing(8);
    auto *icon = new QLabel(bannerIcon.text(), this);
    icon->setFont(kit::iconFont(16));
    setLabelColor(icon, bannerOrange);
    row->addWidget(icon);
    // A copy of the theme's style, so the heavier weight stays local to this label.
    kit::TextStyle instructionStyle = text.bodyMedium;
    instructionStyle.weight = 500;
    auto *instruction = styledLabel(creationInstruction(step, input), instructionStyle, 1.0, this);
    instruction->setObjectName(QStringLiteral("creationInstruction"));
    setLabelColor(instruction, bannerOrange);
    instruction->setWordWrap(true);
    // The stretch gives the instruction all spare width, which keeps "Cancel" at the far end and
    // lets a long text wrap.
    row->addWidget(instruction, 1);
    auto *cancel = new kit::TavroloTextButton(QStringLiteral("Cancel"),
                                              {.onPressed =
                                                   [onCancel = std::move(onCancel)] {
                                                       // Calling an empty std::function throws, so a banner
                                                       // made without a callback simply ignores the press.
                                                       if (onCancel)
                                                           onCancel();
                                                   },
                                               .padding = QMarginsF(8, 2, 8, 2)},
                                              this);
    cancel->setObjectName(QStringLiteral("creationCancel"));
    row->addWidget(cancel);
}

void CreationBanner::paintEvent(QPaintEvent * /*event*/)
{
    // The painter is a temporary that ends with this statement. The child labels and the button
    // are painted after their parent, so they lie on top of the tint.
    QPainter(this).fillRect(rect(), kit::withOpacityScaled(bannerOrange, 0.12));
}

SectionTile::SectionTile(const database::RouteSection &section,
                         const QColor &color,
                         const QString &subtitle,
                         SectionTileActions actions,
                         QWidget *parent)
    : QWidget(parent)
    , m_onOpen(std::move(actions.onOpen))
{
    setObjectName(QStringLiteral("sectionTile-") + section.id);
    setCursor(Qt::PointingHandCursor);
    const auto &text = kit::ThemeService::current().app.text;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 8, 8);
    row->setSpacing(10);
    row->addWidget(new kit::ColorDot(color, 12, this));
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    kit::TextStyle nameStyle = text.bodyMedium;
    nameStyle.weight = 500;
    names->addWidget(styledLabel(section.name, nameStyle, 1.0, this));
    // Without a subtitle no label is added, so the name does not sit above an empty line.
    if (!subtitle.isEmpty())
        names->addWidget(styledLabel(subtitle, text.bodySmall, 0.6, this));
    row->addLayout(names, 1);
    row->addWidget(
        tileButton(compareIcon, QStringLiteral("Compare efforts"), actions.onCompare, this));
    row->addWidget(
        tileButton(kit::icons::pencil, QStringLiteral("Edit section"), actions.onEdit, this));
    row->addWidget(
        tileButton(kit::icons::trash, QStringLiteral("Delete section"), actions.onDelete, this));
}

void SectionTile::mouseReleaseEvent(QMouseEvent *event)
{
    // Acting on release lets the user back out: press, drag off the tile and let go, and nothing
    // opens. The base class runs after the callback, so the callback must leave the tile alive
    // until it returns.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
        && m_onOpen)
        m_onOpen();
    QWidget::mouseReleaseEvent(event);
}

} // namespace tavrolo::routes
