#pragma once

#include "features/search/models/search_models.h"

#include <QWidget>

#include <vector>

class QScrollArea;

namespace tavrolo::agent_chat {

/// The rows of the mention suggestions: the display name over its preview, one row always
/// highlighted. Painted; the field keeps the focus, so it never takes it.
class MentionSuggestionRows final : public QWidget
{
    Q_OBJECT

public:
    explicit MentionSuggestionRows(QWidget *parent = nullptr);

    void setSuggestions(std::vector<global_search::SearchResult> suggestions);

    [[nodiscard]] const std::vector<global_search::SearchResult> &suggestions() const
    {
        return m_suggestions;
    }

    [[nodiscard]] int highlighted() const { return m_highlighted; }

    /// Moves the highlight by one, wrapping round as an autocomplete list does.
    void moveHighlight(int step);

    [[nodiscard]] QRect rowRect(int index) const;

    [[nodiscard]] QSize sizeHint() const override;

    static constexpr int rowHeight = 40;
    static constexpr int verticalPadding = 8;

signals:
    void chosen(int index);
    void highlightMoved(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    [[nodiscard]] int rowAt(QPoint point) const;

    std::vector<global_search::SearchResult> m_suggestions;
    int m_highlighted = 0;
};

/// The card under the composer's field that holds the rows, at most 400 by 240, scrolling.
class MentionSuggestionCard final : public QWidget
{
    Q_OBJECT

public:
    explicit MentionSuggestionCard(QWidget *parent = nullptr);

    [[nodiscard]] MentionSuggestionRows *rows() const { return m_rows; }

    void setSuggestions(std::vector<global_search::SearchResult> suggestions);

    /// Keeps the highlighted row in view.
    void revealHighlighted();

    [[nodiscard]] QSize sizeHint() const override;

    static constexpr int maxWidth = 400;
    static constexpr int maxHeight = 240;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MentionSuggestionRows *m_rows;
    QScrollArea *m_scroll;
};

} // namespace tavrolo::agent_chat
