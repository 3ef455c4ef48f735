#include "CodePage.h"

#include "FatalError.h"

#include <iconv.h>

#include <new>

namespace platform {

QByteArray ToCodePage(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    iconv_t converter = iconv_open("GB18030", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        FatalError(QStringLiteral("无法转换代码页 GB18030"));
    // No character takes more than four bytes in GB18030, and none fewer than one in UTF-8.
    const qsizetype room = utf8.size() * 4;
    QByteArray bytes;
    try {
        bytes.resize(room);
    } catch (const std::bad_alloc&) {
        AllocationFailed(room);
    }
    char* in = const_cast<char*>(utf8.constData());
    size_t inLeft = static_cast<size_t>(utf8.size());
    char* out = bytes.data();
    size_t outLeft = static_cast<size_t>(room);
    // Every Unicode character has a GB18030 form, so the conversion runs to the end.
    iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    bytes.truncate(room - static_cast<qsizetype>(outLeft));
    return bytes;
}

}
