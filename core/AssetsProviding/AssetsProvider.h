#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/AssetsProviding/IAssetsProvider.h"

namespace Source::Scripts::Infrastructure::AssetsProviding {

class AssetsProvider final : public IAssetsProvider {
public:
    explicit AssetsProvider(std::shared_ptr<platform::ResourceStore> store);

    // Content type name to resource path, in the order the constructor fills it.
    std::vector<std::pair<std::string, std::string>> Paths;

    const std::string& PathOf(std::string_view contentType) const override;
    platform::ResourceStore& Store() const override { return *_store; }

private:
    std::shared_ptr<platform::ResourceStore> _store;
};

} // namespace Source::Scripts::Infrastructure::AssetsProviding
