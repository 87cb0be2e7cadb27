#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

namespace tavrolo::filter_editor {

/// The colours of a text filter chip: black and white, swapped by theme and selection.
struct TextFilterChipLook
{
    QColor background;
    QColor text;
    QColor shadow; ///< white in the dark theme, black in the light one, at 30 %
    int weight = 400;
    double elevation = 0.0;
};

[[nodiscard]] TextFilterChipLook textFilterChipLook(bool dark, bool selected);

/// A flat on/off chip with a monospaced label, raised while selected. A tap reports the
/// opposite state; the chip shows what its owner passes next.
class TavroloTextFilterChip final : public QWidget
{
    Q_OBJECT

public:
    TavroloTextFilterChip(QString label,
                          bool selected,
                          std::function<void(bool)> onSelected,
                          QWidget *parent = nullptr);

    void setSelected(bool selected);

    [[nodiscard]] bool isSelected() const { return m_selected; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_label;
    bool m_selected;
    std::function<void(bool)> m_onSelected;
};

} // namespace tavrolo::filter_editor
