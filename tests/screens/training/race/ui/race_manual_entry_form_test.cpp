/*
 * Drives the entry form as a user does, by typing into its fields and clicking save, and looks at
 * the results it hands to its submit callback. makeForm has to run first, because type and save
 * look for the fields and the button in m_form. A refused save shows as an empty m_submitted.
 */
#include "screens/training/race/ui/race_manual_entry_form.h"

#include "support/event_turns.h"
#include "support/themed_test.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace tavrolo::race {
namespace {

using namespace std::chrono_literals;

class RaceManualEntryFormTest : public tavrolo::testing::ThemedTest
{
protected:
    RaceManualEntryForm *makeForm(std::optional<RaceResult> prefill = {})
    {
        m_form = std::make_unique<RaceManualEntryForm>(
            [this](RaceResult result) -> QCoro::Task<void> {
                return record(this, std::move(result));
            },
            std::move(prefill));
        m_form->resize(520, 600);
        m_form->show();
        tavrolo::testing::settleEvents();
        return m_form.get();
    }

    // A static coroutine with its data as parameters: these are kept in the coroutine frame, so
    // nothing depends on the life of the lambda that calls it. It finishes at once, so the form is
    // no longer saving when the click has settled.
    static QCoro::Task<void> record(RaceManualEntryFormTest *test, RaceResult result)
    {
        test->m_submitted.push_back(std::move(result));
        co_return;
    }

    void type(const char *field, const QString &text)
    {
        auto *base = m_form->findChild<kit::TavroloFieldBase *>(QString::fromLatin1(field));
        ASSERT_NE(base, nullptr) << field;
        auto *line = qobject_cast<QLineEdit *>(base->editor());
        ASSERT_NE(line, nullptr);
        // Typing then replaces a prefilled text; otherwise "abc" would be added to a prefilled
        // "21095".
        line->selectAll();
        QTest::keyClicks(line, text);
    }

    void save()
    {
        auto *button = m_form->findChild<QAbstractButton *>(QStringLiteral("raceSaveButton"));
        ASSERT_NE(button, nullptr);
        button->click();
        tavrolo::testing::settleEvents();
    }

    std::unique_ptr<RaceManualEntryForm> m_form;
    std::vector<RaceResult> m_submitted;
};

TEST_F(RaceManualEntryFormTest, TenKilometresIn45MinutesAnd30Seconds)
{
    makeForm();
    type("raceHoursField", QStringLiteral("0"));
    type("raceMinutesField", QStringLiteral("45"));
    type("raceSecondsField", QStringLiteral("30"));
    save();
    ASSERT_EQ(m_submitted.size(), 1u);
    EXPECT_EQ(m_submitted[0].distanceMeters, 10000.0);
    EXPECT_EQ(m_submitted[0].time, 2730s);
    EXPECT_FALSE(m_form->isSaving());
}

TEST_F(RaceManualEntryFormTest, EmptyTimesSaveNothingAndSayNothing)
{
    makeForm();
    save();
    EXPECT_TRUE(m_submitted.empty());
    // The field exists even while a standard distance is chosen; it is only hidden.
    auto *custom =
        m_form->findChild<kit::TavroloFieldBase *>(QStringLiteral("raceCustomDistanceField"));
    EXPECT_FALSE(custom->isVisible());
}

TEST_F(RaceManualEntryFormTest, ACustomDistanceThatIsNoNumberShowsTheMessage)
{
    RaceResult prefill;
    // Too far from the half marathon to match it, so the form opens with the custom field; the
    // valid time leaves the distance as the sole error.
    prefill.distanceMeters = 21095;
    prefill.time = 5400s;
    makeForm(prefill);
    auto *custom =
        m_form->findChild<kit::TavroloFieldBase *>(QStringLiteral("raceCustomDistanceField"));
    ASSERT_TRUE(custom->isVisible()) << "21,095 m is no standard distance";
    EXPECT_EQ(custom->text(), u"21095");
    type("raceCustomDistanceField", QStringLiteral("abc"));
    save();
    EXPECT_TRUE(m_submitted.empty());
    EXPECT_EQ(custom->field()->errorText(), u"Enter a valid distance");
}

} // namespace
} // namespace tavrolo::race
