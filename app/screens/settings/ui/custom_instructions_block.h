#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>

namespace tavrolo::kit {
class TavroloTextField;
class TavroloButton;
} // namespace tavrolo::kit

namespace tavrolo::settings {
class SettingsNotifier;
}

namespace tavrolo::settings_ui {

/// The custom instructions for the AI: a field filled once from the stored settings and a Save
/// that stores the trimmed text, enabled only while that text differs from the saved one. The
/// desktop form is a card, the mobile one a settings section.
class CustomInstructionsBlock final : public QWidget
{
    Q_OBJECT

public:
    enum class Form { desktopCard, mobileSection };

    CustomInstructionsBlock(std::shared_ptr<settings::SettingsNotifier> state,
                            Form form,
                            QWidget *parent = nullptr);

    [[nodiscard]] kit::TavroloTextField *field() const { return m_field; }

    [[nodiscard]] kit::TavroloButton *saveButton() const { return m_save; }

    [[nodiscard]] const QString &savedValue() const { return m_saved; }

    /// Stores the trimmed text; completes after the settings save.
    QCoro::Task<void> save();

private:
    static QCoro::Task<void> saveFrom(QPointer<CustomInstructionsBlock> block,
                                      std::shared_ptr<settings::SettingsNotifier> state,
                                      QString trimmed);
    void syncSave();
    void takeSaved(const QString &trimmed);

    std::shared_ptr<settings::SettingsNotifier> m_state;
    kit::TavroloTextField *m_field = nullptr;
    kit::TavroloButton *m_save = nullptr;
    QString m_saved;
};

} // namespace tavrolo::settings_ui
