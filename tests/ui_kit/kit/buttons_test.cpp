/*
 * Builds real kit buttons and checks their sizes, colours, tooltips and actions against the window
 * width and the theme. The fixture registers a new light ThemeService for each test, and
 * ButtonWindow stacks buttons in a shown window that can be resized. Two limits matter: below 600
 * pixels the buttons take phone sizes, while tooltips are already gone at 800. Sizes may be read
 * only after pending events have run, which show and resizeTo see to.
 */
#include "runtime/service_registry.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/window_metrics.h"

#include <QApplication>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::kit {
namespace {

// A button without an onPressed action is disabled, so tests that need an enabled button pass this
// one.
void noAction() {}

/// A shown top-level window of the given width whose buttons lie in one column.
class ButtonWindow
{
public:
    // A columnWidth of 0 lets the column fill the window. A positive one fixes its width and
    // aligns it left, so a test can keep a desktop-wide window of 1280 and still give the buttons
    // a narrow column of 320.
    explicit ButtonWindow(int width, int columnWidth = 0)
        : m_column(new QWidget(&m_window))
    {
        auto *outer = new QVBoxLayout(&m_window);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(m_column, 0, columnWidth > 0 ? Qt::AlignLeft : Qt::Alignment());
        // The stretch takes up the spare height of the 700 pixel window; without it the column
        // would be pulled tall and spread its buttons apart.
        outer->addStretch(1);
        if (columnWidth > 0)
            m_column->setFixedWidth(columnWidth);
        auto *inner = new QVBoxLayout(m_column);
        inner->setContentsMargins(0, 0, 0, 0);
        m_window.resize(width, 700);
    }

    // The layout makes the button a child of the column, which deletes it, so the returned pointer
    // is only borrowed. A button added after show() gets its place once events are processed.
    template<typename T>
    T *add(T *button)
    {
        m_column->layout()->addWidget(button);
        return button;
    }

    void show()
    {
        m_window.show();
        // Layout requests are posted events; they have to run before a test reads a button's size.
        QApplication::processEvents();
    }

    void resizeTo(int width)
    {
        m_window.resize(width, 700);
        QApplication::processEvents();
    }

    QWidget &window() { return m_window; }

private:
    // Must stay declared before m_column: members are built in this order, and the column takes
    // this window as its parent. The window then deletes the column and the buttons in it.
    QWidget m_window;
    QWidget *m_column;
};

class ButtonsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registered before a test makes its first button, since the buttons take their colours
        // from the current theme. A new service each time keeps one test's switch to dark from
        // reaching the next.
        runtime::ServiceRegistry::instance().put<ThemeService>(
            std::make_shared<ThemeService>(false));
    }

    void TearDown() override
    {
        runtime::ServiceRegistry::instance().remove<ThemeService>();
        // The style sheet belongs to the application and would otherwise outlive the service and
        // style the widgets of later tests.
        qApp->setStyleSheet(QString());
    }
};

TEST_F(ButtonsTest, IconButtonIsCompactOnDesktopAndATouchTargetOnAPhone)
{
    ButtonWindow window(1280);
    auto *button = window.add(new TavroloIconButton(
        icons::settings, IconButtonFrame::Bordered, {.onPressed = noAction, .iconSize = 16}));
    auto *large = window.add(new TavroloIconButton(
        icons::pencil, IconButtonFrame::Borderless, {.onPressed = noAction, .iconSize = 18}));
    window.show();
    EXPECT_EQ(button->size(), QSize(26, 26));
    EXPECT_EQ(button->metrics().iconSize, 16.0);

    // 599 is the widest phone width. Both buttons end at the same 44 pixel square and 20 pixel
    // icon, although they asked for icons of 16 and 18.
    window.resizeTo(599);
    EXPECT_EQ(button->size(), QSize(44, 44));
    EXPECT_EQ(button->metrics().iconSize, 20.0);
    EXPECT_EQ(large->metrics().iconSize, 20.0);
    EXPECT_EQ(large->size(), QSize(44, 44));
}

