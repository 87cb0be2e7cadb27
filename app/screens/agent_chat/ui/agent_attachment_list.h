#pragma once

#include "features/agent_chat/agent_attachment.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <set>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace tavrolo::kit {
class TavroloDataTickCheckbox;
}

namespace tavrolo::agent_chat {

class TapSurface;

/// What the picker hands its list; the list draws it and reports ticks and requests for more.
struct AgentAttachmentListOptions
{
    std::vector<AgentAttachment> items{};
    std::set<QString> selectedIds{};
    std::function<void(const QString &id, bool selected)> onSelectionChanged{};
    std::function<QString(const AgentAttachment &)> getDisplayTitle{};
    std::function<std::vector<QWidget *>(const AgentAttachment &)> buildSecondaryWidgets{};
    std::function<std::optional<std::vector<QWidget *>>(const AgentAttachment &)> buildTagWidgets{};
    bool isLoading = false;
    bool hasMore = false;
    bool enablePaging = false;
    std::function<void()> onLoadMore{};
    std::function<QWidget *()> emptyState{};
};

/// One row: tick box, the kind's glyph, the title and its detail line; a tap anywhere toggles.
class AgentAttachmentListItem final : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        AgentAttachment attachment;
        bool isSelected = false;
        std::function<void(bool)> onChanged{};
        QString title{};
        std::vector<QWidget *> secondaryWidgets{};          ///< taken
        std::optional<std::vector<QWidget *>> tagWidgets{}; ///< taken
    };

    explicit AgentAttachmentListItem(Options options, QWidget *parent = nullptr);

    [[nodiscard]] bool isSelected() const { return m_selected; }

    [[nodiscard]] const QString &attachmentId() const { return m_id; }

    void setSelected(bool selected);

    /// As a tap on the row does.
    void tap();

private:
    QString m_id;
    bool m_selected;
    std::function<void(bool)> m_onChanged;
    kit::TavroloDataTickCheckbox *m_box;
    TapSurface *m_surface;
};

/// The picker's scrolling list: a spinner while the first items load, the empty state, or the
/// rows with "Load More" below them when another page may be loaded.
class AgentAttachmentList final : public QWidget
{
    Q_OBJECT

public:
    explicit AgentAttachmentList(AgentAttachmentListOptions options, QWidget *parent = nullptr);

    /// Shows the new options; rows of the same items keep their place and scroll position. A
    /// long page adds its later rows on the next turns of the event loop.
    void setOptions(AgentAttachmentListOptions options);

    [[nodiscard]] std::vector<AgentAttachmentListItem *> rows() const;

private:
    void rebuild();
    [[nodiscard]] QWidget *makeRow(const AgentAttachment &item);
    [[nodiscard]] bool sameItems(const std::vector<AgentAttachment> &items) const;
    void clearBody();

    AgentAttachmentListOptions m_options;
    QVBoxLayout *m_layout;
    QWidget *m_body = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QWidget *m_loadMore = nullptr;
    std::vector<QString> m_rowIds;
};

} // namespace tavrolo::agent_chat
