// The aarch64 viewer, run through qemu, beside the x86-64 one on the shared scenarios: the same
// screen, cell for cell, after every key.
#include <gtest/gtest.h>

#include <chrono>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/scenarios/scenario_file.h"
#include "tests/e2e/screen_checks.h"
#include "tests/e2e/test_documents.h"
#include "tests/support/terminal_harness.h"

namespace selfdoc::test {
// Shown by the test framework for a failing scenario.
void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }
}  // namespace selfdoc::test

namespace selfdoc::e2e {
namespace {

namespace fs = std::filesystem;
using test::Scenario;

const std::vector<Scenario>& scenarios() {
    static const std::vector<Scenario> all = test::readScenarios(SELFDOC_SHARED_SCENARIOS, SELFDOC_SOURCE_DIR);
    return all;
}

// The bytes an xterm sends for a BIOS key; none for a key it has no bytes for (Ctrl+Break).
std::optional<std::string> bytesFor(selfdoc::Key key) {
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

// Every cell's character and look.
std::string screenOf(const Terminal& t) {
    std::string out = t.screenText();
    for (int row = 0; row < 25; ++row)
        for (int column = 0; column < 80; ++column) {
            const Cell c = t.cell(row, column);
            out += c.foreground.describe() + "/" + c.background.describe() + (c.bold ? "b" : "") + (c.reverse ? "r" : "") + " ";
        }
    return out;
}

struct Machine {
    Machine(const std::string& viewer, const std::vector<std::string>& emulator, const fs::path& folder) {
        fs::create_directories(folder);
        TerminalOptions options = viewerTerminal(viewer);
        options.command = emulator;
        options.command.push_back(viewer);
        options.workingDirectory = folder.string();
        t.emplace(options);
    }
    std::optional<Terminal> t;
};

class OnBothMachines : public testing::TestWithParam<Scenario> {};

TEST_P(OnBothMachines, TheAarch64ViewerShowsWhatTheX86ViewerShows) {
    ASSERT_STREQ(SELFDOC_BOTH_MACHINES_MISSING, "") << "cannot run the aarch64 viewer: install the missing";
    const Scenario& scenario = GetParam();
    ASSERT_TRUE(scenario.error.empty()) << scenario.error;
    for (const selfdoc::Key key : scenario.keys)
        if (!bytesFor(key)) GTEST_SKIP() << "a key a terminal cannot send";
    TemporaryFolder folder;
    const std::string x86 = packedViewer(folder, "x86", scenario.text, scenario.title, "linux-x86_64");
    const std::string arm = packedViewer(folder, "arm", scenario.text, scenario.title, "linux-aarch64");
    Machine native(x86, {}, fs::path(folder.file("x86-run")));
    Machine emulated(arm, {SELFDOC_AARCH64_EMULATOR}, fs::path(folder.file("arm-run")));
    ASSERT_TRUE(waitForCommandKey(*native.t) || native.t->waitExit()) << native.t->screenText();
    ASSERT_TRUE(waitForCommandKey(*emulated.t) || emulated.t->waitExit()) << emulated.t->screenText();
    // Either may lag (the emulated one most, on a loaded machine by seconds): both are read
    // again until they agree, for a while.
    const auto same = [&] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < giveUp) {
            native.t->settle();
            emulated.t->settle();
            if (screenOf(*emulated.t) == screenOf(*native.t)) return true;
        }
        return false;
    };
    ASSERT_TRUE(same()) << "the first screen\n" << native.t->screenText() << emulated.t->screenText();
    size_t step = 0;
    for (const selfdoc::Key key : scenario.keys) {
        ++step;
        native.t->send(*bytesFor(key));
        emulated.t->send(*bytesFor(key));
        ASSERT_TRUE(same()) << "after key " << step << "\n" << native.t->screenText() << emulated.t->screenText();
    }
    // Esc until each viewer ends (a field takes one first); none after, or the terminal would echo it.
    for (Machine* machine : {&native, &emulated})
        for (int k = 0; k < 5 && !machine->t->exited(); ++k) {
            machine->t->send("\x1B");
            machine->t->settle();
        }
    EXPECT_EQ(emulated.t->waitExit(), native.t->waitExit());
    EXPECT_TRUE(same()) << "the last screen\n" << native.t->screenText() << emulated.t->screenText();
}

std::string scenarioName(const testing::TestParamInfo<Scenario>& info) {
    std::string name;
    for (const char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name.empty() ? "unnamed_" + std::to_string(info.index) : name;
}

INSTANTIATE_TEST_SUITE_P(SharedScenarios, OnBothMachines, testing::ValuesIn(scenarios()), scenarioName);

}  // namespace
}  // namespace selfdoc::e2e
