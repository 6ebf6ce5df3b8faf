// WAV files: the formats read, and a clear reason for every file refused.
#include "platform/audio/AudioClip.h"

#include "platform/audio/SoundLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// Builds small WAV files in memory and hands them to AudioClip::parseWav, checking the decoded
// samples or, for a refused file, the error text. put32, put16 and tag append fields to a growing
// buffer, low byte first for the numbers, and Wav::bytes strings them into a whole file from
// settings that a test alters before the call. The last two tests go through the shared
// SoundLibrary instead: one checks which names it accepts, the other that the named sounds can be
// loaded.
void put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
// Copies exactly four characters without looking for a terminator, so t must hold at least four;
// the format chunk's tag needs its trailing space for that reason.
void tag(std::vector<uint8_t>& b, const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i]));
}

struct Wav {
    uint16_t format = 1, channels = 1, bits = 16;
    uint32_t rate = 22050;
    std::vector<uint8_t> data;
    bool withFormat = true, withData = true;
    uint32_t dataSizeExtra = 0;  // claims more data than there is

    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> b;
        tag(b, "RIFF");
        // The RIFF size stays 0 in every file built here, so the reading tests pass only while
        // parseWav does not depend on it.
        put32(b, 0);
        tag(b, "WAVE");
        tag(b, "LIST");  // an unknown chunk of odd size, padded, is skipped
        // The declared size leaves out the pad byte: 3 is written but four bytes follow. A reader
        // that stepped on by 3 would start the next chunk header one byte early and never find the
        // format chunk.
        put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});
        if (withFormat) {
            tag(b, "fmt ");
            put32(b, 16);
            put16(b, format);
            put16(b, channels);
            put32(b, rate);
            // Bytes per second, multiplied before dividing: 22050 x 1 x 16 / 8 = 44100 for the
            // defaults.
            put32(b, rate * channels * bits / 8);
            put16(b, uint16_t(channels * bits / 8));
            put16(b, bits);
        }
        if (withData) {
            tag(b, "data");
            // Only the declared size grows, not the bytes: with 8 bytes of samples and an extra
            // 1000 the chunk claims 1008.
            put32(b, uint32_t(data.size()) + dataSizeExtra);
            b.insert(b.end(), data.begin(), data.end());
        }
        return b;
    }
};

std::vector<uint8_t> int16s(std::initializer_list<int16_t> v) {
    std::vector<uint8_t> b;
    // The cast keeps the two's complement bits, so -32768 becomes 0x8000 and is stored as 00 80.
    for (int16_t s : v) put16(b, uint16_t(s));
    return b;
}

TEST(AudioClipTest, ReadsSixteenBitAndFloatFilesMonoAndStereo) {
    Wav mono;
    mono.data = int16s({0, 16384, -32768, 32767});
    std::string error;
    auto clip = AudioClip::parseWav(mono.bytes(), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->sampleRate(), 22050);
    EXPECT_EQ(clip->frames(), 4u);
    // 16-bit samples are scaled by 32768: 16384 gives 0.5 and -32768 gives exactly -1.
    EXPECT_FLOAT_EQ(clip->sample(1, 0), 0.5f);
    EXPECT_FLOAT_EQ(clip->sample(2, 1), -1.0f) << "a mono clip answers for either channel";

    Wav stereo;
    stereo.format = 3;
    stereo.bits = 32;
    stereo.channels = 2;
    stereo.rate = 48000;
    for (float f : {0.25f, -0.5f, 1.0f, 0.0f}) {
        uint32_t u;
        // Copies the float's bits unchanged into an integer, so that put32 can write them low byte
        // first whatever the host's byte order.
        std::memcpy(&u, &f, 4);
        put32(stereo.data, u);
    }
    clip = AudioClip::parseWav(stereo.bytes(), error);
    ASSERT_TRUE(clip) << error;
    // Four interleaved values over two channels make two frames, (0.25, -0.5) and (1, 0); sample
    // takes the frame first, then the channel.
    EXPECT_EQ(clip->frames(), 2u);
    EXPECT_FLOAT_EQ(clip->sample(0, 1), -0.5f);
    EXPECT_FLOAT_EQ(clip->sample(1, 0), 1.0f);
}

TEST(AudioClipTest, RefusesBadFilesSayingWhy) {
    struct Case {
        const char* what;
        Wav wav;
        const char* error;
    };
    Wav base;
    base.data = int16s({1, 2, 3, 4});
    std::vector<Case> cases;
    // Every case starts from a fresh copy of base, so it differs from a readable file only by its
    // own change and cannot inherit one from an earlier case.
    auto with = [&](const char* what, const char* error, auto change) {
        Wav w = base;
        change(w);
        cases.push_back({what, w, error});
    };
    with("8-bit samples", "8 bits is not supported", [](Wav& w) { w.bits = 8; });
    with("three channels", "3 channels", [](Wav& w) {
        // Three samples fill exactly one three-channel frame, which leaves the channel count as
        // the only thing to refuse.
        w.channels = 3;
        w.data = int16s({1, 2, 3});
    });
    with("a 10 Hz rate", "sample rate 10 Hz", [](Wav& w) { w.rate = 10; });
    with("no format chunk", "no format chunk", [](Wav& w) { w.withFormat = false; });
    with("no data chunk", "no data chunk", [](Wav& w) { w.withData = false; });
    with("data past the end", "runs past the end", [](Wav& w) { w.dataSizeExtra = 1000; });
    with("half a stereo frame", "partial sample frame", [](Wav& w) {
        w.channels = 2;
        // Three 16-bit samples are 6 bytes, one and a half stereo frames of 4 bytes each.
        w.data = int16s({1, 2, 3});
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(AudioClip::parseWav(c.wav.bytes(), error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::string error;
    const std::vector<uint8_t> text{'h', 'e', 'l', 'l', 'o'};
    EXPECT_FALSE(AudioClip::parseWav(text, error));
    EXPECT_EQ(error, "not a RIFF WAVE file");
}

TEST(AudioClipTest, SoundNamesStayInsideTheSoundsFolder) {
    // The bad names are, in order: empty, climbing out at once, absolute, climbing out from
    // within, holding a space, holding an extension, and ending without a file name.
    for (const char* bad : {"", "../secret", "/etc/passwd", "a/../../b", "music loop", "music.wav", "dir/"})
        EXPECT_FALSE(SoundLibrary::isPlainName(bad)) << bad;
    for (const char* good : {"music_loop", "cars/horn-2"}) EXPECT_TRUE(SoundLibrary::isPlainName(good)) << good;
    std::string error;
    // A refused name and an absent file both give no clip; only the message tells them apart.
    EXPECT_FALSE(SoundLibrary::global().find("../CMakeLists", error));
    EXPECT_NE(error.find("not a sound name"), std::string::npos) << error;
    EXPECT_FALSE(SoundLibrary::global().find("no_such_sound", error));
    EXPECT_NE(error.find("no_such_sound.wav: no such sound file"), std::string::npos) << error;
}

TEST(AudioClipTest, TheGamesSoundsAreCommittedAndReadable) {
    for (const char* name : {"engine_start", "motor", "horn", "road_scrape", "music_loop"}) {
        std::string error;
        auto clip = SoundLibrary::global().find(name, error);
        ASSERT_TRUE(clip) << error;
        EXPECT_GT(clip->length(), 0.5) << name;
    }
}

}  // namespace
