#pragma once

#include <QString>

class QWidget;

namespace tavrolo::agent_chat {

/// Puts the text on the clipboard and says so in a success toast of the context's window, its
/// title above its message.
void copyWithNotice(QWidget *context,
                    const QString &text,
                    const QString &title,
                    const QString &message);

} // namespace tavrolo::agent_chat
