#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/SharedArray.h"
#include "platform/Json.h"
#include "platform/ResourceStore.h"
#include "platform/Vector.h"

namespace Source::Scripts::Configs {

// Reads the fields of one content record. A field that is missing keeps its default; a field
// of the wrong type keeps it too and is reported with a warning that names the record, so a
// designer's typo shows up without stopping the game.
class ContentReader {
public:
    ContentReader(const platform::Json& json, platform::ResourceStore& store, std::string recordName)
        : _json(json), _store(store), _recordName(std::move(recordName))
    {
    }

    void Read(std::string_view name, OptionalString& field) const;
    void Read(std::string_view name, std::int32_t& field) const;
    void Read(std::string_view name, float& field) const;
    void Read(std::string_view name, bool& field) const;
    void Read(std::string_view name, platform::Vector2& field) const;
    void Read(std::string_view name, std::vector<std::string>& field) const;
    // A sprite given by its resource path.
    void Read(std::string_view name, std::shared_ptr<platform::Sprite>& field) const;
    void Read(std::string_view name, std::vector<std::shared_ptr<platform::Sprite>>& field) const;
    // Sprites of big pictures that only some scenes show: decoded when a scene holds them
    // (platform::ResourceStore::LoadSpriteOnDemand).
    void ReadOnDemand(std::string_view name, std::shared_ptr<platform::Sprite>& field) const;
    void ReadOnDemand(std::string_view name, std::vector<std::shared_ptr<platform::Sprite>>& field) const;

    // A record file must hold an object; anything else (null, an array, a number) is reported
    // with an error line and the record is skipped, as a file that is not JSON at all is.
    static bool IsRecord(const platform::Json& json, std::string_view recordName);

private:
    void ReadSprite(std::string_view name, std::shared_ptr<platform::Sprite>& field, bool onDemand) const;
    void ReadSprites(std::string_view name, std::vector<std::shared_ptr<platform::Sprite>>& field, bool onDemand) const;

public:

    // Another record given by its resource path. A path to nothing leaves the field null and
    // is reported, as in a list of paths; an explicit null is simply no record.
    template <class Record>
    void ReadReference(std::string_view name, std::shared_ptr<Record>& field) const
    {
        OptionalString path;
        Read(name, path);
        if (!path)
            return;
        field = _store.template Load<Record>(*path);
        if (!field)
            WrongType(name, "a path to an existing record");
    }

    template <class Record>
    void ReadReferences(std::string_view name, std::vector<std::shared_ptr<Record>>& field) const
    {
        std::vector<std::string> paths;
        Read(name, paths);
        field.clear();
        for (const auto& path : paths)
            if (auto record = _store.template Load<Record>(path))
                field.push_back(std::move(record));
            else
                WrongType(name, "a path to an existing record");
    }

    // The array of objects under a name (empty when missing).
    std::vector<const platform::Json*> Objects(std::string_view name) const;

    platform::ResourceStore& Store() const { return _store; }

private:
    void WrongType(std::string_view name, std::string_view expected) const;

    const platform::Json& _json;
    platform::ResourceStore& _store;
    std::string _recordName;
};

} // namespace Source::Scripts::Configs
