#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/IService.h"
#include "platform/ResourceStore.h"
#include "platform/Template.h"

namespace Source::Scripts::Infrastructure::AssetsProviding {

// Loads the game's content by type: each content type (a record or a template kind, named by
// its ContentTypeName) has one resource path. A type without a path is a programming error:
// std::invalid_argument "The resource type was not defined in loading dictionary".
class IAssetsProvider : public virtual IService {
public:
    // The record of type T, or null when the store has nothing there.
    template <class T>
    std::shared_ptr<T> Load()
    {
        return Store().Load<T>(PathOf(T::ContentTypeName));
    }

    // Every record of type T in T's folder, in play order (the sorted order of their paths).
    template <class T>
    std::vector<std::shared_ptr<T>> LoadAll()
    {
        return Store().LoadAll<T>(PathOf(T::ContentTypeName));
    }

    // The template of the kind T names ("Player"), or null when the store has none.
    template <class T>
    const platform::Template* LoadTemplate()
    {
        return Store().FindTemplate(PathOf(T::ContentTypeName));
    }

    virtual const std::string& PathOf(std::string_view contentType) const = 0;
    virtual platform::ResourceStore& Store() const = 0;
};

} // namespace Source::Scripts::Infrastructure::AssetsProviding
