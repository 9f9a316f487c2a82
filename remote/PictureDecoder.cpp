#include "remote/PictureDecoder.h"

#include <cstdint>
#include <exception>
#include <utility>

namespace Source::Scripts::Remote {

platform::Task<std::shared_ptr<platform::Texture>> PictureDecoder::Decode(std::string bytes)
{
    using TextureTask = platform::Task<std::shared_ptr<platform::Texture>>;
    std::erase_if(_pictures->held, [](const auto& entry) { return entry.second.expired(); });
    if (const auto held = _pictures->held.find(bytes); held != _pictures->held.end()) {
        // Its last holder may have let go since, on another thread (the decoding thread lets go
        // of a finished job a moment after handing the picture over): then it is decoded anew.
        if (auto texture = held->second.lock())
            return TextureTask::FromResult(std::move(texture));
        _pictures->held.erase(held);
    }
    if (const auto decoding = _pictures->decoding.find(bytes); decoding != _pictures->decoding.end())
        return decoding->second;

    platform::WorkQueue& worker = _workers[_nextWorker++ % _workers.size()];
    TextureTask decoding = worker.Run([bytes] {
        return platform::DecodeImage({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    });
    // In the map before its keeper starts: the decoding may have ended already.
    _pictures->decoding.emplace(bytes, decoding);
    return Keep(_pictures, std::move(bytes), std::move(decoding));
}

platform::Task<std::shared_ptr<platform::Texture>> PictureDecoder::Keep(
    std::shared_ptr<Pictures> pictures, std::string bytes, platform::Task<std::shared_ptr<platform::Texture>> decoding)
{
    std::shared_ptr<platform::Texture> texture;
    std::exception_ptr failure;
    try {
        texture = co_await decoding;
    } catch (...) {
        failure = std::current_exception();
    }
    // The finished task holds its texture: the map keeps only a weak reference from here on.
    pictures->decoding.erase(bytes);
    if (failure)
        std::rethrow_exception(failure);
    if (texture)
        pictures->held.emplace(std::move(bytes), texture);
    co_return texture;
}

} // namespace Source::Scripts::Remote
