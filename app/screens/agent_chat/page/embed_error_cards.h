#pragma once

#include <QString>

class QWidget;

namespace tavrolo::agent_chat {

// The cards an embed of the assistant's answer shows in its place when it cannot be drawn;
// the rest of the answer shows all the same. Ids and errors are shown as plain text.

[[nodiscard]] QWidget *createEmbeddedContentError(const QString &message,
                                                  QWidget *parent = nullptr);
[[nodiscard]] QWidget *
createWidgetParseError(const QString &widgetId, const QString &error, QWidget *parent = nullptr);
[[nodiscard]] QWidget *createWidgetNotFoundError(const QString &widgetId,
                                                 QWidget *parent = nullptr);
[[nodiscard]] QWidget *
createErrorWidget(const QString &widgetId, const QString &error, QWidget *parent = nullptr);
[[nodiscard]] QWidget *createQuestionPromptErrorWidget(const QString &promptId,
                                                       const QString &error,
                                                       QWidget *parent = nullptr);

} // namespace tavrolo::agent_chat
