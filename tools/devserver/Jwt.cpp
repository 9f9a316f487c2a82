/*
 * Makes and checks compact JWTs signed with HMAC-SHA256, along with the base64url coding they are
 * written in. Signing encodes the header and claims, joins them with a dot and appends the encoded
 * digest of that text. Verifying goes the other way: split, decode, check the algorithm, compare
 * the digest, and then read the claims, so no claim is parsed before the signature has matched.
 * The outer function turns exceptions from that work into an ordinary refusal.
 */
#include "Jwt.h"

#include <array>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <vector>

namespace devserver {
namespace {

constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string HmacSha256(std::string_view data, const std::string& secret)
{
    // The buffer fits the largest digest OpenSSL has; the returned string is cut to the length
    // actually written, 32 bytes for SHA-256.
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()), reinterpret_cast<const unsigned char*>(data.data()),
        data.size(), digest.data(), &length);
    return std::string(reinterpret_cast<const char*>(digest.data()), length);
}

} // namespace

std::string Base64UrlEncode(std::string_view bytes)
{
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (unsigned char c : bytes) {
        // Bits already written out are shifted off the top of the unsigned buffer, so it needs no
        // clearing; at most 5 pending bits precede each new byte.
        buffer = buffer << 8 | c;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += Alphabet[buffer >> bits & 0x3F];
        }
    }
    // Leftover bits are filled with zeros on the right and no "=" is added. The byte "M"
    // (01001101) gives 010011, "T", then 01 widened to 010000, "Q": "TQ".
    if (bits > 0)
        out += Alphabet[buffer << (6 - bits) & 0x3F];
    return out;
}

std::optional<std::string> Base64UrlDecode(std::string_view text)
{
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        const auto index = Alphabet.find(c);
        // Padding is not in the alphabet, so text ending in "=" is refused here.
        if (index == std::string_view::npos)
            return std::nullopt;
        buffer = buffer << 6 | static_cast<std::uint32_t>(index);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>(buffer >> bits & 0xFF);
        }
    }
    if (bits >= 6)
        return std::nullopt; // a lone trailing character cannot end a base64 text
    // "TQ" leaves the four spare bits 0000 and decodes to "M"; "TR" would give the same byte but
    // leaves 0001, so it is refused.
    if ((buffer & ((1u << bits) - 1)) != 0)
        return std::nullopt; // the spare bits of the last character are zero in the one true spelling
    return out;
}

std::string SignToken(const nlohmann::json& claims, const std::string& secret)
{
    const std::string header = Base64UrlEncode(R"({"alg":"HS256","typ":"JWT"})");
    const std::string payload = Base64UrlEncode(claims.dump());
    const std::string signingInput = header + "." + payload;
    return signingInput + "." + Base64UrlEncode(HmacSha256(signingInput, secret));
}

namespace {

// A time claim ("exp", "nbf") as whole or fractional Unix seconds.
std::optional<double> TimeClaim(const nlohmann::json& claims, const char* name)
{
    // An absent claim and one that is not a number both give nothing, so callers test for presence
    // first to tell them apart.
    const auto found = claims.find(name);
    if (found == claims.end() || !found->is_number())
        return std::nullopt;
    return found->get<double>();
}

VerifiedToken Verify(std::string_view token, const std::string& secret, std::int64_t nowUnixSeconds)
{
    VerifiedToken result;
    const auto first = token.find('.');
    // A missing first dot carries over as npos, so the test below covers tokens with no dot and
    // with one.
    const auto second = first == std::string_view::npos ? first : token.find('.', first + 1);
    if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos) {
        result.reason = "the token is not three dot-separated parts";
        return result;
    }
    const auto header = Base64UrlDecode(token.substr(0, first));
    const auto payload = Base64UrlDecode(token.substr(first + 1, second - first - 1));
    const auto signature = Base64UrlDecode(token.substr(second + 1));
    if (!header || !payload || !signature) {
        result.reason = "a segment of the token is not base64url";
        return result;
    }
    // With exceptions turned off, bad JSON yields a discarded value, which is not an object and so
    // fails the next test.
    const auto headerJson = nlohmann::json::parse(*header, nullptr, false);
    const auto algorithm = headerJson.is_object() ? headerJson.find("alg") : headerJson.end();
    if (!headerJson.is_object() || algorithm == headerJson.end() || !algorithm->is_string() || *algorithm != "HS256") {
        result.reason = "the token is not signed with HS256";
        return result;
    }
    // The digest is taken over the received text up to the second dot, not over re-encoded JSON,
    // whose spacing or key order could differ from what was signed.
    const std::string expected = HmacSha256(token.substr(0, second), secret);
    // The sizes must be compared first, because the constant-time comparison reads the full
    // expected length from both buffers.
    if (signature->size() != expected.size() || CRYPTO_memcmp(signature->data(), expected.data(), expected.size()) != 0) {
        result.reason = "the token's signature does not match";
        return result;
    }
    const auto claims = nlohmann::json::parse(*payload, nullptr, false);
    const auto subject = claims.is_object() ? claims.find("sub") : claims.end();
    if (!claims.is_object() || subject == claims.end() || !subject->is_string() || subject->get<std::string>().empty()) {
        result.reason = "the token names no user";
        return result;
    }
    const auto now = static_cast<double>(nowUnixSeconds);
    // A claim that is present but not a number is refused, not treated as absent. At now = 1000 an
    // "exp" of 1000 has already expired, while an "nbf" of 1000 is already valid.
    if (claims.contains("exp")) {
        const auto expires = TimeClaim(claims, "exp");
        if (!expires || *expires <= now) {
            result.reason = "the token has expired";
            return result;
        }
    }
    if (claims.contains("nbf")) {
        const auto notBefore = TimeClaim(claims, "nbf");
        if (!notBefore || *notBefore > now) {
            result.reason = "the token is not valid yet";
            return result;
        }
    }
    result.valid = true;
    result.subject = subject->get<std::string>();
    return result;
}

} // namespace

VerifiedToken VerifyToken(std::string_view token, const std::string& secret, std::int64_t nowUnixSeconds)
{
    try {
        return Verify(token, secret, nowUnixSeconds);
    } catch (const std::exception&) {
        // Whatever the token holds, a token that cannot be read is refused like any other.
        VerifiedToken refused;
        refused.reason = "the token is malformed";
        return refused;
    }
}

} // namespace devserver
