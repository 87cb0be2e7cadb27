/*
 * Runs one table of sentences through two independent yes/no checks, one for graph requests and
 * one for requests to run code. A single const classifier serves all rows, and each row pins both
 * answers.
 */
#include "agent_core/query_classifier.h"

#include <gtest/gtest.h>

using tavrolo::agent_core::LocalQueryClassifier;

TEST(QueryClassifier, GraphAndRunCodeRequests)
{
    struct Case
    {
        const char *text;
        bool graph;
        bool runCode;
    };

    // Near-identical rows mark the borders: "the trend of" is no graph request but "show me a
    // trend" is, and "10k" counts only in the row with "over".
    const Case cases[] = {
        {"the trend of sleep scores", false, false},
        {"show me a trend of sleep scores", true, false},
        {"SHOW ME A TREND of sleep", true, false},
        {"I am plotting my charts", true, false},
        {"a photograph", true, false},
        {"Visualize my rides", true, false},
        {"calculate my pace", false, false},
        {"calculate the total distance", false, true},
        {"Calculate the AVERAGE power", false, true},
        {"my 10k races", false, false},
        {"days whose daily steps were over 10k", false, true},
        {"my computer", false, true},
        {"correlation of sleep and HRV", false, true},
        {"aggregate my weeks", false, true},
    };
    const LocalQueryClassifier classifier;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(classifier.isGraphRequest(QString::fromUtf8(c.text)), c.graph);
        EXPECT_EQ(classifier.isRunCodeRequest(QString::fromUtf8(c.text)), c.runCode);
    }
}
