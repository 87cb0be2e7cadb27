#pragma once

#include "screens/home/widget_add/import_widget_json_form.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavrolo::kit {
class TavroloTextField;
}

namespace tavrolo::platform {
class Clipboard;
}

namespace tavrolo::home_widget_add {

/// The import's content: the text field, pasting and applying. It closes its surface with the
/// widget map when the text parses.
class ImportWidgetJsonContent final : public QWidget
{
    Q_OBJECT

public:
    ImportWidgetJsonContent(bool phone,
                            std::shared_ptr<platform::Clipboard> clipboard,
                            QWidget *parent = nullptr);

    [[nodiscard]] const ImportWidgetJsonForm &form() const { return m_form; }

    /// The buttons' work, for the buttons and for tests.
    void pasteFromClipboard();
    void apply();

private:
    void sync();

    ImportWidgetJsonForm m_form;
    std::shared_ptr<platform::Clipboard> m_clipboard;
    kit::TavroloTextField *m_field = nullptr;
};

class ImportWidgetJsonDialog final
{
public:
    /// The widget map the user applied, or none when the dialog was dismissed.
    static QCoro::Task<std::optional<nlohmann::ordered_json>> show(QPointer<QWidget> context);
};

} // namespace tavrolo::home_widget_add
