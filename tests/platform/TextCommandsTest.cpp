/*
 * Checks the platform's text helpers against fixed cases: removing spaces, counting and producing
 * bytes of the program's code page, taking the left part of a text and writing numbers in decimal.
 * For texts inside GBK, the expected bytes come from the system's iconv rather than from tables,
 * so ToCodePage and TextByteCount are both held to the same converter. The Gbk helper is used only
 * on those texts, since a character outside GBK would make iconv fail.
 */
#include "TextCommands.h"
#include "CodePage.h"

#include <QByteArray>
#include <QString>

#include <iconv.h>

#include <climits>

#include <gtest/gtest.h>

using namespace platform;

namespace {

const QString SampleText = QStringLiteral("店面大处理，卖鞋子了，老板跑了，老娘亏本大处理，最后三天 ");

// The text's bytes as iconv gives them for GBK, for comparison.
QByteArray Gbk(const QString& text)
{
    const QByteArray input = text.toUtf8();
    // UTF-8 input never takes fewer bytes than its GBK form, so twice the input plus a margin
    // always leaves room and a single iconv call converts everything.
    QByteArray output(input.size() * 2 + 8, '\0');
    iconv_t converter = iconv_open("GBK", "UTF-8");
    // iconv_open reports a missing conversion as the value -1 cast to iconv_t, not as null.
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv has no GBK";
        return {};
    }
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = static_cast<size_t>(input.size());
    char* out = output.data();
    size_t outLeft = static_cast<size_t>(output.size());
    // A character that GBK cannot encode makes iconv return -1 and stop, which fails the test here
    // instead of comparing a cut-off result.
    EXPECT_NE(iconv(converter, &in, &inLeft, &out, &outLeft), static_cast<size_t>(-1)) << "not GBK";
    iconv_close(converter);
    // outLeft is what iconv left unwritten, so the array shrinks to exactly the bytes produced.
    output.truncate(output.size() - static_cast<qsizetype>(outLeft));
    return output;
}

TEST(RemoveAllSpaces, DropsAsciiAndFullWidthSpacesAndKeepsEverythingElse)
{
    const struct
    {
        const char* text;
        const char* expected;
    } cases[] = {
        {"", ""},
        {"   ", ""},
        {"\u3000\u3000", ""},
        {" \u3000 \u3000", ""},
        {" 中\u3000文 ", "中文"},
        {"a b\u3000c", "abc"},
        {"\t", "\t"},
        {"\r\n", "\r\n"},
        {" \t \r\n\u3000", "\t\r\n"},
        {"合成\u3000 语音", "合成语音"},
        // Other wide punctuation is not a space.
        {"，（）", "，（）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString result = RemoveAllSpaces(QString::fromUtf8(c.text));
        EXPECT_EQ(result, QString::fromUtf8(c.expected));
    }
}

TEST(RemoveAllSpaces, SampleTextLosesItsTrailingSpaceByte)
{
    // The trailing ASCII space takes one byte, so removing it takes the count from 57 to 56.
    EXPECT_EQ(TextByteCount(SampleText), 57);
    EXPECT_EQ(TextByteCount(RemoveAllSpaces(SampleText)), 56);
}

TEST(TextByteCount, CountsBytesOfTheProgramCodePage)
{
    const struct
    {
        const char* text;
        int bytes;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"\r\n\t", 3},
        {"店面大处理", 10},
        {"\u3000", 2},
        {"Catherine（英文女声）", 21},
        // Outside GBK: a four-byte sequence.
        {"\U0001F600", 4},
        {"a\U0001F600中", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextByteCount(QString::fromUtf8(c.text)), c.bytes);
    }
}

TEST(ToCodePage, GivesKnownGbkBytes)
{
    const struct
    {
        const char* text;
        QByteArray bytes;
    } cases[] = {
        {"，", QByteArray::fromHex("a3ac")},
        {"（", QByteArray::fromHex("a3a8")},
        {"\u3000", QByteArray::fromHex("a1a1")},
        {"中", QByteArray::fromHex("d6d0")},
        {"a b\r\n", QByteArray("a b\r\n")},
        {"\U0001F600", QByteArray::fromHex("9439fc36")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ToCodePage(QString::fromUtf8(c.text)).toHex(), c.bytes.toHex());
    }
}

TEST(ToCodePage, EqualsGbkForTextsOfTheProgram)
{
    const QString texts[] = {
        SampleText,
        QStringLiteral("个性化语音引擎"),
        QStringLiteral("小妍(青年女声)"),
        QStringLiteral("Catherine（英文女声）"),
        QStringLiteral("艳萍（带语气）"),
        QStringLiteral("正在合成语音，请稍候..."),
        QStringLiteral("语音2017年8月24日6时22分35秒.wav"),
        QStringLiteral("保存语音文件中。。。"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const QByteArray expected = Gbk(text);
        EXPECT_EQ(ToCodePage(text).toHex(), expected.toHex());
        // The byte count must agree with the length of the converted bytes, not with the number of
        // characters.
        EXPECT_EQ(TextByteCount(text), expected.size());
    }
}

TEST(TextLeftPart, GivesTheFirstCharactersOrTheWholeText)
{
    const struct
    {
        // The count is in characters, not bytes, as the Chinese case below shows.
        const char* text;
        int count;
        const char* expected;
    } cases[] = {
        {"speex-wb", 3, "spe"},
        {"raw16k", 3, "raw"},
        {"amr-wb-fx", 3, "amr"},
        {"am", 3, "am"},
        {"", 3, ""},
        {"raw", 0, ""},
        {"中文合成", 3, "中文合"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextLeftPart(QString::fromUtf8(c.text), c.count), QString::fromUtf8(c.expected));
    }
}

TEST(NumberToText, GivesThePlainDecimalForm)
{
    EXPECT_EQ(NumberToText(0), "0");
    EXPECT_EQ(NumberToText(7), "7");
    EXPECT_EQ(NumberToText(10), "10");
    EXPECT_EQ(NumberToText(-5), "-5");
    // INT_MIN has no positive counterpart in int, so negating it first would overflow.
    EXPECT_EQ(NumberToText(INT_MIN), "-2147483648");
}

}
