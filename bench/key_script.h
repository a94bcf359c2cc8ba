// The key script both viewers get: the same movements, a search that hits, and quit.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/support/terminal_harness.h"

namespace selfdoc::bench {

enum class ViewerKind { selfdoc, less, most };

// One key: a terminal key, or one typed character.
struct Press {
    std::optional<e2e::Key> key;
    std::string text;  // used when there is no key
};

// One user action, counted as one "key" of its group; a search is several presses.
struct KeyAction {
    std::string group;
    std::vector<Press> presses;
};

// How many keys of each repeated group the script holds.
struct ScriptShape {
    int downs = 40;
    int ups = 20;
    int pageDowns = 10;
    int pageUps = 10;
};

inline constexpr ScriptShape fullScript{};
inline constexpr ScriptShape smokeScript{4, 2, 2, 2};

// Down, Up, PgDn, PgUp, End, Home, Right, Left, the search for `searchText`, quit.
std::vector<KeyAction> keyScript(ViewerKind viewer, const ScriptShape& shape, const std::string& searchText);
// One Down, one Up, one PgDn and one Right from a fresh start, then quit.
std::vector<KeyAction> singleKeyScript(ViewerKind viewer);
KeyAction quitAction(ViewerKind viewer);

// The group names in script order, for tables.
const std::vector<std::string>& groupOrder();
inline constexpr const char* searchGroup = "search hit";
inline constexpr const char* quitGroup = "quit";

// Sends one press and settles; returns the bytes the viewer wrote in answer.
size_t send(e2e::Terminal& terminal, const Press& press);
int pressCount(const std::vector<KeyAction>& script);

}  // namespace selfdoc::bench
