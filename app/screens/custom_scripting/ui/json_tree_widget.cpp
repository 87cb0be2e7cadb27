/*
 * Shows a JSON value as a collapsible tree, drawn by a single child view instead of a widget per
 * row. The tree owns the value, the expansion map and the row list; the view only reads the rows
 * back through its pointer to the tree. A click goes from the view to the tree's toggle, which
 * changes the map, rebuilds the rows and tells the view to resize and repaint.
 */
#include "screens/custom_scripting/ui/json_tree_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace tavrolo::custom_scripting_ui {

namespace {

constexpr int indentPerLevel = 16;

QLabel *treeLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

/// The visible rows, painted: one widget however many rows the value opens.
class JsonTreeRowsView final : public QWidget
{
public:
    explicit JsonTreeRowsView(JsonTreeWidget *tree)
        : QWidget(tree)
        , m_tree(tree)
    {
        setObjectName(QStringLiteral("jsonTreeRow"));
        m_mono = font();
        m_mono.setFamily(QStringLiteral("JetBrains Mono"));
        m_mono.setPointSize(12);
        m_key = font();
        m_key.setWeight(QFont::Medium);
        m_count = font();
        m_count.setItalic(true);
        setMouseTracking(false);
    }

    // The taller of the two fonts plus four pixels. Painting, hit testing and the fixed height all
    // use this value, so a row is clicked where it is drawn.
    [[nodiscard]] int rowHeight() const
    {
        return std::max(QFontMetrics(m_mono).height(), QFontMetrics(font()).height()) + 4;
    }

    void rowsChanged()
    {
        setFixedHeight(rowHeight() * static_cast<int>(m_tree->rows().size()));
        // Needed besides the new height: when the number of rows stays the same the size does not
        // change, and nothing else would repaint the new content.
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        const int height = rowHeight();
        const auto &rows = m_tree->rows();
        // Paints just the rows the exposed area touches. With rows 20 px high and an area from y
        // 45 to 95 these are rows 2 to 4. An empty list makes the last index -1, so the loop does
        // not run.
        const int first = std::max(0, event->rect().top() / height);
        const int last =
            std::min(static_cast<int>(rows.size()) - 1, event->rect().bottom() / height);
        const QColor text = palette().color(QPalette::WindowText);
        for (int i = first; i <= last; ++i) {
            const JsonTreeRow &row = rows[static_cast<std::size_t>(i)];
            int x = indentPerLevel * row.depth;
            const QRect line(0, i * height, width(), height);
            painter.setPen(text);
            if (row.isExpandable()) {
                painter.setFont(font());
                const QString chevron =
                    row.expanded ? QStringLiteral("\u25BE ") : QStringLiteral("\u25B8 ");
                painter.drawText(line.adjusted(x, 0, 0, 0), Qt::AlignVCenter, chevron);
                x += QFontMetrics(font()).horizontalAdvance(chevron);
            }
            if (!row.key.isEmpty()) {
                painter.setFont(m_key);
                const QString key = row.key + QStringLiteral(": ");
                painter.drawText(line.adjusted(x, 0, 0, 0), Qt::AlignVCenter, key);
                x += QFontMetrics(m_key).horizontalAdvance(key);
            }
            const QFont &valueFont = row.isExpandable() ? m_count : m_mono;
            painter.setFont(valueFont);
            // Arrays and objects keep the normal text colour set above; just the plain values are
            // coloured by kind.
            if (!row.isExpandable())
                painter.setPen(JsonTreeWidget::colorOf(row.kind));
            // The key and chevron have already moved x, so the value gets what is left of the
            // width, clamped at zero for deep rows in a narrow view.
            const QString shown = QFontMetrics(valueFont).elidedText(
                row.valueText, Qt::ElideRight, std::max(0, width() - x));
            painter.drawText(line.adjusted(x, 0, 0, 0), Qt::AlignVCenter, shown);
        }
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        const auto index = static_cast<std::size_t>(event->position().y()) / rowHeight();
        const auto &rows = m_tree->rows();
        if (event->button() != Qt::LeftButton || index >= rows.size()
            || !rows[index].isExpandable()) {
            QWidget::mousePressEvent(event);
            return;
        }
        // Queued: the toggle changes the rows this press reads.
        const QString key = rows[index].stateKey;
        // Becomes null if the tree is deleted before the queued call runs, which the lambda
        // checks.
        QPointer<JsonTreeWidget> tree(m_tree);
        QMetaObject::invokeMethod(
            tree,
            [tree, key] {
                if (tree)
                    tree->toggle(key);
            },
            Qt::QueuedConnection);
    }

private:
    JsonTreeWidget *m_tree;
    QFont m_mono;
    QFont m_key;
    QFont m_count;
};

} // namespace

JsonTreeWidget::JsonTreeWidget(QWidget *parent)
    : JsonTreeWidget(QStringLiteral("Script Result"), parent)
{}

JsonTreeWidget::JsonTreeWidget(const QString &titleText, QWidget *parent)
    : QWidget(parent)
    , m_title(titleText)
{
    setObjectName(QStringLiteral("jsonTreeWidget"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *title = treeLabel(titleText, this);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    m_rowsView = new JsonTreeRowsView(this);
    layout->addWidget(m_rowsView);
    // Has to come after the view is created, since it resizes it. The value is still JSON null, so
    // the tree starts with a single "null" row.
    rebuild();
}

void JsonTreeWidget::setValue(nlohmann::ordered_json value)
{
    // The expansion map is left alone, so a key missing from this value opens again if a later
    // value brings it back at the same depth.
    m_value = std::move(value);
    rebuild();
}

QString JsonTreeWidget::title() const
{
    return m_title;
}

void JsonTreeWidget::expandRoot()
{
    // The root has an empty key at depth 0, which makes its state key "_0".
    m_expanded.insert(QStringLiteral("_0"), true);
    rebuild();
}

void JsonTreeWidget::toggle(const QString &stateKey)
{
    // A key not yet in the map counts as collapsed, so its first toggle opens it.
    m_expanded.insert(stateKey, !m_expanded.value(stateKey, false));
    rebuild();
}

QColor JsonTreeWidget::colorOf(JsonValueKind kind)
{
    switch (kind) {
    case JsonValueKind::Null:
        return QColor(0x9E, 0x9E, 0x9E);
    case JsonValueKind::True:
        return QColor(0x4C, 0xAF, 0x50);
    case JsonValueKind::False:
        return QColor(0xF4, 0x43, 0x36);
    case JsonValueKind::Number:
        return QColor(0x21, 0x96, 0xF3);
    case JsonValueKind::Text:
        return QColor(0xFF, 0x98, 0x00);
    default:
        return QColor(0x9C, 0x27, 0xB0);
    }
}

void JsonTreeWidget::rebuild()
{
    // The rows must be replaced before the view is told, because it takes its height from them.
    m_rows = jsonTreeRows(m_value, m_expanded);
    static_cast<JsonTreeRowsView *>(m_rowsView)->rowsChanged();
}

} // namespace tavrolo::custom_scripting_ui
