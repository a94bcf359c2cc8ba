// Writes what the browser test plays: for every shared scenario, the page carrying its document
// and, from the in-memory viewer, the keys, the screen at every key wait and at the end, and the
// files the viewer wrote.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "pack/reading/document_source.h"
#include "pack/targets/html_target.h"
#include "tests/scenarios/scenario_file.h"
#include "tests/support/memory_files.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/test_rig.h"

namespace selfdoc::test {
namespace {

// Turns a scenario file into one HTML page per scenario and a scenarios.json that says what each
// page should show. Each scenario is packed into the browser viewer's page, then played in memory
// by a test rig whose recorded screens and files become its JSON object. Document text, cells and
// file contents go out as hex, since they can hold bytes that JSON strings cannot carry as they
// are. The JSON is written last, so a scenario that fails ends the run before it, though earlier
// pages are already out.
std::string hex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        // The cast matters where char is signed: a byte of 80h or more would otherwise give a
        // negative index.
        out += digits[uint8_t(c) >> 4];
        out += digits[uint8_t(c) & 15];
    }
    return out;
}

// Character and attribute of every cell, row by row, then the cursor.
std::string screenJson(const VideoBuffer& screen, Position cursor) {
    std::string cells;
    for (uint8_t row = 0; row < screenRows; ++row)
        for (uint8_t column = 0; column < screenColumns; ++column) {
            // Each cell makes four hex digits, so an A with attribute 07h reads 4107.
            cells += char(screen.at(row, column).character);
            cells += char(screen.at(row, column).attribute);
        }
    return R"({"cells":")" + hex(cells) + R"(","cursor":[)" + std::to_string(cursor.row) + "," +
           std::to_string(cursor.column) + "]}";
}

// Only quotes and backslashes are escaped, so the text must hold no control characters if the JSON
// is to be valid.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string glyphsJson() {
    std::string out = "[";
    for (size_t k = 0; k < cp437ToUnicode.size(); ++k) out += (k ? "," : "") + std::to_string(cp437ToUnicode[k]);
    return out + "]";
}

std::string scenarioJson(const Scenario& scenario, const std::string& page) {
    // Declared before the rig, which is given its address, so that it is destroyed after it.
    MemoryFiles files;
    TestRig rig(scenario.text, scenario.title, &files);
    rig.run(scenario.keys);
    std::string json = "{\"name\":" + quoted(scenario.name) + ",\"page\":" + quoted(page) + ",\"text\":\"" +
                       hex(normaliseLineEnds(scenario.text)) + "\",\"keys\":[";
    // The inner parentheses make a std::string first, as two character pointers cannot be added.
    for (size_t k = 0; k < scenario.keys.size(); ++k)
        json += (k ? "," : "") + ("[" + std::to_string(scenario.keys[k].character) + "," +
                                  std::to_string(scenario.keys[k].scan) + "]");
    json += "],\"waits\":[";
    const auto& waits = rig.keys.waits();
    for (size_t k = 0; k < waits.size(); ++k) json += (k ? "," : "") + screenJson(waits[k].screen, waits[k].cursor);
    json += "],\"final\":" + screenJson(rig.video, rig.video.cursor()) + ",\"files\":{";
    bool first = true;
    for (const auto& [name, text] : files.files) {
        json += (first ? "" : ",") + quoted(name) + ":\"" + hex(text) + "\"";
        first = false;
    }
    return json + "}}";
}

int writeExpectations(const std::string& stubPath, const std::string& scenariosPath, const std::string& sourceDir,
                      const std::filesystem::path& out) {
    const std::optional<std::string> stub = fileContent(stubPath);
    if (!stub) {
        std::fprintf(stderr, "cannot read the browser viewer %s\n", stubPath.c_str());
        return 1;
    }
    std::filesystem::create_directories(out);
    std::string json = "{\"glyphs\":" + glyphsJson() + ",\"scenarios\":[";
    bool first = true;
    for (const Scenario& scenario : readScenarios(scenariosPath, sourceDir)) {
        if (!scenario.error.empty()) {
            std::fprintf(stderr, "%s:%d: %s\n", scenariosPath.c_str(), scenario.line, scenario.error.c_str());
            return 1;
        }
        // The stub is copied afresh for each scenario, so every page starts from the same bytes.
        const Result<std::vector<uint8_t>> page =
            packHtmlViewer(std::vector<uint8_t>(stub->begin(), stub->end()), packedSpace(scenario.text, scenario.title));
        if (!page) {
            std::fprintf(stderr, "scenario %s: %s\n", scenario.name.c_str(), page.error().message.c_str());
            return 1;
        }
        // The scenario's name is both the file name and the link from the JSON to the page, so
        // names must differ and be usable as file names.
        const std::string name = scenario.name + ".html";
        writeContent(out / name, std::string(page->begin(), page->end()));
        json += (first ? "" : ",") + scenarioJson(scenario, name);
        first = false;
    }
    writeContent(out / "scenarios.json", json + "]}\n");
    return 0;
}

}  // namespace
}  // namespace selfdoc::test

// Exits with 2 for a wrong number of arguments, and with 1 when the stub, a scenario or the
// packing fails.
int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s STUB.html SCENARIOS SOURCE-DIR OUTPUT-DIR\n", argv[0]);
        return 2;
    }
    return selfdoc::test::writeExpectations(argv[1], argv[2], argv[3], argv[4]);
}
