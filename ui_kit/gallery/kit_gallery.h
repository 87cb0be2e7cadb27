#pragma once

#include <QStringList>
#include <QWidget>

namespace tavrolo::gallery {

/// A scrollable page with one section per kit component and a switch between the light and the
/// dark theme of the registered ThemeService.
class KitGallery final : public QWidget
{
    Q_OBJECT

public:
    explicit KitGallery(QWidget *parent = nullptr);

    /// A gallery of only the named sections, in the gallery's order: a test that shoots one
    /// section need not build every other.
    explicit KitGallery(const QStringList &only, QWidget *parent = nullptr);

    /// The object names of every section, in the gallery's order.
    [[nodiscard]] static QStringList sectionNames();

    /// The scrolled page that holds the sections.
    [[nodiscard]] QWidget *page() const { return m_page; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_page;
};

} // namespace tavrolo::gallery
