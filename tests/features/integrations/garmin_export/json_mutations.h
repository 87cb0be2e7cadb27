#pragma once

#include <cctype>
#include <random>
#include <string>
#include <vector>

namespace tavrolo::testing {

/// Damaged variants of a JSON text: every prefix at a few cuts, and seeded byte flips and
/// swaps of value types, for parsers that must end in a value rather than a crash.
inline std::vector<std::string> jsonMutations(const std::string &text, int count = 300)
{
    std::vector<std::string> result;
    for (std::size_t cut = 0; cut < text.size(); cut += std::max<std::size_t>(1, text.size() / 40))
        result.push_back(text.substr(0, cut));
    std::mt19937 random(20240131);
    const std::string replacements[] = {"\"x\"", "null", "[]", "{}", "-1", "1e400", "2.5", "true"};
    for (int i = 0; i < count; ++i) {
        std::string mutated = text;
        std::uniform_int_distribution<std::size_t> at(0, mutated.size() - 1);
        if (i % 2 == 0) {
            mutated[at(random)] = static_cast<char>(random() % 128);
        } else {
            // Replace one number or literal with another JSON value.
            const std::size_t start = at(random);
            std::size_t end = start;
            while (end < mutated.size()
                   && (std::isalnum(static_cast<unsigned char>(mutated[end])) || mutated[end] == '.'
                       || mutated[end] == '-'))
                ++end;
            mutated.replace(start, end - start, replacements[random() % 8]);
        }
        result.push_back(std::move(mutated));
    }
    return result;
}

/// `inner` inside `levels` nested lists: "[[[...inner...]]]".
inline std::string nestedLists(std::size_t levels, const std::string &inner = "1")
{
    return std::string(levels, '[') + inner + std::string(levels, ']');
}

} // namespace tavrolo::testing
