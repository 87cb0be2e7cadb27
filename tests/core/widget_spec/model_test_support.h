#pragma once

#include "core/widget_spec/model_read_error.h"
#include "support/scoped_time.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <span>

namespace tavrolo::widget_spec::testing {

using tavrolo::testing::ScopedNow;
using tavrolo::testing::ScopedTimeZone;

inline Json parseJson(const char *text)
{
    return Json::parse(text);
}

/// The model as it reads from the JSON text.
template<typename Model>
ReadResult<Model> readFromJson(const char *json)
{
    return Model::fromMap(parseJson(json));
}

/// A random value inside `document` (maps and lists included, the document itself too): a walk
/// down at most `maxDepth` levels that stops early one time in `stopOneIn` at each level.
inline Json *randomNode(Json &document, std::mt19937 &random, int maxDepth, unsigned stopOneIn)
{
    Json *node = &document;
    for (int depth = 0;
         depth < maxDepth && (node->is_object() || node->is_array()) && !node->empty();
         ++depth) {
        if (random() % stopOneIn == 0)
            break;
        auto it = node->begin();
        std::advance(it, static_cast<long>(random() % node->size()));
        node = &*it;
    }
    return node;
}

/// How many mutated documents read as values and how many failed.
struct MutationTally
{
    int values = 0;
    int failures = 0;
};

/// A mutated document reads as a typed failure, or as a value whose map reads back to a value
/// that writes the same map again (with `equalValues`, a value equal to the first read-back).
template<typename Model>
void expectMutatedReadSettles(const Json &document, MutationTally &tally, bool equalValues)
{
    const auto model = Model::fromMap(document);
    if (!model) {
        EXPECT_FALSE(model.error().message.isEmpty());
        ++tally.failures;
        return;
    }
    ++tally.values;
    const auto again = Model::fromMap(model->toMap());
    ASSERT_TRUE(again.isSuccess()) << document.dump();
    const auto stable = Model::fromMap(again->toMap());
    ASSERT_TRUE(stable.isSuccess()) << document.dump();
    if (equalValues) {
        EXPECT_EQ(*stable, *again) << document.dump();
    }
    EXPECT_EQ(stable->toMap(), again->toMap()) << document.dump();
}

/// `count` documents, the i-th from `documentAt(i)` changed by one to four calls of
/// `mutate(document, random)`, each read as expectMutatedReadSettles expects.
template<typename Model, typename DocumentAt, typename Mutate>
void expectMutatedReadsSettle(int count,
                              std::mt19937 &random,
                              DocumentAt documentAt,
                              Mutate mutate,
                              bool equalValues,
                              MutationTally &tally)
{
    for (int i = 0; i < count; ++i) {
        Json document = documentAt(i);
        const int mutations = 1 + static_cast<int>(random() % 4);
        for (int m = 0; m < mutations; ++m)
            mutate(document, random);
        ASSERT_NO_FATAL_FAILURE(expectMutatedReadSettles<Model>(document, tally, equalValues));
    }
}

/// A document that does not read, with the key and the message its error names.
struct ReadFailureCase
{
    const char *json;
    const char *key;
    const char *message;
};

/// Each case's document fails to read through `read`, naming the case's key and message.
template<typename Read>
void expectReadFailures(std::span<const ReadFailureCase> cases, Read read)
{
    for (const ReadFailureCase &c : cases) {
        SCOPED_TRACE(c.json);
        const auto result = read(c.json);
        ASSERT_FALSE(result.isSuccess());
        EXPECT_EQ(result.error().key, QString::fromUtf8(c.key));
        EXPECT_EQ(result.error().message, QString::fromUtf8(c.message));
    }
}

} // namespace tavrolo::widget_spec::testing
