#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace tavrolo::kit {

/// A text link: the text underlined in the theme's primary colour, followed by a 14-px
/// external-link icon in the same colour, with the hand cursor. A tap (or Enter or Space while
/// focused) runs `onTap`; the owner opens the address, the kit knows none.
class LinkLabel final : public QWidget
{
    Q_OBJECT

public:
    LinkLabel(const QString &text, std::function<void()> onTap, QWidget *parent = nullptr);

    [[nodiscard]] const QString &text() const { return m_text; }

    [[nodiscard]] QSize sizeHint() const override;

    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr double iconSize = 14;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    [[nodiscard]] QFont linkFont() const;

    QString m_text;
    std::function<void()> m_onTap;
    bool m_pressed = false;
};

} // namespace tavrolo::kit
