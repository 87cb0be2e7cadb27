/*
 * Builds the frames of dialogs and sheets, and the functions that place them on the screen. The
 * make functions turn a DialogRequest into a SurfaceCard with a column of title, message or child,
 * and actions, in a kit look and a phone look; colours come from the theme that is current at that
 * moment. The placement functions return closures that work out a rectangle from the area and the
 * surface's size hint when they are called. A pressed action ends its dialog through
 * OverlayHost::finish with the action's value.
 */
#include "ui_kit/kit/dialog/dialog_frames.h"

#include "ui_kit/kit/overlay/modal_barrier.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_accessors.h"
#include "ui_kit/kit/theme_service.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrolo::kit::dialog_detail {

namespace {
const ThemeTokens &theme()
{
    return ThemeService::current();
}

QString actionObjectName(TavroloDialogActionStyle style)
{
    switch (style) {
    case TavroloDialogActionStyle::Cancel:
        return QStringLiteral("dialog-cancel");
    case TavroloDialogActionStyle::Destructive:
        return QStringLiteral("dialog-destructive");
    // Leaves the switch, so that the return below also serves a value that matches no case.
    case TavroloDialogActionStyle::Primary:
        break;
    }
    return QStringLiteral("dialog-confirm");
}

// onPressed is moved in three places, but each call takes just one of these paths.
QWidget *makeKitButton(const ErasedAction &action, std::function<void()> onPressed, QWidget *parent)
{
    switch (action.style) {
    case TavroloDialogActionStyle::Cancel:
        return new TavroloOutlinedButton(action.label, std::move(onPressed), parent);
    case TavroloDialogActionStyle::Destructive: {
        auto *button = new TavroloButtonDestructive(action.label, std::move(onPressed), {}, parent);
        // In a dialog's row the button takes its own width, beside the others.
        button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        return button;
    }
    case TavroloDialogActionStyle::Primary:
        break;
    }
    return new TavroloButton(action.label, {.onPressed = std::move(onPressed)}, parent);
}

// The width has to be settled first: wrapped text grows taller as it gets narrower. A missing
// surface, or one whose height does not depend on its width, uses the hint.
int heightFor(const QWidget *surface, int width, QSize hint)
{
    return surface && surface->hasHeightForWidth() ? surface->heightForWidth(width) : hint.height();
}

QVBoxLayout *columnOf(QWidget *surface, QMargins margins, int spacing)
{
    auto *column = new QVBoxLayout(surface);
    column->setContentsMargins(margins);
    column->setSpacing(spacing);
    return column;
}
} // namespace

QColor kitBarrierColor()
{
    return barrierColor(dialogBarrierAlpha);
}

QColor phoneBarrierColor()
{
    // Black at alpha 138 of 255, about 54% opaque.
    return {0, 0, 0, 138};
}

// Both limits are functions of the area, evaluated at each placement. maxWidth must hold a
// function, while an empty maxHeight means no limit on the height.
std::function<QRect(const PlacementInput &)> centredPlacement(int minWidth,
                                                              std::function<int(QSize)> maxWidth,
                                                              std::function<int(QSize)> maxHeight)
{
    return [minWidth, maxWidth = std::move(maxWidth), maxHeight = std::move(maxHeight)](
               const PlacementInput &input) {
        constexpr int margin = 24;
        const int widest = std::min(maxWidth(input.area), input.area.width() - 2 * margin);
        // The upper limit beats minWidth. With a minimum of 280 and a hint of 200, an area 400
        // wide gives 280, but an area 300 wide leaves 300 - 48 = 252.
        const int width = std::min(std::max(minWidth, input.surfaceHint.width()), widest);
        int height = heightFor(input.surface, width, input.surfaceHint);
        if (maxHeight)
            height = std::min(height, maxHeight(input.area));
        return placeCentred({width, height}, input.area, margin);
    };
}

SizeLimit fixedLimit(int length)
{
    return [length](QSize) { return length; };
}

SizeLimit fractionOfHeight(double fraction)
{
    // The cast cuts off the fraction: half of 801 gives 400.
    return [fraction](QSize area) { return static_cast<int>(area.height() * fraction); };
}