TEST_F(ButtonsTest, IconButtonTooltipLeavesOnMobileSizesAndWhenDisabledButItsNameStays)
{
    ButtonWindow window(1280);
    auto *button = window.add(new TavroloIconButton(
        icons::trash, IconButtonFrame::Bordered, {.onPressed = noAction, .tooltip = "Delete"}));
    auto *disabled = window.add(new TavroloIconButton(
        icons::pencil,
        IconButtonFrame::Borderless,
        {.tooltip = "Edit", .semanticLabel = "Edit the name", .enabled = false}));
    window.show();
    EXPECT_EQ(button->toolTip(), QStringLiteral("Delete"));
    EXPECT_TRUE(disabled->toolTip().isEmpty());
    // semanticLabel goes before the tooltip as the accessible name. Without one the tooltip's text
    // names the button, and it still does when the tooltip itself is no longer shown.
    EXPECT_EQ(disabled->accessibleName(), QStringLiteral("Edit the name"));
    // The borderless frame keeps the pointing hand while disabled; a disabled bordered button
    // shows the arrow, as IconButtonColoursFollowItsState checks.
    EXPECT_EQ(disabled->cursor().shape(), Qt::PointingHandCursor);

    window.resizeTo(800); // below the shell's 850, above the phone width
    EXPECT_TRUE(button->toolTip().isEmpty());
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Delete"));
    EXPECT_EQ(button->size(), QSize(26, 26));
}

TEST_F(ButtonsTest, IconButtonColoursFollowItsState)
{
    ButtonWindow window(1280);
    auto *plain = window.add(
        new TavroloIconButton(icons::plus, IconButtonFrame::Bordered, {.onPressed = noAction}));
    auto *destructive = window.add(new TavroloIconButton(
        icons::trash, IconButtonFrame::Bordered, {.onPressed = noAction, .destructive = true}));
    auto *disabled = window.add(new TavroloIconButton(
        icons::trash, IconButtonFrame::Bordered, {.enabled = false, .destructive = true}));
    // The window is not shown in this test: the colours follow from state and theme, not from
    // layout.
    const AppColorScheme &scheme = ThemeService::current().app.scheme;
    EXPECT_EQ(plain->iconColor(), scheme.onSurface);
    EXPECT_EQ(destructive->iconColor(), scheme.error);
    EXPECT_NEAR(disabled->iconColor().alphaF(), 0.5, 0.001);
    EXPECT_EQ(disabled->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ButtonsTest, PrimaryButtonFillsABoundedColumnOnlyWithoutShrinkWrap)
{
    ButtonWindow window(1280, 320);
    auto *wide = window.add(
        new TavroloButton(QStringLiteral("Save"), {.onPressed = noAction, .shrinkWrap = false}));
    auto *natural = window.add(new TavroloButton(QStringLiteral("Save"), {.onPressed = noAction}));
    auto *destructive =
        window.add(new TavroloButtonDestructive(QStringLiteral("Delete"), noAction));
    window.show();
    // The destructive button fills the column without being asked to, while the plain one keeps
    // its natural width unless shrinkWrap is false.
    EXPECT_EQ(wide->width(), 320);
    EXPECT_EQ(destructive->width(), 320);
    EXPECT_EQ(natural->width(), natural->sizeHint().width());
    EXPECT_LT(natural->width(), 320);
    EXPECT_EQ(wide->height(), 30);
}

TEST_F(ButtonsTest, PrimaryButtonWithoutActionIsDisabledButExplainsItselfOnDesktop)
{
    ButtonWindow window(1280);
    auto *button =
        window.add(new TavroloButton(QStringLiteral("Sync"), {.tooltip = "Connect first"}));
    auto *switchedOff = window.add(new TavroloButton(
        QStringLiteral("Sync"), {.onPressed = noAction, .enabled = false, .tooltip = "Off"}));
    window.show();
    // Both buttons are disabled, but for different reasons. A missing action keeps the tooltip,
    // which can say what has to be done first; enabled = false drops it.
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->toolTip(), QStringLiteral("Connect first"));
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Sync"));
    EXPECT_FALSE(switchedOff->isEnabled());
    EXPECT_TRUE(switchedOff->toolTip().isEmpty());

    window.resizeTo(500);
    EXPECT_TRUE(button->toolTip().isEmpty());
}

