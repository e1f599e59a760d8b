// Shift-JIS (code page 932) to UTF-8 through the C library's iconv. The converter is opened once
// and reused, so converting a line each frame does not allocate.
#include <iconv.h>

#include <cerrno>
#include <cstring>

#include "platform/kit.h"

int sjisToUtf8(const char *sjis, char *out, int size) {
    if (size <= 0)
        return 0;
    static iconv_t cd = iconv_open("UTF-8", "CP932");
    out[0] = '\0';
    if (cd == reinterpret_cast<iconv_t>(-1))
        return 0;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char *in = const_cast<char *>(sjis);
    size_t inLeft = std::strlen(sjis);
    char *dst = out;
    size_t outLeft = static_cast<size_t>(size - 1);
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG)
            break;
        // An invalid or cut-off byte: show it as '?' and go on with the next one.
        if (outLeft == 0)
            break;
        *dst++ = '?';
        --outLeft;
        ++in;
        --inLeft;
    }
    *dst = '\0';
    return static_cast<int>(dst - out);
}
