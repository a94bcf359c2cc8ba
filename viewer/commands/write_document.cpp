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
int16_t openForWriting(FileService& files, const char* name) {
    const int16_t handle = files.createFile(name);
    return handle >= 0 ? handle : files.openFile(name);
}

}  // namespace

ReEntry writeDocument(Viewer& viewer) {
    drawFrame(viewer);
    viewer.screen.setCursor(messageRow, 0);
    viewer.screen.printString(message);
    if (editField(viewer.screen, viewer.keys, viewer.fileNameField, viewer.insertMode) == escapeCharacter) return ReEntry::redraw;
    const char* name = reinterpret_cast<const char*>(viewer.fileNameField.text.data());
    const int16_t handle = openForWriting(viewer.files, name);
    if (handle < 0) return ReEntry::redraw;
    viewer.files.writeFile(handle, viewer.image.text(), viewer.image.textLength());
    viewer.files.closeFile(handle);
    return ReEntry::redraw;
}

}  // namespace selfdoc
