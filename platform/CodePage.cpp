#include "CodePage.h"

#include "FatalError.h"

#include <iconv.h>

#include <cerrno>
#include <new>

namespace platform {

namespace {

constexpr const char* CodePageName = "GB18030";

// Runs one whole conversion; false when a byte sequence does not convert.
bool Convert(const char* to, const char* from, const QByteArray& input, QByteArray& output)
{
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1))
        FatalError(QStringLiteral("无法转换代码页 %1").arg(QLatin1String(to)));
    try {
        output.resize(input.size() * 4 + 16);
    } catch (const std::bad_alloc&) {
        AllocationFailed(input.size() * 4 + 16);
    }
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = static_cast<size_t>(input.size());
    char* out = output.data();
    size_t outLeft = static_cast<size_t>(output.size());
    const bool converted = iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1)
        && iconv(converter, nullptr, nullptr, &out, &outLeft) != static_cast<size_t>(-1);
    iconv_close(converter);
    output.truncate(output.size() - static_cast<qsizetype>(outLeft));
    return converted;
}

}

QByteArray ToCodePage(const QString& text)
{
    QByteArray bytes;
    // Every Unicode character has a GB18030 form, so this cannot fail on valid text.
    Convert(CodePageName, "UTF-8", text.toUtf8(), bytes);
    return bytes;
}

}
