#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace tavrolo::kit {
class TavroloCheckbox;
}

namespace tavrolo::settings_ui {

struct SettingsToggleRowOptions
{
    QString title;
    QString subtitle;
    bool value = false;
    /// With the value asked for; the row shows what it is given, never its own change.
    std::function<void(bool)> onChanged{};
};

/// A settings switch: the title and subtitle filling the row, a checkbox at its right. A tap
/// on the texts asks for the opposite of the shown value.
class SettingsToggleRow final : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsToggleRow(SettingsToggleRowOptions options, QWidget *parent = nullptr);

    [[nodiscard]] bool value() const { return m_options.value; }

    /// The owner's value, shown at once.
    void setValue(bool value);

    [[nodiscard]] QWidget *texts() const { return m_texts; }

    [[nodiscard]] kit::TavroloCheckbox *checkbox() const { return m_checkbox; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SettingsToggleRowOptions m_options;
    QWidget *m_texts;
    kit::TavroloCheckbox *m_checkbox;
};

} // namespace tavrolo::settings_ui
