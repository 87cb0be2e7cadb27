#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace tavrolo::tags_ui {

/// A tag's colour dot: a filled circle 24 across in the colour its text names, grey when it
/// names none.
class TagColorContainer final : public QWidget
{
    Q_OBJECT

public:
    explicit TagColorContainer(const QString &color, QWidget *parent = nullptr);

    [[nodiscard]] QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};

} // namespace tavrolo::tags_ui
