/*
 * Builds the phone's action sheet: a card of full-width rows with separators between them, and
 * below it a second card with Cancel. The entries come flattened from actionSheetEntries, so the
 * rows have no submenu handling. A release inside a row goes to pick, which closes the surface and
 * then runs the row's action. The theme's brightness is read while the sheet is built, and the
 * rows keep the colours they got then.
 */
#include "ui_kit/kit/dividers.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/menu/menu_panels.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace tavrolo::kit::menu_detail {

namespace {
constexpr int actionRowHeight = 56;

struct ActionSheetColors
{
    QColor group, separator, action, cancel;
};

// fromRgba reads the top byte as alpha, so the separators are translucent (0x5C is 92 of 255,
// about 36%), while fromRgb gives opaque action colours.
ActionSheetColors actionSheetColors(Brightness brightness)
{
    if (brightness == Brightness::Dark)
        return {QColor::fromRgba(0xFF2C2C2E),
                QColor::fromRgba(0x5C545458),
                QColor::fromRgb(0x0A84FF),
                QColor::fromRgba(0xFF2C2C2E)};
    return {QColor::fromRgba(0xFFF2F2F7),
            QColor::fromRgba(0x493C3C43),
            QColor::fromRgb(0x007AFF),
            QColor(Qt::white)};
}

/// A full-width action: icon, 8, label and the trailing view; a press closes the sheet first.
class ActionSheetRow final : public QWidget
{
public:
    ActionSheetRow(const TavroloMenuItem &item, const ActionSheetColors &colors, QWidget *parent)
        : QWidget(parent)
        , m_icon(item.icon)
        , m_action(item.action)
    {
        setObjectName(QStringLiteral("menu-action"));
        setAccessibleName(item.label);
        setFixedHeight(actionRowHeight);
        // Without its own colour the icon takes the label's, so it shows on a light sheet too.
        m_iconColor = item.iconColor.value_or(
            ThemeService::current().brightness() == Brightness::Dark ? QColor(Qt::white)
                                                                     : colors.action);
        auto *layout = new QHBoxLayout(this);
        // The icon is painted rather than laid out, so the left margin keeps its room: 16 + 20 + 8
        // = 44 with an icon, 16 without.
        layout->setContentsMargins(item.icon.isNull() ? 16 : 16 + 20 + 8, 0, 16, 0);
        layout->addWidget(
            makeStyledLabel(
                item.label,
                TextStyle{.pixelSize = 18, .color = item.textColor.value_or(colors.action)},
                this,
                true),
            1);
        if (item.trailing)
            layout->addWidget(item.trailing());
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintIcon(painter, m_icon, QRectF(16, 0, 20, height()), 20, m_iconColor);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A press dragged off the row before the release does nothing. pick may destroy this row,
        // so no member may be used after it.
        if (rect().contains(event->position().toPoint()))
            pick(this, m_action);
    }

private:
    Icon m_icon;
    QColor m_iconColor;
    std::function<void()> m_action;
};

} // namespace

// The sheet is returned without a parent, for the caller to hand to the overlay. Rows copy what
// they need from the entries, so the local list may go when this returns. An empty list leaves
// Cancel as the one row.
QWidget *makeActionSheet(const std::vector<TavroloMenuItem> &items)
{
    const ActionSheetColors colors = actionSheetColors(ThemeService::current().brightness());
    auto *sheet = new QWidget();
    sheet->setObjectName(QStringLiteral("menu-action-sheet"));
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(8, 8, 8, 16);
    column->setSpacing(8);
    auto *group = new SurfaceCard({colors.group, Qt::transparent, 14.0, false}, sheet);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    groupLayout->setSpacing(0);
    const auto entries = actionSheetEntries(items);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Separators go between rows: three entries get two.
        if (i > 0)
            groupLayout->addWidget(makeFilledDivider(colors.separator, group));
        groupLayout->addWidget(new ActionSheetRow(entries[i], colors, group));
    }
    column->addWidget(group);
    auto *cancel = new SurfaceCard({colors.cancel, Qt::transparent, 14.0, false}, sheet);
    auto *cancelLayout = new QHBoxLayout(cancel);
    cancelLayout->setContentsMargins(0, 0, 0, 0);
    // The item has no action, so pick just closes the sheet. The object name set below tells this
    // row apart from the entries, which keep "menu-action".
    auto *cancelButton =
        new ActionSheetRow(TavroloMenuItem{.label = QStringLiteral("Cancel")}, colors, cancel);
    cancelButton->setObjectName(QStringLiteral("menu-action-cancel"));
    cancelLayout->addWidget(cancelButton);
    column->addWidget(cancel);
    return sheet;
}

} // namespace tavrolo::kit::menu_detail
