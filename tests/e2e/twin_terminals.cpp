// Two viewers in terminals of their own, given the same keys: whether they show the same screens.
#include "tests/e2e/twin_terminals.h"

#include <chrono>

#include "tests/e2e/test_documents.h"

namespace selfdoc::e2e {

// Plays one list of keys into two terminals and compares all their cells after each key.
// playOnBoth turns each key into bytes with xtermBytesFor, sends them to both, and lets
// sameScreens poll until the texts built by cellsOf agree or time runs out. The first difference
// ends the run and comes back as a description with both screens or both exit statuses. A key list
// has to pass typeable before it is played.
const std::vector<test::Scenario>& sharedScenarios() {
    static const std::vector<test::Scenario> all = test::readScenarios(SELFDOC_SHARED_SCENARIOS, SELFDOC_SOURCE_DIR);
    return all;
}

// A character other than 0x00 and 0xE0 is sent as that byte and its scan code is ignored; those
// two mean that the scan code decides. So character 0x14 goes out as the byte 0x14, while
// character 0x00 with scan 0x14 becomes Esc followed by t.
std::optional<std::string> xtermBytesFor(selfdoc::Key key) {
    struct Scanned {
        uint8_t scan;
        const char* bytes;
    };
    static const Scanned scanned[] = {
        {0x48, "\x1B[A"},   {0x50, "\x1B[B"},   {0x4D, "\x1B[C"},   {0x4B, "\x1B[D"},   {0x47, "\x1B[H"},
        {0x4F, "\x1B[F"},   {0x49, "\x1B[5~"},  {0x51, "\x1B[6~"},  {0x52, "\x1B[2~"},  {0x53, "\x1B[3~"},
        {0x3B, "\x1BOP"},   {0x3C, "\x1BOQ"},   {0x3D, "\x1BOR"},   {0x3E, "\x1BOS"},   {0x3F, "\x1B[15~"},
        {0x40, "\x1B[17~"}, {0x41, "\x1B[18~"}, {0x42, "\x1B[19~"}, {0x43, "\x1B[20~"}, {0x44, "\x1B[21~"},
        {0x85, "\x1B[23~"}, {0x86, "\x1B[24~"}, {0x54, "\x1B[1;2P"}, {0x14, "\x1Bt"},
    };
    if (key.character != 0x00 && key.character != 0xE0) return std::string(1, char(key.character));
    for (const Scanned& s : scanned)
        if (s.scan == key.scan) return std::string(s.bytes);
    return std::nullopt;
}

bool typeable(const std::vector<selfdoc::Key>& keys) {
    for (const selfdoc::Key key : keys)
        if (!xtermBytesFor(key)) return false;
    return true;
}

// The looks follow the characters, so two screens with equal text but one differing colour, bold
// or reverse cell compare as different.
std::string cellsOf(const Terminal& t) {
    std::string out = t.screenText();
    for (int row = 0; row < 25; ++row)
        for (int column = 0; column < 80; ++column) {
            const Cell c = t.cell(row, column);
            out += c.foreground.describe() + "/" + c.background.describe() + (c.bold ? "b" : "") + (c.reverse ? "r" : "") + " ";
        }
    return out;
}

namespace {

bool sameScreens(Terminal& reference, Terminal& other) {
    // The limit is tested between rounds, so the call can take longer than 30 seconds by the time
    // of one round.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < giveUp) {
        reference.settle();
        other.settle();
        if (cellsOf(other) == cellsOf(reference)) return true;
    }
    return false;
}

std::string shownBoth(const std::string& when, Terminal& reference, Terminal& other) {
    return when + "\n" + reference.screenText() + other.screenText() + other.standardError();
}

}  // namespace

std::string playOnBoth(const std::vector<selfdoc::Key>& keys, Terminal& reference, Terminal& other) {
    // A viewer that ends without waiting for a command key is accepted here as well; its last
    // screen and status are still compared.
    if (!(waitForCommandKey(reference) || reference.waitExit())) return shownBoth("the first screen", reference, other);
    if (!(waitForCommandKey(other) || other.waitExit())) return shownBoth("the first screen", reference, other);
    if (!sameScreens(reference, other)) return shownBoth("the first screen", reference, other);
    size_t step = 0;
    for (const selfdoc::Key key : keys) {
        ++step;
        // The dereference relies on typeable: a key without bytes gives an empty optional.
        reference.send(*xtermBytesFor(key));
        other.send(*xtermBytesFor(key));
        if (!sameScreens(reference, other)) return shownBoth("after key " + std::to_string(step), reference, other);
    }
    // Esc until each viewer ends (a field takes one first); none after, or the terminal would echo it.
    for (Terminal* t : {&reference, &other})
        for (int k = 0; k < 5 && !t->exited(); ++k) {
            t->send("\x1B");
            // Gives the viewer time to act on the Esc before exited is asked again.
            t->settle();
        }
    const auto referenceStatus = reference.waitExit(), otherStatus = other.waitExit();
    // A viewer that has not ended has no status and is reported as -1.
    if (referenceStatus != otherStatus)
        return "exit status " + std::to_string(referenceStatus.value_or(-1)) + " against " +
               std::to_string(otherStatus.value_or(-1)) + "\n" + other.standardError();
    if (!sameScreens(reference, other)) return shownBoth("the last screen", reference, other);
    return "";
}

}  // namespace selfdoc::e2e
