#pragma once

#include <QFont>
#include <QStringList>
#include <QWidget>

namespace tavrolo::kit {
class TavroloIconSvg;
}

namespace tavrolo::charts {

/// What a configured chart shows with nothing to draw: the bike picture (40 to 80 px as the
/// height allows) over a message of at most three lines.
class GraphEmptyState final : public QWidget
{
    Q_OBJECT

public:
    explicit GraphEmptyState(QWidget *parent = nullptr);

    void setMessage(const QString &message);

    [[nodiscard]] const QString &message() const { return m_message; }

    /// The message as drawn at the current width: wrapped, cut with an ellipsis after three
    /// lines.
    [[nodiscard]] QStringList messageLines() const;
    [[nodiscard]] int iconSide() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();
    [[nodiscard]] double contentHeight() const;

    QString m_message{};
    kit::TavroloIconSvg *m_icon;

    /// The last wrap: a layout asks for the lines at each width it tries, a paint again.
    struct Wrapped
    {
        QString message;
        QFont font;
        double width = -1;
        QStringList lines;
    };

    mutable Wrapped m_wrapped;
};

} // namespace tavrolo::charts
