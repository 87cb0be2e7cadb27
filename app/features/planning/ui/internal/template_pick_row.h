#pragma once

#include "features/planning/training_session_template.h"

#include <QWidget>

#include <functional>

// The template rows of the planning screens' template pickers.
namespace tavrolo::planning::internal {

/// The type icon, the title and the type's caption; highlighted while selected. A tap runs
/// `onPressed` (none: the row is only shown).
class TemplatePickRow final : public QWidget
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
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_selected;
    std::function<void()> m_onPressed;
};

} // namespace tavrolo::planning::internal
