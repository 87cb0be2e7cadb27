/*
 * Builds two boxes for the planning settings from the shared text labels: a card that pairs a
 * heading with a switch, and a block telling where exported files go. Neither reads or stores a
 * setting; texts, path and switch come from the caller.
 */
#include "screens/planning/ui/internal/planning_settings_parts.h"

#include "screens/planning/ui/internal/planning_dialog_parts.h"
#include "ui_kit/kit/choice/tavrolo_switch.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::planning::internal {

QFrame *switchCard(const QString &heading,
                   const QString &description,
                   kit::TavroloSwitch *toggle,
                   QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    auto *row = new QHBoxLayout;
    row->addWidget(textLabel(heading, 14, true, card), 1);
    // From here the card owns the switch and deletes it with itself, so the caller's pointer is
    // good only as long as the card lives.
    toggle->setParent(card);
    row->addWidget(toggle);
    column->addLayout(row);
    column->addWidget(textLabel(description, 12, false, card));
    // The card's column layout stays open for more: a caller can append detail widgets below the
    // description through layout().
    return card;
}

QWidget *fitExportDetailsBox(const QString &exportPath, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *details = new QVBoxLayout(box);
    details->setContentsMargins(0, 6, 0, 0);
    details->setSpacing(2);
    QLabel *folder =
        textLabel(exportPath.isEmpty() ? QStringLiteral("Export path not available") : exportPath,
                  12,
                  true,
                  box);
    folder->setObjectName(QStringLiteral("planning-settings-export-path"));
    // Lets the user mark the path with the mouse and copy it.
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    details->addWidget(folder);
    details->addWidget(textLabel(QStringLiteral("Copy the files to the watch's "
                                                "GARMIN/NewFiles folder over USB."),
                                 12,
                                 false,
                                 box));
    return box;
}

} // namespace tavrolo::planning::internal
