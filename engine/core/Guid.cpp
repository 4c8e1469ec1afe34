/*
 * Builds random version-4 GUID text from 16 bytes drawn out of a dedicated generator.
 */
#include "engine/core/Guid.h"

#include "engine/core/Random.h"

namespace engine
{

std::string NewGuidText()
{
    Random& source = Random::GuidSource();
    uint8_t bytes[16];
    // Four 32-bit draws, split low byte first by shifts, so the text does not depend on the
    // machine's byte order.
    for (int i = 0; i < 16; i += 4)
    {
        const uint32_t v = source.NextUInt();
        bytes[i] = static_cast<uint8_t>(v);
        bytes[i + 1] = static_cast<uint8_t>(v >> 8);
        bytes[i + 2] = static_cast<uint8_t>(v >> 16);
        bytes[i + 3] = static_cast<uint8_t>(v >> 24);
    }
    // These bits become the 13th hex digit, 4, and a 17th digit of 8, 9, a or b.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant

    static constexpr char s_Hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i)
    {
        if (i == 4 || i == 6 || i == 8 || i == 10)
        {
            text += '-';
        }
        text += s_Hex[bytes[i] >> 4];
        text += s_Hex[bytes[i] & 0x0F];
    }
    return text;
}

} // namespace engine
