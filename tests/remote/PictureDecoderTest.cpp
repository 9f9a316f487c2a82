#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "platform/engine/MainThreadDispatcher.h"
#include "remote/PictureDecoder.h"
#include "support/AwaitTask.h"

using Morvane::Tests::Await;
using Source::Scripts::Remote::PictureDecoder;

// The last holder of a picture may let go of it on another thread (the decoding thread drops
// its hold on a finished job a moment after handing the picture over) while the same bytes come
// in again: they get a picture, decoded anew, never the null of bytes that are no picture.
TEST(PictureDecoderTest, BytesThatComeInAsTheirPictureIsLetGoOnAnotherThreadStillGetAPicture)
{
    platform::MainThreadDispatcher dispatcher;
    PictureDecoder decoder;
    std::ifstream file(std::filesystem::path(MORVANE_SOURCE_CONTENT_DIR).parent_path() / "tools/devserver/seed/images/promo-city.png", std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(file), {});
    ASSERT_FALSE(bytes.empty());
    // Bytes after the picture's end are read past: a long tail makes the decoder's look-up of
    // the bytes long enough for the other thread to let go in the middle of it.
    bytes.append(4 * 1024 * 1024, '\0');
    int refused = 0;
    for (int attempt = 0; attempt < 30; ++attempt) {
        auto picture = Await(decoder.Decode(bytes), dispatcher);
        ASSERT_TRUE(picture);
        for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
             picture.use_count() > 1 && std::chrono::steady_clock::now() < until;)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::atomic<bool> go = false;
        std::thread holder([&go, held = std::move(picture), attempt]() mutable {
            while (!go)
                std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::microseconds(100 * (attempt % 15)));
            held.reset();
        });
        std::string again = bytes;
        go = true;
        auto decoding = decoder.Decode(std::move(again));
        holder.join();
        refused += Await(decoding, dispatcher) == nullptr;
    }
    EXPECT_EQ(refused, 0) << "times the same bytes were taken for no picture";
}
