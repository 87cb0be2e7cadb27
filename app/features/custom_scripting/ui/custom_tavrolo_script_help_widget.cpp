/*
 * Shows the scripting help as a scrollable markdown page whose code samples can be copied. The
 * page text is a fixed document with one marker, which helpDocument replaces with a section
 * generated from the script bridge's list of built-in functions. The help widget's constructor
 * passes the finished document to the markdown body and supplies a CustomCodeBlock for each code
 * element the body asks for.
 */
#include "features/custom_scripting/ui/custom_tavrolo_script_help_widget.h"

#include "features/custom_scripting/script_tool_bridge.h"
#include "platform/clipboard.h"
#include "tavrolo_ui_library/content_widgets/tavrolo_markdown_body.h"
#include "tavrolo_ui_library/kit/icons.h"
#include "tavrolo_ui_library/kit/tavrolo_icon_button.h"
#include "tavrolo_ui_library/kit/theme_service.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::custom_scripting_ui {

namespace {

// The marker %BUILT_INS% has to stay in this text exactly as helpDocument spells it, or the
// generated section disappears without an error. The literal ends at the first closing parenthesis
// followed by a double quote, so the text itself must not contain that pair.
const char *const helpText = R"(# Tavrolo Scripting Help

Scripts perform custom calculations and data transformations. They are written in a Dart-like syntax and operate on data maps.

## Script Structure

A script is a function that takes the data of one context. The function's name **must match** the "Script Name" set in the user interface.

### Session Scripts

Session scripts process one training session: the function takes the session's map.

```
dynamic mySessionScript(Map<String, dynamic> session) {
  final distance = session['training.distance'];
  if (distance is num) {
    return {'custom.my_custom_distance': distance * 1.1};
  }
  return null;
}
```

### Date Scripts

Date scripts process data by date: the function takes the list of daily maps.

```
dynamic myDateScript(List<Map<String, dynamic>> dateData) {
  final today = dateData.isEmpty ? <String, dynamic>{} : dateData.last;
  final score = today['sleep.sleep_score'];
  return {
    'custom.my_estimate': score is num && score > 70 ? 'Good Sleep' : 'Bad Sleep',
  };
}
```

## Available Data

The maps hold metrics under two-part keys of the form `domain.field`, for example `training.distance`, `activity.steps` or `sleep.hr_average`. Write the key in quotes inside the brackets, as in `session['training.distance']`: the editor finds the keys a script reads that way and hands the script their values. A session's map also carries its values under its source's three-part keys (such as `garmin.training.distance`); the two-part keys work for sessions of every source. Find the available keys by inspecting the data or with the variable suggestions.

%BUILT_INS%

## Return Values

Return a map with text keys: either add fields to the input map and return it, or return a new map.

## Example Scripts

### Example 1: Custom rTSS (Heart Rate Training Stress Score)

```
dynamic hr_tss(Map<String, dynamic> session) {
  // Heart-rate training stress with Coggan's scaling:
  //   hrTSS = hours * IF^2 * 100, IF = average HR / threshold HR, scaled by zone.
  // The intensity enters squared: an hour at threshold scores 100, and harder
  // efforts cost disproportionately more than their length alone.
  final seconds = session['training.duration'];
  final averageHr = session['training.hr_average'];
  if (seconds is! num || averageHr is! num || seconds <= 0) {
    return null;
  }
  const thresholdHr = 155.0;
  const maxHr = 190.0;
  final hours = seconds / 3600.0;
  var intensity = averageHr / thresholdHr;
  if (intensity <= 0.82) {
    intensity = intensity * 0.64;
  } else if (intensity <= 0.89) {
    intensity = intensity * 0.76;
  } else if (intensity <= 0.94) {
    intensity = intensity * 0.84;
  } else {
    intensity = intensity * 0.92;
  }
  final score = hours * intensity * intensity * 100;
  return {
    'custom.hr_tss': score,
    'duration_hours': hours,
    'average_hr': averageHr,
    'custom.threshold_hr': thresholdHr,
    'intensity_factor': intensity,
    'intensity_percent': averageHr / maxHr * 100,
    'hr_reserve': maxHr - averageHr,
    'custom.tss_per_hour': score / hours,
  };
}
```

## Important Notes:

- The main function's name must match the script name.
- Check for empty values and correct types before calculating.
- Scripts run for each data point, so keep them efficient.
- Use two-part keys (such as session['training.distance'] or dateData['sleep.sleep_score']); which are available depends on the connected integrations.
)";

} // namespace

