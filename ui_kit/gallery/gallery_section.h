#pragma once

#include <QWidget>

class QVBoxLayout;

namespace tavrolo::gallery {

/// One section of the gallery: a title, a line on what it shows, then its samples in rows.
class GallerySection final : public QWidget
{
    Q_OBJECT

public:
    GallerySection(const QString &title, const QString &description, QWidget *parent = nullptr);

    /// Adds a row of samples, laid out left to right with a caption before them.
    void addRow(const QString &caption, const QList<QWidget *> &samples);

    /// Adds a sample that takes the full width.
    void addWide(QWidget *sample);

private:
    QVBoxLayout *m_rows;
};

} // namespace tavrolo::gallery
