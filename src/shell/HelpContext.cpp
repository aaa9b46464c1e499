/*
 * Maps help context numbers to help-file topics through a fixed table of identifier and topic
 * pairs, falling back to the default topic for any identifier the table lacks.
 */
#include "shell/HelpContext.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vantor {

namespace {

// Identifier -> topic: first the framework commands, then the dialogs.
constexpr std::array<std::pair<unsigned, int>, 54> kTopics = {{
    {57600, 1}, {57601, 2}, {57603, 3}, {57635, 4}, {57634, 5}, {57637, 6}, {57607, 7},
    {57664, 8}, {57609, 9},
    {469, 14}, {471, 17}, {468, 12}, {551, 13}, {470, 15}, {513, 16}, {472, 18}, {473, 19},
    {474, 20}, {244, 21}, {475, 22}, {552, 23}, {476, 24}, {589, 25}, {478, 26}, {479, 27},
    {587, 28}, {515, 29}, {511, 30}, {481, 31}, {510, 32}, {564, 33}, {482, 34}, {483, 35},
    {484, 36}, {588, 37}, {573, 38}, {485, 39}, {520, 40}, {486, 41}, {584, 42}, {487, 43},
    {488, 44}, {585, 45}, {489, 46}, {490, 47}, {580, 48}, {491, 49}, {514, 50}, {492, 52},
    {494, 53}, {495, 54}, {496, 55}, {517, 56}, {519, 57},
}};

}  // namespace

int HelpTopic(unsigned contextId) {
    // Only the low 16 bits count, so 0x10000 + 469 finds the same entry as 469 (topic 14).
    const unsigned id = contextId & 0xFFFFu;
    // This is a linear search, since the table is not sorted by identifier; the first matching
    // pair wins.
    const auto it = std::find_if(kTopics.begin(), kTopics.end(),
                                 [id](const auto& pair) { return pair.first == id; });
    return it == kTopics.end() ? kDefaultHelpTopic : it->second;
}

}  // namespace vantor
