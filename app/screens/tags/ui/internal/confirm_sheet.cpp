/*
 * Lays out the content of a phone sheet as a scrolling page and shows a page sheet whose header
 * carries the confirm action.
 */
#include "screens/tags/ui/internal/confirm_sheet.h"

#include "ui_kit/kit/blocks/display_blocks.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::tags_ui::internal {

// The area comes back without a parent, so the caller has to place it. `make` runs once, before
// the return.
QWidget *scrolledSheetPage(const std::function<QWidget *(QWidget *page)> &make)
{
    auto *area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 8, 16, 16);
    column->addWidget(kit::tavroloTabletWidthConstraint(make(page), 500), 0, Qt::AlignTop);
    column->addStretch(1);
    area->setWidget(page);
    area->viewport()->setAutoFillBackground(false);
    return area;
}

QCoro::Task<void> showConfirmSheet(QWidget *context,
                                   kit::SurfaceBuilder builder,
                                   QString title,
                                   std::function<void()> onConfirm)
{
    kit::PageSheetOptions options{
        .title = std::move(title),
        .trailing = [onConfirm] { return kit::TavroloDialog::pageSheetTrailingConfirm(onConfirm); },
        .showCloseButton = false,
        .headerAtEveryWidth = true};
    auto shown = kit::TavroloDialog::showPageSheet<bool>(context, builder, std::move(options));
    // The bool the sheet closes with is dropped.
    co_await std::move(shown);
}

} // namespace tavrolo::tags_ui::internal
