// T: copies the document text to a file or a printer port.
#include "viewer/commands/write_document.h"

#include "viewer/screen_frame.h"

namespace selfdoc {

namespace {

constexpr uint8_t messageRow = 2;

// Ends with '$', which is not printed; the cursor stays behind "ENTER: ", at row 5, column 9.
constexpr char message[] =
    "  If you want to write to a file enter the file name.\r\n"
    "  If you want to print the file enter LPT1 or LPT2\r\n\n"
    "  ENTER: $";

// Creates the file, else opens it for reading and writing; -1 when neither works.
int16_t openForWriting(Console& console, const char* name) {
    const int16_t handle = console.createFile(name);
    return handle >= 0 ? handle : console.openFile(name);
}

}  // namespace

ReEntry writeDocument(Viewer& viewer) {
    Console& console = viewer.console;
    drawFrame(viewer);
    console.setCursor(messageRow, 0);
    console.printString(message);
    if (editField(console, viewer.fileNameField, viewer.insertMode) == escapeCharacter) return ReEntry::redraw;
    const char* name = reinterpret_cast<const char*>(viewer.fileNameField.text.data());
    const int16_t handle = openForWriting(console, name);
    if (handle < 0) return ReEntry::redraw;
    console.writeFile(handle, viewer.image.text(), viewer.image.textLength());
    console.closeFile(handle);
    return ReEntry::redraw;
}

}  // namespace selfdoc
