/*
 * Turns a request for a modal surface into a widget plus its barrier and placement, and hands both
 * to the overlay host of the context's window. The templates in the header erase the value type
 * into a DialogRequest. openDialog picks a presentation from the host's width and the request,
 * buildDialogSurface makes the matching widget, and the outcome the host returns is what those
 * templates await. openBuilder serves content that comes from a callback and joins the same path
 * for a bottom sheet. The confirm calls are two-button alerts on top of it.
 */
#include "ui_kit/kit/dialog/tavrolo_dialog.h"

#include "ui_kit/kit/dialog/dialog_frames.h"
#include "ui_kit/kit/dialog/dialog_rules.h"
#include "ui_kit/kit/dialog/page_sheet.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::kit {

namespace dialog_detail {

namespace {
constexpr int defaultKitMaxWidth = 800;
constexpr int kitAlertWidth = 440;
constexpr int phoneAlertMaxWidth = 560;

// Each case pairs a surface with its barrier colour, dismissal and placement. The request is
// passed by reference and must outlive the call only; its optional values are read here, with kit
// or phone defaults where they are empty.
std::pair<QWidget *, SurfaceOptions> buildDialogSurface(DialogPresentation presentation,
                                                        DialogRequest &request)
{
    const bool dismissible = request.barrierDismissible;
    switch (presentation) {
    case DialogPresentation::KitAlert:
        return {makeKitDialog(request, true),
                {request.barrierColor.value_or(kitBarrierColor()),
                 dismissible,
                 {},
                 centredPlacement(kitAlertWidth, fixedLimit(kitAlertWidth))}};
    case DialogPresentation::KitContent: {
        // The cast drops a fraction, so a maxWidth of 512.7 limits the dialog to 512; without one
        // the limit is 800.
        const int maxWidth = static_cast<int>(request.maxWidth.value_or(defaultKitMaxWidth));
        return {makeKitDialog(request, false),
                {request.barrierColor.value_or(kitBarrierColor()),
                 dismissible,
                 {},
                 centredPlacement(kitAlertWidth, fixedLimit(maxWidth))}};
    }
    case DialogPresentation::PlainDesktop:
        // A name the caller gave the child is kept, so a lookup by that name still works. The
        // child must not be null here, which openDialog sees to.
        request.child->setObjectName(request.child->objectName().isEmpty()
                                         ? QStringLiteral("dialog-plain")
                                         : request.child->objectName());
        return {request.child, ownFrameSurface(request.barrierColor, dismissible)};
    case DialogPresentation::PhoneAlert:
        return {makePhoneAlert(request),
                {request.barrierColor.value_or(phoneBarrierColor()),
                 dismissible,
                 {},
                 centredPlacement(phoneAlertMaxWidth, fixedLimit(phoneAlertMaxWidth))}};
    case DialogPresentation::PhoneContent: {
        // The -1 stands for no height given, so a missing, zero or negative maxHeight takes the
        // 0.8 share of the height, while 500 becomes a fixed limit.
        const double maxHeight = request.maxHeight.value_or(-1.0);
        auto heightLimit =
            maxHeight > 0 ? fixedLimit(static_cast<int>(maxHeight)) : fractionOfHeight(0.8);
        return {makePhoneContent(request),
                {request.barrierColor.value_or(phoneBarrierColor()),
                 dismissible,
                 {},
                 centredPlacement(
                     280,
                     [](QSize area) { return static_cast<int>(area.width() * 0.9); },
                     std::move(heightLimit))}};
    }
    // The one case that leaves the switch; the others return, so the code below serves the bottom
    // sheet alone.
    case DialogPresentation::PhoneBottomSheet:
        break;
    }
    // The bottom sheet always closes on an outside tap and keeps the toolkit's barrier.
    auto maxHeight = request.maxHeight ? fixedLimit(static_cast<int>(*request.maxHeight))
                                       : fractionOfHeight(0.8);
    return {makeBottomSheet(request.child, request.title),
            {phoneBarrierColor(), true, {}, bottomPlacement(std::move(maxHeight))}};
}
} // namespace

std::shared_ptr<SurfaceOutcome> openDialog(QWidget *context, DialogRequest request)
{
    auto *host = OverlayHost::of(context);
    // An empty list of actions still counts as an alert, since has_value() looks at the optional
    // and not at the list. A child rules the alert form out even when actions are given.
    const bool alertForm = request.actions.has_value() && request.child == nullptr;
    const auto presentation = chooseDialogPresentation({static_cast<double>(host->width()),
                                                        alertForm,
                                                        request.useBottomSheet,
                                                        request.useKitDialog});
    // Must come before buildDialogSurface, whose plain case names the child through its pointer.
    // An empty widget stands in for the missing content.
    if (presentation == DialogPresentation::PlainDesktop && !request.child)
        request.child = new QWidget();
    auto [surface, options] = buildDialogSurface(presentation, request);
    return host->open(surface, std::move(options));
}

std::shared_ptr<SurfaceOutcome> openBuilder(QWidget *context,
                                            const SurfaceBuilder &builder,
                                            const QString &title,
                                            bool usePageSheet)
{
    auto *host = OverlayHost::of(context);
    // On the desktop the builder runs at once and its widget is the whole surface; title and
    // usePageSheet have no effect at this width.
    if (!isPhone(host->width())) {
        return host->open(builder(), ownFrameSurface(std::nullopt));
    }
    if (usePageSheet) {
        // The builder is captured by copy, so the wrapper stays valid if it is called after the
        // caller's reference has ended.
        const auto padded = [builder] {
            auto *body = new QWidget();
            auto *layout = new QVBoxLayout(body);
            // Padding at the left and right only, so the content meets the sheet's edges above and
            // below.
            layout->setContentsMargins(16, 0, 16, 0);
            layout->addWidget(builder());
            return body;
        };
        return openPageSheet(context, padded, {.title = title});
    }
    // No actions are set, so openDialog does not take this for an alert, even if the builder
    // returns null.
    DialogRequest request;
    request.child = builder();
    request.title = title;
    request.useBottomSheet = true;
    return openDialog(context, std::move(request));
}

} // namespace dialog_detail

