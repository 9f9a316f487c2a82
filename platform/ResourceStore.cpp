#include "platform/ResourceStore.h"

#include <algorithm>
#include <set>

#include "platform/FolderContentFiles.h"

namespace platform {
namespace {

std::string FolderPrefix(std::string_view folder)
{
    std::string prefix(folder);
    if (!prefix.empty() && prefix.back() != '/')
        prefix += '/';
    return prefix;
}

} // namespace

ResourceStore::ResourceStore(std::filesystem::path root)
    : ResourceStore(root.empty() ? nullptr : std::make_shared<FolderContentFiles>(std::move(root)))
{
}

ResourceStore::ResourceStore(std::shared_ptr<const IContentFiles> files)
    : _files(std::move(files)), _root(_files ? _files->Locate("") : std::filesystem::path())
{
}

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

const Template* ResourceStore::FindTemplate(std::string_view path) const
{
    auto found = _templates.find(path);
    return found == _templates.end() ? nullptr : &found->second;
}

std::shared_ptr<Sprite> ResourceStore::LoadSprite(std::string_view path)
{
    if (auto found = _sprites.find(path); found != _sprites.end())
        return found->second;
    for (const char* extension : {".png", ".jpg", ".svg"}) {
        const std::string name = std::string(path) + extension;
        if (!FileSize(name))
            continue;
        const std::filesystem::path file = _files->Locate(name);
        std::shared_ptr<Sprite> sprite = _spriteDecoder
            ? _spriteDecoder(file, std::string(path))
            : std::make_shared<Sprite>(std::string(path), nullptr, 0, 0);
        if (sprite)
            _sprites.emplace(std::string(path), sprite);
        return sprite;
    }
    Log::Error("No picture for sprite '" + std::string(path) + "'");
    return nullptr;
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

std::vector<std::string> ResourceStore::RecordPathsIn(std::type_index type, std::string_view folder) const
{
    const std::string prefix = FolderPrefix(folder);
    std::set<std::string> paths;
    for (const auto& path : ListFolder(folder, ".json"))
        paths.insert(path);
    for (const auto& [key, record] : _records) {
        const auto& [recordType, path] = key;
        if (recordType == type && path.starts_with(prefix) && path.find('/', prefix.size()) == std::string::npos)
            paths.insert(path);
    }
    return {paths.begin(), paths.end()};
}

} // namespace platform
