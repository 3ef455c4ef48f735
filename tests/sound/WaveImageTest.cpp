/*
 * Checks ParseWaveImage on images built with the WaveImages helpers: which PulseAudio sample spec
 * each fmt chunk gives, that fmt and data are found among other chunks in either order, that the
 * samples are cut to what is present in whole frames, that a bare 44-byte header parses to an
 * empty clip, and which headers it refuses.
 */
#include "SoundWaveImage.h"
#include "WaveImages.h"

#include <gtest/gtest.h>

namespace {

using platform::ParseWaveImage;
using soundtest::Chunk;
using soundtest::FormatBody;
using soundtest::PcmLayout;
using soundtest::RiffImage;
using soundtest::WaveImage;

// The bytes count up from 1, so neighbouring bytes differ, and samples taken from a wrong offset
// or cut at the wrong end compare unequal.
QByteArray Bytes(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(char(i + 1));
    return bytes;
}

struct FormatCase
{
    const char* name;
    PcmLayout layout;
    // The PulseAudio format that the parsed clip must carry: 8-bit unsigned, or 16- or 32-bit
    // signed little-endian.
    pa_sample_format_t sampleFormat;
};

class WaveImageFormat : public testing::TestWithParam<FormatCase>
{ };

TEST_P(WaveImageFormat, TakesRateChannelsAndBitsFromTheFmtChunk)
{
    const FormatCase& format = GetParam();
    const QByteArray samples = Bytes(128); // whole frames of every layout

    const auto clip = ParseWaveImage(WaveImage(format.layout, samples));

    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->layout.rate, format.layout.sampleRate);
    EXPECT_EQ(clip->layout.channels, format.layout.channels);
    EXPECT_EQ(clip->layout.format, format.sampleFormat);
    EXPECT_EQ(clip->samples, samples);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, WaveImageFormat,
    testing::Values(FormatCase{"Mono16At8000", {1, 8000, 16}, PA_SAMPLE_S16LE},
                    FormatCase{"Mono16At16000", {1, 16000, 16}, PA_SAMPLE_S16LE},
                    FormatCase{"Stereo16At44100", {2, 44100, 16}, PA_SAMPLE_S16LE},
                    FormatCase{"Mono8At11025", {1, 11025, 8}, PA_SAMPLE_U8},
                    FormatCase{"Stereo32At48000", {2, 48000, 32}, PA_SAMPLE_S32LE},
                    FormatCase{"MostChannelsAtHighestRate", {PA_CHANNELS_MAX, PA_RATE_MAX, 16}, PA_SAMPLE_S16LE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WaveImage, FindsChunksPastOthersAndTheirPadBytes)
{
    const QByteArray samples = Bytes(6);
    // A five-byte chunk takes six bytes in the file, so the parser has to step over the pad byte
    // to find the next chunk header.
    const QByteArray list = Chunk("LIST", Bytes(5)); // odd: a pad byte follows
    const QByteArray fact = Chunk("fact", Bytes(4));

    for (const QByteArray& chunks : {list + Chunk("fmt ", FormatBody({})) + fact + Chunk("data", samples),
                                     Chunk("data", samples) + list + Chunk("fmt ", FormatBody({}))}) {
        const auto clip = ParseWaveImage(RiffImage(chunks));
        ASSERT_TRUE(clip);
        // 8000 is the rate that FormatBody gives for the default layout.
        EXPECT_EQ(clip->layout.rate, 8000u);
        EXPECT_EQ(clip->samples, samples);
    }
}

TEST(WaveImage, KeepsWholeFramesOfTheSamplesPresent)
{
    const QByteArray samples = Bytes(10);
    const PcmLayout stereo{2, 8000, 16};
    // Declared longer than what follows: what is there, cut to whole 4-byte frames.
    const auto clip = ParseWaveImage(RiffImage(Chunk("fmt ", FormatBody(stereo)) + Chunk("data", samples, 1000)));
    ASSERT_TRUE(clip);
    // Ten bytes in 4-byte stereo frames keep two frames, which is 8 bytes.
    EXPECT_EQ(clip->samples, samples.first(8));

    const auto odd = ParseWaveImage(WaveImage({}, Bytes(7)));
    ASSERT_TRUE(odd);
    // Seven bytes in the default layout keep 6; the last byte does not make a whole frame.
    EXPECT_EQ(odd->samples, Bytes(6));
}

TEST(WaveImage, HeaderWithoutSamplesIsAnEmptyClip)
{
    const QByteArray header = WaveImage({}, {});
    // 12 bytes of RIFF header, 24 of fmt chunk and 8 of data chunk header.
    ASSERT_EQ(header.size(), 44);

    const auto clip = ParseWaveImage(header);

    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->samples.isEmpty());
}

struct RejectCase
{
    const char* name;
    QByteArray image;
};

class WaveImageReject : public testing::TestWithParam<RejectCase>
{ };

TEST_P(WaveImageReject, IsNoClip)
{
    EXPECT_FALSE(ParseWaveImage(GetParam().image));
}

// Overwrites as many bytes as are given, at the offset; the image comes by value, so Valid stays
// intact.
QByteArray WithBytesAt(QByteArray image, qsizetype offset, QByteArrayView bytes)
{
    return image.replace(offset, bytes.size(), bytes.toByteArray());
}

const QByteArray Valid = WaveImage({}, Bytes(8));

// Valid's fields sit at the standard offsets, with RIFF at 0, WAVE at 8 and the data chunk header
// from 36, so 35 bytes fall short of the fixed part and 40 cut into the data header. The 256, 257
// and 258 channel cases carry 2 bytes a channel, so their samples still fill whole frames. A fmt
// chunk of 14 bytes lacks the bits-per-sample field.
INSTANTIATE_TEST_SUITE_P(
    Images, WaveImageReject,
    testing::Values(
        RejectCase{"Empty", {}}, RejectCase{"ShorterThan36Bytes", Valid.first(35)},
        RejectCase{"HeaderCutBeforeTheDataChunk", Valid.first(40)}, RejectCase{"NoRiff", WithBytesAt(Valid, 0, "RIFX")},
        RejectCase{"NoWave", WithBytesAt(Valid, 8, "AVI ")},
        RejectCase{"NoFmtChunk", RiffImage(Chunk("data", Bytes(8)) + Chunk("LIST", Bytes(30)))},
        RejectCase{"NoDataChunk", RiffImage(Chunk("fmt ", FormatBody({})) + Chunk("LIST", Bytes(30)))},
        RejectCase{"FloatFormatTag", RiffImage(Chunk("fmt ", FormatBody({1, 8000, 32}, 3)) + Chunk("data", Bytes(8)))},
        RejectCase{"ExtensibleFormatTag", RiffImage(Chunk("fmt ", FormatBody({}, 0xFFFE)) + Chunk("data", Bytes(8)))},
        RejectCase{"TwentyFourBits", WaveImage({1, 8000, 24}, Bytes(6))},
        RejectCase{"NoChannels", WaveImage({0, 8000, 16}, Bytes(8))},
        RejectCase{"NoSampleRate", WaveImage({1, 0, 16}, Bytes(8))},
        RejectCase{"MoreChannelsThanTheServerMixes", WaveImage({PA_CHANNELS_MAX + 1, 8000, 16}, Bytes(66))},
        // Counts that a byte would wrap to none, mono or stereo, and the most a header holds.
        RejectCase{"ChannelsWrappingToNone", WaveImage({256, 8000, 16}, Bytes(512))},
        RejectCase{"ChannelsWrappingToMono", WaveImage({257, 8000, 16}, Bytes(514))},
        RejectCase{"ChannelsWrappingToStereo", WaveImage({258, 8000, 16}, Bytes(516))},
        RejectCase{"MostChannelsAHeaderHolds", WaveImage({65535, 8000, 16}, Bytes(8))},
        RejectCase{"RateBeyondWhatTheServerTakes", WaveImage({1, 2 * PA_RATE_MAX, 16}, Bytes(8))},
        RejectCase{"ShortFmtChunk", RiffImage(Chunk("fmt ", FormatBody({}).first(14)) + Chunk("data", Bytes(8)))}),
    [](const auto& info) { return std::string(info.param.name); });

}
