#pragma once

#include "features/planning/training_session_template.h"
#include "ui_kit/kit/tap_area.h"

#include <QScrollArea>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QVBoxLayout;

// The template rows of the planning screens' template pickers.
namespace tavrolo::planning::internal {

/// The type icon, the title and the type's caption; highlighted while selected. A tap runs
/// `onPressed` (none: the row is only shown).
class TemplatePickRow final : public kit::TapArea
{
public:
    TemplatePickRow(const TrainingSessionTemplate &shown,
                    bool selected,
                    bool captionInTypeColour,
                    std::function<void()> onPressed,
                    QWidget *parent);

    [[nodiscard]] bool isSelected() const { return m_selected; }

    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_selected;
};

/// A framed scrolling list of pick rows, one per template in `templates`' order, each named
/// `rowName` with its place ("%1") and carrying its template's id; a press runs `onPick`.
class TemplatePickList final : public QScrollArea
{
public:
    TemplatePickList(const std::vector<TrainingSessionTemplate> &templates,
                     const QString &rowName,
                     std::function<void(const TrainingSessionTemplate &)> onPick,
                     QWidget *parent);

    [[nodiscard]] int rowCount() const { return m_rowCount; }

    /// The parent for what `addBelowRows` shows.
    [[nodiscard]] QWidget *rowsWidget() const;

    /// Shows `widget` after the rows.
    void addBelowRows(QWidget *widget);

    /// Highlights the row of `selectedId` alone; none highlights no row.
    void markSelected(const std::optional<QString> &selectedId);

private:
    QVBoxLayout *m_rows = nullptr;
    int m_rowCount = 0;
};

} // namespace tavrolo::planning::internal
