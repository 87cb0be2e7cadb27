#pragma once

#include <QWidget>

namespace tavrolo::navigation {

/// Stands in for a page whose screen is not part of this build: its title, centred.
class PlaceholderPage final : public QWidget
{
    Q_OBJECT

public:
    explicit PlaceholderPage(QString title, QWidget *parent = nullptr);

    [[nodiscard]] const QString &title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
};

} // namespace tavrolo::navigation
