/*
 * Runs the form for entering metric values by hand, and the list of stored values, against the
 * fixture's database. A test ticks metrics, types into the fields that appear, may select training
 * sessions, awaits save() and then reads the rows back with values(). SetUp stores the same two
 * metrics for all the tests, and makeForm waits until both have loaded, so ticking comes after it.
 * A refused or failed save must leave no rows behind.
 */
#include "custom_metric_ui_fixture.h"
#include "screens/custom_metrics/ui/add_manual_input_view.h"
#include "screens/custom_metrics/ui/manual_input_notifier.h"
#include "screens/custom_metrics/ui/manual_input_values_list.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::custom_metrics_ui {
namespace {

using custom_metrics::CustomMetric;
using custom_metrics::CustomMetricType;
using tavrolo::testing::awaitTask;
using tavrolo::testing::settleEvents;

const CustomMetric weight{.id = QStringLiteral("w"),
                          .name = QStringLiteral("custom.weight"),
                          .type = CustomMetricType::ManualInput,
                          .valueType = QStringLiteral("number")};
const CustomMetric mood{.id = QStringLiteral("m"),
                        .name = QStringLiteral("custom.mood"),
                        .type = CustomMetricType::ManualInput,
                        .valueType = QStringLiteral("number")};

class ManualInputTest : public testing::CustomMetricUiTest
{
protected:
    // Both metrics have to be stored before a form is built: makeForm waits for exactly two
    // available metrics.
    void SetUp() override
    {
        CustomMetricUiTest::SetUp();
        store(weight);
        store(mood);
    }

    CustomMetricAddManualInputNotifier *makeNotifier()
    {
        // The session loader is a coroutine lambda without captures, so its body does not depend
        // on the lambda object still being alive when it resumes. It gives two fixed sessions, the
        // later one first.
        return new CustomMetricAddManualInputNotifier(
            m_store, m_database, []() -> QCoro::Task<std::vector<ManualInputSession>> {
                co_return std::vector<ManualInputSession>{
                    {QStringLiteral("s2"),
                     QStringLiteral("running"),
                     common::DateTime::local(2024, 5, 2, 7, 0)},
                    {QStringLiteral("s1"),
                     QStringLiteral("cycling"),
                     common::DateTime::local(2024, 5, 1, 18, 0)}};
            });
    }

    // Waits with EXPECT_TRUE because the fatal ASSERT macros of GoogleTest need a function that
    // returns void. After a timeout the form is still returned, and the test goes on to its own
    // checks.
    AddManualInputView *makeForm(bool phone = false,
                                 common::DateTime day = common::DateTime::local(2024, 5, 3))
    {
        auto *form = new AddManualInputView(
            {.onSaved = [this] { ++m_saved; }, .initialDate = day, .useMobileLayout = phone},
            makeNotifier());
        show(form);
        // Both loads of the notifier have come back.
        EXPECT_TRUE(testing::waitUntil([form] {
            return form->notifier()->availableMetrics().size() == 2
                   && !form->notifier()->isLoadingSessions();
        }));
        settleEvents();
        return form;
    }

    // Flips the checkbox, so a second call for the same metric unticks it. A failed ASSERT here
    // leaves only this helper; the calling test carries on.
    static void tick(AddManualInputView *form, const CustomMetric &metric)
    {
        auto *box = form->findChild<kit::TavroloCheckbox *>(QStringLiteral("manualInputMetric-")
                                                            + metric.name);
        ASSERT_NE(box, nullptr) << metric.name.toStdString();
        box->box()->toggle();
        settleEvents();
    }

    // The metric must be ticked first, since fieldFor returns null for an unticked one.
    static void typeValue(AddManualInputView *form, const CustomMetric &metric, const QString &text)
    {
        auto *field = form->fieldFor(metric.name);
        ASSERT_NE(field, nullptr);
        auto *line = qobject_cast<QLineEdit *>(field->editor());
        ASSERT_NE(line, nullptr);
        line->setFocus();
        QTest::keyClicks(line, text);
        settleEvents();
    }

