#pragma once

#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/overlay/overlay_host.h"

class QVBoxLayout;

namespace tavrolo::kit::dialog_detail {

/// Black at 40 %: the barrier of kit dialogs.
[[nodiscard]] QColor kitBarrierColor();
/// Black at 54 %: the toolkit's barrier of phone dialogs and bottom sheets.
[[nodiscard]] QColor phoneBarrierColor();

/// A surface centred in the host: at least `minWidth` wide (its content may ask for more), at
/// most `maxWidth` and, when given, `maxHeight` high.
[[nodiscard]] std::function<QRect(const PlacementInput &)>
centredPlacement(int minWidth,
                 std::function<int(QSize area)> maxWidth,
                 std::function<int(QSize area)> maxHeight = {});

/// A limit on a surface's size, given the host's size.
using SizeLimit = std::function<int(QSize area)>;

[[nodiscard]] SizeLimit fixedLimit(int length);
[[nodiscard]] SizeLimit fractionOfHeight(double fraction);

/// A sheet across the bottom, as high as its content and at most `maxHeight`.
[[nodiscard]] std::function<QRect(const PlacementInput &)> bottomPlacement(SizeLimit maxHeight);
/// The bottom placement within at most `maxWidth`, centred along the bottom edge.
[[nodiscard]] std::function<QRect(const PlacementInput &)>
centredBottomPlacement(int maxWidth, SizeLimit maxHeight);

/// A view that draws its own frame, centred on the kit's barrier (or the given colour).
[[nodiscard]] SurfaceOptions ownFrameSurface(std::optional<QColor> barrierColor,
                                             bool dismissible = true);

/// The buttons of the actions, aligned to the end; each closes the surface with its value.
[[nodiscard]] QWidget *
makeActionRow(const std::vector<ErasedAction> &actions, bool phone, int spacing, QWidget *parent);

/// The kit's dialog (desktop): title, description, child, actions.
[[nodiscard]] QWidget *makeKitDialog(const DialogRequest &request, bool alertForm);

/// The phone's alert and content dialogs.
[[nodiscard]] QWidget *makePhoneAlert(const DialogRequest &request);
[[nodiscard]] QWidget *makePhoneContent(const DialogRequest &request);

/// The phone's bottom sheet: handle, title and the child.
[[nodiscard]] QWidget *makeBottomSheet(QWidget *child, const QString &title);

/// A flat text button of the phone dialogs, red when destructive.
[[nodiscard]] QWidget *makePhoneTextButton(const QString &label,
                                           bool destructive,
                                           std::function<void()> onPressed,
                                           QWidget *parent);

} // namespace tavrolo::kit::dialog_detail
