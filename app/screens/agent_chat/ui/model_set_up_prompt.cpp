/*
 * Builds the notice that stands in for a chat, either as one row or as a centred column with an
 * icon. The text and the optional button are made first, then placed by whichever layout the shape
 * asks for. Pressing the button starts the settings entry point as a task that nothing here waits
 * for. The registry is kept by reference and read again at that moment, so it must outlive the
 * widget.
 */
#include "screens/agent_chat/ui/model_set_up_prompt.h"

#include "l10n/l10n.h"
#include "navigation/command_entry_points.h"
#include "runtime/tasks.h"
#include "ui_kit/kit/icon_glyph.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::agent_chat {

namespace {

using L10n = l10n::L10n;

// The glyph of the AI settings' rail entry, where the button leads.
constexpr kit::Icon modelIcon{0xE1BB};

// Plain text format keeps Qt from reading the line as markup; wrapping lets it fit narrow panels.
QLabel *needsModelLine(QWidget *parent)
{
    auto *line = new QLabel(assistantNeedsModelText(), parent);
    line->setObjectName(QStringLiteral("model_set_up_text"));
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    return line;
}

} // namespace

QString assistantNeedsModelText()
{
    return L10n::pick(u"The assistant needs a model to answer: connect your own model server.",
                      u"Avustaja tarvitsee mallin vastatakseen: yhdistä oma mallipalvelimesi.");
}

ModelSetUpPrompt::ModelSetUpPrompt(Shape shape, runtime::ServiceRegistry &registry, QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
{
    setObjectName(QStringLiteral("model_set_up_prompt"));
    QLabel *line = needsModelLine(this);
    kit::TavroloButton *button = nullptr;
    // This checks the same entry point and registry that openSettings() runs. When it is not
    // registered the button stays null, and both layouts below test for that.
    if (navigation::isEntryPointRegistered(
            QString::fromLatin1(navigation::entry_points::aiProviderSettings), registry)) {
        button = new kit::TavroloButton(L10n::pick(u"Set up a model", u"Määritä malli"),
                                        {.onPressed = [this] { openSettings(); }},
                                        this);
        button->setObjectName(QStringLiteral("model_set_up_button"));
    }
    if (shape == Shape::row) {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 8, 16, 8);
        row->setSpacing(12);
        // The text takes all the spare width, so the button keeps its own size at the end.
        row->addWidget(line, 1, Qt::AlignVCenter);
        if (button)
            row->addWidget(button, 0, Qt::AlignVCenter);
        return;
    }
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    // This stretch and the equal one at the end share the spare height and so centre the column
    // vertically.
    column->addStretch(1);
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    QColor faded = tokens.app.scheme.onSurface;
    faded.setAlphaF(0.6F);
    column->addWidget(new kit::IconGlyph(modelIcon, faded, 48, this), 0, Qt::AlignHCenter);
    column->addSpacing(16);
    line->setAlignment(Qt::AlignCenter);
    // The whole width: an aligned label would take its one-line width and cut the wrapped text.
    column->addWidget(line);
    if (button) {
        column->addSpacing(24);
        column->addWidget(button, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
}

void ModelSetUpPrompt::openSettings()
{
    // The text passed last is only a label for the task; the result of the entry point is not used
    // here.
    runtime::fireAndForget(
        navigation::runEntryPoint(QString::fromLatin1(navigation::entry_points::aiProviderSettings),
                                  this,
                                  {},
                                  m_registry),
        QStringLiteral("AI provider settings"));
}

} // namespace tavrolo::agent_chat
