// The one-line entry field shared by go to line, find and write or print.
#include "commands/input_field.h"

namespace selfdoc {

uint8_t editField(Console&, InputField& field, uint8_t&) {
    clearField(field);
    return 0x1B;
}

void drawField(Console&, const InputField&) {}

void clearField(InputField& field) {
    for (uint8_t k = 0; k < field.capacity; ++k) field.text[k] = 0;
}

uint8_t fieldLength(const InputField& field) {
    uint8_t n = 0;
    while (n < field.capacity && field.text[n] != 0) ++n;
    return n;
}

}  // namespace selfdoc
