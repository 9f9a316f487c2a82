/*
 * Simulates playback by bookkeeping alone: each voice is a slot with flags, a length and a
 * position, and its number is its index in the list. LoadClip takes a clip's length from the WAV
 * file, Play copies that length into the voice, and Advance moves the positions and ends clips
 * that have run out. Without calls to Advance, a started voice stays at its position until it is
 * stopped or closed. A voice number that was never given out throws std::out_of_range.
 */
#include "platform/headless/HeadlessAudioDevice.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace platform::headless {
namespace {

// WAV numbers are little-endian, so the bytes are joined by hand whatever the machine's order: 10
// B1 02 00 gives 0x2B110, or 176400.
std::uint32_t Little32(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8
        | static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

} // namespace

double WavLengthSeconds(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    std::array<unsigned char, 12> header{};
    if (!stream.read(reinterpret_cast<char*>(header.data()), header.size())
        || std::memcmp(header.data(), "RIFF", 4) != 0 || std::memcmp(header.data() + 8, "WAVE", 4) != 0)
        return -1;
    std::uint32_t byteRate = 0;
    // Walk the chunks: "fmt " gives the byte rate, "data" the size of the samples.
    std::array<unsigned char, 8> chunk{};
    while (stream.read(reinterpret_cast<char*>(chunk.data()), chunk.size())) {
        const std::uint32_t size = Little32(chunk.data() + 4);
        if (std::memcmp(chunk.data(), "fmt ", 4) == 0 && size >= 16) {
            std::array<unsigned char, 16> format{};
            if (!stream.read(reinterpret_cast<char*>(format.data()), format.size()))
                return -1;
            byteRate = Little32(format.data() + 8);
            // Skip what is left of the chunk after the 16 bytes read, plus the pad byte that
            // follows an odd size: 18 skips 2, 19 skips 4.
            stream.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(chunk.data(), "data", 4) == 0) {
            // The format must come before the samples, or there is no rate to divide by. 352800
            // bytes at 176400 a second last 2 seconds.
            return byteRate == 0 ? -1 : static_cast<double>(size) / byteRate;
        } else {
            stream.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return -1;
}

// Appends a slot even when closed ones exist, so a number once given out never passes to another
// voice.
int HeadlessAudioDevice::OpenVoice()
{
    _voices.push_back(Voice{.open = true});
    return static_cast<int>(_voices.size()) - 1;
}

// Resets the slot in place, since erasing it would shift the numbers of later voices.
void HeadlessAudioDevice::CloseVoice(int voice) { _voices.at(voice) = Voice{}; }

void HeadlessAudioDevice::Play(int voice, const AudioClip& clip, bool loop)
{
    Voice& v = _voices.at(voice);
    v.playing = true;
    v.paused = false;
    v.loop = loop;
    v.length = clip.LengthSeconds();
    v.position = 0;
}

void HeadlessAudioDevice::Pause(int voice)
{
    Voice& v = _voices.at(voice);
    // A voice that is not playing ignores the pause.
    if (v.playing)
        v.paused = true;
}

void HeadlessAudioDevice::Resume(int voice) { _voices.at(voice).paused = false; }

void HeadlessAudioDevice::Stop(int voice)
{
    Voice& v = _voices.at(voice);
    v.playing = false;
    v.paused = false;
    v.position = 0;
}

bool HeadlessAudioDevice::IsPlaying(int voice) const
{
    const Voice& v = _voices.at(voice);
    return v.playing && !v.paused;
}

double HeadlessAudioDevice::Position(int voice) const { return _voices.at(voice).position; }

void HeadlessAudioDevice::Advance(double seconds)
{
    if (_suspended)
        return;
    for (Voice& v : _voices) {
        if (!v.playing || v.paused)
            continue;
        v.position += seconds;
        if (v.position < v.length)
            continue;
        // Subtracting whole lengths keeps the overshoot: a 2 second loop at 1.9 advanced by 0.5
        // lands at 0.4. A looping clip of zero length takes neither branch and stays playing, as
        // the subtraction would never end.
        if (v.loop && v.length > 0) {
            while (v.position >= v.length)
                v.position -= v.length;
        } else if (!v.loop) {
            v.playing = false;
            v.position = 0;
        }
    }
}

std::shared_ptr<AudioClip> HeadlessAudioDevice::LoadClip(const std::filesystem::path& file, const std::string& name)
{
    const double length = WavLengthSeconds(file);
    // Zero is a valid length; only a negative one means the file could not be read as WAV.
    if (length < 0)
        return nullptr;
    return std::make_shared<AudioClip>(name, length);
}

std::size_t HeadlessAudioDevice::OpenVoiceCount() const
{
    return static_cast<std::size_t>(std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.open; }));
}

} // namespace platform::headless
