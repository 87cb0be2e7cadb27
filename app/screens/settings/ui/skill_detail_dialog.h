#pragma once

#include "features/agent/store/skill_store.h"

#include <QSize>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QScrollArea;

namespace tavrolo::settings_ui {

/// The detail dialog's box on a screen of that size: 760 wide and 88 % high from 700 px of
/// width, else 94 % wide and 90 % high.
[[nodiscard]] QSize skillDetailDialogSize(QSize screen);

/// A skill read-only: the version and source line, the description in italics, a divider and
/// the instructions as Markdown, selectable, in a scroll view whose bar always shows.
class SkillDetailBody final : public QWidget
{
    Q_OBJECT

public:
    SkillDetailBody(const agent::AgentSkill &skill, QMargins padding, QWidget *parent = nullptr);

    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }

private:
    QScrollArea *m_scroll;
};

/// The desktop detail: a framed box with a close button, the skill's name and "Copy to
/// clipboard" over the body.
class SkillDetailDialog final : public QWidget
{
    Q_OBJECT

public:
    SkillDetailDialog(agent::AgentSkill skill, QSize screen, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

/// The phone detail: a page sheet titled with the name, copying from its header.
QCoro::Task<void> showSkillDetailSheet(QWidget *context, agent::AgentSkill skill);

} // namespace tavrolo::settings_ui
