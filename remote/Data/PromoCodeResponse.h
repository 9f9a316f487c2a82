#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/SharedArray.h"
#include "platform/DateTime.h"
#include "platform/Json.h"

namespace Source::Scripts::Remote::Data {

// A promo code of the brand.
class PromoCodeResponse {
public:
    OptionalString Id;
    OptionalString Code;
    OptionalString Description;
    OptionalString ImageUrl;
    OptionalString RedirectUrl;
    platform::DateTime ExpiresAt;

    // Fails with WireFormatError when the JSON does not fit.
    static std::shared_ptr<PromoCodeResponse> FromJson(const platform::Json& json);
};

} // namespace Source::Scripts::Remote::Data
