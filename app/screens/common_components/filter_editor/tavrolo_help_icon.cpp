/*
 * Paints an info icon and, when it is clicked, shows its help text in one of two ways. The width
 * of the top-level window is read afresh each time, so one threshold decides both the icon's size
 * and whether a dialog or a tooltip opens. The dialog runs as a detached task, while the tooltip
 * is a small widget handed to the overlay host, which places it under the icon and closes it
 * again.
 */
#include "screens/common_components/filter_editor/tavrolo_help_icon.h"

#include "common/ui_util.h"
#include "runtime/tasks.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/placement.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit_core/kit_texts.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace tavrolo::filter_editor {

namespace {

constexpr int helpIconSpacing = 8;

// A tap anywhere on the tooltip closes it.
class HelpTooltip final : public QWidget
{
public:
    explicit HelpTooltip(const QString &text)
    {
        // The fill comes from the theme's tooltip colours, as do the label's colour and font
        // below. They are read once here, which means that an open tooltip keeps the theme it was
        // created with.
        auto *card =
            new kit::SurfaceCard({.fill = kit::ThemeService::current().app.tooltip.background,
                                  .border = Qt::transparent,
                                  .radius = 6.0,
                                  .topCornersOnly = false});
        auto *outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(card);
        auto *label = new QLabel(text, card);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, kit::ThemeService::current().app.tooltip.text.color);
        label->setPalette(palette);
        label->setFont(kit::ThemeService::current().app.tooltip.text.font());
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(10, 8, 10, 8);
        column->addWidget(label);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Closing goes through the host that opened the tooltip, so the overlay entry ends together
    // with the widget.
    void mouseReleaseEvent(QMouseEvent *) override { kit::OverlayHost::finish(this); }
};

} // namespace

HelpPresentation helpPresentationFor(double windowWidth)
{
    return common::isMobileSize(windowWidth) ? HelpPresentation::Dialog : HelpPresentation::Tooltip;
}

TavroloHelpIcon::TavroloHelpIcon(QString helpText, QWidget *parent)
    : QWidget(parent)
    , m_helpText(std::move(helpText))
{
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(kit_core::kitText(u"Help", u"Ohje"));
}

double TavroloHelpIcon::iconSize() const
{
    // Uses the same decision as showHelp(), so the larger icon goes with the dialog and the
    // smaller one with the tooltip.
    return helpPresentationFor(window()->width()) == HelpPresentation::Dialog ? 24.0 : 16.0;
}

QSize TavroloHelpIcon::sizeHint() const
{
    const int size = int(iconSize());
    // The spacing is added to the width only: 24 + 8 gives 32 x 24 on narrow windows, 16 + 8 gives
    // 24 x 16 on wide ones.
    return {size + helpIconSpacing, size};
}

void TavroloHelpIcon::showHelp()
{
    if (helpPresentationFor(window()->width()) == HelpPresentation::Tooltip) {
        showTooltip();
        return;
    }
    // The click handler cannot await the dialog, so its task is detached. The Close action carries
    // no value, since nothing here uses the dialog's result.
    runtime::fireAndForget(
        kit::TavroloDialog::alert<bool>(this,
                                        kit_core::kitText(u"Help", u"Ohje"),
                                        m_helpText,
                                        {{.label = kit_core::kitText(u"Close", u"Sulje"),
                                          .value = std::nullopt,
                                          .style = kit::TavroloDialogActionStyle::Cancel}}),
        QStringLiteral("help dialog"));
}

void TavroloHelpIcon::showTooltip()
{
    kit::OverlayHost *host = kit::OverlayHost::of(this);
    auto *tooltip = new HelpTooltip(m_helpText);
    // A guarded pointer, because the overlay can stay open after the icon is deleted; it then
    // reads as null instead of dangling.
    const QPointer<QWidget> anchor(this);
    host->open(tooltip,
               {.barrierColor = Qt::transparent,
                .dismissible = true,
                .group = {},
                .place =
                    [](const kit::PlacementInput &input) {
                        // Without an anchor rectangle the placement falls back to an empty one, so
                        // the tooltip is still given a position.
                        return kit::placeUnderAnchor(
                            input.anchor.value_or(QRect()), input.surfaceHint, input.area);
                    },
                .anchor = anchor});
}

void TavroloHelpIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double size = iconSize();
    // The spacing lies to the left of the icon, which sets it off from whatever precedes it.
    // Vertically the icon is centred: a height of 30 and a size of 16 put its top at 7.
    const QRectF box(helpIconSpacing, (height() - size) / 2.0, size, size);
    kit::paintIcon(
        painter, kit::icons::info, box, size, kit::ThemeService::current().app.scheme.onSurface);
}

void TavroloHelpIcon::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that was pressed even when the pointer has left it, so
    // dragging off the icon cancels the click.
    if (rect().contains(event->position().toPoint()))
        showHelp();
}

} // namespace tavrolo::filter_editor
