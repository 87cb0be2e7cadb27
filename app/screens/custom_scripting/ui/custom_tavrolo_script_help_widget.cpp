/*
 * Composes the scripting help as a single Markdown document and shows it in a scroll area, with
 * code elements drawn as framed blocks that carry a copy button. The English and Finnish texts are
 * fixed literals with two markers: one takes an example body that both languages share, the other
 * a list generated from the functions the script bridge reports. The document is put together
 * first, in the language current at that moment, and then handed to the Markdown body together
 * with a callback that makes the code blocks. The language is therefore settled when the widget is
 * built.
 */
#include "screens/custom_scripting/ui/custom_tavrolo_script_help_widget.h"

#include "features/custom_scripting/script_tool_bridge.h"
#include "l10n/l10n.h"
#include "platform/clipboard.h"
#include "ui_kit/content_widgets/tavrolo_markdown_body.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::custom_scripting_ui {

namespace {

// The example's code below its comments, the same in every language.
const char *const hrTssBody = R"(  final seconds = session['training.duration'];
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
})";

// Both markers stand alone on their lines and must keep doing so. %BUILT_INS% is replaced by text
// that starts with a heading and brings its own code fence, so it sits outside any fence here.
// %HR_TSS_BODY% sits inside one, and its text ends with the brace that closes hr_tss, which is why
// no closing brace follows the marker.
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
%HR_TSS_BODY%
```

## Important Notes:

- The main function's name must match the script name.
- Check for empty values and correct types before calculating.
- Scripts run for each data point, so keep them efficient.
- Use two-part keys (such as session['training.distance'] or dateData['sleep.sleep_score']); which are available depends on the connected integrations.
)";

// Has the same sections, in the same order, and the same two markers as the English text, so a
// change to one belongs in the other too. In the examples the function names and metric keys stay
// as they are, and only comments and shown strings are translated.
const char *const finnishHelpText = R"(# Tavrolon skriptiohje

Skriptit tekevät omia laskelmia ja muuntavat tietoja. Ne kirjoitetaan Dartin kaltaisella kielellä ja ne käsittelevät tietokarttoja (Map).

## Skriptin rakenne

Skripti on funktio, joka saa yhden yhteyden tiedot. Funktion nimen **on oltava sama** kuin käyttöliittymässä annettu skriptin nimi.

### Harjoitusskriptit

Harjoitusskripti käsittelee yhden harjoituksen: funktio saa harjoituksen kartan.

```
dynamic mySessionScript(Map<String, dynamic> session) {
  final distance = session['training.distance'];
  if (distance is num) {
    return {'custom.my_custom_distance': distance * 1.1};
  }
  return null;
}
```

### Päiväskriptit

Päiväskripti käsittelee tietoja päivittäin: funktio saa päivien karttojen listan.

```
dynamic myDateScript(List<Map<String, dynamic>> dateData) {
  final today = dateData.isEmpty ? <String, dynamic>{} : dateData.last;
  final score = today['sleep.sleep_score'];
  return {
    'custom.my_estimate': score is num && score > 70 ? 'Hyvä uni' : 'Huono uni',
  };
}
```

## Käytettävissä olevat tiedot

Kartoissa mittarit ovat kaksiosaisten avainten alla muodossa `alue.kenttä`, esimerkiksi `training.distance`, `activity.steps` tai `sleep.hr_average`. Kirjoita avain lainausmerkkeihin hakasulkeiden sisään, kuten `session['training.distance']`: editori löytää näin kirjoitetut avaimet, joita skripti lukee, ja antaa skriptille niiden arvot. Harjoituksen kartassa arvot ovat myös lähteen kolmiosaisten avainten alla (kuten `garmin.training.distance`); kaksiosaiset avaimet toimivat kaikkien lähteiden harjoituksille. Käytettävissä olevat avaimet löydät tutkimalla tietoja tai muuttujaehdotuksista.

%BUILT_INS%

## Palautusarvot

Palauta kartta, jonka avaimet ovat tekstiä: lisää kentät syötekarttaan ja palauta se, tai palauta uusi kartta.

## Esimerkkiskriptit

### Esimerkki 1: oma rTSS (sykkeeseen perustuva harjoituskuormitus)

```
dynamic hr_tss(Map<String, dynamic> session) {
  // Sykkeeseen perustuva harjoituskuormitus Cogganin skaalauksella:
  //   hrTSS = tunnit * IF^2 * 100, IF = keskisyke / kynnyssyke, skaalattuna alueen mukaan.
  // Intensiteetti vaikuttaa toisessa potenssissa: tunti kynnyksellä antaa 100, ja
  // kovemmat suoritukset maksavat suhteessa enemmän kuin pelkkä kesto.
%HR_TSS_BODY%
```

## Tärkeää:

- Pääfunktion nimen on oltava sama kuin skriptin nimi.
- Tarkista tyhjät arvot ja oikeat tyypit ennen laskemista.
- Skriptit suoritetaan jokaiselle datapisteelle, joten pidä ne kevyinä.
- Käytä kaksiosaisia avaimia (kuten session['training.distance'] tai dateData['sleep.sleep_score']); käytettävissä olevat avaimet riippuvat yhdistetyistä integraatioista.
)";

// The built-in functions' descriptions in Finnish, by the name they are called by; a function
// without one here keeps its own description.
QString finnishDescription(const QString &call)
{
    // Built once, on the first call, and shared afterwards. The keys are bare function names,
    // without "await" and without a parameter list, because the lookup below strips both.
    static const QHash<QString, QString> descriptions{
        {QStringLiteral("logger.log"),
         QStringLiteral("lisää viestin ajon lokiin omaksi rivikseen")},
        {QStringLiteral("logger.logAll"),
         QStringLiteral("lisää listan jokaisen viestin omaksi rivikseen")},
        {QStringLiteral("logger.logWithLabel"), QStringLiteral("lisää rivin \"otsikko: viesti\"")},
        {QStringLiteral("metric_query"),
         QStringLiteral("hakee Tavrolon mittareita joustavilla aikaväleillä ja suodattimilla")},
        {QStringLiteral("list_metrics"),
         QStringLiteral("etsii käyttäjän tietokannassa käytettävissä olevat mittarit")},
        {QStringLiteral("list_tags"),
         QStringLiteral("hakee kaikki käyttäjän tunnisteet muodossa [{tagId, name}, ...] (id on "
                        "tagId:n vanha nimi)")},
        {QStringLiteral("create_tag"),
         QStringLiteral("luo tunnisteen (tai palauttaa olemassa olevan tagId:n, jos nimi on jo "
                        "käytössä)")},
        {QStringLiteral("assign_tag"),
         QStringLiteral("liittää tunnisteen päiviin, harjoituksiin tai malleihin")},
        {QStringLiteral("remove_tag"),
         QStringLiteral("poistaa tunnisteen päivistä, harjoituksista tai malleista")},
        {QStringLiteral("get_planned_sessions"),
         QStringLiteral("hakee aikavälin suunnitellut harjoitukset")},
        {QStringLiteral("list_sport_types"),
         QStringLiteral("hakee käyttäjän käytettävissä olevat lajit")},
        {QStringLiteral("get_training_session"),
         QStringLiteral("hakee yhden harjoituksen sen tunnuksella")},
        {QStringLiteral("list_training_templates"), QStringLiteral("hakee harjoitusmallit")},
        {QStringLiteral("list_scheduled_sessions"),
         QStringLiteral("hakee ajoitetut harjoitukset")}};
    // Keeps what stands before the first parenthesis, or the whole text when there is none. For
    // example, "await list_tags()" becomes "await list_tags" here and "list_tags" after the next
    // step.
    QString name = call.section(u'(', 0, 0).trimmed();
    // The prefix is six characters long with its space. Trimming has to come first, since leading
    // blanks would hide the prefix.
    if (name.startsWith(u"await "))
        name = name.mid(6);
    // An unknown name yields an empty string, which helpDocument() takes as the sign to use the
    // function's own description.
    return descriptions.value(name);
}

} // namespace

// The parameter is moved into the member before the body runs, so everything below has to read
// m_code and not code.
CustomCodeBlock::CustomCodeBlock(QString code, QWidget *parent)
    : QWidget(parent)
    , m_code(std::move(code))
{
    // Has to match the selector in the style sheet below. Selecting by this name keeps the
    // background and border on the block itself, where a bare rule would also reach the label and
    // the button inside it.
    setObjectName(QStringLiteral("customCodeBlock"));
    // The colours are read once and written into the style sheet as text, so the block shows the
    // theme that is current when it is built.
    const auto &colors = kit::ThemeService::current().kit.colors;
    setStyleSheet(
        QStringLiteral("QWidget#customCodeBlock { background: %1; border: 1px solid %2; "
                       "border-radius: 6px; }")
            .arg(kit::ThemeService::current().app.scheme.surface.name(), colors.border.name()));
    // A plain QWidget subclass does not paint a style sheet's background or border by itself;
    // without this attribute the frame would not appear.
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(12, 8, 8, 8);
    auto *text = new QLabel(m_code, this);
    // QLabel guesses the format by default, and script code holds pieces such as Map<String,
    // dynamic> that could be taken for markup. Plain text shows them as written.
    text->setTextFormat(Qt::PlainText);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font(QStringLiteral("JetBrains Mono"));
    font.setPixelSize(12);
    text->setFont(font);
    layout->addWidget(text, 0, 0);
    // The handler captures its own copy of the code and not the widget, so it does not depend on
    // the block's lifetime. It copies the whole text, whatever part of the label is selected.
    auto *copy = new kit::TavroloIconButton(
        kit::Icon{0xE09E},
        kit::IconButtonFrame::Borderless,
        {.onPressed = [code = m_code] { platform::clipboard()->setText(code); },
         .tooltip = l10n::L10n::pick(u"Copy code", u"Kopioi koodi")});
    copy->setObjectName(QStringLiteral("copyCode"));
    layout->addWidget(copy, 0, 1, Qt::AlignTop | Qt::AlignRight);
    // The text column takes all the spare width, which keeps the button at the right edge in its
    // top corner however short the code is.
    layout->setColumnStretch(0, 1);
}

// Nests the Markdown body in a padded page and the page in the scroll area. The padding belongs to
// the page, so it scrolls with the text while the scroll bar stays at the widget's edge.
CustomTavroloScriptHelpWidget::CustomTavroloScriptHelpWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("customScriptHelp"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    // Lets the page follow the width of the viewport. Without it the page would keep its own size
    // and the text would not adapt when the window is resized.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    const auto &theme = kit::ThemeService::current().app;
    // The document is composed here, once. The callback returns each block without a parent, so it
    // has to be placed in a layout or given a parent by its receiver to be shown inside the page.
    auto *body = new content_widgets::TavroloMarkdownBody(
        helpDocument(),
        content_widgets::createTavroloMarkdownStyleSheet(theme),
        {.codeElement = [](const QString &code) -> QWidget * {
            return new CustomCodeBlock(code);
        }});
    // Created without a parent because setWidget() below hands its ownership to the scroll area.
    auto *page = new QWidget;
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(16, 16, 16, 16);
    pageLayout->addWidget(body);
    // Takes up the height left over when the viewport is taller than the document, so the text
    // stays at the top instead of being spread out.
    pageLayout->addStretch(1);
    scroll->setWidget(page);
    layout->addWidget(scroll);
}

// Puts the list of functions together first, then fills both markers in the text of the chosen
// language. It needs no widget, so the document can be read without building the page.
QString CustomTavroloScriptHelpWidget::helpDocument()
{
    // The functions as the program offers them, so that the list cannot drift from it.
    const bool finnish = l10n::L10n::isFinnish();
    // Ends with an opened code fence. The loop writes all functions into that one block, and the
    // fence is closed after it; text added in between would show as code.
    QString builtIns = l10n::L10n::pick(
        u"## Built-in Functions\n\nBesides its own functions a script may call these. The data "
        u"functions return a Future: `await` them inside an `async` function.\n\n```\n",
        u"## Valmiit funktiot\n\nOmien funktioidensa lisäksi skripti voi kutsua näitä. "
        u"Tietoja hakevat funktiot palauttavat Futuren: kutsu niitä `await`-sanalla "
        u"`async`-funktion sisällä.\n\n```\n");
    for (const custom_scripting::ScriptBuiltInFunction &function :
         custom_scripting::scriptBuiltInFunctions()) {
        // In English the description is left empty on purpose, so that the check below picks the
        // function's own text. A Finnish lookup that finds nothing takes the same path, so a newly
        // added function still appears in the list, just untranslated.
        QString description = finnish ? finnishDescription(function.call) : QString();
        if (description.isEmpty())
            description = function.description;
        // Each function takes a comment line and a call line, for example "// hakee
        // harjoitusmallit" above the call of list_training_templates. A description must stay on
        // one line, since only its first line gets the comment marks.
        builtIns += QStringLiteral("// ") + description + u'\n' + function.call + u'\n';
    }
    builtIns += QStringLiteral("```\n");
    // The literals hold UTF-8 letters such as "ä", so they are decoded explicitly. The generated
    // list goes in last, which means its text is not searched for the other marker.
    return QString::fromUtf8(finnish ? finnishHelpText : helpText)
        .replace(QStringLiteral("%HR_TSS_BODY%"), QString::fromUtf8(hrTssBody))
        .replace(QStringLiteral("%BUILT_INS%"), builtIns);
}

} // namespace tavrolo::custom_scripting_ui
