#pragma once

#include <QFont>
#include <QHash>
#include <QString>
#include <QTextLayout>

#include <memory>

class QPainter;
class QRectF;

namespace tavrolo::content_widgets::internal {

/// Draws a cell's one line of text, left-aligned and centred down its box, as
/// `QPainter::drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text)` draws it, from a layout
/// kept per font and text. A scroll step paints every cell in view again: laying the text out
/// (its shaping) is then done once per text, not once per paint. Texts with line breaks, tabs
/// or other control characters are drawn by the painter itself.
class CellTextLayouts final
{
public:
    void draw(QPainter &painter, const QRectF &box, const QString &text);

    /// The width of the text in the painter's font, from the layout draw then uses.
    [[nodiscard]] double width(const QPainter &painter, const QString &text);

    /// The layouts kept.
    [[nodiscard]] qsizetype size() const { return m_layouts.size(); }

private:
    /// The kept layout of a plain line in the painter's font, made on first use.
    const QTextLayout &layoutFor(const QPainter &painter, const QString &text);

    struct Key
    {
        QFont font;
        int dpi = 0;
        QString text;

        friend bool operator==(const Key &, const Key &) = default;

        friend size_t qHash(const Key &key, size_t seed = 0) noexcept
        {
            return qHashMulti(seed, key.font, key.dpi, key.text);
        }
    };

    QHash<Key, std::shared_ptr<QTextLayout>> m_layouts;
};

} // namespace tavrolo::content_widgets::internal
