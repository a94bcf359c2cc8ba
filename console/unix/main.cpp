// The Unix viewer's entry: checks the image, then shows it on the terminal.
#include <unistd.h>

#include <cstdio>

#include "document/document_image.h"
#include "viewer/data_space.h"

namespace {
uint8_t space[selfdoc::dataSpaceSize];
}

int main() {
    using namespace selfdoc;
    copyDataSpace(space);
    const DocumentImage image(space);
    if (const ImageProblem problem = validateImage(image); problem != ImageProblem::none) {
        std::fprintf(stderr, "selfdoc: %s\n", describeImageProblem(problem));
        return 1;
    }
    // Placeholder until the terminal presenter lands: write the text.
    const uint8_t* text = image.text();
    size_t left = image.textLength();
    while (left > 0) {
        const ssize_t n = write(1, text, left);
        if (n <= 0) return 1;
        text += n;
        left -= size_t(n);
    }
    return 0;
}
