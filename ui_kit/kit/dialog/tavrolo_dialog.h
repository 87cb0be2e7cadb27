#pragma once

#include "ui_kit/kit/overlay/surface_outcome.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace tavrolo::kit {

enum class TavroloDialogActionStyle { Cancel, Primary, Destructive };

/// One button of an alert or a content dialog; pressing it closes the dialog with `value`.
template<typename T>
struct TavroloDialogAction
{
    QString label;
    std::optional<T> value{};
    TavroloDialogActionStyle style = TavroloDialogActionStyle::Primary;
};

template<typename T>
struct TavroloDialogOptions
{
    QString title{};
    QString message{};
    std::optional<std::vector<TavroloDialogAction<T>>> actions{};
    std::optional<double> maxWidth{};  ///< desktop only; 800 by default
    std::optional<double> maxHeight{}; ///< phones only; 80 % of the window by default
    bool barrierDismissible = true;
    std::optional<QColor> barrierColor{};
    bool useBottomSheet = false; ///< phones only
    bool useKitDialog = true;    ///< desktop only
};

struct PageSheetOptions
{
    QString title{};
    std::function<QWidget *()> leading{};
    std::function<QWidget *()> trailing{};
    bool showHandle = true;
    bool showCloseButton = true;
    double initialHeightRatio = 0.92;
    double minHeightRatio = 0.5;
    double maxHeightRatio = 0.92;
    std::optional<QColor> barrierColor{};
    /// The sheet with its header also from 600 up, where the builder's view is otherwise shown
    /// alone: for a confirm action that lives in the header.
    bool headerAtEveryWidth = false;
};

/// Builds a surface's content; it closes the surface with OverlayHost::finish(widget, value).
using SurfaceBuilder = std::function<QWidget *()>;

namespace dialog_detail {
struct ErasedAction
{
    QString label;
    std::any value;
    TavroloDialogActionStyle style;
};

struct DialogRequest
{
    QWidget *child = nullptr; ///< none: the alert form when actions are given
    QString title, message;
    std::optional<std::vector<ErasedAction>> actions;
    std::optional<double> maxWidth, maxHeight;
    bool barrierDismissible = true;
    std::optional<QColor> barrierColor;
    bool useBottomSheet = false;
    bool useKitDialog = true;
};

std::shared_ptr<SurfaceOutcome> openDialog(QWidget *context, DialogRequest request);
std::shared_ptr<SurfaceOutcome> openBuilder(QWidget *context,
                                            const SurfaceBuilder &builder,
                                            const QString &title,
                                            bool usePageSheet);
std::shared_ptr<SurfaceOutcome>
openPageSheet(QWidget *context, const SurfaceBuilder &builder, PageSheetOptions options);
/// Both pickers resolve with the index of the picked row.
std::shared_ptr<SurfaceOutcome> openListPicker(QWidget *context,
                                               const QString &title,
                                               std::vector<QWidget *> rows,
                                               std::optional<int> selected);
std::shared_ptr<SurfaceOutcome> openLabelPicker(QWidget *context,
                                                const QString &title,
                                                const QStringList &labels,
                                                std::optional<int> selected);
std::shared_ptr<SurfaceOutcome> openNumberPicker(QWidget *context,
                                                 int initial,
                                                 int minimum,
                                                 int maximum,
                                                 const QString &title,
                                                 const QString &suffix);

template<typename T>
QCoro::Task<std::optional<T>> awaitValue(std::shared_ptr<SurfaceOutcome> outcome)
{
    const std::any value = co_await awaitOutcome(std::move(outcome));
    if (const T *typed = std::any_cast<T>(&value))
        co_return *typed;
    co_return std::nullopt;
}

template<typename T>
QCoro::Task<std::optional<T>> awaitItem(std::shared_ptr<SurfaceOutcome> outcome,
                                        std::vector<T> items)
{
    const std::any value = co_await awaitOutcome(std::move(outcome));
    const int *index = std::any_cast<int>(&value);
    if (!index || *index < 0 || *index >= static_cast<int>(items.size()))
        co_return std::nullopt;
    co_return items[static_cast<std::size_t>(*index)];
}

template<typename T>
std::optional<int> indexOf(const std::vector<T> &items, const std::optional<T> &selected)
{
    if (!selected)
        return std::nullopt;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] == *selected)
            return static_cast<int>(i);
    }
    return std::nullopt;
}
} // namespace dialog_detail

/// The one way screens open modal surfaces. Each call opens its surface at once, in the overlay
/// of the context's window: a kit dialog on the desktop, a phone form below 600 logical pixels.
/// The task resolves with the chosen value, or with none when the surface is dismissed (barrier,
/// Escape, close button, drag down) or its window closes. Surfaces are named for tests
/// ("dialog-kit", "dialog-phone", "sheet-page", "picker-number", ...), and so are the action
/// buttons ("dialog-cancel", "dialog-confirm", "dialog-destructive").
class TavroloDialog final
{
public:
    /// Whether the context's window takes the phone forms.
    [[nodiscard]] static bool useNativePresentation(QWidget *context);

