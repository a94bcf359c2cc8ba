// The bytes a viewer sent for each key, made readable: what --trace prints.
#include "bench/trace.h"

#include <cstdio>

namespace selfdoc::bench {

// Turns the recorded output of a script run into text that can be printed without acting on the
// terminal through its control bytes. The trace puts a heading before the first screen and before
// each action, and passes the bytes below it through the escaping.
std::string readable(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass the test for
        // control bytes.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0x1B) out += "\\e";
        else if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c == '\\') out += "\\\\";
        else if (byte < 0x20 || byte == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

// Line feeds in the output are escaped, so each block stays on one line under its heading. The
// byte counts are those of the raw output: an ESC counts as 1 but prints as two characters.
std::string traceOf(const std::string& label, const ScriptRun& run) {
    std::string out = "== " + label + ": first screen, " + std::to_string(run.startBytes) + " bytes\n" +
                      readable(run.startOutput) + "\n";
    for (const ActionRecord& action : run.actions)
        out += "== " + label + ": " + action.group + ", " + std::to_string(action.bytes) + " bytes, " +
               std::to_string(action.changedCells) + " cells changed\n" + readable(action.output) + "\n";
    return out;
}

}  // namespace selfdoc::bench
