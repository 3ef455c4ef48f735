/*
 * Checks the WAV byte images built around raw samples: a whole 44-byte header for a small case,
 * the size fields for odd and empty data, and how WrapAndPlayWav takes its sample rate from the
 * audio format list alone.
 */
#include "DeskFixture.h"

#include "WavImage.h"

namespace {

// Turns a hex string into raw bytes, keeping the expected headers readable.
QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

}

TEST(WavImage, SixBytesAt8000Hertz)
{
    const QByteArray samples("\x01\x02\x03\x04\x05\x06", 6);
    EXPECT_EQ(desk::WavImage(samples, 8000),
              Hex("524946462A00000057415645666D742010000000010001"
                  "00401F0000803E0000020010006461746106000000")
                  + samples);
}

TEST(WavImage, SevenBytesAt16000HertzHaveNoPadByte)
{
    const QByteArray samples("abcdefg");
    const QByteArray image = desk::WavImage(samples, 16000);
    // 44 header bytes plus 7 samples make 51, so an odd data length gets no pad byte.
    ASSERT_EQ(image.size(), 51);
    // Offsets 4, 24 and 40 hold the RIFF size, the sample and byte rates, and the data size of the
    // standard WAV header.
    EXPECT_EQ(image.mid(4, 4), Hex("2B000000"));
    EXPECT_EQ(image.mid(24, 8), Hex("803E0000007D0000"));
    EXPECT_EQ(image.mid(40, 4), Hex("07000000"));
    EXPECT_TRUE(image.endsWith("g"));
}

TEST(WavImage, NoAudioGivesTheBareHeader)
{
    const QByteArray image = desk::WavImage(QByteArray(), 16000);
    ASSERT_EQ(image.size(), 44);
    EXPECT_EQ(image.mid(4, 4), Hex("24000000"));
    EXPECT_EQ(image.mid(40, 4), Hex("00000000"));
}

TEST_F(DeskTest, SampleRateFollowsTheSelectedAudioFormatIndex)
{
    const QByteArray samples(4, '\0');
    const struct
    {
        int selected;
        QByteArray rates;
    } cases[] = {{0, Hex("401F0000803E0000")}, {1, Hex("803E0000007D0000")}, {-1, Hex("803E0000007D0000")}};
    for (const auto& each : cases) {
        form().组合框_音频格式->setCurrentIndex(each.selected);
        const QByteArray image = desk::WrapAndPlayWav(samples);
        EXPECT_EQ(image.mid(24, 8), each.rates) << each.selected;
        EXPECT_EQ(image.mid(44), samples);
    }
}

TEST_F(DeskTest, CodecAndLevelLeaveTheHeaderAlone)
{
    const QByteArray before = desk::WrapAndPlayWav(QByteArray(8, '\x11'));
    // Codec 0 refills the levels too, yet the image stays the same, so neither setting reaches the
    // header.
    PickByUser(form().组合框_音频编码, 0);
    EXPECT_EQ(desk::WrapAndPlayWav(QByteArray(8, '\x11')), before);
}
