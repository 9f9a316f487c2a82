#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/SharedArray.h"
#include "platform/DateTime.h"
#include "platform/Json.h"
#include "remote/Data/PromoCodeResponse.h"

namespace Source::Scripts::Remote::Data {

// The answer of the collected promo codes read.
class PromoCodesResponseList {
public:
    SharedArray<std::shared_ptr<PromoCodeResponse>> PromoCodes;

    // Fails with WireFormatError when the JSON does not fit.
    static std::shared_ptr<PromoCodesResponseList> FromJson(const platform::Json& json);
};

} // namespace Source::Scripts::Remote::Data
