#pragma once

#include <QWidget>

#include <vector>

namespace tavrolo::filter_editor {

/// Places its chips left to right in wrapping lines, 8 px apart both ways.
class FilterChipFlow final : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    /// The chips in order; the flow takes them.
    void setChips(std::vector<QWidget *> chips);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }

    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    /// The height of the chips at the width; apply moves them there.
    int place(int width, bool apply) const;

    std::vector<QWidget *> m_chips;
};

} // namespace tavrolo::filter_editor