// The surface takes the area's full width, and its height is worked out for that width before the
// limit applies. maxHeight must hold a function here.
std::function<QRect(const PlacementInput &)> bottomPlacement(SizeLimit maxHeight)
{
    return [maxHeight = std::move(maxHeight)](const PlacementInput &input) {
        const int width = input.area.width();
        const int height =
            std::min(heightFor(input.surface, width, input.surfaceHint), maxHeight(input.area));
        return placeAtBottom(width, height, input.area);
    };
}

std::function<QRect(const PlacementInput &)> centredBottomPlacement(int maxWidth,
                                                                    SizeLimit maxHeight)
{
    return
        [maxWidth, atBottom = bottomPlacement(std::move(maxHeight))](const PlacementInput &input) {
            // Works on a copy whose area is narrowed, so that the height is computed for the width
            // the surface will really get.
            auto narrowed = input;
            narrowed.area.setWidth(std::min(maxWidth, input.area.width()));
            QRect box = atBottom(narrowed);
            // The box was placed within the narrowed area, so it is centred again in the full one:
            // 640 wide in an area of 1000 starts at 180. An area no wider than maxWidth gives 0.
            box.moveLeft((input.area.width() - box.width()) / 2);
            return box;
        };
}

// For a surface that brings its own frame: no minimum width, and a width limit so large that only
// the side margins count. With no height limit given, the surface gets the height it asks for.
SurfaceOptions ownFrameSurface(std::optional<QColor> barrierColor, bool dismissible)
{
    return {barrierColor.value_or(kitBarrierColor()),
            dismissible,
            {},
            centredPlacement(0, fixedLimit(QWIDGETSIZE_MAX))};
}

QWidget *makePhoneTextButton(const QString &label,
                             bool destructive,
                             std::function<void()> onPressed,
                             QWidget *parent)
{
    const auto &tokens = theme();
    auto *button = new QPushButton(label, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    const QColor text = destructive ? getRed(tokens.brightness()) : tokens.app.scheme.primary;
    // The hover background is the text's own colour at 8% opacity, so it suits the normal and the
    // destructive button alike.
    QColor hover = text;
    hover.setAlphaF(0.08);
    // HexArgb keeps the alpha in the colour's name. The default form drops it, and the hover
    // background would then be as solid as the text and swallow it.
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent;"
                                         " color: %1; padding: 8px 12px; border-radius: 18px;"
                                         " font-family: Inter; font-size: 14px; font-weight: 500; }"
                                         " QPushButton:hover { background: %2; }")
                              .arg(text.name(QColor::HexArgb), hover.name(QColor::HexArgb)));
    // The button is also the connection's context, so the callback goes away with it.
    QObject::connect(button, &QPushButton::clicked, button, std::move(onPressed));
    return button;
}

