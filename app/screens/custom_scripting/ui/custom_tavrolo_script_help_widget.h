#pragma once

#include <QString>
#include <QWidget>

namespace tavrolo::custom_scripting_ui {

/// One code element of the help: its text, monospaced and selectable, and a "Copy code" button
/// that puts the whole text on the clipboard.
class CustomCodeBlock final : public QWidget
{
    Q_OBJECT

public:
    explicit CustomCodeBlock(QString code, QWidget *parent = nullptr);

    [[nodiscard]] const QString &code() const { return m_code; }

private:
    QString m_code;
};

/// How scripts are written, with examples to copy: a fixed Markdown document.
class CustomTavroloScriptHelpWidget final : public QWidget
{
    Q_OBJECT

public:
    explicit CustomTavroloScriptHelpWidget(QWidget *parent = nullptr);

    /// The document shown.
    [[nodiscard]] static QString helpDocument();
};

} // namespace tavrolo::custom_scripting_ui
