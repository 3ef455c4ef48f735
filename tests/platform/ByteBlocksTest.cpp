/*
 * Tests the platform byte-block helpers. PointerToByteBlock copies a given number of bytes from a
 * raw pointer into a QByteArray with its own storage, and AppendToByteBlock adds a raw chunk to
 * the end of an existing array. The death test checks that a copy whose memory cannot be allocated
 * ends the process with exit code 255 and a message naming the size.
 */
#include "ByteBlocks.h"

#include <QByteArray>

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(PointerToByteBlock, CopiesTheBytesSoTheSourceCanChange)
{
    // The embedded '\0' and '\xff' show that the copy goes by length, not by string end, and keeps
    // high bytes.
    char source[] = {'R', '\0', 'F', '\xff', 'F'};
    const QByteArray block = PointerToByteBlock(source, sizeof source);
    source[0] = 'x';
    source[3] = 'y';
    // The literal is split because "\xffF" would read as one hex escape, since F is a hex digit.
    EXPECT_EQ(block,
              QByteArray("R\0F\xff"
                         "F",
                         5));
    // A different address proves the block owns a copy and is not a view of the source.
    EXPECT_NE(static_cast<const void*>(block.constData()), static_cast<const void*>(source));
}

TEST(PointerToByteBlock, TakesOnlyTheGivenLength)
{
    const char source[] = "abcdef";
    EXPECT_EQ(PointerToByteBlock(source, 3), QByteArray("abc"));
    // A length of 0 gives an empty block.
    EXPECT_TRUE(PointerToByteBlock(source, 0).isEmpty());
}

TEST(PointerToByteBlockDeathTest, EndsTheProgramWhenTheCopyCannotBeHad)
{
    // Under AddressSanitizer too, a failed allocation must come back as null.
    const bool wasSet = qEnvironmentVariableIsSet("ASAN_OPTIONS");
    // The old value is saved so that it can be put back after the test.
    const QByteArray saved = qgetenv("ASAN_OPTIONS");
    // Existing options are kept, with ':' as the separator.
    qputenv("ASAN_OPTIONS", saved + (saved.isEmpty() ? "" : ":") + "allocator_may_return_null=1");
    const char source[16] = {};
    // 1 << 50 is 1125899906842624 bytes, the number the expected message names.
    EXPECT_EXIT(PointerToByteBlock(source, qsizetype(1) << 50),
                ::testing::ExitedWithCode(255),
                "分配 1125899906842624 字节内存失败!");
    if (wasSet)
        qputenv("ASAN_OPTIONS", saved);
    else
        qunsetenv("ASAN_OPTIONS");
}

TEST(AppendToByteBlock, KeepsChunksInOrderOfArrival)
{
    QByteArray buffer;
    AppendToByteBlock(buffer, "abc", 3);
    AppendToByteBlock(buffer, "\0\1\2\3\4", 5);
    AppendToByteBlock(buffer, "yz", 2);
    AppendToByteBlock(buffer, "ignored", 0);
    // 3 + 5 + 2 bytes give 10, and the append of length 0 adds nothing.
    EXPECT_EQ(buffer, QByteArray("abc\0\1\2\3\4yz", 10));
}

}
