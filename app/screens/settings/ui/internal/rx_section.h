#pragma once

#include "runtime/rx.h"

#include <QWidget>

#include <functional>
#include <initializer_list>
#include <vector>

class QVBoxLayout;

#include "ui_kit/kit/input/tavrolo_text_field.h"

namespace tavrolo::settings_ui::internal {

/// A part of a form built again, on a later turn of the event loop, whenever one of its sources
/// changes: a control that changes a source may be inside the part it rebuilds.
class RxSection final : public QWidget
{
    Q_OBJECT

public:
    using Build = std::function<void(QVBoxLayout *column, QWidget *content)>;

    RxSection(Build build,
              std::initializer_list<runtime::RxNotifier *> sources,
              QWidget *parent = nullptr);

    /// Builds the part now, dropping a rebuild that was due.
    void rebuildNow();

private:
    void schedule();

    Build m_build;
    QWidget *m_content = nullptr;
    bool m_scheduled = false;
};

/// A dense field kept in step with the text both ways: edits set the text, other changes of the
/// text replace the field's. The text outlives the field.
[[nodiscard]] kit::TavroloDenseTextField *boundField(runtime::Rx<QString> &text,
                                                     kit::TavroloDenseTextFieldOptions options,
                                                     const QString &objectName,
                                                     QWidget *parent);

} // namespace tavrolo::settings_ui::internal
