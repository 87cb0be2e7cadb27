#pragma once

#include "screens/home/widget_add/add_edit_widget_controller.h"
#include "screens/home/widget_add/widget_editor_rules.h"
#include "screens/home/widget_add/widget_preview.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QHBoxLayout;
class QVBoxLayout;

namespace tavrolo::home_widget_add {

class WidgetManualEditSection;

/// The add and edit widget screen over its controller: in the framed dialog form a header
/// (title, close, type selector, JSON buttons) and a "Save" button around the content; in the
/// page form the content alone. The content takes the narrow, wide or extra-wide arrangement
/// from its width. Without the assistant the editor has no AI tab and no AI column.
class AddEditWidgetDialog final : public QWidget
{
    Q_OBJECT

public:
    AddEditWidgetDialog(AddEditWidgetInputs inputs,
                        AddEditWidgetServices services = {},
                        QWidget *parent = nullptr);
    ~AddEditWidgetDialog() override;

    [[nodiscard]] AddEditWidgetController &controller() const { return *m_controller; }

    [[nodiscard]] LayoutMode layoutMode() const { return m_mode; }

    [[nodiscard]] WidgetManualEditSection *manualEditSection() const { return m_manual; }

    [[nodiscard]] WidgetPreview *preview() const { return m_preview; }

    /// The "Save" step, as the button, the app bar and the phone save button run it.
    void save();

    /// Copies the widget's JSON and tells the user so.
    void copyJson();

    /// Opens the JSON import and takes the widget it returns.
    void importJson();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildFrame();
    void rebuildBody();
    void buildNarrow(QVBoxLayout *body);
    [[nodiscard]] QHBoxLayout *addColumns(QVBoxLayout *body);
    void buildWide(QVBoxLayout *body);
    void buildExtraWide(QVBoxLayout *body);
    /// The assistant and its chat extension are there: only then the "AI chat" tab and the
    /// extra-wide "Tavrolo AI" column are built.
    [[nodiscard]] bool offersAiChat() const;
    /// The AI chat tab is offered and chosen; otherwise the manual editor shows.
    [[nodiscard]] bool showsAiTab() const;
    [[nodiscard]] QWidget *makeTabBar(bool fullWidth);
    [[nodiscard]] QWidget *makeTypeSelector(bool fillWidth);
    [[nodiscard]] QWidget *makeJsonButtons();
    [[nodiscard]] QWidget *makeManualColumn();
    [[nodiscard]] QWidget *makeAiChat();
    [[nodiscard]] QWidget *makeAiColumn();
    [[nodiscard]] QWidget *makePhoneSaveButton();
    /// The hand editor inside an outer scrolling area.
    [[nodiscard]] WidgetManualEditSection *makeUnscrolledManualSection();
    /// Editing in the phone page: the preview folds above the scrolled editor.
    void buildPhoneEditFrame(QVBoxLayout *body);
    void syncSplit();
    [[nodiscard]] bool isPhoneSize() const;

    std::unique_ptr<AddEditWidgetController> m_controller;
    LayoutMode m_mode = LayoutMode::Narrow;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_headerTools = nullptr;
    QPointer<QWidget> m_body;
    QPointer<WidgetManualEditSection> m_manual;
    QPointer<QWidget> m_manualColumn;
    QPointer<WidgetPreview> m_preview;
    QPointer<QWidget> m_wizard;
    /// The assistant's chat while it is shown; carried into a body rebuilt for a new view.
    QPointer<QWidget> m_aiChat;
    bool m_keepAiChat = false;
};

} // namespace tavrolo::home_widget_add
