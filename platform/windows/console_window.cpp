// The viewer's 80 x 25 screen on a Windows console.
#include "platform/windows/console_window.h"

#include <cstring>

#include "console/cp437.h"
#include "platform/shared/size_notice.h"

namespace selfdoc::windows {

namespace {

// A code with no glyph in the table is drawn as a blank, because a zero character is not text the
// console can show. The attribute goes over unchanged: the console's low attribute bits use the
// same colour layout as a text-mode attribute byte.
CHAR_INFO cellInfo(const Cell& cell) {
    CHAR_INFO info{};
    const char32_t glyph = cp437ToUnicode[cell.character];
    info.Char.UnicodeChar = glyph == 0 ? L' ' : wchar_t(glyph);
    info.Attributes = cell.attribute;
    return info;
}

bool sameCell(const CHAR_INFO& a, const CHAR_INFO& b) {
    return a.Char.UnicodeChar == b.Char.UnicodeChar && a.Attributes == b.Attributes;
}

}  // namespace

// Standard output may be redirected to a file or a pipe, and then it has no screen buffer to
// query; CONOUT$ still reaches the console itself. Only when both fail is there nothing to draw
// on.
const char* ConsoleWindow::open() {
    user_ = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (user_ == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(user_, &info)) {
        user_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
        if (user_ == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(user_, &info))
            return "there is no console to show the document on";
    }
    own_ = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     CONSOLE_TEXTMODE_BUFFER, nullptr);
    // When the buffer cannot be made or cannot be shown, the viewer draws in the user's buffer
    // instead. ownMade_ then stays false, which keeps giveBack from closing that handle and
    // readSize from resizing it.
    ownMade_ = own_ != INVALID_HANDLE_VALUE && SetConsoleActiveScreenBuffer(own_);
    if (!ownMade_) {
        if (own_ != INVALID_HANDLE_VALUE) CloseHandle(own_);
        own_ = user_;
    }
    // Comes after own_ is settled, since it measures that buffer. If the query fails here, both
    // sizes stay 0 and tooSmall() holds.
    readSize();
    return nullptr;
}

// After close this does nothing, as own_ is already invalid. Without close, the user's buffer
// comes back without the document.
ConsoleWindow::~ConsoleWindow() { giveBack(nullptr); }

void ConsoleWindow::close(const VideoBuffer& video) {
    if (own_ == INVALID_HANDLE_VALUE) return;
    // giveBack copies from shown_, not from video, so the last changes have to be presented first.
    if (!tooSmall()) present(video);
    giveBack(&video);
}

void ConsoleWindow::giveBack(const VideoBuffer* video) {
    if (own_ == INVALID_HANDLE_VALUE) return;
    if (ownMade_) {
        SetConsoleActiveScreenBuffer(user_);
        CloseHandle(own_);
        // The document stays readable above the prompt, as in a terminal.
        CONSOLE_SCREEN_BUFFER_INFO info;
        // Copies only a complete screen: shownValid_ is false after a resize or a size notice. The
        // test is on the size of the user's whole buffer, not of its window.
        if (video != nullptr && shownValid_ && GetConsoleScreenBufferInfo(user_, &info) &&
            info.dwSize.X >= screenColumns && info.dwSize.Y >= screenRows) {
            DWORD written = 0;
            // The line feeds make room for 25 rows, scrolling at the buffer's end, and top is then
            // the line the cursor stood on. In a 300-row buffer, a cursor on row 290 ends on 299
            // after 15 scrolls, so top is 275, where the old row 290 now is.
            for (int k = 1; k < screenRows; ++k) WriteConsoleW(user_, L"\n", 1, &written, nullptr);
            GetConsoleScreenBufferInfo(user_, &info);
            const SHORT top = SHORT(info.dwCursorPosition.Y - (screenRows - 1));
            for (int row = 0; row < screenRows; ++row) writeRow(user_, shown_[row], SHORT(top + row));
            SetConsoleCursorPosition(user_, COORD{SHORT(video->cursor().column), SHORT(top + video->cursor().row)});
        }
    } else if (video != nullptr) {
        SetConsoleCursorPosition(own_, COORD{SHORT(video->cursor().column), SHORT(video->cursor().row)});
    }
    // Marks the console as given back, so a second call returns at once.
    own_ = INVALID_HANDLE_VALUE;
}

