#pragma once

#include <QPointer>
#include <QWidget>

#ifndef Q_MOC_RUN
#include "core/widget_spec/widget_view.h"
#endif

#include <functional>

namespace tavrolo::kit {
class TavroloButton;
}

namespace tavrolo::home_widget_add {

class AddEditWidgetController;
class MobileWidgetEditorFrame;

/// The step-by-step creation of a new widget on phones: pick the view, configure it (a chart's
/// metrics and display apart), name it and create it. It keeps only the current step; the
/// widget, its name and every change stay with the editor.
class MobileWidgetCreationWizard final : public QWidget
{
    Q_OBJECT

public:
    MobileWidgetCreationWizard(AddEditWidgetController &editor,
                               std::function<int()> keyboardInset = {},
                               QWidget *parent = nullptr);

    [[nodiscard]] int step() const { return m_step; }

    /// Takes the focus from the field holding it (closing the on-screen keyboard), then shows
    /// the step.
    void goTo(int step);

    /// A fresh widget of the view, then its first configuring step.
    void selectType(widget_spec::WidgetView view);

    [[nodiscard]] MobileWidgetEditorFrame &frame() const { return *m_frame; }

private:
    void rebuild();
    [[nodiscard]] QWidget *makeHeader();
    [[nodiscard]] QWidget *makeTypeList();
    [[nodiscard]] QWidget *makeNameField();
    [[nodiscard]] QWidget *makeEditor(bool scrollable);
    void syncPrimary();

    AddEditWidgetController &m_editor;
    MobileWidgetEditorFrame *m_frame;
    QPointer<kit::TavroloButton> m_primary;
    int m_step = 0;
    int m_dotsStep = 0; ///< the step the dots showed last, where their slide starts
};

} // namespace tavrolo::home_widget_add
