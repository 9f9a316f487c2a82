#pragma once

#include <cstdint>
#include <random>

namespace platform {

// The random source. Injectable so tests can fix the sequence.
class IRandom {
public:
    virtual ~IRandom() = default;
    // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    virtual int Range(int minInclusive, int maxExclusive) = 0;
};

class Random final : public IRandom {
public:
    Random() : _engine(std::random_device{}()) {}
    explicit Random(std::uint32_t seed) : _engine(seed) {}

    int Range(int minInclusive, int maxExclusive) override
    {
        if (maxExclusive <= minInclusive)
            return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(_engine);
    }

private:
    std::mt19937 _engine;
};

} // namespace platform
