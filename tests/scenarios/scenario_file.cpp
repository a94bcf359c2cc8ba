// The scenarios every face plays: a document, keys, and the screen they leave, read from a file.
#include "tests/scenarios/scenario_file.h"

#include <fstream>
#include <map>
#include <sstream>

#include "tests/support/test_rig.h"

namespace selfdoc::test {

namespace {

// Turns a line-based text file into Scenario records. readScenarios starts a record at each
// scenario line and passes the lines below it to readLine, which picks a reader by the leading bar
// or the first word. The readers add to the record, or return false with a reason; the first
// reason is stored with its line number and the rest of that scenario is skipped, while later
// scenarios are still read. Quoted texts and escapes go through nextWord and unescape.
const std::map<std::string, Key>& namedKeys() {
    static const std::map<std::string, Key> table{
        {"esc", keys::esc},       {"enter", keys::enter},   {"backspace", keys::backspace},
        {"left", keys::left},     {"right", keys::right},   {"up", keys::up},
        {"down", keys::down},     {"pgup", keys::pageUp},   {"pgdn", keys::pageDown},
        {"home", keys::home},     {"end", keys::end},       {"ins", keys::insert},
        {"del", keys::del},       {"ctrl-break", keys::ctrlBreak},
        {"ctrl-c", {0x03, 0x2E}}, {"ctrl-t", {0x14, 0x14}}, {"alt-t", {0x00, 0x14}},
        {"f11", {0x00, 0x85}},    {"f12", {0x00, 0x86}},    {"shift-f1", {0x00, 0x54}},
        {"space", {0x20, 0x39}},
    };
    return table;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes exactly two digits of either case: "4f" is 4 * 16 + 15 = 79.
std::optional<uint8_t> hexByte(const std::string& text) {
    if (text.size() != 2 || hexDigit(text[0]) < 0 || hexDigit(text[1]) < 0) return std::nullopt;
    return uint8_t(hexDigit(text[0]) * 16 + hexDigit(text[1]));
}

// Text with \xHH for any byte and \\ for a backslash.
bool unescape(const std::string& text, std::string& out, std::string& error) {
    // Appends to out, so after a failure it holds the text up to the bad backslash.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '\\') {
            out += '\\';
            ++i;
        } else if (i + 3 < text.size() && text[i + 1] == 'x' && hexByte(text.substr(i + 2, 2))) {
            out += char(*hexByte(text.substr(i + 2, 2)));
            // Three here and one from the loop pass over the four characters of \xHH.
            i += 3;
        } else {
            error = "a backslash that is neither \\\\ nor \\xHH";
            return false;
        }
    }
    return true;
}

// The next word, or the next "quoted text" with its escapes resolved.
bool nextWord(std::istringstream& in, std::string& word, bool& quoted, std::string& error) {
    // False with error still empty means the line has ended; false with error set means a bad
    // quoted text. readKeys tells the two apart by error.
    word.clear();
    quoted = false;
    in >> std::ws;
    if (in.peek() != '"') return bool(in >> word);
    in.get();
    std::string raw;
    // An int keeps EOF distinct from the byte 0xFF.
    for (int c; (c = in.get()) != '"';) {
        if (c == EOF) {
            error = "a quoted text without its closing quote";
            return false;
        }
        raw += char(c);
        // A quote inside the text is written \x22: the pair \" is carried into raw here, and
        // unescape then refuses it.
        if (c == '\\' && in.peek() != EOF) raw += char(in.get());
    }
    quoted = true;
    return unescape(raw, word, error);
}

bool readKeys(std::istringstream& in, std::vector<Key>& out, std::string& error) {
    std::string word;
    bool quoted;
    // Needs error empty on entry, because the result after the loop is read from it. readScenarios
    // hands over a fresh string for each line.
    while (nextWord(in, word, quoted, error)) {
        if (quoted) {
            // Quotes decide the meaning: "esc" in quotes types three letters, while the bare word
            // is the Esc key.
            for (const Key key : keys::typing(word)) out.push_back(key);
        } else if (const auto named = namedKeys().find(word); named != namedKeys().end()) {
            out.push_back(named->second);
        } else if (word.size() >= 2 && word[0] == 'f' && word.find_first_not_of("0123456789", 1) == std::string::npos &&
                   std::stoi(word.substr(1)) >= 1 && std::stoi(word.substr(1)) <= 10) {
            // f1 to f10 come here; f11 and f12 were found in the table of named keys before.
            out.push_back(keys::function(std::stoi(word.substr(1))));
        } else if (word.size() == 5 && word[2] == ':' && hexByte(word.substr(0, 2)) && hexByte(word.substr(3, 2))) {
            // The character comes first, then the scan code: 00:48 is the up arrow.
            out.push_back({*hexByte(word.substr(0, 2)), *hexByte(word.substr(3, 2))});
        } else {
            error = "unknown key '" + word + "'";
            return false;
        }
    }
    return error.empty();
}

bool readRow(std::istringstream& in, Scenario& scenario, std::string& error) {
    int row = -1;
    std::string text;
    bool quoted = false;
    if (!(in >> row) || row < 0 || row >= screenRows || !nextWord(in, text, quoted, error) || !quoted ||
        text.size() > screenColumns) {
        // A reason already set by nextWord is more exact and is kept.
        if (error.empty()) error = "row wants a row number 0-24 and a quoted text of at most 80 characters";
        return false;
    }
    // Screen rows are compared at full width, so "ab" stands for those two letters followed by 78
    // blanks.
    text.resize(screenColumns, ' ');
    scenario.rows.push_back({row, text});
    return true;
}

// attr ROW AA, or runs AA*n that fill the row's 80 cells.
bool readAttributes(std::istringstream& in, Scenario& scenario, std::string& error) {
    int row = -1;
    if (!(in >> row) || row < 0 || row >= screenRows) {
        error = "attr wants a row number 0-24";
        return false;
    }
    std::vector<uint8_t> cells;
    std::string run;
    // "07*10 1F*70" gives 10 + 70 = 80 cells. A total above or below 80 is refused after the loop.
    while (in >> run) {
        const size_t star = run.find('*');
        const auto value = hexByte(run.substr(0, star));
        // Without a star the value fills a whole row by itself. atoi gives 0 for a count that is
        // missing or no number, which the next test refuses.
        const int count = star == std::string::npos ? screenColumns : std::atoi(run.c_str() + star + 1);
        if (!value || count <= 0) {
            error = "attr runs are AA or AA*n (AA two hex digits)";
            return false;
        }
        cells.insert(cells.end(), size_t(count), *value);
    }
    if (cells.size() != screenColumns) {
        error = "attr runs cover " + std::to_string(cells.size()) + " cells, not 80";
        return false;
    }
    scenario.attributes.push_back({row, cells});
    return true;
}

bool readDocumentFile(const std::string& path, std::string& out, std::string& error) {
    // Binary mode keeps the document's own line ends.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    // Replaces the text, so lines with a bar that stand before a document line are lost, while
    // those after it are appended.
    out.assign(std::istreambuf_iterator<char>(file), {});
    return true;
}

// One line of a scenario; false with `error` set when it cannot be read.
bool readLine(const std::string& line, Scenario& scenario, const std::string& sourceDir, std::string& error) {
    if (line.rfind("|", 0) == 0) {
        // One blank after the bar is a separator and dropped; further blanks belong to the
        // document, so "|  a" gives " a".
        const std::string content = line.size() > 1 && line[1] == ' ' ? line.substr(2) : line.substr(1);
        std::string bytes;
        if (!unescape(content, bytes, error)) return false;
        scenario.text += bytes + "\n";
        return true;
    }
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "title") {
        std::string title;
        // A title runs to the end of the line, blanks included; the names after document and file
        // end at the first blank.
        std::getline(in >> std::ws, title);
        return unescape(title, scenario.title, error);
    }
    if (word == "document") {
        std::string name;
        in >> name;
        return readDocumentFile(sourceDir + "/" + name, scenario.text, error);
    }
    if (word == "keys") return readKeys(in, scenario.keys, error);
    if (word == "row") return readRow(in, scenario, error);
    if (word == "attr") return readAttributes(in, scenario, error);
    if (word == "cursor") {
        int row = -1, column = -1;
        // The range is tested on ints before the narrowing to uint8_t below, which would turn 256
        // into 0.
        if (!(in >> row >> column) || row < 0 || row >= screenRows || column < 0 || column >= screenColumns) {
            error = "cursor wants a row 0-24 and a column 0-79";
            return false;
        }
        scenario.cursor = Position{uint8_t(row), uint8_t(column)};
        return true;
    }
    if (word == "file") {
        std::string name;
        in >> name;
        scenario.files.push_back(name);
        return true;
    }
    if (word == "exit") return bool(in >> scenario.exitStatus);
    error = "unknown line '" + word + "'";
    return false;
}

