/*
 * Copies the text first and then shows the success notice, which is built from the title and the
 * message and does not repeat the copied text.
 */
#include "screens/agent_chat/ui/copy_with_notice.h"

#include "ui_kit/kit/notice/snackbar_rules.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tavrolo::agent_chat {

void copyWithNotice(QWidget *context,
                    const QString &text,
                    const QString &title,
                    const QString &message)
{
    QGuiApplication::clipboard()->setText(text);
    kit::showTavroloSuccessSnackbar(context, kit::formatTavroloSnackbarMessage(title, message));
}

} // namespace tavrolo::agent_chat
