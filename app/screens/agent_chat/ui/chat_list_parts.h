#pragma once

#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/theme_tokens.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace tavrolo::agent_chat {

/// A colour asked of the theme on now, at each paint.
using ThemeColor = std::function<QColor(const kit::ThemeTokens &)>;

/// A 1 px line across its width in the theme's outline-variant colour.
class ListDivider final : public QWidget
{
    Q_OBJECT

public:
    explicit ListDivider(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

/// A rounded surface that takes taps: a click runs `onTap`; holding the press 500 ms or a right
/// click runs `onLongPress` with the point in global coordinates instead. Filled in `fill`
/// when it gives a valid colour, lightly tinted under the pointer.
class TapSurface final : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        std::function<void()> onTap{};
        std::function<void(QPoint globalAt)> onLongPress{};
        ThemeColor fill{};
        double radius = 8.0;
    };

    static constexpr int longPressMs = 500;

    explicit TapSurface(Options options, QWidget *parent = nullptr);

    void setFill(ThemeColor fill);

    /// As a held press at the point (in this widget's coordinates) does.
    void longPressAt(QPoint at);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    Options m_options;
    QTimer m_holdTimer;
    QPoint m_pressAt;
    bool m_hovered = false;
    bool m_heldLong = false;
};

/// Fills a column with rows in batches: the first ones at once, so a long list opens quickly,
/// the rest on later turns of the event loop. Each row goes in before the column's last item
/// (its stretch). Dies with its parent, and with it the rows not yet made.
class BatchedRows final : public QObject
{
    Q_OBJECT

public:
    using RowMaker = std::function<QWidget *()>;

    static constexpr int firstBatch = 24;
    static constexpr int laterBatch = 48;

    /// Makes `first` rows (at least the first batch) at once.
    BatchedRows(QVBoxLayout *column,
                std::vector<RowMaker> makers,
                QObject *parent,
                std::size_t first = firstBatch);

    [[nodiscard]] bool isFinished() const { return m_next >= m_makers.size(); }

signals:
    void finished();

private:
    void addBatch(std::size_t count);

    QVBoxLayout *m_column;
    std::vector<RowMaker> m_makers;
    std::size_t m_next = 0;
};

/// A box outlined at radius 8 in a colour of the theme, around a group of parts.
class OutlinedBox final : public QWidget
{
    Q_OBJECT

public:
    explicit OutlinedBox(ThemeColor border, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ThemeColor m_border;
};

/// Shows `part` in the slot in place of `current`, which is discarded; `current` becomes it.
void replacePart(QVBoxLayout *slot, QWidget *&current, QWidget *part, int stretch = 0);

/// The texts of the plain text lines of the name below the root, in order.
[[nodiscard]] QStringList lineTextsUnder(const QWidget *root, const QString &name);

/// A frameless vertical scroll area over the content that lets the surface below show through.
[[nodiscard]] QScrollArea *makeClearScroll(QWidget *content);

/// The rows in a clear scroll area, top-aligned in a column with the margins, 2 apart, made in
/// batches so that a long list opens with its first rows.
[[nodiscard]] QScrollArea *makeBatchedRowList(std::vector<BatchedRows::RowMaker> rows,
                                              QMargins margins);

/// Takes a replaced part out of the view now (hidden, out of its parent) and deletes it later,
/// so that nothing finds it meanwhile.
void discardLater(QWidget *widget);

/// The centred empty state of a list: a muted glyph, the title and below it the hint in a
/// smaller, lighter style. Each part is left out when empty.
[[nodiscard]] QWidget *makeListEmptyState(kit::Icon icon,
                                          int iconSize,
                                          const QString &title,
                                          const QString &hint = {},
                                          QWidget *parent = nullptr);

} // namespace tavrolo::agent_chat
