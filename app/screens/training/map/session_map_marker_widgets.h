#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

namespace tavrolo::training_map {

/// The current-time marker: a dark label box over a white position dot, 220 by 58 pixels
/// (20 high without a label), centred on the position.
class CurrentTimeMarkerWidget final : public QWidget
{
    Q_OBJECT

public:
    explicit CurrentTimeMarkerWidget(QWidget *parent = nullptr);

    void setLabel(const QString &label);

    [[nodiscard]] const QString &label() const { return m_label; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
};

/// A 10-pixel dot where a lap ends; hovering it asks for its tooltip.
class LapChangeMarkerWidget final : public QWidget
{
    Q_OBJECT

public:
    LapChangeMarkerWidget(QString tooltip,
                          std::function<void(LapChangeMarkerWidget *)> onHover,
                          QWidget *parent = nullptr);

    [[nodiscard]] const QString &tooltipText() const { return m_tooltip; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;

private:
    QString m_tooltip;
    std::function<void(LapChangeMarkerWidget *)> m_onHover;
};

/// The lap figures above a lap marker: white monospace text on black; it goes after 5 s or at
/// a tap.
class LapTooltip final : public QWidget
{
    Q_OBJECT

public:
    explicit LapTooltip(QWidget *parent);

    /// Shows the text 12 pixels above `anchor` (in the parent's coordinates).
    void showAbove(const QString &text, const QRect &anchor);

    [[nodiscard]] const QString &text() const { return m_text; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QString m_text;
    class QTimer *m_timer = nullptr;
};

/// "A" or "B" in a 20-pixel circle of the selection colour.
class SelectionMarkerWidget final : public QWidget
{
    Q_OBJECT

public:
    SelectionMarkerWidget(QColor color, QString letter, QWidget *parent = nullptr);

    [[nodiscard]] const QString &letter() const { return m_letter; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    QString m_letter;
};

} // namespace tavrolo::training_map