QWidget *
makeActionRow(const std::vector<ErasedAction> &actions, bool phone, int spacing, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("dialog-actions"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    // The stretch comes first and takes the spare width, which pushes the buttons to the trailing
    // end in the order of the list.
    layout->addStretch(1);
    for (const auto &action : actions) {
        // The value is copied into the callback, because the list of actions may be gone by the
        // time the button is pressed.
        auto onPressed = [row, value = action.value] { OverlayHost::finish(row, value); };
        QWidget *button =
            phone ? makePhoneTextButton(
                action.label, action.style == TavroloDialogActionStyle::Destructive, onPressed, row)
                  : makeKitButton(action, onPressed, row);
        // The name comes from the style alone, so two actions of one style share it; the kit and
        // phone buttons get the same names.
        button->setObjectName(actionObjectName(action.style));
        layout->addWidget(button);
    }
    return row;
}

// The alert form differs in its object name and in leaving out request.child, which then is not
// adopted and stays with the caller.
QWidget *makeKitDialog(const DialogRequest &request, bool alertForm)
{
    const auto &kit = theme().kit.colors;
    auto *dialog = new SurfaceCard({kit.popover, kit.border, 8.0, false});
    dialog->setObjectName(alertForm ? QStringLiteral("dialog-kit-alert")
                                    : QStringLiteral("dialog-kit"));
    auto *column = columnOf(dialog, {24, 24, 24, 24}, 8);
    if (!request.title.isEmpty())
        column->addWidget(makeStyledLabel(
            request.title,
            TextStyle{.pixelSize = 18, .weight = 600, .color = kit.popoverForeground},
            dialog));
    if (!request.message.isEmpty())
        column->addWidget(makeStyledLabel(
            request.message, TextStyle{.pixelSize = 14, .color = kit.mutedForeground}, dialog));
    if (request.child && !alertForm) {
        column->addSpacing(8);
        // From here the dialog owns the child and deletes it along with itself. The stretch of 1
        // gives the child the spare height.
        request.child->setParent(dialog);
        column->addWidget(request.child, 1);
    }
    // A missing list and an empty one are treated alike: neither the gap nor the row is added.
    if (request.actions && !request.actions->empty()) {
        column->addSpacing(16);
        column->addWidget(makeActionRow(*request.actions, false, 8, dialog));
    }
    return dialog;
}

// Shows only title, message and actions; request.child is not read. The column has no spacing of
// its own, so the gaps are added one by one, and the one above the message goes away with the
// message.
QWidget *makePhoneAlert(const DialogRequest &request)
{
    const auto &app = theme().app;
    auto *dialog = new SurfaceCard({raisedSurfaceColor(), Qt::transparent, 28.0, false});
    dialog->setObjectName(QStringLiteral("dialog-phone-alert"));
    auto *column = columnOf(dialog, {24, 20, 24, 12}, 0);
    if (!request.title.isEmpty())
        column->addWidget(makeStyledLabel(request.title, app.text.titleLarge, dialog));
    if (!request.message.isEmpty()) {
        column->addSpacing(12);
        column->addWidget(makeStyledLabel(request.message, app.text.bodyMedium, dialog));
    }
    column->addSpacing(12);
    // The row is built even without actions and then holds just its stretch.
    column->addWidget(
        makeActionRow(request.actions.value_or(std::vector<ErasedAction>{}), true, 8, dialog));
    return dialog;
}

// The card has no inner margins, so the child reaches its edges; the title and the action row
// carry their own. request.message is not read here.
QWidget *makePhoneContent(const DialogRequest &request)
{
    const auto &app = theme().app;
    auto *dialog = new SurfaceCard({raisedSurfaceColor(), Qt::transparent, 28.0, false});
    dialog->setObjectName(QStringLiteral("dialog-phone"));
    auto *column = columnOf(dialog, {0, 0, 0, 0}, 0);
    if (!request.title.isEmpty()) {
        auto *title = makeStyledLabel(request.title, app.text.titleLarge, dialog);
        title->setContentsMargins(16, 16, 16, 16);
        column->addWidget(title);
    }
    if (request.child) {
        request.child->setParent(dialog);
        column->addWidget(request.child, 1);
    }
    // The divider belongs to the action row, so both are added or left out together.
    if (request.actions) {
        auto *divider = new QFrame(dialog);
        divider->setFixedHeight(1);
        divider->setStyleSheet(
            QStringLiteral("background: %1;").arg(app.scheme.outlineVariant.name(QColor::HexArgb)));
        column->addWidget(divider);
        auto *actions = makeActionRow(*request.actions, true, 8, dialog);
        // These are the row widget's margins; the layout inside it has none, so the buttons sit 8
        // pixels from the edges.
        actions->setContentsMargins(8, 8, 8, 8);
        column->addWidget(actions);
    }
    return dialog;
}

// The sheet has margins at the top and bottom only, so the child spans its full width and the
// title brings its own side margins. Without a title or child the drag handle is still there.
QWidget *makeBottomSheet(QWidget *child, const QString &title)
{
    const auto &app = theme().app;
    auto *sheet = new SurfaceCard({raisedSurfaceColor(), Qt::transparent, 16.0, true});
    sheet->setObjectName(QStringLiteral("sheet-bottom"));
    auto *column = columnOf(sheet, {0, 12, 0, 16}, 0);
    QColor handle = app.scheme.onSurface;
    // Drawn in the text colour at 30% opacity, so the handle follows light and dark themes.
    handle.setAlphaF(0.3);
    column->addWidget(makeDragHandle(handle, sheet));
    column->addSpacing(8);
    if (!title.isEmpty()) {
        auto *label = makeStyledLabel(title, app.text.titleMedium.withWeight(600), sheet);
        label->setContentsMargins(16, 8, 16, 8);
        column->addWidget(label);
    }
    if (child) {
        // The sheet takes ownership of the child, and the stretch gives it the height left below
        // the handle and title.
        child->setParent(sheet);
        column->addWidget(child, 1);
    }
    return sheet;
}

} // namespace tavrolo::kit::dialog_detail