Scenario scenarioNamed(std::string name, int line, std::string error = "") {
    Scenario scenario;
    scenario.name = std::move(name);
    scenario.line = line;
    scenario.error = std::move(error);
    return scenario;
}

}  // namespace

std::vector<Scenario> readScenarios(const std::string& path, const std::string& sourceDir) {
    std::vector<Scenario> scenarios;
    std::ifstream file(path);
    if (!file) {
        // An unreadable file yields one scenario with an error, so the caller gets something to
        // report instead of an empty list.
        scenarios.push_back(scenarioNamed("unreadable", 0, "cannot read " + path));
        return scenarios;
    }
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        // Files with CR LF line ends would otherwise leave a CR at the end of names and document
        // lines.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // This holds inside a document too: an empty document line is written as a bar alone, and
        // one that begins with # needs the bar before it.
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("scenario ", 0) == 0) {
            scenarios.push_back(scenarioNamed(line.substr(9), number));
            continue;
        }
        if (scenarios.empty()) {
            // The stray line opens a record that already has its error, so further stray lines
            // fall to that record and are skipped.
            scenarios.push_back(scenarioNamed("preamble", number, "a line before the first scenario"));
            continue;
        }
        Scenario& scenario = scenarios.back();
        std::string error;
        // Once a scenario has an error its remaining lines are not read, so the first cause is not
        // overwritten.
        if (scenario.error.empty() && !readLine(line, scenario, sourceDir, error))
            scenario.error = path + ":" + std::to_string(number) + ": " + error;
    }
    return scenarios;
}

}  // namespace selfdoc::test