    /// The form-wide error as the form shows it: laid out below the mode tabs.
    static QString shownError(AddManualInputView *form)
    {
        settleEvents();
        auto *label = form->findChild<QLabel *>(QStringLiteral("manualInputError"));
        auto *tabs = form->findChild<QWidget *>(QStringLiteral("manualInputTabs"));
        if (!label || !tabs || !label->isVisible())
            return {};
        // Label and tabs may sit in different parents, so both positions are mapped to the form
        // before their heights are compared. A label at or above the tabs is reported as no error.
        const int top = label->mapTo(form, QPoint(0, 0)).y();
        return top > tabs->mapTo(form, QPoint(0, 0)).y() ? label->text() : QString();
    }

    int m_saved = 0;
};

TEST_F(ManualInputTest, SavingWithNothingTickedSaysSoInBothLayouts)
{
    for (const bool phone : {false, true}) {
        auto *form = makeForm(phone);
        awaitTask(form->save());
        EXPECT_EQ(shownError(form), QStringLiteral("Please select at least one metric")) << phone;
        delete form;
    }
    EXPECT_TRUE(values({weight.name, mood.name}).empty());
    EXPECT_EQ(m_saved, 0);
}

TEST_F(ManualInputTest, AnEmptyValueAndANonNumberAreRefusedUnderTheirFields)
{
    auto *form = makeForm();
    tick(form, weight);
    tick(form, mood);
    typeValue(form, mood, QStringLiteral("abc"));
    // One save marks both fields: checking does not stop at the empty weight before it reaches
    // mood.
    awaitTask(form->save());
    EXPECT_EQ(form->fieldFor(weight.name)->field()->errorText(), QStringLiteral("Required"));
    EXPECT_EQ(form->fieldFor(mood.name)->field()->errorText(),
              QStringLiteral("Please enter a valid number"));
    EXPECT_TRUE(values({weight.name, mood.name}).empty());

    // A change clears that field's error only.
    typeValue(form, weight, QStringLiteral("7"));
    EXPECT_TRUE(form->fieldFor(weight.name)->field()->errorText().isEmpty());
    EXPECT_FALSE(form->fieldFor(mood.name)->field()->errorText().isEmpty());
}

TEST_F(ManualInputTest, TwoSessionsAndTwoMetricsStoreFourValuesAtTheChosenTime)
{
    auto *form = makeForm();
    auto *notifier = form->notifier();
    tick(form, weight);
    tick(form, mood);
    // The spaces around 72.5 pass the number check but are stored as typed, which is why the
    // expected pairs contain them.
    typeValue(form, weight, QStringLiteral(" 72.5 "));
    typeValue(form, mood, QStringLiteral("3"));
    notifier->setActiveTab(1);
    settleEvents();
    ASSERT_EQ(notifier->sessions().size(), 2U);
    ASSERT_NE(form->findChild<QWidget *>(QStringLiteral("manualInputSession-s1")), nullptr);
    // A second selection adds to the first, so two metrics times two sessions give four rows.
    notifier->selectSession(QStringLiteral("s1"));
    notifier->selectSession(QStringLiteral("s2"));
    // Only hour and minute of this time are used: the day comes from the form's initial date, 3
    // May, and the 15 seconds are dropped, giving 2024-05-03 09:30.
    notifier->setSelectedTime(common::DateTime::local(2024, 1, 1, 9, 30, 15));
    awaitTask(form->save());
    EXPECT_EQ(m_saved, 1);

    const auto saved = values({weight.name, mood.name});
    ASSERT_EQ(saved.size(), 4U);
    QStringList pairs;
    for (const auto &value : saved) {
        EXPECT_TRUE(value.datetime.isAtSameMomentAs(common::DateTime::local(2024, 5, 3, 9, 30)))
            << value.toString().toStdString();
        // A value without a session would show up with nothing between @ and =. The pairs are
        // sorted afterwards, so the check does not depend on row order.
        pairs << value.metricName + u'@' + value.trainingSessionId.value_or(QString()) + u'='
                     + value.value;
    }
    pairs.sort();
    EXPECT_EQ(pairs,
              (QStringList{QStringLiteral("custom.mood@s1=3"),
                           QStringLiteral("custom.mood@s2=3"),
                           QStringLiteral("custom.weight@s1= 72.5 "),
                           QStringLiteral("custom.weight@s2= 72.5 ")}));
}

TEST_F(ManualInputTest, ADaysEntryUntouchedStoresAtMidnightOfThatDay)
{
    auto *form = makeForm(false, common::DateTime::local(2024, 5, 7));
    // Neither a time nor a session is chosen, so the initial date is used as it stands and the
    // session id stays unset.
    tick(form, weight);
    typeValue(form, weight, QStringLiteral("70"));
    awaitTask(form->save());
    const auto saved = values({weight.name});
    ASSERT_EQ(saved.size(), 1U);
    EXPECT_TRUE(saved[0].datetime.isAtSameMomentAs(common::DateTime::local(2024, 5, 7)));
    EXPECT_FALSE(saved[0].trainingSessionId.has_value());
    EXPECT_EQ(saved[0].type, QStringLiteral("number"));
}

TEST_F(ManualInputTest, AFailingWriteStoresNoneAndTellsWhy)
{
    // The trigger lets two inserts through and aborts the third. The form has four rows to write,
    // so finding none afterwards shows that the two accepted ones were undone as well.
    awaitTask(m_database->customStatement(QStringLiteral(
        "CREATE TEMP TRIGGER refuse_third BEFORE INSERT ON custom_metric_manual_input_values "
        "WHEN (SELECT count(*) FROM custom_metric_manual_input_values) >= 2 "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END")));
    auto *form = makeForm();
    tick(form, weight);
    tick(form, mood);
    typeValue(form, weight, QStringLiteral("1"));
    typeValue(form, mood, QStringLiteral("2"));
    form->notifier()->setActiveTab(1);
    settleEvents();
    form->notifier()->selectSession(QStringLiteral("s1"));
    form->notifier()->selectSession(QStringLiteral("s2"));
    awaitTask(form->save());
    EXPECT_EQ(m_saved, 0);
    EXPECT_TRUE(values({weight.name, mood.name}).empty());
    EXPECT_TRUE(shownError(form).startsWith(u"Failed to save value: "))
        << shownError(form).toStdString();
    EXPECT_FALSE(form->notifier()->isSaving());
}

TEST_F(ManualInputTest, UntickingAndTickingAgainKeepsTheText)
{
    auto *form = makeForm();
    tick(form, weight);
    typeValue(form, weight, QStringLiteral("68"));
    tick(form, weight);
    // The field is gone while the metric is unticked, so its pointer is fetched anew after the
    // last tick; the typed text must survive in between.
    EXPECT_EQ(form->fieldFor(weight.name), nullptr);
    tick(form, weight);
    ASSERT_NE(form->fieldFor(weight.name), nullptr);
    EXPECT_EQ(form->fieldFor(weight.name)->text(), QStringLiteral("68"));
}

TEST_F(ManualInputTest, TheValueListShowsTheStoredValuesAndDeletesOne)
{
    auto *empty = show(new ManualInputValuesList(weight, m_database));
    ASSERT_TRUE(testing::waitUntil([empty] { return !empty->isLoading(); }));
    auto *text = empty->findChild<QLabel *>(QStringLiteral("manualInputValuesEmpty"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("No manual input values yet"));
    delete empty;

    // Stores 71, 72 and 73 for the first three days of May; only day 2 belongs to a session.
    for (int day = 1; day <= 3; ++day)
        awaitTask(custom_metrics::saveCustomMetricManualInputValue(
            m_database,
            common::DateTime::local(2024, 5, day, 8, 15),
            weight.name,
            QStringLiteral("number"),
            QString::number(70 + day),
            day == 2 ? std::optional(QStringLiteral("s1")) : std::nullopt));
    auto *list = show(new ManualInputValuesList(weight, m_database));
    ASSERT_TRUE(testing::waitUntil([list] { return !list->isLoading(); }));
    ASSERT_EQ(list->values().size(), 3U);
    QStringList shown;
    for (auto *label : list->findChildren<QLabel *>())
        shown << label->text();
    EXPECT_TRUE(shown.contains(QStringLiteral("2024-05-02 08:15")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Session: s1")));

    // The id is copied before the delete changes the list. Index 1 is the entry of 2 May with the
    // value 72, so 71 and 73 must remain, and the table must be down to two rows as well.
    const QString second = list->values()[1].id;
    awaitTask(list->deleteValue(second));
    ASSERT_EQ(list->values().size(), 2U);
    EXPECT_EQ(list->values()[0].value, QStringLiteral("71"));
    EXPECT_EQ(list->values()[1].value, QStringLiteral("73"));
    EXPECT_EQ(values({weight.name}).size(), 2U);
}

} // namespace
} // namespace tavrolo::custom_metrics_ui
