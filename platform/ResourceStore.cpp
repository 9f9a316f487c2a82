/*
 * Turns resource paths into content: text and JSON are read afresh on a call, while sprites and
 * clips that loaded are cached by path. A sprite is decoded at once by LoadSprite, decoded ahead
 * by PreloadSprite and collected by LoadSprite, or made without pixels by LoadSpriteOnDemand and
 * filled through HoldPictures. Worker jobs do not touch the maps; they get copies of what they
 * need and answer through a mutex-guarded Preload or a task that HandOver awaits. The sprite
 * decoder must be set before sprites are loaded, because a sprite made without one stays cached as
 * it is.
 */
#include "platform/ResourceStore.h"

#include <algorithm>
#include <set>

#include "platform/FolderContentFiles.h"
#include "platform/Task.h"
#include "platform/Texture.h"
#include "platform/engine/PictureLoader.h"

namespace platform {
namespace {

// Makes sure a folder ends with a slash, so "Configs" and "Configs/" both give "Configs/". An
// empty folder stays empty and means the content root, not "/".
std::string FolderPrefix(std::string_view folder)
{
    std::string prefix(folder);
    if (!prefix.empty() && prefix.back() != '/')
        prefix += '/';
    return prefix;
}

// Gives the decoded pixels to their sprite on the main thread, unless another hold gave it
// pixels meanwhile, and to the hold that asked for them, unless it is gone.
Task<> HandOver(Task<std::shared_ptr<Texture>> decoding, std::shared_ptr<Sprite> sprite, std::weak_ptr<PictureHold::State> asker)
{
    std::shared_ptr<Texture> decoded = co_await decoding;
    const std::shared_ptr<PictureHold::State> hold = asker.lock();
    if (!decoded)
        Log::Error("Picture file '" + sprite->File().filename().string() + "' cannot be read");
    // With the hold gone, the decoded pixels are released here instead of being given to a sprite
    // that nobody asked to keep.
    if (!hold)
        co_return;
    // Counted down for an unreadable picture too; otherwise the hold would never become ready.
    --hold->pending;
    std::shared_ptr<Texture> texture = sprite->GetTexture();
    if (!texture && decoded) {
        sprite->ShowHeld(decoded);
        texture = std::move(decoded);
    }
    if (texture)
        hold->textures.push_back(std::move(texture));
}

} // namespace

ResourceStore::ResourceStore(std::filesystem::path root)
    : ResourceStore(root.empty() ? nullptr : std::make_shared<FolderContentFiles>(std::move(root)))
{
}

// _files is declared before _root and so is set first; the root is asked of _files because the
// parameter has been moved from by then.
ResourceStore::ResourceStore(std::shared_ptr<const IContentFiles> files)
    : _files(std::move(files)), _root(_files ? _files->Locate("") : std::filesystem::path())
{
}

ResourceStore::ResourceStore() = default;

// Defined here, where PictureLoader is a complete type, which the unique_ptr needs to delete it.
ResourceStore::~ResourceStore() = default;

std::optional<std::string> ResourceStore::ReadText(std::string_view file) const
{
    if (!_files)
        return std::nullopt;
    return _files->Read(file);
}

std::optional<std::uintmax_t> ResourceStore::FileSize(std::string_view file) const
{
    if (!_files)
        return std::nullopt;
    return _files->Size(file);
}

std::optional<Json> ResourceStore::ReadJson(std::string_view path) const
{
    const std::string file = std::string(path) + ".json";
    auto text = ReadText(file);
    if (!text)
        return std::nullopt;
    std::string error;
    auto json = Json::Parse(*text, &error);
    if (!json)
        Log::Error("Content file '" + file + "' is not valid JSON: " + error);
    return json;
}

std::vector<std::string> ResourceStore::ListFolder(std::string_view folder, std::string_view extension) const
{
    std::vector<std::string> paths;
    if (!_files)
        return paths;
    const std::string prefix = FolderPrefix(folder);
    for (const std::string& name : _files->List(prefix)) {
        const std::filesystem::path file(name);
        if (file.extension() == extension)
            paths.push_back(prefix + file.stem().string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The pointer stays good while other templates are added, since map entries do not move; adding
// one at the same path changes the template it points to.
const Template* ResourceStore::FindTemplate(std::string_view path) const
{
    auto found = _templates.find(path);
    return found == _templates.end() ? nullptr : &found->second;
}

// Tries the extensions in this order, so "a.png" wins over "a.svg". Without content files FileSize
// finds nothing, so a returned name also tells the callers that _files may be dereferenced.
std::optional<std::string> ResourceStore::PictureFileOf(std::string_view path) const
{
    for (const char* extension : {".png", ".jpg", ".svg"}) {
        std::string name = std::string(path) + extension;
        if (FileSize(name))
            return name;
    }
    Log::Error("No picture for sprite '" + std::string(path) + "'");
    return std::nullopt;
}

std::shared_ptr<Sprite> ResourceStore::LoadSprite(std::string_view path)
{
    if (auto found = _sprites.find(path); found != _sprites.end())
        return found->second;
    if (auto preloading = _preloads.find(path); preloading != _preloads.end()) {
        const std::shared_ptr<Preload> preload = preloading->second;
        _preloads.erase(preloading);
        std::unique_lock lock(preload->mutex);
        // The predicate covers a decode that finished before the wait began, as well as wakeups
        // without a notification.
        preload->decoded.wait(lock, [&] { return preload->done; });
        // A failed preload is not cached and its entry is already erased, so the next load of this
        // path decodes the file itself.
        if (preload->sprite)
            _sprites.emplace(std::string(path), preload->sprite);
        return preload->sprite;
    }
    const auto name = PictureFileOf(path);
    if (!name)
        return nullptr;
    const std::filesystem::path file = _files->Locate(*name);
    std::shared_ptr<Sprite> sprite = _spriteDecoder
        ? _spriteDecoder(file, std::string(path))
        : std::make_shared<Sprite>(std::string(path), nullptr, 0, 0);
    if (sprite)
        _sprites.emplace(std::string(path), sprite);
    return sprite;
}

// Drops a pending preload of the path without waiting: its job has its own share of the Preload
// and finishes unseen. The new sprite records its file, which HoldPictures decodes later.
std::shared_ptr<Sprite> ResourceStore::LoadSpriteOnDemand(std::string_view path)
{
    if (!_spriteDecoder)
        return LoadSprite(path);
    if (auto found = _sprites.find(path); found != _sprites.end())
        return found->second;
    // Its pixels are the holds' to keep, not a preload's.
    if (auto preloading = _preloads.find(path); preloading != _preloads.end())
        _preloads.erase(preloading);
    const auto name = PictureFileOf(path);
    if (!name)
        return nullptr;
    auto sprite = std::make_shared<Sprite>(std::string(path), _files->Locate(*name));
    _sprites.emplace(std::string(path), sprite);
    return sprite;
}

PictureLoader& ResourceStore::Loader()
{
    if (!_pictureLoader)
        _pictureLoader = std::make_unique<PictureLoader>();
    return *_pictureLoader;
}

void ResourceStore::PreloadSprites(std::string_view folder)
{
    if (!_files)
        return;
    const std::string prefix = FolderPrefix(folder);
    // A set, so "a.png" and "a.jpg" ask for "a" once. In folder "Sprites" the name "ui/button.png"
    // becomes "Sprites/ui/button", with forward slashes on any platform, to match the paths scenes
    // load by.
    std::set<std::string> paths;
    for (const std::string& name : _files->ListTree(prefix)) {
        const std::filesystem::path file(name);
        const std::string extension = file.extension().string();
        if (extension == ".png" || extension == ".jpg" || extension == ".svg")
            paths.insert(prefix + (file.parent_path() / file.stem()).generic_string());
    }
    for (const std::string& path : paths)
        PreloadSprite(path);
}

void ResourceStore::PreloadSprite(std::string_view path)
{
    if (!_spriteDecoder || !MainThreadDispatcher::HasCurrent() || _sprites.contains(path) || _preloads.contains(path))
        return;
    const auto name = PictureFileOf(path);
    if (!name)
        return;
    auto preload = std::make_shared<Preload>();
    _preloads.emplace(std::string(path), preload);
    // The job captures copies, as it may run after the caller's path is gone and must not reach
    // into the store.
    Loader().Post([decoder = _spriteDecoder, file = _files->Locate(*name), name = std::string(path), preload] {
        std::shared_ptr<Sprite> sprite;
        try {
            sprite = decoder(file, name);
        } catch (const std::exception&) {
            // Told as a picture that cannot be read, when the scene asks for it.
        }
        {
            // The result and the flag change under one lock, and the flag is set after a caught
            // decoder exception too, or LoadSprite would wait forever.
            std::lock_guard lock(preload->mutex);
            preload->sprite = std::move(sprite);
            preload->done = true;
        }
        preload->decoded.notify_all();
    });
}

// Given a sprite with pixels, a null and a readable on-demand one without pixels, the hold starts
// with Count 1 and one pending, and ends with Count 2 and none pending.
PictureHold ResourceStore::HoldPictures(const std::vector<std::shared_ptr<Sprite>>& sprites)
{
    PictureHold hold;
    hold._state = std::make_shared<PictureHold::State>();
    for (const auto& sprite : sprites) {
        if (!sprite)
            continue;
        if (auto texture = sprite->GetTexture()) {
            hold._state->textures.push_back(std::move(texture));
            continue;
        }
        if (!sprite->IsOnDemand() || !_spriteDecoder)
            continue;
        if (!MainThreadDispatcher::HasCurrent()) {
            // No frames to hand the pixels over in (a tool, a test of content): decoded here.
            if (auto picture = _spriteDecoder(sprite->File(), sprite->Name()); picture && picture->GetTexture()) {
                sprite->ShowHeld(picture->GetTexture());
                hold._state->textures.push_back(picture->GetTexture());
            }
            continue;
        }
        // Raised before HandOver is started, which lowers this unsigned count again.
        ++hold._state->pending;
        TaskCompletionSource<std::shared_ptr<Texture>> decoded;
        Loader().Post([decoder = _spriteDecoder, file = sprite->File(), name = sprite->Name(), decoded] {
            std::shared_ptr<Texture> texture;
            try {
                if (auto picture = decoder(file, name))
                    texture = picture->GetTexture();
            } catch (const std::exception&) {
                // Told as a picture that cannot be read.
            }
            // Completed even with a null texture, so that HandOver runs on and settles the count.
            decoded.TrySetResult(std::move(texture));
        });
        // The state is passed as a weak pointer, so a decode under way does not keep a dropped
        // hold's pictures alive.
        static_cast<void>(HandOver(decoded.GetTask(), sprite, hold._state));
    }
    return hold;
}

std::shared_ptr<AudioClip> ResourceStore::LoadAudioClip(std::string_view path)
{
    if (auto found = _clips.find(path); found != _clips.end())
        return found->second;
    for (const char* extension : {".wav", ".ogg"}) {
        const std::string name = std::string(path) + extension;
        if (!FileSize(name))
            continue;
        const std::filesystem::path file = _files->Locate(name);
        std::shared_ptr<AudioClip> clip = _audioDecoder ? _audioDecoder(file, std::string(path)) : nullptr;
        // A file that fails ends the search, so an unreadable .wav does not fall back to an .ogg.
        // The failure is not cached, and a later call tries again.
        if (!clip) {
            Log::Error("Sound file '" + file.filename().string() + "' cannot be read");
            return nullptr;
        }
        _clips.emplace(std::string(path), clip);
        return clip;
    }
    Log::Error("No sound file for clip '" + std::string(path) + "'");
    return nullptr;
}

// Joins the files with the records already in memory; the set sorts them and removes paths found
// in both. The result is a copy, so LoadAll can add records while walking it.
std::vector<std::string> ResourceStore::RecordPathsIn(std::type_index type, std::string_view folder) const
{
    const std::string prefix = FolderPrefix(folder);
    std::set<std::string> paths;
    for (const auto& path : ListFolder(folder, ".json"))
        paths.insert(path);
    for (const auto& [key, record] : _records) {
        const auto& [recordType, path] = key;
        // Keeps direct children: for "Configs", "Configs/PlayerData" passes, but
        // "Configs/Waves/One" has a slash after the prefix and does not.
        if (recordType == type && path.starts_with(prefix) && path.find('/', prefix.size()) == std::string::npos)
            paths.insert(path);
    }
    return {paths.begin(), paths.end()};
}

} // namespace platform
