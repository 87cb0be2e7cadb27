#pragma once

#include <QPointer>
#include <QWidget>

namespace tavrolo::home {

class HomePageController;

/// The done button of the phone list's edit mode: "Save now" while there are unsaved changes,
/// else "Done"; saves and leaves edit mode.
class MobileDashboardDoneButton final : public QWidget
{
    Q_OBJECT

public:
    explicit MobileDashboardDoneButton(HomePageController &controller, QWidget *parent = nullptr);

    [[nodiscard]] QString text() const { return m_text; }

private:
    void rebuild();

    QPointer<HomePageController> m_controller;
    QWidget *m_button = nullptr;
    QString m_text;
};

/// The two buttons the phone app bar shows for the home page in edit mode.
struct MobileHomeDashboardEditActions
{
    /// The done button; none outside edit mode.
    [[nodiscard]] static QWidget *buildDoneButton(QWidget *context, HomePageController &controller);
    /// The add-widget button; none outside edit mode and on a lane dashboard.
    [[nodiscard]] static QWidget *buildAddWidgetButton(QWidget *context,
                                                       HomePageController &controller);
};

} // namespace tavrolo::home
