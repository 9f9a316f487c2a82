#pragma once

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/AudioClip.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/PictureHold.h"
#include "platform/Sprite.h"
#include "platform/Template.h"
#include "platform/devices/IContentFiles.h"

namespace platform {

class PictureLoader;

// The game's content: records (JSON files under the content root, read by the record type's
// FromContent) and templates, found by resource path without extension ("Configs/PlayerData").
// A record is read once; later loads of the same path give the same object. Records may also
// be put in directly, which is how tests lay out small catalogues.
//
// Every content file is read through one IContentFiles: a folder, or on a phone the
// application package's assets. Code that reads content goes through ReadText and FileSize
// rather than the file system, which has no assets.
class ResourceStore {
public:
    // No content files: only what is put in.
    ResourceStore();
    // The content files in a folder.
    explicit ResourceStore(std::filesystem::path root);
    explicit ResourceStore(std::shared_ptr<const IContentFiles> files);
    // Waits for the picture being decoded off the main thread, if any.
    ~ResourceStore();
    ResourceStore(const ResourceStore&) = delete;
    ResourceStore& operator=(const ResourceStore&) = delete;

    // Where the content files are as a decoder would open them (empty without content files).
    const std::filesystem::path& Root() const { return _root; }

    // The text of a content file (path with extension); nothing when it does not exist.
    std::optional<std::string> ReadText(std::string_view file) const;
    // The size of a content file in bytes; nothing when it does not exist. Tells a file too
    // large to read before it is read.
    std::optional<std::uintmax_t> FileSize(std::string_view file) const;
    // A content file parsed as JSON; nothing, with an error line, when it is missing or bad.
    std::optional<Json> ReadJson(std::string_view path) const;
    // The resource paths of the files with the extension directly in a folder, sorted.
    std::vector<std::string> ListFolder(std::string_view folder, std::string_view extension) const;

    // Turns a picture file into a sprite; the backend that can decode pictures sets it. Without
    // one, sprites carry their name and no texture (enough for logic and tests).
    using SpriteDecoder = std::function<std::shared_ptr<Sprite>(const std::filesystem::path& file, const std::string& name)>;
    void SetSpriteDecoder(SpriteDecoder decoder) { _spriteDecoder = std::move(decoder); }
    // The sprite of the picture at the path (.png, .jpg or .svg); null, with an error line,
    // when there is none. The same path gives the same sprite.
    std::shared_ptr<Sprite> LoadSprite(std::string_view path);
    // The on-demand sprite of a big picture that only some scenes show (a stage's backdrops):
    // no pixels until a scene holds it (HoldPictures). A path already loaded either way gives
    // the sprite it gave then. Without a decoder, the same as LoadSprite.
    std::shared_ptr<Sprite> LoadSpriteOnDemand(std::string_view path);
    // Starts decoding every picture in the folder and the folders below it on the worker thread,
    // for the scenes to come: LoadSprite then takes the decoded sprite (waiting for it if it is
    // still being decoded) instead of decoding in the frame that builds the scene. Paths already
    // loaded either way are left as they are. Without a decoder, or without frames to run the
    // worker beside, nothing. Main thread.
    void PreloadSprites(std::string_view folder);
    // The same for one sprite.
    void PreloadSprite(std::string_view path);
    // Keeps the pixels of the on-demand sprites given (others need nothing): those without are
    // decoded one after another on a worker thread and shown from the frame they are done (the
    // hold is ready when all are); they go when no hold keeps them any more. Main thread.
    PictureHold HoldPictures(const std::vector<std::shared_ptr<Sprite>>& sprites);

    // Turns a sound file into a clip; the engine sets it from its audio device.
    using AudioDecoder = std::function<std::shared_ptr<AudioClip>(const std::filesystem::path& file, const std::string& name)>;
    void SetAudioDecoder(AudioDecoder decoder) { _audioDecoder = std::move(decoder); }
    // The clip of the sound file at the path (.wav or .ogg); null, with an error line, when
    // there is none or it cannot be read. The same path gives the same clip.
    std::shared_ptr<AudioClip> LoadAudioClip(std::string_view path);

    void AddTemplate(std::string path, Template recipe) { _templates[std::move(path)] = std::move(recipe); }
    const Template* FindTemplate(std::string_view path) const;

    template <class T>
    void AddRecord(std::string path, std::shared_ptr<T> record)
    {
        _records[{typeid(T), std::move(path)}] = std::move(record);
    }

    // The record of type T at the path, or null when there is none or it cannot be read.
    template <class T>
    std::shared_ptr<T> Load(std::string_view path)
    {
        const Key key{typeid(T), std::string(path)};
        if (auto found = _records.find(key); found != _records.end())
            return std::static_pointer_cast<T>(found->second);
        auto json = ReadJson(key.second);
        if (!json)
            return nullptr;
        std::shared_ptr<T> record = T::FromContent(*json, *this);
        _records[key] = record;
        return record;
    }

    // Every record of type T directly in the folder, in the sorted order of their paths.
    template <class T>
    std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder)
    {
        std::vector<std::shared_ptr<T>> result;
        for (const auto& path : RecordPathsIn(typeid(T), folder))
            if (auto record = Load<T>(path))
                result.push_back(std::move(record));
        return result;
    }

private:
    using Key = std::pair<std::type_index, std::string>;

    std::vector<std::string> RecordPathsIn(std::type_index type, std::string_view folder) const;
    // The content file of the sprite at the path: the first picture format found.
    std::optional<std::string> PictureFileOf(std::string_view path) const;
    PictureLoader& Loader();

    // A sprite being decoded on the worker thread for LoadSprite (PreloadSprites).
    struct Preload {
        std::mutex mutex;
        std::condition_variable decoded;
        bool done = false;
        std::shared_ptr<Sprite> sprite;
    };

    std::shared_ptr<const IContentFiles> _files;
    std::filesystem::path _root;
    std::map<Key, std::shared_ptr<void>> _records;
    std::map<std::string, Template, std::less<>> _templates;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> _sprites;
    SpriteDecoder _spriteDecoder;
    std::map<std::string, std::shared_ptr<Preload>, std::less<>> _preloads;
    std::unique_ptr<PictureLoader> _pictureLoader; // made at the first picture decoded off the main thread
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> _clips;
    AudioDecoder _audioDecoder;
};

} // namespace platform
