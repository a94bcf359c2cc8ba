// The key script both viewers get: the same movements, a search that hits, and quit.
#include "bench/key_script.h"

namespace selfdoc::bench {

namespace {

using e2e::Key;

// The text stays empty because send reads it only when a press has no key.
KeyAction repeated(const char* group, Key key) { return {group, {Press{key, {}}}}; }

void append(std::vector<KeyAction>& script, int times, const char* group, Key key) {
    for (int i = 0; i < times; ++i) script.push_back(repeated(group, key));
}

// selfdoc: F opens the find prompt; less and most: the slash. Then the text, one key at a time, and Enter.
KeyAction searchAction(ViewerKind viewer, const std::string& text) {
    // The search is one action of several presses, so its group counts it once. The text "abc"
    // gives five presses: the prompt key, three characters and Enter. The split is by byte, so a
    // character of two UTF-8 bytes becomes two presses.
    KeyAction action{searchGroup, {}};
    action.presses.push_back(Press{std::nullopt, viewer == ViewerKind::selfdoc ? "F" : "/"});
    for (char c : text) action.presses.push_back(Press{std::nullopt, std::string(1, c)});
    action.presses.push_back(Press{Key::enter, {}});
    return action;
}

}  // namespace

KeyAction quitAction(ViewerKind viewer) {
    if (viewer == ViewerKind::selfdoc) return repeated(quitGroup, Key::escape);
    return {quitGroup, {Press{std::nullopt, viewer == ViewerKind::most ? "Q" : "q"}}};
}

std::vector<KeyAction> keyScript(ViewerKind viewer, const ScriptShape& shape, const std::string& searchText) {
    std::vector<KeyAction> script;
    append(script, shape.downs, "Down", Key::down);
    append(script, shape.ups, "Up", Key::up);
    append(script, shape.pageDowns, "PgDn", Key::pageDown);
    append(script, shape.pageUps, "PgUp", Key::pageUp);
    if (viewer == ViewerKind::most) {
        // most takes B and T for the bottom and the top of the text.
        script.push_back({"End", {Press{std::nullopt, "B"}}});
        script.push_back({"Home", {Press{std::nullopt, "T"}}});
    } else {
        append(script, 1, "End", Key::end);
        append(script, 1, "Home", Key::home);
    }
    append(script, 1, "Right", Key::right);
    append(script, 1, "Left", Key::left);
    script.push_back(searchAction(viewer, searchText));
    script.push_back(quitAction(viewer));
    return script;
}

std::vector<KeyAction> singleKeyScript(ViewerKind viewer) {
    return {repeated("Down", Key::down), repeated("Up", Key::up), repeated("PgDn", Key::pageDown),
            repeated("Right", Key::right), quitAction(viewer)};
}

const std::vector<std::string>& groupOrder() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::string> order = {"Down", "Up",  "PgDn", "PgUp",      "End",
                                                   "Home", "Right", "Left", searchGroup, quitGroup};
    return order;
}

size_t send(e2e::Terminal& terminal, const Press& press) {
    return press.key ? terminal.press(*press.key) : terminal.type(press.text);
}

// Counts presses, not actions: a search for "abc" adds five, a Down adds one.
int pressCount(const std::vector<KeyAction>& script) {
    int count = 0;
    for (const KeyAction& action : script) count += int(action.presses.size());
    return count;
}

}  // namespace selfdoc::bench
