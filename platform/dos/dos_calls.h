// The DOS file functions (int 21h) the viewer uses: each gives a handle, a count or a value, or
// minus the DOS error code when DOS sets the carry flag.
#pragma once

#include <cstdint>

namespace selfdoc::dos {

// The size of a buffer DOS writes a full path name into.
inline constexpr uint16_t pathBufferSize = 128;

inline constexpr uint8_t readOnlyAttribute = 0x01;
inline constexpr uint8_t directoryAttribute = 0x10;

int16_t createFile(const char* name);
int16_t openForReading(const char* name);
// 0 when every byte was written; a short write is a full disk.
int16_t writeHandle(int16_t handle, const uint8_t* bytes, uint16_t count);
int16_t closeHandle(int16_t handle);
int16_t deleteFile(const char* name);
int16_t renameFile(const char* from, const char* to);
// The attribute byte of a file or directory.
int16_t attributesOf(const char* name);
// True when the handle is a character device (NUL, PRN, LPT1, CON, ...), not a disk file.
bool isCharacterDevice(int16_t handle);
// The fully qualified name DOS gives a name (drive, directory, 8.3 in upper case) into out,
// pathBufferSize bytes.
int16_t fullName(const char* name, char* out);
// Creates a new file of a name DOS makes up in the directory that path (ending in '\') names,
// and puts that name behind it; path needs room for 13 more bytes.
int16_t createUniqueFile(char* path);

}  // namespace selfdoc::dos
