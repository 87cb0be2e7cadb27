/*
 * Lays out a titled gallery block: title, wrapped description, then a column of samples that
 * addRow and addWide extend in call order.
 */
#include "ui_kit/gallery/gallery_section.h"

#include "ui_kit/kit/theme_tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::gallery {

namespace {
QLabel *galleryLabel(const QString &text, const kit::TextStyle &style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Plain text keeps QLabel from reading a caption with angle brackets as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(style.font());
    return label;
}

kit::AppTextTheme textTheme()
{
    // Sizes and weights are the same in both themes; colours come from the palette.
    return kit::tavroloThemeLight().text;
}
} // namespace

GallerySection::GallerySection(const QString &title, const QString &description, QWidget *parent)
    : QWidget(parent)
    , m_rows(new QVBoxLayout)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(galleryLabel(title, textTheme().titleLarge, this));
    auto *about = galleryLabel(description, textTheme().bodySmall, this);
    about->setWordWrap(true);
    layout->addWidget(about);
    m_rows->setSpacing(10);
    m_rows->setContentsMargins(0, 8, 0, 0);
    // Created without a parent, m_rows joins the widget here, before samples can be added.
    layout->addLayout(m_rows);
}

void GallerySection::addRow(const QString &caption, const QList<QWidget *> &samples)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    auto *label = galleryLabel(caption, textTheme().labelMedium, this);
    // A fixed caption width makes the samples of all rows start at the same x.
    label->setFixedWidth(150);
    row->addWidget(label);
    for (QWidget *sample : samples)
        row->addWidget(sample, 0, Qt::AlignVCenter);
    // Takes the leftover width, so the samples stay packed on the left.
    row->addStretch(1);
    // Attaching the row to m_rows also makes the section the parent of its samples.
    m_rows->addLayout(row);
}

// For a sample that should span the full width, without a caption or trailing stretch.
void GallerySection::addWide(QWidget *sample)
{
    sample->setParent(this);
    m_rows->addWidget(sample);
}

} // namespace tavrolo::gallery
