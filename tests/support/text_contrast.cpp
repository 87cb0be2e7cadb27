/*
 * Grabs a window once, maps the visible part of each label into the picture's pixels and measures
 * the contrast there from the pixels alone. Palettes and style sheets are not consulted, so
 * whatever is painted behind or over a label counts. The label's own text only decides whether it
 * is skipped and names it in the result.
 */
#include "support/text_contrast.h"

#include <QHash>
#include <QImage>
#include <QLabel>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace tavrolo::testing {

namespace {

double luminance(QRgb pixel)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel))
           + 0.0722 * channel(qBlue(pixel));
}

double contrastRatio(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The order of the two colours does not matter. Black on white gives (1 + 0.05) / (0 + 0.05) =
    // 21, equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString plainText(const QLabel *label)
{
    // Markup is stripped so that rich text without words, such as "<b></b>", counts as empty.
    if (label->textFormat() == Qt::PlainText || !Qt::mightBeRichText(label->text()))
        return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

} // namespace

double textContrast(const QImage &image, const QRect &box)
{
    // The box must lie inside the image, since pixels are read without a bounds check; an empty
    // box leaves no counts and gives 1.0.
    QHash<QRgb, int> counts;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000U];
    }
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    double strongest = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        strongest = std::max(strongest, contrastRatio(it.key(), background));
    return strongest;
}

QStringList lowContrastLabels(QWidget *root, double minimum)
{
    QStringList found;
    QWidget *window = root ? root->window() : nullptr;
    if (!window)
        return found;
    const QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal scale = image.devicePixelRatio();
    for (QLabel *label : root->findChildren<QLabel *>()) {
        const QString text = plainText(label).trimmed();
        if (!label->isVisible() || text.isEmpty() || !label->pixmap().isNull())
            continue;
        const QRect shown = label->visibleRegion().boundingRect();
        if (shown.width() < 4 || shown.height() < 4)
            continue;
        const QRect inWindow(label->mapTo(window, shown.topLeft()), shown.size());
        // Widget coordinates become picture pixels: at a ratio of 2, a label at (10, 20) sized 100
        // x 16 is read at (20, 40), 200 x 32.
        const QRect box =
            QRect(inWindow.topLeft() * scale, inWindow.size() * scale).intersected(image.rect());
        if (box.isEmpty())
            continue;
        // A box of one colour holds no text to read: the label is covered or faded out.
        const double ratio = textContrast(image, box);
        if (ratio > 1.05 && ratio < minimum)
            found << QStringLiteral("\"%1\" (%2:1)").arg(text.left(60)).arg(ratio, 0, 'f', 2);
    }
    return found;
}

} // namespace tavrolo::testing