    /// `child` null with actions given: the alert form. The host takes the child.
    template<typename T>
    static QCoro::Task<std::optional<T>>
    show(QWidget *context, QWidget *child, TavroloDialogOptions<T> options)
    {
        dialog_detail::DialogRequest request{child,
                                             options.title,
                                             options.message,
                                             std::nullopt,
                                             options.maxWidth,
                                             options.maxHeight,
                                             options.barrierDismissible,
                                             options.barrierColor,
                                             options.useBottomSheet,
                                             options.useKitDialog};
        if (options.actions) {
            request.actions.emplace();
            for (const auto &action : *options.actions)
                request.actions->push_back({action.label,
                                            action.value ? std::any(*action.value) : std::any(),
                                            action.style});
        }
        return dialog_detail::awaitValue<T>(dialog_detail::openDialog(context, std::move(request)));
    }

    template<typename T>
    static QCoro::Task<std::optional<T>> alert(QWidget *context,
                                               const QString &title,
                                               const QString &message,
                                               std::vector<TavroloDialogAction<T>> actions,
                                               bool barrierDismissible = true)
    {
        return show<T>(context,
                       nullptr,
                       {.title = title,
                        .message = message,
                        .actions = std::move(actions),
                        .barrierDismissible = barrierDismissible});
    }

    static QCoro::Task<std::optional<bool>>
    confirm(QWidget *context,
            const QString &title,
            const QString &message,
            const QString &confirmText,
            const QString &cancelText = QStringLiteral("Cancel"));

    static QCoro::Task<std::optional<bool>>
    confirmDestructive(QWidget *context,
                       const QString &title,
                       const QString &message,
                       const QString &deleteText = QStringLiteral("Delete"),
                       const QString &cancelText = QStringLiteral("Cancel"));

    /// The builder draws its own frame on the desktop; on phones it is shown in a bottom sheet,
    /// or in a page sheet (scrolled, padded 16) with `usePageSheet`.
    template<typename T>
    static QCoro::Task<std::optional<T>> showBuilder(QWidget *context,
                                                     const SurfaceBuilder &builder,
                                                     const QString &title = {},
                                                     bool usePageSheet = false)
    {
        return dialog_detail::awaitValue<T>(
            dialog_detail::openBuilder(context, builder, title, usePageSheet));
    }

    /// On phones a draggable sheet with a header; on the desktop the builder's view alone.
    template<typename T>
    static QCoro::Task<std::optional<T>>
    showPageSheet(QWidget *context, const SurfaceBuilder &builder, PageSheetOptions options = {})
    {
        return dialog_detail::awaitValue<T>(
            dialog_detail::openPageSheet(context, builder, std::move(options)));
    }

    /// The check button that confirms a page sheet opened without its close button, in the
    /// sheet's label colour (white on dark; black on light, where white would not show).
    [[nodiscard]] static QWidget *pageSheetTrailingConfirm(std::function<void()> onPressed);

    /// A list dialog whose rows `itemBuilder` draws; the selected item carries a check mark.
    template<typename T>
    static QCoro::Task<std::optional<T>>
    showPicker(QWidget *context,
               const QString &title,
               std::vector<T> items,
               std::optional<T> selected,
               const std::function<QWidget *(const T &)> &itemBuilder)
    {
        std::vector<QWidget *> rows;
        for (const auto &item : items)
            rows.push_back(itemBuilder(item));
        auto outcome = dialog_detail::openListPicker(
            context, title, std::move(rows), dialog_detail::indexOf(items, selected));
        return dialog_detail::awaitItem<T>(std::move(outcome), std::move(items));
    }

    /// A bottom sheet of text rows, at most 60 % of the window high.
    template<typename T>
    static QCoro::Task<std::optional<T>>
    showPickerWithLabel(QWidget *context,
                        const QString &title,
                        std::vector<T> items,
                        std::optional<T> selected,
                        const std::function<QString(const T &)> &labelOf)
    {
        QStringList labels;
        for (const auto &item : items)
            labels << labelOf(item);
        auto outcome = dialog_detail::openLabelPicker(
            context, title, labels, dialog_detail::indexOf(items, selected));
        return dialog_detail::awaitItem<T>(std::move(outcome), std::move(items));
    }

    /// A whole number within [minimum, maximum]; reversed bounds are swapped, with a warning.
    static QCoro::Task<std::optional<int>> showNumberPicker(QWidget *context,
                                                            int initial,
                                                            int minimum,
                                                            int maximum,
                                                            const QString &title,
                                                            const QString &suffix = {});
};

} // namespace tavrolo::kit
