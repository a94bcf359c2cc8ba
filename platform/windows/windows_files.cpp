// The files T writes, on Windows: the primitives the shared file policy writes through.
#include "platform/windows/windows_files.h"

#include <cwchar>

#include "console/cp437.h"
#include "platform/shared/short_text.h"

namespace selfdoc {

using windows::WindowsNative;

namespace {

// Given where other programs may keep the file open to read or write it; createNew and
// temporaryBeside pass 0 instead, so nobody else opens a file still being filled.
constexpr DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;

// Turns the system's last error into a negative result, so access denied (5) comes back as -5. A
// code of 0, or one above 6FFFh, becomes minus ERROR_GEN_FAILURE, so a failure never reads as 0,
// which means success. Call it straight after the failing call, before another one overwrites the
// error.
int16_t lastFailure() {
    const DWORD error = GetLastError();
    return error == 0 || error > 0x6FFF ? int16_t(-ERROR_GEN_FAILURE) : int16_t(-int32_t(error));
}

// The name as typed, in code page 437, as UTF-16; false when it does not fit.
bool wideName(const char* name, wchar_t* wide, size_t size) {
    size_t k = 0;
    for (; name[k] != 0; ++k) {
        // Keeps one unit for the closing zero: with MAX_PATH (260) the longest name that fits has
        // 259 characters.
        if (k + 1 >= size) return false;
        const uint8_t byte = uint8_t(name[k]);
        wide[k] = byte < 0x80 ? wchar_t(byte) : wchar_t(cp437ToUnicode[byte]);
    }
    wide[k] = 0;
    return true;
}

// A new file beside path for the text, to take path's place once complete; INVALID_HANDLE_VALUE
// where none can be made there.
HANDLE temporaryBeside(const wchar_t* path, wchar_t* temporary, size_t size) {
    const size_t length = std::wcslen(path);
    constexpr wchar_t suffix[] = L".0000.tmp";
    // The suffix counts 10 units with its zero. The longest name from wideName, 259 units, needs
    // 269 and fits the 276 of File::temporary.
    if (length + sizeof suffix / sizeof suffix[0] > size) return INVALID_HANDLE_VALUE;
    std::wcscpy(temporary, path);
    std::wcscpy(temporary + length, suffix);
    for (unsigned attempt = 0; attempt < 16; ++attempt) {
        // The low 16 bits of the tick count fill the four zeros of the suffix, lowest digit first:
        // a tag ending in 1234h gives ".4321.tmp". The added multiple gives each attempt another
        // name.
        const DWORD tag = GetTickCount() + attempt * 7919u;
        for (int digit = 0; digit < 4; ++digit) temporary[length + 1 + size_t(digit)] = L"0123456789abcdef"[(tag >> (4 * digit)) & 0xF];
        const HANDLE handle = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_TEMPORARY, nullptr);
        // Only a name already taken is worth another attempt; any other error, such as a folder
        // that cannot be written, would come back each time.
        if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return handle;
    }
    return INVALID_HANDLE_VALUE;
}

// A failure to open path, in the policy's words where the system's say too little.
int16_t failureFor(const wchar_t* path) {
    // Read first, because GetFileAttributesW may replace the last error.
    const int16_t failure = lastFailure();
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? file_refusal::directory
                                                                                                   : failure;
}

// The volume and index that tell one file from every other, whatever name leads to it.
bool fileIdentity(const wchar_t* path, BY_HANDLE_FILE_INFORMATION& information) {
    // Asks for no access to the content, only for the file's information, and the backup flag lets
    // a directory be opened as well.
    const HANDLE handle = CreateFileW(path, 0, share | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool known = GetFileInformationByHandle(handle, &information) != FALSE;
    CloseHandle(handle);
    return known;
}

bool moveTo(HANDLE handle, uint64_t offset) {
    LARGE_INTEGER at;
    at.QuadPart = LONGLONG(offset);
    return SetFilePointerEx(handle, at, nullptr, FILE_BEGIN) != FALSE;
}

}  // namespace

// Compares file identities rather than names, so another spelling of the path or a hard link to
// the program is recognised too. A name that does not fit or cannot be opened gives false, and so
// does a program path cut off at MAX_PATH, which the system reports as a length equal to the
// buffer's.
template <>
bool FileSystem<WindowsNative>::isRunningViewer(const char* name) {
    wchar_t path[MAX_PATH], self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    BY_HANDLE_FILE_INFORMATION file, program;
    return wideName(name, path, MAX_PATH) && length > 0 && length < MAX_PATH && fileIdentity(path, file) &&
           fileIdentity(self, program) && file.dwVolumeSerialNumber == program.dwVolumeSerialNumber &&
           file.nFileIndexHigh == program.nFileIndexHigh && file.nFileIndexLow == program.nFileIndexLow;
}

// CREATE_NEW makes the check for an existing file and the creation one step, so a file that
// appears in between is reported as exists and not overwritten.
template <>
int16_t FileSystem<WindowsNative>::createNew(const char* name, File& file) {
    if (!wideName(name, file.path, MAX_PATH)) return int16_t(-ERROR_FILENAME_EXCED_RANGE);
    file.handle = CreateFileW(file.path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file.handle != INVALID_HANDLE_VALUE) return 0;
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return file_refusal::exists;
    return failureFor(file.path);
}

// Opens without truncating, so the old content is still whole when this returns. The path stays in
// file for replaceThroughTemporary and commitReplacement to use.
template <>
int16_t FileSystem<WindowsNative>::openExisting(const char* name, bool, File& file, ExistingFile& found) {
    if (!wideName(name, file.path, MAX_PATH)) return int16_t(-ERROR_FILENAME_EXCED_RANGE);
    file.handle = CreateFileW(file.path, GENERIC_WRITE, share, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file.handle == INVALID_HANDLE_VALUE) return failureFor(file.path);
    BY_HANDLE_FILE_INFORMATION information;
    found.regular = GetFileType(file.handle) == FILE_TYPE_DISK;
    // A device, or a file whose information cannot be read, counts as having one link.
    found.links = found.regular && GetFileInformationByHandle(file.handle, &information) ? information.nNumberOfLinks : 1;
    return 0;
}

// Needs a file opened by openExisting. On success later writes go to the temporary file, and the
// run must end in commitReplacement or dropReplacement. On false the original handle is still open
// and usable.
template <>
bool FileSystem<WindowsNative>::replaceThroughTemporary(const char*, File& file) {
    const HANDLE replacement = temporaryBeside(file.path, file.temporary, MAX_PATH + 16);
    if (replacement == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file.handle);
    file.handle = replacement;
    return true;
}

// The file made as long as the text will make it, which takes its room on disk or fails; the
// old content is not touched.
template <>
int16_t FileSystem<WindowsNative>::reserve(File& file, uint64_t length) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.handle, &size)) return lastFailure();
    // A shorter text needs no new room; the surplus stays until cut removes it.
    if (length <= uint64_t(size.QuadPart)) return 0;
    // The error is taken before the pointer moves back to the start, since that call could
    // overwrite it. For a file of 1000 bytes and a text of 1500, the end is set at 1500 and
    // writing then begins at 0.
    const int16_t result = moveTo(file.handle, length) && SetEndOfFile(file.handle) ? 0 : lastFailure();
    moveTo(file.handle, 0);
    return result;
}

