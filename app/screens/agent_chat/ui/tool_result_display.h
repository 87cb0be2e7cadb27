#pragma once

#include "features/agent_chat/chat_message.h"

#include <QWidget>

#include <optional>

class QBoxLayout;

namespace tavrolo::agent_chat {

class PlainTextLine;

/// One compact line per tool the assistant ran: a success or failure mark, the tool's name, a
/// short summary and, for query tools, the validation warning count. Two toggles open the call
/// details and, for SQL tools that report their query, the query details; the panels' texts
/// are formatted only when a panel first opens.
class ToolResultDisplay final : public QWidget
{
    Q_OBJECT

public:
    explicit ToolResultDisplay(AgentToolResult result, QWidget *parent = nullptr);

    void toggleDetails();
    void toggleQueryDetails();

    [[nodiscard]] bool detailsOpen() const { return m_detailsOpen; }

    [[nodiscard]] bool queryDetailsOpen() const { return m_queryDetailsOpen; }

    [[nodiscard]] bool hasQueryToggle() const { return m_queryToggleOpen != nullptr; }

    /// The summary after the name; none when the line shows none.
    [[nodiscard]] const std::optional<QString> &summary() const { return m_summary; }

    /// The warnings shown on the line; 0 when none.
    [[nodiscard]] int shownWarningCount() const { return m_warnings; }

    /// 0.55 while both panels are closed, 1 while either is open.
    [[nodiscard]] double textOpacity() const;

    /// The panels, null until first opened.
    [[nodiscard]] QWidget *detailsPanel() const { return m_details; }

    [[nodiscard]] QWidget *queryPanel() const { return m_queryPanel; }

private:
    void sync();
    [[nodiscard]] QWidget *buildDetails() const;
    [[nodiscard]] QWidget *buildQueryDetails() const;

    AgentToolResult m_result;
    std::optional<QString> m_summary;
    int m_warnings = 0;
    bool m_detailsOpen = false;
    bool m_queryDetailsOpen = false;
    QBoxLayout *m_column;
    QWidget *m_statusOpen;
    QWidget *m_statusClosed;
    PlainTextLine *m_name;
    PlainTextLine *m_summaryLine = nullptr;
    QWidget *m_detailsToggleOpen;
    QWidget *m_detailsToggleClosed;
    QWidget *m_queryToggleOpen = nullptr;
    QWidget *m_queryToggleClosed = nullptr;
    QWidget *m_details = nullptr;
    QWidget *m_queryPanel = nullptr;
};

} // namespace tavrolo::agent_chat
