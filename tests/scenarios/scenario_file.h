// The scenarios every face plays: a document, keys, and the screen they leave, read from a file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"

namespace selfdoc::test {

struct RowExpectation {
    int row;
    std::string text;  // all 80 cells, blanks filled in
};

struct AttributeExpectation {
    int row;
    std::vector<uint8_t> attributes;  // all 80 cells
};

struct Scenario {
    std::string name;
    int line = 0;                 // where it begins in the file
    std::string title;
    std::string text;             // the document, before line ends are normalised
    std::vector<Key> keys;
    std::vector<RowExpectation> rows;
    std::vector<AttributeExpectation> attributes;
    std::optional<Position> cursor;
    std::vector<std::string> files;  // names the viewer writes the document to
    int exitStatus = 0;
    std::string error;            // why the scenario could not be read
};

// Reads every scenario of the file; documents named by `document` are taken from sourceDir.
// A scenario that cannot be read comes back with its error set; so does a file that cannot be.
std::vector<Scenario> readScenarios(const std::string& path, const std::string& sourceDir);

}  // namespace selfdoc::test