template <>
int16_t FileSystem<WindowsNative>::write(File& file, const uint8_t* bytes, uint16_t count) {
    DWORD written = 0;
    // WriteFile can succeed with fewer bytes than asked, so the count is checked as well.
    if (WriteFile(file.handle, bytes, count, &written, nullptr) && written == count) return 0;
    // A short write with no error of its own is a full disk.
    if (written != count && GetLastError() == 0) SetLastError(ERROR_DISK_FULL);
    return lastFailure();
}

// Sets the end of the file at length and leaves the pointer there; a failure is not reported.
template <>
void FileSystem<WindowsNative>::cut(File& file, uint64_t length) {
    if (moveTo(file.handle, length)) SetEndOfFile(file.handle);
}

template <>
int16_t FileSystem<WindowsNative>::close(File& file) { return CloseHandle(file.handle) ? 0 : lastFailure(); }

// Deletes by name, so the handle must be closed first: createNew opens it without sharing, and
// Windows refuses to delete such a file while it is open.
template <>
void FileSystem<WindowsNative>::removeCreated(File& file) { DeleteFileW(file.path); }

// The new content is flushed to disk before it takes the old file's name. If the flush fails, the
// swap is not tried and the old file stays. The handle is closed in either case, as the temporary
// file was opened without sharing and could not be renamed while open.
template <>
int16_t FileSystem<WindowsNative>::commitReplacement(File& file) {
    const bool flushed = FlushFileBuffers(file.handle) != FALSE;
    int16_t result = flushed ? 0 : lastFailure();
    CloseHandle(file.handle);
    // ReplaceFileW keeps the old file's attributes and security; a move where it cannot.
    if (flushed && !ReplaceFileW(file.path, file.temporary, nullptr, 0, nullptr, nullptr) &&
        !MoveFileExW(file.temporary, file.path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        result = lastFailure();
    if (result < 0) DeleteFileW(file.temporary);
    return result;
}

// Closes before deleting for the same reason; the file at path has received none of the new text.
template <>
void FileSystem<WindowsNative>::dropReplacement(File& file) {
    CloseHandle(file.handle);
    DeleteFileW(file.temporary);
}

// The port's printer, or where there is none, the port's device.
template <>
int16_t FileSystem<WindowsNative>::startPrinter(int port, File& file) {
    // The outcome decides the route for the whole job: writePrinter and finishPrinter use the
    // print job when printing is set, and otherwise the device handle opened below.
    file.printing = file.job.start(port, native.printerProblem);
    if (file.printing) return 0;
    file.handle = CreateFileW(port == 1 ? L"LPT1" : L"LPT2", GENERIC_WRITE, share, nullptr, OPEN_EXISTING, 0, nullptr);
    return file.handle == INVALID_HANDLE_VALUE ? lastFailure() : 0;
}

// A failed job returns file_refusal::printer, and describe then takes the words from
// native.printerProblem; a failed device write returns a system code.
template <>
int16_t FileSystem<WindowsNative>::writePrinter(File& file, const uint8_t* bytes, uint16_t count) {
    if (!file.printing) return write(file, bytes, count);
    return file.job.write(bytes, count, native.printerProblem) ? 0 : file_refusal::printer;
}

// Only a print job is told whether the writing failed; a device is just closed.
template <>
int16_t FileSystem<WindowsNative>::finishPrinter(File& file, bool failed) {
    if (!file.printing) return close(file);
    return file.job.finish(failed, native.printerProblem) ? 0 : file_refusal::printer;
}

// The result points into native and holds until the next call changes it. The system's text is
// tried in US English, then in its default language; if neither can be had or fits the buffer, the
// text is "error" and the number.
template <>
const char* FileSystem<WindowsNative>::describe(int16_t failure) {
    if (failure == file_refusal::printer) return native.printerProblem.text;
    const DWORD code = DWORD(-int32_t(failure));
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                        MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), native.message, sizeof native.message, nullptr);
    if (length == 0 && FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                      native.message, sizeof native.message, nullptr) == 0)
        ShortText(native.message, sizeof native.message).add("error ").addNumber(code);
    // One line of ASCII words, without the closing full stop.
    size_t end = 0;
    // end stays just past the last character that is not a space, which drops the closing line
    // break: "Access is denied." with CR LF gives 17, and the full stop then brings it to 16.
    for (size_t k = 0; native.message[k] != 0; ++k) {
        char& c = native.message[k];
        if (c == '\r' || c == '\n') c = ' ';
        if (uint8_t(c) >= 0x80) c = '?';
        if (c != ' ') end = k + 1;
    }
    if (end > 0 && native.message[end - 1] == '.') --end;
    native.message[end] = 0;
    return native.message;
}

// Stands after the specialisations because they must be declared before anything instantiates
// them. The header's extern template relies on this one instantiation.
template class FilePolicy<WindowsNative>;

}  // namespace selfdoc
