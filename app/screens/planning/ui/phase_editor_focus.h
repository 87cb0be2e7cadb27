#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace tavrolo::planning {

/// Tells when the focus enters or leaves a group of fields, from the application's focus
/// changes: no polling. The members may be replaced while the group lives.
class TrackedFocusGroup final : public QObject
{
    Q_OBJECT

public:
    explicit TrackedFocusGroup(std::function<void(bool)> onFocusChanged, QObject *parent = nullptr);

    void setMembers(std::vector<QWidget *> members);

    /// Whether the focus widget is a member or inside one.
    [[nodiscard]] bool hasFocus() const;

    /// No more reports; for an owner that is going away.
    void stop();

private:
    void check();

    std::function<void(bool)> m_onFocusChanged;
    std::vector<QPointer<QWidget>> m_members;
    bool m_focused = false;
    bool m_stopped = false;
};

/// Where the focus was inside a widget tree: the object names from the root down to the focused
/// field, and the caret and text of a line edit.
struct FocusPath
{
    QStringList names;
    int cursor = -1;
    /// What the field showed: a change typed there may not have reached the new tree yet.
    std::optional<QString> text{};

    [[nodiscard]] bool isEmpty() const { return names.isEmpty(); }
};

/// The path of the focus widget below root, empty when the focus is elsewhere.
[[nodiscard]] FocusPath captureFocusPath(const QWidget *root);

/// Walks the names down from root and gives the field found the focus and the caret back; a
/// text the new field does not show is typed into it, so its editor hears of it.
/// `reveal` is asked to open a widget on the way whose next name is not found below it (a
/// collapsed list, or one still being built), given that name. False when the field is not
/// there.
bool restoreFocusPath(QWidget *root,
                      const FocusPath &path,
                      const std::function<bool(QWidget *, const QString &)> &reveal = {});

} // namespace tavrolo::planning
