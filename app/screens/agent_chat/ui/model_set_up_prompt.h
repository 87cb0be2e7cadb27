#pragma once

#include "runtime/runtime_fwd.h"

#include <QString>
#include <QWidget>

namespace tavrolo::agent_chat {

/// "The assistant needs a model…": the line a chat surface shows while no model can answer.
[[nodiscard]] QString assistantNeedsModelText();

/// In place of a chat while no model can answer: the line that the assistant needs a model and
/// "Set up a model", which opens Settings → AI on the provider form. The button is offered only
/// while that screen is registered.
class ModelSetUpPrompt final : public QWidget
{
    Q_OBJECT

public:
    /// Centred: the chat page's column with its icon; a row: the composers' single line.
    enum class Shape { centred, row };

    /// The screen is the one registered in `registry`.
    ModelSetUpPrompt(Shape shape, runtime::ServiceRegistry &registry, QWidget *parent = nullptr);

private:
    void openSettings();

    runtime::ServiceRegistry &m_registry;
};

} // namespace tavrolo::agent_chat