bool TavroloDialog::useNativePresentation(QWidget *context)
{
    return isPhone(OverlayHost::of(context)->width());
}

QCoro::Task<std::optional<bool>> TavroloDialog::confirm(QWidget *context,
                                                        const QString &title,
                                                        const QString &message,
                                                        const QString &confirmText,
                                                        const QString &cancelText)
{
    using Style = TavroloDialogActionStyle;
    // Cancel resolves with false and a dismissal with no value. An optional holding false is
    // itself true in a condition, so callers must test the value, as in `result == true`.
    return alert<bool>(context,
                       title,
                       message,
                       {{cancelText, false, Style::Cancel}, {confirmText, true, Style::Primary}});
}

QCoro::Task<std::optional<bool>> TavroloDialog::confirmDestructive(QWidget *context,
                                                                   const QString &title,
                                                                   const QString &message,
                                                                   const QString &deleteText,
                                                                   const QString &cancelText)
{
    using Style = TavroloDialogActionStyle;
    // The same three results as confirm: true for the delete button, false for cancel, none for a
    // dismissal. Only the style of the accepting button differs.
    return alert<bool>(
        context,
        title,
        message,
        {{cancelText, false, Style::Cancel}, {deleteText, true, Style::Destructive}});
}

QWidget *TavroloDialog::pageSheetTrailingConfirm(std::function<void()> onPressed)
{
    // Created without a parent, so the receiver must put it into a widget tree or delete it. The
    // label colour is read from the theme at this moment.
    auto *button = new TavroloIconButton(
        icons::check,
        IconButtonFrame::Borderless,
        {.onPressed = std::move(onPressed),
         .iconSize = 16.0,
         .color = pageSheetColors(ThemeService::current().brightness()).label});
    button->setObjectName(QStringLiteral("sheet-confirm"));
    return button;
}

} // namespace tavrolo::kit
