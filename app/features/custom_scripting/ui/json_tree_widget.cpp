/*
 * Displays a JSON value as an indented tree whose nodes open and close on a click. The widget
 * holds the value and a map of expansion states; rebuild turns both into a flat list of rows and
 * makes one row widget for each. A click on an expandable row queues a toggle, which flips the
 * stored state and rebuilds everything, so row widgets keep no state that has to survive.
 */
#include "features/custom_scripting/ui/json_tree_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace tavrolo::custom_scripting_ui {

namespace {

constexpr int indentPerLevel = 16;

QLabel *treeLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Script values can hold markup, and plain text shows it literally instead of rendering it.
    label->setTextFormat(Qt::PlainText);
    return label;
}

/// One row; a node's row toggles its node when clicked.
class JsonTreeRowView final : public QWidget
{
public:
    JsonTreeRowView(const JsonTreeRow &row, JsonTreeWidget *tree)
        : QWidget(tree)
        , m_tree(tree)
        , m_stateKey(row.isExpandable() ? row.stateKey : QString())
    {
        setObjectName(QStringLiteral("jsonTreeRow"));
        auto *layout = new QHBoxLayout(this);
        // Depth 0 starts at the left edge and depth 3 at 48 pixels.
        layout->setContentsMargins(indentPerLevel * row.depth, 2, 0, 2);
        layout->setSpacing(4);
        if (row.isExpandable()) {
            setCursor(Qt::PointingHandCursor);
            auto *chevron =
                treeLabel(row.expanded ? QStringLiteral("\u25BE") : QStringLiteral("\u25B8"), this);
            chevron->setObjectName(QStringLiteral("jsonTreeChevron"));
            layout->addWidget(chevron);
        }
        if (!row.key.isEmpty()) {
            auto *key = treeLabel(row.key + QStringLiteral(": "), this);
            key->setObjectName(QStringLiteral("jsonTreeKey"));
            QFont font = key->font();
            font.setWeight(QFont::Medium);
            key->setFont(font);
            layout->addWidget(key);
        }
        auto *value = treeLabel(row.valueText, this);
        value->setObjectName(QStringLiteral("jsonTreeValue"));
        QFont font = value->font();
        if (row.isExpandable()) {
            font.setItalic(true);
        } else {
            font.setFamily(QStringLiteral("JetBrains Mono"));
            font.setPointSize(12);
            QPalette palette = value->palette();
            palette.setColor(QPalette::WindowText, JsonTreeWidget::colorOf(row.kind));
            value->setPalette(palette);
            value->setStyleSheet(
                QStringLiteral("color: %1;").arg(JsonTreeWidget::colorOf(row.kind).name()));
        }
        value->setFont(font);
        value->setToolTip(row.isExpandable() ? QString() : row.valueText);
        // The label's width hint is ignored, so a long value cannot widen the tree. It may be cut
        // off instead, and a leaf's tooltip then carries the full text.
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        layout->addWidget(value, 1);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (!m_stateKey.isEmpty() && event->button() == Qt::LeftButton) {
            // Deferred: the toggle rebuilds the rows, this one among them.
            const QString key = m_stateKey;
            // The tree may be destroyed before the queued call runs; the guarded pointer is null
            // by then and the toggle is skipped.
            QPointer<JsonTreeWidget> tree(m_tree);
            QMetaObject::invokeMethod(
                tree,
                [tree, key] {
                    if (tree)
                        tree->toggle(key);
                },
                Qt::QueuedConnection);
            return;
        }
        // Other clicks go to the base class, which ignores the event so that a parent widget can
        // handle it.
        QWidget::mousePressEvent(event);
    }

private:
    JsonTreeWidget *m_tree;
    QString m_stateKey;
};

} // namespace

JsonTreeWidget::JsonTreeWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("jsonTreeWidget"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *title = treeLabel(QStringLiteral("Script Result"), this);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    // The rows get a layout of their own so that rebuild can empty it without touching the title.
    // It must exist before the rebuild call that ends this constructor.
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setSpacing(0);
    layout->addLayout(m_rowsLayout);
    rebuild();
}

void JsonTreeWidget::setValue(nlohmann::ordered_json value)
{
    // The expansion states are kept, so a node of the new value whose state key was seen before
    // takes over that state.
    m_value = std::move(value);
    rebuild();
}

void JsonTreeWidget::toggle(const QString &stateKey)
{
    // A key not yet in the map counts as false, so its first toggle stores true and the second
    // stores false.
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
    // Every kind without a case of its own shares this colour.
    default:
        return QColor(0x9C, 0x27, 0xB0);
    }
}

void JsonTreeWidget::rebuild()
{
    m_rows = jsonTreeRows(m_value, m_expanded);
    // takeAt hands over the layout item and returns null once the layout is empty, which ends the
    // loop. It does not delete the row widget, so that is done first, while the item can still
    // name it.
    while (QLayoutItem *item = m_rowsLayout->takeAt(0)) {
        // At once: a row's click reaches the tree queued, never from inside the row.
        delete item->widget();
        delete item;
    }
    for (const JsonTreeRow &row : m_rows)
        m_rowsLayout->addWidget(new JsonTreeRowView(row, this));
}

} // namespace tavrolo::custom_scripting_ui
