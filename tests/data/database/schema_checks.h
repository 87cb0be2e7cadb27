#pragma once

#include "data/database/validation.h"
#include "table_test_values.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tavrolo::database::schema_checks {

/// What the code gives, and the text it must give exactly.
using TextCase = std::pair<QString, QString>;

inline void expectEachText(const std::vector<TextCase> &cases)
{
    for (const auto &[actual, expected] : cases) {
        SCOPED_TRACE(expected.toStdString());
        EXPECT_EQ(actual, expected);
    }
}

/// Each table's CREATE statement declares exactly its columns, in stored order.
inline void expectEachStatement(const std::vector<test_values::CreateCase> &cases)
{
    for (const test_values::CreateCase &c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(c.actual, test_values::expectedStatement(c));
    }
}

/// The fields a verification refused, in the order it names them, joined with commas.
inline QString failedFields(const VerificationContext &context)
{
    QStringList fields;
    for (const auto &[field, reason] : context.failures)
        fields << field;
    return fields.join(u',');
}

} // namespace tavrolo::database::schema_checks
