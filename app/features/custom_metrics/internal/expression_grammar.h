#pragma once

#include <tao/pegtl.hpp>

// The grammar of custom metric expressions, one rule per binding level, tightest first. White
// space may stand around every token, never inside a number or an identifier. A level's
// repetition gives up an operator that is not followed by an operand, so the text left over
// ends the expression there.
namespace tavrolo::custom_metrics::grammar {

using namespace tao::pegtl;

struct ws : star<space>
{};

struct expression;

/// Digits, optionally a point and more digits: no sign, exponent or lone point.
struct number : seq<plus<digit>, opt<one<'.'>, plus<digit>>>
{};

struct identifierCharacter : sor<alnum, one<'_'>>
{};

/// A letter, letters, digits and underscores, then any number of ".segment"s.
struct identifier : seq<alpha, star<identifierCharacter>, star<one<'.'>, plus<identifierCharacter>>>
{};

struct parenthesised : seq<one<'('>, ws, expression, ws, one<')'>>
{};

/// Level 1, tried in this order.
struct operand : sor<parenthesised, number, identifier>
{};

struct minusSign : one<'-'>
{};

/// Level 2: any number of "-" before an operand.
struct prefixed : seq<star<minusSign, ws>, operand>
{};

struct percentSign : one<'%'>
{};

/// Level 3: any number of "%" after a level-2 expression.
struct postfixed : seq<prefixed, star<ws, percentSign>>
{};

/// Level 4, grouped from the right.
struct power : seq<postfixed, star<ws, one<'^'>, ws, postfixed>>
{};

struct multiplySign : one<'*'>
{};

struct divideSign : one<'/'>
{};

/// Level 5, grouped from the left.
struct product : seq<power, star<ws, sor<multiplySign, divideSign>, ws, power>>
{};

struct plusSign : one<'+'>
{};

struct subtractSign : one<'-'>
{};

/// Level 6, grouped from the left.
struct expression : seq<product, star<ws, sor<plusSign, subtractSign>, ws, product>>
{};

/// The expression with the white space around it; the caller checks that nothing is left.
struct text : seq<ws, expression, ws>
{};

} // namespace tavrolo::custom_metrics::grammar
