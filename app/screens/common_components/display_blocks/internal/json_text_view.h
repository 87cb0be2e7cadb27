#pragma once

#include "screens/common_components/display_blocks/json_highlight.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>

#include <vector>

class QTextLayout;

namespace tavrolo::display_blocks {

/// Where each line of the text starts; the first line starts at 0.
[[nodiscard]] std::vector<qsizetype> jsonLineStarts(const QString &text);

/// Read-only coloured text that lays out only the lines in view, so a document of megabytes
/// shows at once. Selectable with the mouse (and Ctrl+A); Ctrl+C copies the selection.
class JsonTextView final : public QAbstractScrollArea
{
public:
    JsonTextView(QString text,
                 std::vector<JsonSpan> spans,
                 QFont font,
                 double lineHeight,
                 QWidget *parent = nullptr);
    ~JsonTextView() override;

    [[nodiscard]] const QString &text() const { return m_text; }

    [[nodiscard]] int lineCount() const { return int(m_lineStarts.size()); }

    /// The colour the character at `position` is drawn in.
    [[nodiscard]] QColor colorAt(qsizetype position) const;
    /// The character index nearest to a point of the viewport.
    [[nodiscard]] qsizetype positionAt(const QPointF &point) const;

    [[nodiscard]] QString selectedText() const;
    void select(qsizetype anchor, qsizetype cursor);

    void selectAll() { select(0, m_text.size()); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    [[nodiscard]] qsizetype lineEnd(int line) const;
    [[nodiscard]] int lineAt(double contentY) const;
    /// One line laid out with its colours and, when `selected` is given, the selection.
    void layoutLine(QTextLayout &layout, int line, bool withSelection) const;
    void updateScrollRanges();

    QString m_text;
    std::vector<JsonSpan> m_spans;
    std::vector<qsizetype> m_lineStarts;
    QFont m_font;
    double m_lineHeight;
    double m_contentWidth = 0;
    qsizetype m_anchor = 0;
    qsizetype m_cursor = 0;
};

} // namespace tavrolo::display_blocks
