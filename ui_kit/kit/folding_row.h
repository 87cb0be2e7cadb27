#pragma once

#include <QWidget>

#include <vector>

namespace tavrolo::kit {

/// A row of controls in groups. Each line shares its width among its children by their stretch,
/// as a horizontal box layout does, never below a child's least width; a child without stretch
/// keeps its preferred width. While the width holds every child at its least width they stand on
/// one line; else whole groups move to the lines below, as many to a line as fit.
class FoldingRow final : public QWidget
{
    Q_OBJECT

public:
    FoldingRow(int spacing, int lineSpacing, QWidget *parent = nullptr);

    /// Adds the child to the last group.
    void addWidget(QWidget *child, int stretch = 0);
    /// Starts a new group: a place where the row may fold.
    void addBreak();

    /// The lines the row takes at its width.
    [[nodiscard]] int lineCount() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }

    [[nodiscard]] int heightForWidth(int width) const override;
    /// Every child on one line.
    [[nodiscard]] QSize sizeHint() const override;
    /// As wide as the widest group, as high as one line.
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    /// A child deleted or moved elsewhere leaves the row.
    void childEvent(QChildEvent *event) override;

private:
    struct Item
    {
        QWidget *widget;
        int stretch;
        int group;
    };

    struct Arrangement
    {
        int height = 0;
        int lines = 0;
    };

    [[nodiscard]] std::vector<const Item *> shownItems() const;
    /// Places the children for the width when `move`; returns the height and lines they take.
    Arrangement arrange(int width, bool move) const;

    int m_spacing;
    int m_lineSpacing;
    int m_group = 0;
    std::vector<Item> m_items;
};

} // namespace tavrolo::kit
