#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

namespace tavrolo::home {

/// One value tile of the training-load widget.
struct PmcMetricTileData
{
    QString label;
    QString value;
    QColor valueColor;
    std::optional<QString> badge{};
    /// The value colour when absent.
    std::optional<QColor> badgeColor{};
    bool compact = false;
};

/// A painted tile: the label over the value, the badge as a pill beside it; below 170 px the
/// label is cut before its bracket and the badge is a line under the value.
class PmcMetricTile final : public QWidget
{
    Q_OBJECT

public:
    explicit PmcMetricTile(PmcMetricTileData data, QWidget *parent = nullptr);

    [[nodiscard]] const PmcMetricTileData &data() const { return m_data; }

    [[nodiscard]] bool isNarrow() const;
    /// The label as drawn at the current width.
    [[nodiscard]] QString shownLabel() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PmcMetricTileData m_data;
};

} // namespace tavrolo::home
