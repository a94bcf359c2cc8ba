// Runs the Windows viewer under wine in a tmux pane of 80 x 25, types keys into it and reads
// its screen back: the cells as the pane shows them, colours included, and the cursor.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/video_buffer.h"

namespace selfdoc::test {

// The pane's screen read as the viewer's cells: code page 437 bytes and attributes.
struct PaneScreen {
    VideoBuffer cells;  // its cursor unused
    Position cursor{0, 0};
};

// The tmux keys (or "-l TEXT" for text sent as it is) that make the console give key, or
// nothing for a key a terminal cannot send (Ctrl+Break, 00:00).
std::optional<std::string> tmuxKeysFor(Key key);

// A fresh folder, the working directory of one run, removed when done unless kept.
class WineRun {
public:
    WineRun();
    ~WineRun();
    WineRun(const WineRun&) = delete;
    WineRun& operator=(const WineRun&) = delete;

    // Starts `program` as viewer.exe in its own tmux server, with `environment` (NAME=VALUE)
    // added to wine's and `arguments` after its name; an error, or empty.
    std::string start(const std::vector<uint8_t>& program, const std::vector<std::string>& environment = {},
                      int columns = screenColumns, int rows = screenRows,
                      const std::vector<std::string>& arguments = {});
    void send(Key key);
    PaneScreen screen();
    // Waits until the pane shows `expected` (at most `seconds`); the pane as last read.
    PaneScreen awaitScreen(const VideoBuffer& expected, Position cursor, double seconds);
    // Whether pane row `row` comes to begin with `text` within `seconds`; lastRow() is what it showed.
    bool awaitRow(int row, const std::string& text, double seconds);
    const std::string& lastRow() const { return lastRow_; }
    // The whole pane as plain text, for a failure's message.
    std::string paneText() const;
    // The viewer's exit status once it has ended (at most `seconds`), or nothing.
    std::optional<int> awaitExit(double seconds);
    // What the viewer wrote to its standard error.
    std::string errors() const;

    const std::filesystem::path& folder() const { return folder_; }
    void keep() { keep_ = true; }

private:
    std::string tmux(const std::string& arguments) const;
    std::optional<std::string> tmuxTry(const std::string& arguments) const;
    std::optional<std::string> tmuxRetried(const std::string& arguments) const;

    std::filesystem::path folder_;
    std::string lastRow_;
    bool started_ = false;
    bool keep_ = false;
};

// The Windows viewer the build made, carrying `space` (a data space of the pack tool's).
std::vector<uint8_t> windowsViewerFor(const std::vector<uint8_t>& space);
// The Unix viewer the build made, carrying `space`: the one the Windows viewer's output is held against.
std::vector<uint8_t> unixViewerFor(const std::vector<uint8_t>& space);
// The command that runs `program` (a path) under wine with `arguments`, in the tests' prefix.
std::vector<std::string> wineCommand(const std::string& program, const std::vector<std::string>& arguments);
// Why there is no Windows viewer to test (the cross compiler missing), or empty.
std::string windowsStubMissing();

// Why the wine tests cannot run here (wine, tmux or the prefix missing), or empty.
std::string wineMissing();

}  // namespace selfdoc::test
