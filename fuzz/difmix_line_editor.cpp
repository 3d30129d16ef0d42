// Any bytes as a keyboard session of the line editor (a 0 byte makes the next byte the scan
// code of an extended key): the text never exceeds the field, the cursor stays within the
// text or one column left of it, and drawing stays on the screen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "difmix/platform/text_screen.h"
#include "difmix/ui/widgets/line_editor.h"

using namespace difmix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    EditParams p;
    p.maxLength = data[0] % 80;
    p.leftAligned = (data[1] & 1) != 0;
    p.clearOnFirstKey = (data[1] & 2) != 0;
    switch ((data[1] >> 2) & 3) {
        case 0:
            p.terminators = cellTerminators();
            break;
        case 1:
            p.terminators = titleTerminators();
            break;
        case 2:
            p.terminators = answerTerminators();
            break;
        default:
            p.terminators = caseListTerminators();
            break;
    }
    p.col = 1 + data[2] % 80;
    p.row = 1 + (data[2] >> 3) % 25;
    LineEditor editor("start text 12", data[2] % 20, p);
    TextScreen screen;
    for (std::size_t i = 3; i < size; ++i) {
        Key key = charKey(data[i]);
        if (data[i] == 0 && i + 1 < size) key = extendedKey(data[++i]);
        const bool ended = editor.handle(key);
        const int len = static_cast<int>(editor.text().size());
        if (len > p.maxLength) std::abort();
        if (editor.position() < -1 || editor.position() > len) std::abort();
        editor.draw(screen);
        editor.placeCursor(screen);
        if (ended) {
            if (!editor.done()) std::abort();
            editor = LineEditor(editor.text(), editor.position(), p);
        }
    }
    return 0;
}
