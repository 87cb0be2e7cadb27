#pragma once

#include "data/database/database_fwd.h"
#include "screens/routes/ui/session_route_forms.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QLabel;
class QVBoxLayout;

namespace tavrolo::kit {
class TavroloButton;
class TavroloOutlinedButton;
class TavroloSpinner;
class TavroloDenseTextField;
} // namespace tavrolo::kit

namespace tavrolo::routes {

/// A page sheet's body: the content with 16 px at the sides, scrolled.
[[nodiscard]] QWidget *pageSheetBody(QWidget *content);

/// A primary button that shows a small spinner in place of its label while busy. Lives with the
/// button; lay out button().
class BusyButton final : public QObject
{
    Q_OBJECT

public:
    BusyButton(const QString &label, std::function<void()> onPressed, QWidget *parent);

    void setBusy(bool busy);
    void setButtonEnabled(bool enabled);

    [[nodiscard]] kit::TavroloButton *button() const { return m_button; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_label;
    kit::TavroloButton *m_button = nullptr;
    kit::TavroloSpinner *m_spinner = nullptr;
};

/// The name form that saves a session as a route. `snackbarContext` shows the outcome after
/// the dialog has closed.
class SaveAsRouteDialog final : public QWidget
{
    Q_OBJECT

public:
    SaveAsRouteDialog(std::shared_ptr<SaveAsRouteForm> form,
                      std::function<void()> onSaved,
                      bool asDialog,
                      QWidget *snackbarContext,
                      QWidget *parent = nullptr);

    [[nodiscard]] SaveAsRouteForm &form() { return *m_form; }

    /// What Save Route and Enter run.
    QCoro::Task<void> save();

private:
    void sync();

    std::shared_ptr<SaveAsRouteForm> m_form;
    std::function<void()> m_onSaved;
    QPointer<QWidget> m_snackbarContext;
    kit::TavroloOutlinedButton *m_cancel = nullptr;
    BusyButton *m_save = nullptr;
};

/// The list of saved routes a session can be added to.
class AddToMyRoutesDialog final : public QWidget
{
    Q_OBJECT

public:
    AddToMyRoutesDialog(std::shared_ptr<AddToRouteForm> form,
                        bool asDialog,
                        QWidget *snackbarContext,
                        QWidget *parent = nullptr);

    [[nodiscard]] AddToRouteForm &form() { return *m_form; }

    /// Reads the routes and shows them.
    QCoro::Task<void> load();
    /// What Add to Route and the sheet's confirm button run.
    QCoro::Task<void> add();
    void selectRoute(const QString &routeId);

private:
    void sync();
    void rebuildRoutes();

    std::shared_ptr<AddToRouteForm> m_form;
    QPointer<QWidget> m_snackbarContext;
    /// The dialog's column and the route area's place in it.
    QVBoxLayout *m_routeArea = nullptr;
    int m_routeIndex = 0;
    QWidget *m_routeContent = nullptr;
    kit::TavroloOutlinedButton *m_cancel = nullptr;
    BusyButton *m_add = nullptr;
};

/// The save form for the session over the registered stores: a dialog from 850 pixels, a
/// bottom sheet titled "Save as My Route" below. Completes when it closes.
QCoro::Task<void> showSaveAsRouteDialog(QWidget *context,
                                        training::TrainingSession session,
                                        std::function<void()> onSaved = {});

/// The route list for the session: a dialog from 850 pixels, a page sheet titled "Add to My
/// Routes" with a confirm button below. Completes when it closes.
QCoro::Task<void> showAddToMyRoutesDialog(QWidget *context,
                                          std::shared_ptr<database::TavroloDatabase> database,
                                          training::TrainingSession session);

} // namespace tavrolo::routes
