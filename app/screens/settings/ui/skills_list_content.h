#pragma once

#include "features/agent/store/skill_store.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace tavrolo::settings_ui {

/// What a skill list's rows do, each by the skill's name.
struct SkillListCallbacks
{
    std::function<void(const QString &name, bool enabled)> toggle;
    std::function<void(const QString &name)> openDetail;
    /// None: a new skill.
    std::function<void(const std::optional<QString> &name)> edit;
    std::function<void(const QString &name)> share;
    std::function<void(const QString &name)> duplicate;
    std::function<void(const QString &name)> remove;
};

/// One skill on a card: name, version and description open the detail; the user's own skills
/// offer Edit, Share, Duplicate and Delete, system skills only Share; a checkbox switches it.
class SkillTile final : public QWidget
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void(bool)> toggle;
        std::function<void()> tap;
        std::function<void()> share;
        std::function<void()> edit{};
        std::function<void()> duplicate{};
        std::function<void()> remove{};
    };

    SkillTile(const agent::AgentSkill &skill,
              bool enabled,
              Actions actions,
              QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_tapArea = nullptr;
    std::function<void()> m_tap;
};

/// The desktop list: "System skills" first (when there are any), then "Your skills" (with the
/// folders whose skill was refused, each with the reason) or the line saying there are none,
/// in a scroll view.
class SkillsListContent final : public QWidget
{
    Q_OBJECT

public:
    SkillsListContent(const std::vector<agent::AgentSkill> &systemSkills,
                      const std::vector<agent::AgentSkill> &userSkills,
                      const std::vector<agent::RefusedSkill> &refusedSkills,
                      const std::function<bool(const QString &)> &isEnabled,
                      SkillListCallbacks callbacks,
                      QWidget *parent = nullptr);
};

} // namespace tavrolo::settings_ui
