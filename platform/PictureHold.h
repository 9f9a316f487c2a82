#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace platform {

class Texture;

// Keeps the pixels of on-demand sprites (ResourceStore::HoldPictures): what a scene shows, kept
// while it shows. The pixels go when the last hold that keeps them goes. Main thread; movable.
class PictureHold {
public:
    PictureHold() = default;

    // Every picture asked for is decoded (or was found unreadable, which the log tells).
    bool IsReady() const { return !_state || _state->pending == 0; }
    // How many pictures it keeps.
    std::size_t Count() const { return _state ? _state->textures.size() : 0; }

    // What the resource store fills in as the pictures come.
    struct State {
        std::vector<std::shared_ptr<Texture>> textures;
        std::size_t pending = 0;
    };

private:
    friend class ResourceStore;

    std::shared_ptr<State> _state;
};

} // namespace platform
