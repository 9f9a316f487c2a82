#include "platform/ResourceStore.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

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

std::optional<std::string> ResourceStore::ReadText(std::string_view file) const
{
    if (_root.empty())
        return std::nullopt;
    std::ifstream stream(_root / std::filesystem::path(file), std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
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
    if (_root.empty())
        return paths;
    const std::string prefix = FolderPrefix(folder);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(_root / prefix, error)) {
        if (entry.is_regular_file() && entry.path().extension() == extension)
            paths.push_back(prefix + entry.path().stem().string());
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
        const std::filesystem::path file = _root / (std::string(path) + extension);
        std::error_code error;
        if (_root.empty() || !std::filesystem::is_regular_file(file, error))
            continue;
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
        const std::filesystem::path file = _root / (std::string(path) + extension);
        std::error_code error;
        if (_root.empty() || !std::filesystem::is_regular_file(file, error))
            continue;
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