TEST_F(ButtonsTest, PressingRunsTheActionOnlyWhileEnabled)
{
    int presses = 0;
    TavroloButton button(QStringLiteral("Go"), {.onPressed = [&presses] { ++presses; }});
    button.click();
    EXPECT_EQ(presses, 1);
    TavroloOutlinedIconButton outlined(icons::tag, {.onPressed = [&presses] { ++presses; }});
    outlined.click();
    EXPECT_EQ(presses, 2);
    TavroloIconButton disabled(icons::tag,
                               IconButtonFrame::Bordered,
                               {.onPressed = [&presses] { ++presses; }, .enabled = false});
    // All three actions add to one counter, so a press that got through here would make it 3.
    disabled.click();
    EXPECT_EQ(presses, 2);
}

TEST_F(ButtonsTest, NarrowingTo599SwitchesEveryButtonToPhoneSizesInPlace)
{
    // 600 is the narrowest desktop width, so taking off one pixel later crosses the limit with the
    // same buttons in place.
    ButtonWindow window(600);
    auto *primary = window.add(new TavroloButton(QStringLiteral("Save"), {.onPressed = noAction}));
    auto *destructive =
        window.add(new TavroloButtonDestructive(QStringLiteral("Delete"), noAction));
    auto *outlined = window.add(new TavroloOutlinedButton(QStringLiteral("Cancel"), noAction));
    auto *outlinedIcon = window.add(new TavroloOutlinedIconButton(
        icons::pencil, {.onPressed = noAction, .label = "Edit", .tooltip = "Edit the name"}));
    auto *text = window.add(new TavroloTextButton(QStringLiteral("More"), {.onPressed = noAction}));
    auto *textIcon =
        window.add(new TavroloTextIconButton(icons::download, QStringLiteral("Export"), noAction));
    auto *icon = window.add(
        new TavroloIconButton(icons::plus, IconButtonFrame::Borderless, {.onPressed = noAction}));
    window.show();
    // The icon button is not in this list because it carries no label; its size is checked on its
    // own below.
    const QList<TextButtonBase *> textBearing{
        primary, destructive, outlined, outlinedIcon, text, textIcon};
    for (TextButtonBase *button : textBearing)
        EXPECT_EQ(button->height(), 30) << button->text().toStdString();
    EXPECT_EQ(outlinedIcon->toolTip(), QStringLiteral("Edit the name"));
    // Made after the window is shown, so the count of 1 covers only the step from 600 to 599.
    QSignalSpy changed(WindowMetrics::of(&window.window()), &WindowMetrics::formFactorChanged);

    window.resizeTo(599);
    EXPECT_EQ(changed.count(), 1);
    for (TextButtonBase *button : textBearing)
        EXPECT_EQ(button->height(), 44) << button->text().toStdString();
    EXPECT_EQ(primary->look().label.pixelSize, 14.0);
    EXPECT_EQ(destructive->look().label.pixelSize, 13.0);
    EXPECT_EQ(outlined->look().label.pixelSize, 13.0);
    EXPECT_EQ(outlinedIcon->look().metrics.iconSize, 18.0);
    EXPECT_TRUE(outlinedIcon->toolTip().isEmpty());
    EXPECT_EQ(icon->size(), QSize(44, 44));
    // The six labelled buttons and the icon button: the switch must restyle them, not add or leave
    // behind others.
    EXPECT_EQ(window.window().findChildren<KitButtonBase *>().size(), 7);
}

