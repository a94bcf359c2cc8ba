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

// Copies text into the notice from place k on, as far as it goes; the place after it.
size_t addText(Notice& notice, size_t k, const char* text) {
    for (; *text != 0 && k < notice.size(); ++text) notice[k++] = uint8_t(*text);
    return k;
}

// Puts "Not written: NAME: REASON" into the notice the next status row shows.
void noteFailure(Viewer& viewer, const char* name, int16_t failure) {
    Notice& notice = viewer.notice;
    size_t k = addText(notice, 0, "Not written: ");
    k = addText(notice, k, name);
    k = addText(notice, k, ": ");
    k = addText(notice, k, viewer.files.describeFailure(failure));
    for (; k < notice.size(); ++k) notice[k] = ' ';
}

}  // namespace

ReEntry writeDocument(Viewer& viewer) {
    drawFrame(viewer);
    viewer.screen.setCursor(messageRow, 0);
    viewer.screen.printString(message);
    if (editField(viewer.screen, viewer.keys, viewer.fileNameField, viewer.insertMode) == escapeCharacter) return ReEntry::redraw;
    const char* name = reinterpret_cast<const char*>(viewer.fileNameField.text.data());
    if (*name == 0) return ReEntry::redraw;
    FileService& files = viewer.files;
    // Creating is what was asked; where the name cannot be created, an existing file is
    // overwritten, and the reason creating failed is the one to tell.
    int16_t handle = files.createFile(name);
    const int16_t createFailure = handle;
    if (handle < 0) handle = files.openFile(name);
    if (handle < 0) {
        noteFailure(viewer, name, createFailure);
        return ReEntry::redraw;
    }
    const int16_t written = files.writeFile(handle, viewer.image.text(), viewer.image.textLength());
    const int16_t closed = files.closeFile(handle);
    // A printer's spooler tells at the end why it took nothing, which says more than the write.
    if (closed < 0 || written < 0) noteFailure(viewer, name, closed < 0 ? closed : written);
    return ReEntry::redraw;
}

}  // namespace selfdoc
