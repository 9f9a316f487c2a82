/*
 * A plain colour value, opaque white by default.
 */
#pragma once



namespace platform {

struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    // Exact on each channel, with no rounding tolerance.
    bool operator==(const Color&) const = default;
};

} // namespace platform
