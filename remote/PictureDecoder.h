#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/Task.h"
#include "platform/Texture.h"
#include "platform/WorkQueue.h"

namespace Source::Scripts::Remote {

// Decodes downloaded pictures off the main thread, a few at once. Bytes that are the same as
// those of a picture still decoding, or decoded and still held by someone, get that picture's
// texture instead of a second decoding: a stage's promo code and the same code among the
// collected ones show one picture, decoded once. Nothing is kept once its texture is let go.
// Main thread.
class PictureDecoder {
public:
    PictureDecoder() = default;
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // The picture's texture, or null for bytes that are no PNG or JPEG picture.
    platform::Task<std::shared_ptr<platform::Texture>> Decode(std::string bytes);

private:
    // What decodings on their way find when they end; shared with them, since the decoder may
    // be gone by then.
    struct Pictures {
        std::unordered_map<std::string, platform::Task<std::shared_ptr<platform::Texture>>> decoding;
        std::unordered_map<std::string, std::weak_ptr<platform::Texture>> held;
    };

    static platform::Task<std::shared_ptr<platform::Texture>> Keep(
        std::shared_ptr<Pictures> pictures, std::string bytes, platform::Task<std::shared_ptr<platform::Texture>> decoding);

    std::shared_ptr<Pictures> _pictures = std::make_shared<Pictures>();
    std::array<platform::WorkQueue, 4> _workers;
    std::size_t _nextWorker = 0;
};

} // namespace Source::Scripts::Remote