// A button keeps its label's measure and layout between layouts and paints: a new text, a
// narrower width or a phone's larger label measures and paints anew.
TEST_F(ButtonsTest, TheLabelIsMeasuredAndPaintedAnewForANewTextWidthOrLook)
{
    ButtonWindow window(600);
    auto *button = window.add(new TavroloOutlinedButton(QStringLiteral("Save"), noAction));
    window.show();
    // Renders a widget into a transparent image of its own size. Two such images are equal only if
    // size and pixels agree, so a stale label shows up as a difference.
    const auto pictureOf = [](QWidget *widget) {
        QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        widget->render(&image);
        return image;
    };
    const QSize saveHint = button->sizeHint();
    const QImage save = pictureOf(button);

    button->setText(QStringLiteral("Save the whole session"));
    EXPECT_GT(button->sizeHint().width(), saveHint.width());
    EXPECT_NE(pictureOf(button), save);
    // Back at the first text, both the measure and the picture must be the first ones again, with
    // nothing of the longer label left over.
    button->setText(QStringLiteral("Save"));
    EXPECT_EQ(button->sizeHint(), saveHint);
    EXPECT_EQ(pictureOf(button), save);

    // Narrowed, it paints as a button made at that width does: its label cut anew.
    button->setText(QStringLiteral("Save the whole session"));
    // Painted once at the old width, so that there is a kept layout which the narrowing has to
    // replace. Without this paint the test could pass even if a stale layout were reused.
    pictureOf(button);
    auto *fresh =
        window.add(new TavroloOutlinedButton(QStringLiteral("Save the whole session"), noAction));
    // The fresh button has never been painted at another width, so it serves as the reference.
    // Both get the same fixed width to make the pictures comparable.
    for (QWidget *each : {static_cast<QWidget *>(button), static_cast<QWidget *>(fresh)})
        each->setFixedWidth(saveHint.width() * 2);
    QApplication::processEvents();
    EXPECT_EQ(pictureOf(button), pictureOf(fresh));

    window.resizeTo(599);
    EXPECT_GT(button->sizeHint().width(), saveHint.width()) << "the phone's larger label";
}

TEST_F(ButtonsTest, ThemeChangeRecoloursButtonsInPlace)
{
    TavroloButton button(QStringLiteral("Save"), {.onPressed = noAction});
    EXPECT_EQ(button.look().fill.rgba(), 0xFF18181Bu);
    EXPECT_EQ(button.look().foreground, QColor(Qt::white));
    // The same button object is asked again after the switch: its fill goes from near black to
    // near white and its label from white to black.
    ThemeService::registered()->setDarkMode(true);
    EXPECT_EQ(button.look().fill.rgba(), 0xFFFAFAFAu);
    EXPECT_EQ(button.look().foreground, QColor(Qt::black));
}

TEST_F(ButtonsTest, AdaptiveIconButtonIsATintedTouchTargetNamedByItsTooltip)
{
    TavroloAdaptiveIconButton button(
        icons::plus, {.onPressed = noAction, .tooltip = "Add tag", .color = QColor(Qt::red)});
    // The touch size holds from the start, without a window whose width could call for it.
    EXPECT_EQ(button.size(), QSize(44, 44));
    EXPECT_EQ(button.tint(), QColor(Qt::red));
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Add tag"));
    EXPECT_EQ(button.toolTip(), QStringLiteral("Add tag"));
    TavroloAdaptiveIconButton plain(icons::tag, {.onPressed = noAction});
    // Without a colour of its own the button takes the theme's icon colour.
    EXPECT_EQ(plain.tint(), ThemeService::current().app.iconColor);
    EXPECT_TRUE(plain.toolTip().isEmpty());
}

} // namespace
} // namespace tavrolo::kit
