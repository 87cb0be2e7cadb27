#pragma once

#include "ui_kit/kit/tap_area.h"

#include <QWidget>

#include <functional>

namespace tavrolo::maps {

/// A 32 x 32 button of the zoom controls.
class MapZoomButton final : public kit::TapArea
{
    Q_OBJECT

public:
    /// zoomIn draws a plus, otherwise a minus.
    MapZoomButton(bool zoomIn, std::function<void()> onTap, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool m_zoomIn;
};

/// Zoom out and zoom in side by side on a dark translucent panel.
class MapZoomControls final : public QWidget
{
    Q_OBJECT

public:
    MapZoomControls(std::function<void()> onZoomOut,
                    std::function<void()> onZoomIn,
                    QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

/// "No position data available" under a pin on a dark translucent panel.
class NoPositionDataOverlay final : public QWidget
{
    Q_OBJECT

public:
    explicit NoPositionDataOverlay(QWidget *parent = nullptr);

    static QString defaultText() { return QStringLiteral("No position data available"); }

    [[nodiscard]] QString text() const { return m_text; }

    /// What the panel says from now on, wrapped over more lines when long.
    void setText(const QString &text);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text = defaultText();
};

/// "<n> similar routes highlighted" with a small clear button, on a dark translucent panel.
class SimilarSessionsHighlightBanner final : public QWidget
{
    Q_OBJECT

public:
    explicit SimilarSessionsHighlightBanner(std::function<void()> onClear,
                                            QWidget *parent = nullptr);

    void setCount(int count);

    [[nodiscard]] QString text() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_count = 0;
};

/// A card in the theme's card colour at the opacity, holding content.
class MapInfoCard final : public QWidget
{
    Q_OBJECT

public:
    MapInfoCard(double opacity, QWidget *parent = nullptr);

    /// Replaces the content (the card owns it).
    void setContent(QWidget *content);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_opacity;
};

} // namespace tavrolo::maps
