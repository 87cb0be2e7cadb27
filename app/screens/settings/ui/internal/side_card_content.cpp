/*
 * Builds the column for a side card's content with the close button already in it, so that
 * whatever the caller adds lands below the button.
 */
#include "screens/settings/ui/internal/side_card_content.h"

#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/tavrolo_icon_button.h"

#include <QVBoxLayout>
#include <QWidget>

namespace tavrolo::settings_ui::internal {

QWidget *
sideCardContent(QVBoxLayout *&column, const QString &closeName, std::function<void()> onClose)
{
    // Made without a parent: the caller has to place it in a card, which then owns it.
    auto *content = new QWidget;
    column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *close = new kit::TavroloIconButton(kit::icons::close,
                                             kit::IconButtonFrame::Borderless,
                                             {.onPressed = std::move(onClose), .iconSize = 16},
                                             content);
    close->setObjectName(closeName);
    // The alignment keeps the button at its own size instead of stretching it across the column.
    column->addWidget(close, 0, Qt::AlignRight);
    return content;
}

} // namespace tavrolo::settings_ui::internal
