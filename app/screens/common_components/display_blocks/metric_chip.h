#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

namespace tavrolo::display_blocks {

/// One metric variable ("domain.metric") as a small label in its domain's colour, on that colour
/// at 12 %, with the tag-chip label style.
class TavroloMetricChip final : public QWidget
{
    Q_OBJECT

public:
    explicit TavroloMetricChip(QString variable,
                               double sizeMultiplier = 1.1,
                               QWidget *parent = nullptr);

    [[nodiscard]] const QString &variable() const { return m_variable; }

    [[nodiscard]] QSize sizeHint() const override;

    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_variable;
    double m_sizeMultiplier;
};

/// Chips of several metric variables in list order, wrapping into rows 6 apart.
class TavroloMetricChipList final : public QWidget
{
    Q_OBJECT

public:
    explicit TavroloMetricChipList(const QStringList &variables,
                                   double sizeMultiplier = 1.1,
                                   QWidget *parent = nullptr);
};

} // namespace tavrolo::display_blocks
