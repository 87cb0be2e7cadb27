/*
 * Lays out a tab as a row of an optional icon, a label and a close button over a rounded box that
 * changes colour under the pointer. explorerTabBoxColor chooses the colour for each hover state,
 * HoverFill asks it for the target, and paintEvent fills the box with HoverFill's current colour.
 * Hover and close are passed on to the callbacks in the options.
 */
#include "screens/common_components/display_blocks/explorer_tab.h"

#include "screens/common_components/display_blocks/internal/hover_fill.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/themed_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace tavrolo::display_blocks {
namespace {

// Clear space around the painted box. The layout margins and paintEvent both count it, so the row
// stays inside the box.
constexpr int tabOuterSpace = 2;
constexpr int tabPaddingLeft = 6;
constexpr int tabPaddingRight = 2;
constexpr int tabIconGap = 4;
constexpr int tabCloseGap = 8;
constexpr double tabCloseIconSize = 12;
constexpr double tabRadius = 8;
constexpr std::chrono::milliseconds tabFade{100};

} // namespace

// A tab's own colour comes first, at 0.3 at rest and 0.7 when hovered. Without one the box is
// invisible at rest and takes the theme's primaryContainer at 0.7 when hovered, or primary where
// the theme has no valid primaryContainer.
QColor explorerTabBoxColor(const std::optional<QColor> &color,
                           bool hovered,
                           const kit::AppColorScheme &scheme)
{
    if (color)
        return kit::withOpacityScaled(*color, hovered ? 0.7 : 0.3);
    if (!hovered)
        return Qt::transparent;
    return kit::withOpacityScaled(
        scheme.primaryContainer.isValid() ? scheme.primaryContainer : scheme.primary, 0.7);
}

// The initialiser of m_box reads m_options, so m_options has to be declared before it: members are
// initialised in the order of declaration, not of this list.
TavroloExplorerTab::TavroloExplorerTab(QWidget *icon,
                                       const QString &label,
                                       ExplorerTabOptions options,
                                       QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_box(new HoverFill(this,
                          {.targetFor =
                               [color = m_options.color](bool hovered) {
                                   // The scheme is read on every call, so a new theme counts the
                                   // next time a target is asked for; the tab's own colour is a
                                   // copy taken at construction.
                                   return explorerTabBoxColor(
                                       color, hovered, kit::ThemeService::current().app.scheme);
                               },
                           .duration = tabFade,
                           .easing = QEasingCurve::InOutQuad,
                           .onHover = m_options.onHover}))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto *row = new QHBoxLayout(this);
    // Measured from the widget's edge: 2 + 6 = 8 on the left, 2 + 2 = 4 on the right, and 2 above
    // and below.
    row->setContentsMargins(tabOuterSpace + tabPaddingLeft,
                            tabOuterSpace,
                            tabOuterSpace + tabPaddingRight,
                            tabOuterSpace);
    // The gaps differ, 4 after the icon and 8 before the close button, so they are added one by
    // one.
    row->setSpacing(0);
    // Without an icon its gap goes too, and the label starts at the left padding. The layout makes
    // a given icon a child of the tab, which then deletes it.
    if (icon) {
        row->addWidget(icon, 0, Qt::AlignVCenter);
        row->addSpacing(tabIconGap);
    }
    // A tab kept on a workbench outlives a theme change: its label takes the new theme's text
    // colour over the box, whose faded fill shows the new surface.
    row->addWidget(kit::makeThemedLabel(
                       label,
                       [](const kit::ThemeTokens &now) {
                           return now.app.text.labelSmall.withWeight(400).withColor(
                               now.app.scheme.onSurface);
                       },
                       this,
                       true),
                   0,
                   Qt::AlignVCenter);
    row->addSpacing(tabCloseGap);
    auto *close = new kit::TavroloIconButton(kit::icons::close,
                                             kit::IconButtonFrame::Borderless,
                                             {.onPressed =
                                                  [this] {
                                                      // An empty onClose makes the press do nothing. The
                                                      // tab does not hide or delete itself here.
                                                      if (m_options.onClose)
                                                          m_options.onClose();
                                                  },
                                              .iconSize = tabCloseIconSize},
                                             this);
    row->addWidget(close, 0, Qt::AlignVCenter);
}

// The colour the fade is heading for, which can differ from the one on screen until the fade ends.
QColor TavroloExplorerTab::targetBoxColor() const
{
    return m_box->target();
}

bool TavroloExplorerTab::isHovered() const
{
    return m_box->isHovered();
}

void TavroloExplorerTab::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_box->current());
    // Leaves the outer space unpainted: a tab of 100 by 24 gets a box of 96 by 20.
    painter.drawRoundedRect(
        QRectF(rect()).adjusted(tabOuterSpace, tabOuterSpace, -tabOuterSpace, -tabOuterSpace),
        tabRadius,
        tabRadius);
}

} // namespace tavrolo::display_blocks