void ConsoleWindow::readSize() {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(own_, &info)) return;
    // The window's corners are inclusive, hence the 1: Top 0 and Bottom 24 are 25 rows.
    rows_ = info.srWindow.Bottom - info.srWindow.Top + 1;
    columns_ = info.srWindow.Right - info.srWindow.Left + 1;
    // The viewer's buffer is the window's size, so that nothing scrolls in it.
    if (ownMade_) SetConsoleScreenBufferSize(own_, COORD{SHORT(columns_), SHORT(rows_)});
}

void ConsoleWindow::resized() {
    readSize();
    // Nothing in shown_ can be relied on now, and -1, -1 is a place no cursor has, so the next
    // present sets the cursor too.
    shownValid_ = false;
    cursorShown_ = COORD{-1, -1};
}

void ConsoleWindow::writeRow(HANDLE buffer, const CHAR_INFO* cells, SHORT atRow) {
    SMALL_RECT region{0, atRow, SHORT(screenColumns - 1), atRow};
    WriteConsoleOutputW(buffer, cells, COORD{SHORT(screenColumns), 1}, COORD{0, 0}, &region);
}

void ConsoleWindow::showSizeNotice() {
    char notice[160];
    formatSizeNotice(notice, sizeof notice, program_, columns_, rows_);
    DWORD done = 0;
    const COORD origin{0, 0};
    FillConsoleOutputCharacterW(own_, L' ', DWORD(rows_ * columns_), origin, &done);
    FillConsoleOutputAttribute(own_, 0x07, DWORD(rows_ * columns_), origin, &done);
    SHORT row = 0;
    // Writes one notice line to a row and drops those that do not fit the window. UTF-8 never
    // gives more UTF-16 units than it has bytes, so units is large enough for the whole notice.
    for (const char* line = notice; *line != 0 && row < rows_; ++row) {
        const size_t length = std::strcspn(line, "\n");
        // The program's name is UTF-8.
        wchar_t units[sizeof notice];
        const int count = MultiByteToWideChar(CP_UTF8, 0, line, int(length), units, int(sizeof notice));
        WriteConsoleOutputCharacterW(own_, units, DWORD(count), COORD{0, row}, &done);
        line += length;
        if (*line == '\n') ++line;
    }
    SetConsoleCursorPosition(own_, COORD{0, row < rows_ ? row : SHORT(rows_ - 1)});
    shownValid_ = false;
    cursorShown_ = COORD{-1, -1};
}

void ConsoleWindow::present(const VideoBuffer& video) {
    if (tooSmall()) return showSizeNotice();
    for (int row = 0; row < screenRows; ++row) {
        CHAR_INFO cells[screenColumns];
        // With shownValid_ false every row is written, whatever shown_ holds. Otherwise one
        // differing cell sends the whole row, so all 80 cells are converted even after a
        // difference is found.
        bool changed = !shownValid_;
        for (int column = 0; column < screenColumns; ++column) {
            cells[column] = cellInfo(video.at(uint8_t(row), uint8_t(column)));
            changed = changed || !sameCell(cells[column], shown_[row][column]);
        }
        if (!changed) continue;
        writeRow(own_, cells, SHORT(row));
        std::memcpy(shown_[row], cells, sizeof cells);
    }
    shownValid_ = true;
    const COORD cursor{SHORT(video.cursor().column), SHORT(video.cursor().row)};
    if (cursor.X != cursorShown_.X || cursor.Y != cursorShown_.Y) {
        SetConsoleCursorPosition(own_, cursor);
        cursorShown_ = cursor;
    }
}

}  // namespace selfdoc::windows