// The code is kept as a member because it is used twice, as the label's text and as what the copy
// button puts on the clipboard.
CustomCodeBlock::CustomCodeBlock(QString code, QWidget *parent)
    : QWidget(parent)
    , m_code(std::move(code))
{
    setObjectName(QStringLiteral("customCodeBlock"));
    // The theme is read once, at construction; the colours written into the style sheet below stay
    // as they are until it is set again.
    const auto &colors = kit::ThemeService::current().kit.colors;
    // The selector names this object, so the border and background apply to the block and not to
    // the label and button inside it. It must match the object name set above.
    setStyleSheet(
        QStringLiteral("QWidget#customCodeBlock { background: %1; border: 1px solid %2; "
                       "border-radius: 6px; }")
            .arg(kit::ThemeService::current().app.scheme.surface.name(), colors.border.name()));
    // Without this attribute a plain QWidget subclass does not paint the background and border its
    // style sheet asks for.
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(12, 8, 8, 8);
    auto *text = new QLabel(m_code, this);
    // Plain text keeps the angle brackets of code such as Map<String, dynamic> on screen;
    // automatic detection could take them for rich-text tags.
    text->setTextFormat(Qt::PlainText);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font(QStringLiteral("JetBrains Mono"));
    font.setPixelSize(12);
    text->setFont(font);
    layout->addWidget(text, 0, 0);
    // The handler captures its own copy of the code, so it does not reach back into the block when
    // pressed.
    auto *copy = new kit::TavroloIconButton(
        kit::Icon{0xE09E},
        kit::IconButtonFrame::Borderless,
        {.onPressed = [code = m_code] { platform::clipboard()->setText(code); },
         .tooltip = QStringLiteral("Copy code")});
    copy->setObjectName(QStringLiteral("copyCode"));
    layout->addWidget(copy, 0, 1, Qt::AlignTop | Qt::AlignRight);
    // The text column takes all spare width, which holds the button at the right edge even beside
    // a short line of code.
    layout->setColumnStretch(0, 1);
}

CustomTavroloScriptHelpWidget::CustomTavroloScriptHelpWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("customScriptHelp"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    // The page follows the viewport's width, so the text can wrap to it; otherwise it would keep
    // its own size and need scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    const auto &theme = kit::ThemeService::current().app;
    auto *body = new content_widgets::TavroloMarkdownBody(
        helpDocument(),
        content_widgets::createTavroloMarkdownStyleSheet(theme),
        {.codeElement = [](const QString &code) -> QWidget * {
            return new CustomCodeBlock(code);
        }});
    // Created without a parent because setWidget below gives it to the scroll area, which then
    // owns it. The layout is in place before that call, as QScrollArea expects of its widget.
    auto *page = new QWidget;
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(16, 16, 16, 16);
    pageLayout->addWidget(body);
    // The stretch takes up leftover height, so a short document stays at the top instead of being
    // spread over the viewport.
    pageLayout->addStretch(1);
    scroll->setWidget(page);
    layout->addWidget(scroll);
}

QString CustomTavroloScriptHelpWidget::helpDocument()
{
    // The functions as the program offers them, so that the list cannot drift from it.
    QString builtIns = QStringLiteral(
        "## Built-in Functions\n\nBesides its own functions a script may call these. The data "
        "functions return a Future: `await` them inside an `async` function.\n\n```\n");
    // Each function takes two lines, its description as a comment and then the call: "// adds the
    // message as a line of the run's logs" above "logger.log(message)".
    for (const custom_scripting::ScriptBuiltInFunction &function :
         custom_scripting::scriptBuiltInFunctions())
        builtIns += QStringLiteral("// ") + function.description + u'\n' + function.call + u'\n';
    builtIns += QStringLiteral("```\n");
    // Replacement happens on a fresh string made from the literal, so each call builds the
    // document anew from the current function list.
    return QString::fromUtf8(helpText).replace(QStringLiteral("%BUILT_INS%"), builtIns);
}

} // namespace tavrolo::custom_scripting_ui
