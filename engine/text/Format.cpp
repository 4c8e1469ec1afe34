/*
 * Turns numbers, and composite strings such as "{0,8:F2}", into text. The composite parser copies
 * literal text and hands each placeholder's argument and format to a routine for its kind. Numbers
 * other than plain integers are first broken into decimal digits plus a scale, and then either a
 * one-letter standard format or a custom pattern rounds those digits in place and writes them out.
 * Output is appended to one caller-owned string, so the layers share no other state. A malformed
 * composite string or an unsupported standard letter throws FormatException.
 */
#include "engine/text/Format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace engine
{
namespace
{

// ---------------------------------------------------------------------------------------------------
// Decimal digits of a value. The number is 0.d1d2d3... x 10^scale; digits hold no leading zeros and,
// once rounded, no trailing zeros. An empty digit string is zero, which never carries a sign: the
// game has always shown a value that rounds to zero as "0", never "-0".
// ---------------------------------------------------------------------------------------------------

constexpr int kMaxDigits = 32;
// Significant digits a double or float yields by default. Decimals of up to this many digits
// survive a trip through the type, so 0.1 prints as "0.1" and not with its binary tail.
constexpr int kDoublePrecision = 15;
constexpr int kFloatPrecision = 7;

struct Number
{
    // How many digits a "G" without its own digit count shows; whoever fills the number sets it to
    // suit the source type.
    int precision = 0;
    // Where the decimal point falls: 123.4 is "1234" with scale 3, and 0.05 is "5" with scale -1.
    int scale = 0;
    bool negative = false;
    // Always null-terminated, because the writers walk it until the terminator instead of keeping
    // a length.
    char digits[kMaxDigits + 1] = {};
};

// Rounds to pos significant digits, halves away from zero, and drops trailing zeros.
void RoundNumber(Number& n, int pos)
{
    char* dig = n.digits;
    int i = 0;
    while (i < pos && dig[i] != 0)
    {
        i++;
    }
    // Only true when a digit exists at pos to round on; if the digits ended earlier, i is less
    // than pos or the terminator is there, and the other branch merely trims zeros.
    if (i == pos && i >= 0 && dig[i] >= '5')
    {
        // Nines that carry turn into trailing zeros, so they are dropped rather than rewritten:
        // "1299" rounded to 3 digits becomes "13".
        while (i > 0 && dig[i - 1] == '9')
        {
            i--;
        }
        if (i > 0)
        {
            dig[i - 1]++;
        }
        else
        {
            // All kept digits were nines or none were kept: "996" to 2 digits becomes "1" with the
            // scale one higher.
            n.scale++;
            dig[0] = '1';
            i = 1;
        }
    }
    else
    {
        while (i > 0 && dig[i - 1] == '0')
        {
            i--;
        }
    }
    if (i == 0)
    {
        // Nothing is left, so the value is zero; resetting the scale stops the writers from laying
        // out digits for a magnitude that is gone.
        n.scale = 0;
        n.negative = false;
    }
    dig[i] = 0;
}

// A small unsigned big integer, enough for every finite double scaled to an integer: the mantissa
// times 5^1074 needs about 2550 bits.
class BigUnsigned
{
public:
    explicit BigUnsigned(uint64_t value)
    {
        m_Limbs[0] = static_cast<uint32_t>(value);
        m_Limbs[1] = static_cast<uint32_t>(value >> 32);
        m_Size = m_Limbs[1] != 0 ? 2 : (m_Limbs[0] != 0 ? 1 : 0);
    }

    bool IsZero() const { return m_Size == 0; }

    // The factor must not be zero, as m_Size is never reduced here and IsZero would then miss a
    // zero value. A limb times the factor plus the carry still fits in 64 bits.
    void Multiply(uint32_t factor)
    {
        uint64_t carry = 0;
        for (int i = 0; i < m_Size; ++i)
        {
            const uint64_t product = static_cast<uint64_t>(m_Limbs[i]) * factor + carry;
            m_Limbs[i] = static_cast<uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0)
        {
            m_Limbs[m_Size++] = static_cast<uint32_t>(carry);
        }
    }

    void ShiftLeft(int bits)
    {
        const int whole = bits / 32;
        const int part = bits % 32;
        // Shifting a 32-bit limb by 32 is undefined, so a shift by whole limbs must skip this
        // block.
        if (part != 0)
        {
            uint32_t carry = 0;
            for (int i = 0; i < m_Size; ++i)
            {
                const uint32_t limb = m_Limbs[i];
                m_Limbs[i] = (limb << part) | carry;
                carry = limb >> (32 - part);
            }
            if (carry != 0)
            {
                m_Limbs[m_Size++] = carry;
            }
        }
        if (whole != 0)
        {
            // Runs from the top down, because source and target overlap and a rising loop would
            // overwrite limbs before moving them.
            for (int i = m_Size - 1; i >= 0; --i)
            {
                m_Limbs[i + whole] = m_Limbs[i];
            }
            std::fill(m_Limbs, m_Limbs + whole, 0u);
            m_Size += whole;
        }
    }

    // Divides in place and returns the remainder.
    uint32_t Divide(uint32_t divisor)
    {
        uint64_t remainder = 0;
        for (int i = m_Size - 1; i >= 0; --i)
        {
            // The remainder is below the divisor, so each quotient fits one limb. This holds only
            // when working from the most significant limb down.
            const uint64_t current = (remainder << 32) | m_Limbs[i];
            m_Limbs[i] = static_cast<uint32_t>(current / divisor);
            remainder = current % divisor;
        }
        // Dropping empty top limbs restores the rule that the top limb is nonzero, which is what
        // lets IsZero end the digit loop in ExactDigits.
        while (m_Size > 0 && m_Limbs[m_Size - 1] == 0)
        {
            m_Size--;
        }
        return static_cast<uint32_t>(remainder);
    }

private:
    static constexpr int kLimbs = 84;
    // Least significant limb first; only the first m_Size limbs count.
    uint32_t m_Limbs[kLimbs] = {};
    int m_Size = 0;
};

// Every decimal digit of a finite, positive double: the exact value of the binary number, no rounding.
// Returns the digit count; scale receives the decimal exponent (value = 0.digits x 10^scale).
constexpr int kExactBuffer = 800;

// Scales the value to an integer by powers of five, then peels off nine decimal digits at a time.
// Zero must be handled by the caller: it would produce no chunks, and the top chunk is read
// unconditionally. For 0.5 the mantissa reduces to 1 with exponent -1, giving 1 x 5 = "5", one
// digit less a shift of 1, so scale 0.
int ExactDigits(double value, char* buffer, int& scale)
{
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
    // Subnormals have no implicit leading bit and share this fixed exponent; normal values replace
    // it below.
    int exponent = -1074;
    if (biased != 0)
    {
        mantissa |= uint64_t{1} << 52;
        exponent = biased - 1075;
    }
    // Each factor of two removed here is one less multiplication by five later and one less
    // trailing zero digit.
    while ((mantissa & 1) == 0 && exponent < 0)
    {
        mantissa >>= 1;
        exponent++;
    }

    // value = mantissa x 2^exponent; for a negative exponent that is mantissa x 5^-exponent / 10^-exponent.
    BigUnsigned big(mantissa);
    int decimalShift = 0;
    if (exponent > 0)
    {
        big.ShiftLeft(exponent);
    }
    else if (exponent < 0)
    {
        int k = -exponent;
        decimalShift = k;
        // 5^13 is the largest power of five that fits in 32 bits, so this takes the fewest big
        // multiplications; the leftover power is at most 5^12 and fits as well.
        constexpr uint32_t kPow5_13 = 1220703125u;
        while (k >= 13)
        {
            big.Multiply(kPow5_13);
            k -= 13;
        }
        uint32_t rest = 1;
        while (k-- > 0)
        {
            rest *= 5;
        }
        if (rest != 1)
        {
            big.Multiply(rest);
        }
    }

    uint32_t chunks[kExactBuffer / 9 + 2];
    int chunkCount = 0;
    while (!big.IsZero())
    {
        // Chunks come out lowest first, so they are written in reverse below.
        chunks[chunkCount++] = big.Divide(1000000000u);
    }

    char* p = buffer;
    {
        // Only the top chunk is printed without padding; the lower ones need their leading zeros,
        // or 1000000005 would come out as "15".
        char top[10];
        auto result = std::to_chars(top, top + sizeof(top), chunks[chunkCount - 1]);
        const auto length = result.ptr - top;
        std::memcpy(p, top, static_cast<size_t>(length));
        p += length;
    }
    for (int i = chunkCount - 2; i >= 0; --i)
    {
        uint32_t chunk = chunks[i];
        for (int d = 8; d >= 0; --d)
        {
            p[d] = static_cast<char>('0' + chunk % 10);
            chunk /= 10;
        }
        p += 9;
    }
    const int count = static_cast<int>(p - buffer);
    scale = count - decimalShift;
    return count;
}

// The double's digits correctly rounded (halves away from zero) to the given significant digits.
void DoubleToNumber(double value, int precision, Number& n)
{
    n.precision = precision;
    n.negative = false;
    n.scale = 0;
    n.digits[0] = 0;
    // Also catches negative zero, which compares equal to 0.0 and so loses its sign here.
    // ExactDigits cannot take a zero.
    if (value == 0.0)
    {
        return;
    }
    n.negative = value < 0.0;

    char buffer[kExactBuffer];
    int scale = 0;
    int count = ExactDigits(std::fabs(value), buffer, scale);
    if (count > precision)
    {
        const bool up = buffer[precision] >= '5';
        count = precision;
        if (up)
        {
            int i = count - 1;
            while (i >= 0 && buffer[i] == '9')
            {
                i--;
            }
            // Every kept digit was a nine, so the result is a single 1 one decimal place higher.
            if (i < 0)
            {
                buffer[0] = '1';
                count = 1;
                scale++;
            }
            else
            {
                buffer[i]++;
                count = i + 1;
            }
        }
    }
    while (count > 0 && buffer[count - 1] == '0')
    {
        count--;
    }
    std::memcpy(n.digits, buffer, static_cast<size_t>(count));
    n.digits[count] = 0;
    n.scale = scale;
}

// Reads the digits back as an integer with an exponent: "15" with scale 1 becomes "15e-1", which
// is 1.5. AppendFloating uses this to test whether the short digits identify the value.
double NumberToDouble(const Number& n)
{
    const int count = static_cast<int>(std::strlen(n.digits));
    if (count == 0)
    {
        return 0.0;
    }
    char text[kMaxDigits + 16];
    std::memcpy(text, n.digits, static_cast<size_t>(count));
    char* end = text + count;
    *end++ = 'e';
    end = std::to_chars(end, text + sizeof(text), n.scale - count).ptr;
    // Stays 0.0 when the text is out of range. The largest double rounded to 15 digits is such a
    // case, and the zero then fails the round-trip test, so the longer form is chosen.
    double value = 0.0;
    std::from_chars(text, end, value);
    return n.negative ? -value : value;
}

// The scale is simply the digit count, so 1200 is "1200" with scale 4. Trailing zeros stay until
// RoundNumber removes them. The precision of 20 covers the longest 64-bit value, so a plain "G"
// loses nothing.
void IntegerToNumber(bool negative, uint64_t magnitude, Number& n)
{
    n.precision = 20;
    n.negative = negative && magnitude != 0;
    if (magnitude == 0)
    {
        n.scale = 0;
        n.digits[0] = 0;
        return;
    }
    auto result = std::to_chars(n.digits, n.digits + kMaxDigits, magnitude);
    *result.ptr = 0;
    n.scale = static_cast<int>(result.ptr - n.digits);
}

// ---------------------------------------------------------------------------------------------------
// Standard formats.
// ---------------------------------------------------------------------------------------------------

// A letter with at most two digits is a standard format; anything else is a custom pattern (0).
char ParseFormatSpecifier(std::string_view format, int& digits)
{
    digits = -1;
    if (format.empty() || format[0] == 0)
    {
        return 'G';
    }
    const char ch = format[0];
    if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'))
    {
        size_t p = 1;
        int n = -1;
        if (p < format.size() && format[p] >= '0' && format[p] <= '9')
        {
            n = 0;
            while (p < format.size() && format[p] >= '0' && format[p] <= '9')
            {
                n = n * 10 + (format[p++] - '0');
                // Stops after the count reaches two figures, so in "F100" a character is left over
                // and the whole text is treated as a custom pattern. Leading zeros do not use up
                // the limit.
                if (n >= 10)
                {
                    break;
                }
            }
        }
        if (p == format.size())
        {
            digits = n;
            return ch;
        }
    }
    return 0;
}

// Advances the caller's pointer until the digits end and then supplies zeros without moving, so
// writers may ask for more digits than exist and never run past the terminator.
void AppendDigit(std::string& out, const char*& dig)
{
    out += *dig != 0 ? *dig++ : '0';
}

void FormatExponent(std::string& out, int value, char expChar, int minDigits, bool positiveSign)
{
    out += expChar;
    if (value < 0)
    {
        out += '-';
        value = -value;
    }
    else if (positiveSign)
    {
        out += '+';
    }
    char text[16];
    const auto length = std::to_chars(text, text + sizeof(text), value).ptr - text;
    // Pads to a minimum width without ever cutting: 5 with minDigits 3 gives "005".
    if (length < minDigits)
    {
        out.append(static_cast<size_t>(minDigits - length), '0');
    }
    out.append(text, static_cast<size_t>(length));
}

// Chooses plain or scientific layout by magnitude. With 7 digits, 1234567 has scale 7 and stays
// plain, while 12345678 has scale 8 and becomes 1.234568E+07. On the small side 0.00012 has scale
// -3 and stays plain; 0.000012 becomes 1.2E-05.
void FormatGeneral(std::string& out, const Number& n, int digits, char expChar)
{
    int digPos = n.scale;
    bool scientific = false;
    if (digPos > digits || digPos < -3)
    {
        digPos = 1;
        scientific = true;
    }
    const char* dig = n.digits;
    if (digPos > 0)
    {
        do
        {
            AppendDigit(out, dig);
        } while (--digPos > 0);
    }
    else
    {
        out += '0';
    }
    // digPos is zero or negative here. When negative, it is the number of zeros between the point
    // and the first digit.
    if (*dig != 0 || digPos < 0)
    {
        out += '.';
        for (; digPos < 0; ++digPos)
        {
            out += '0';
        }
        while (*dig != 0)
        {
            out += *dig++;
        }
    }
    if (scientific)
    {
        FormatExponent(out, n.scale - 1, expChar, 2, true);
    }
}

void FormatFixed(std::string& out, const Number& n, int digits, bool grouped)
{
    int digPos = n.scale;
    const char* dig = n.digits;
    if (digPos > 0)
    {
        for (int remaining = digPos; remaining > 0; --remaining)
        {
            AppendDigit(out, dig);
            // Places a comma when the integer digits still to come are a multiple of three: in
            // 1234567 the first comma falls after the 1, with six remaining.
            if (grouped && remaining > 1 && (remaining - 1) % 3 == 0)
            {
                out += ',';
            }
        }
    }
    else
    {
        out += '0';
    }
    if (digits > 0)
    {
        out += '.';
        if (digPos < 0)
        {
            // Leading decimal zeros use up requested decimals: 0.05 to two places has scale -1, so
            // one zero is written and one digit remains for the 5. The cap keeps a tiny value
            // within its width.
            const int zeroes = std::min(-digPos, digits);
            out.append(static_cast<size_t>(zeroes), '0');
            digits -= zeroes;
        }
        for (; digits > 0; --digits)
        {
            AppendDigit(out, dig);
        }
    }
}

// Here digits counts every significant digit, including the one before the point, which is why the
// caller adds one. With a count of 1 there is no point.
void FormatScientific(std::string& out, const Number& n, int digits, char expChar)
{
    const char* dig = n.digits;
    AppendDigit(out, dig);
    if (digits != 1)
    {
        out += '.';
    }
    while (--digits > 0)
    {
        AppendDigit(out, dig);
    }
    // Zero has scale 0, which would otherwise give an exponent of -1.
    const int exponent = n.digits[0] == 0 ? 0 : n.scale - 1;
    FormatExponent(out, exponent, expChar, 3, true);
}

[[noreturn]] void ThrowBadSpecifier(char format, const char* kind)
{
    throw FormatException(std::string("Format specifier '") + format + "' is not valid for " + kind + ".");
}

// Rounds n in place, so it is good for one call only. In each case the sign is written after
// rounding, since rounding may clear it: -0.001 with "F2" gives "0.00".
void NumberToString(std::string& out, Number& n, char format, int maxDigits, const char* kind)
{
    switch (format)
    {
    case 'F':
    case 'f':
    case 'N':
    case 'n':
    {
        if (maxDigits < 0)
        {
            maxDigits = 2;
        }
        // Turns a number of decimals into a number of significant digits: 1234.567 has scale 4, so
        // "F2" keeps 6 digits and prints 1234.57. The sum is negative for values far below the
        // last decimal, which RoundNumber turns into zero.
        RoundNumber(n, n.scale + maxDigits);
        if (n.negative)
        {
            out += '-';
        }
        FormatFixed(out, n, maxDigits, format == 'N' || format == 'n');
        return;
    }
    case 'E':
    case 'e':
    {
        if (maxDigits < 0)
        {
            maxDigits = 6;
        }
        maxDigits++;
        RoundNumber(n, maxDigits);
        if (n.negative)
        {
            out += '-';
        }
        FormatScientific(out, n, maxDigits, format);
        return;
    }
    case 'G':
    case 'g':
    {
        // "G0" means the same as "G": use the digits natural to the source type.
        if (maxDigits < 1)
        {
            maxDigits = n.precision;
        }
        RoundNumber(n, maxDigits);
        if (n.negative)
        {
            out += '-';
        }
        FormatGeneral(out, n, maxDigits, format == 'G' ? 'E' : 'e');
        return;
    }
    case 'P':
    case 'p':
    {
        if (maxDigits < 0)
        {
            maxDigits = 2;
        }
        // Moving the point multiplies by 100 exactly. It must come before rounding so that the
        // decimals are those of the percentage: 0.12345 becomes 12.35 %.
        n.scale += 2;
        RoundNumber(n, n.scale + maxDigits);
        if (n.negative)
        {
            out += '-';
        }
        FormatFixed(out, n, maxDigits, true);
        out += " %";
        return;
    }
    default:
        // A lone letter outside these cases is an error, not literal text, because the parser has
        // already taken it for a standard format.
        ThrowBadSpecifier(format, kind);
    }
}

// ---------------------------------------------------------------------------------------------------
// Custom patterns.
// ---------------------------------------------------------------------------------------------------

constexpr std::string_view kPerMille = "\xE2\x80\xB0";

class PatternReader
{
public:
    explicit PatternReader(std::string_view format) : m_Format(format) {}
    // Reads past the end as a terminator, which lets the scanners look ahead freely. A null
    // character inside the pattern ends it in the same way.
    char At(size_t i) const { return i < m_Format.size() ? m_Format[i] : '\0'; }
    bool PerMilleAt(size_t i) const
    {
        return m_Format.substr(std::min(i, m_Format.size())).starts_with(kPerMille);
    }

    // Start of section 0 (positive), 1 (negative) or 2 (zero); a missing or empty section is the first.
    size_t FindSection(int section) const
    {
        if (section == 0)
        {
            return 0;
        }
        size_t src = 0;
        for (;;)
        {
            const char ch = At(src++);
            switch (ch)
            {
            case '\'':
            case '"':
                while (At(src) != 0 && At(src++) != ch)
                {
                }
                break;
            case '\\':
                if (At(src) != 0)
                {
                    src++;
                }
                break;
            case ';':
                if (--section != 0)
                {
                    break;
                }
                if (At(src) != 0 && At(src) != ';')
                {
                    return src;
                }
                return 0;
            case 0:
                return 0;
            default:
                break;
            }
        }
    }

private:
    std::string_view m_Format;
};

// Makes two passes over the chosen section. The first counts placeholders and collects scaling,
// after which the number is rounded to fit; the second writes the text. Both must recognise
// quotes, escapes and exponents alike, or digits would land on the wrong placeholders.
void NumberToStringFormat(std::string& out, Number& n, std::string_view format)
{
    const PatternReader pattern(format);
    size_t section = pattern.FindSection(n.digits[0] == 0 ? 2 : (n.negative ? 1 : 0));

    int digitCount = 0;
    int decimalPos = -1;
    int firstDigit = INT_MAX;
    int lastDigit = 0;
    bool scientific = false;
    int thousandPos = -1;
    int thousandCount = 0;
    bool thousandSeps = false;
    int scaleAdjust = 0;

    // Repeats at most once: a value that rounds to zero moves to the zero section, which has its
    // own placeholder counts. On that second turn the digits are empty, so neither scaling nor
    // rounding is applied twice.
    for (;;)
    {
        digitCount = 0;
        decimalPos = -1;
        firstDigit = INT_MAX;
        lastDigit = 0;
        scientific = false;
        thousandPos = -1;
        thousandCount = 0;
        thousandSeps = false;
        scaleAdjust = 0;

        size_t src = section;
        char ch = 0;
        while ((ch = pattern.At(src++)) != 0 && ch != ';')
        {
            switch (ch)
            {
            case '#':
                digitCount++;
                break;
            case '0':
                if (firstDigit == INT_MAX)
                {
                    firstDigit = digitCount;
                }
                digitCount++;
                lastDigit = digitCount;
                break;
            case '.':
                if (decimalPos < 0)
                {
                    decimalPos = digitCount;
                }
                break;
            case ',':
                // Commas before the first placeholder or after the point have no effect. A run of
                // commas at one place is only counted here, because its meaning depends on where
                // the point turns out to be.
                if (digitCount > 0 && decimalPos < 0)
                {
                    if (thousandPos >= 0)
                    {
                        if (thousandPos == digitCount)
                        {
                            thousandCount++;
                            break;
                        }
                        // A comma at a later place shows that the earlier one stood between
                        // digits, so it groups; only the last run can still divide.
                        thousandSeps = true;
                    }
                    thousandPos = digitCount;
                    thousandCount = 1;
                }
                break;
            case '%':
                scaleAdjust += 2;
                break;
            case '\'':
            case '"':
                while (pattern.At(src) != 0 && pattern.At(src++) != ch)
                {
                }
                break;
            case '\\':
                if (pattern.At(src) != 0)
                {
                    src++;
                }
                break;
            case 'E':
            case 'e':
                // An E is an exponent only when a zero follows, with or without a sign; otherwise
                // it stays a literal letter.
                if (pattern.At(src) == '0' ||
                    ((pattern.At(src) == '+' || pattern.At(src) == '-') && pattern.At(src + 1) == '0'))
                {
                    while (pattern.At(++src) == '0')
                    {
                    }
                    scientific = true;
                }
                break;
            default:
                if (pattern.PerMilleAt(src - 1))
                {
                    scaleAdjust += 3;
                    // The sign is three bytes in UTF-8 and the first has been read, so the other
                    // two are skipped.
                    src += kPerMille.size() - 1;
                }
                break;
            }
        }

        if (decimalPos < 0)
        {
            decimalPos = digitCount;
        }
        if (thousandPos >= 0)
        {
            // Commas right before the decimal point divide by a thousand each.
            if (thousandPos == decimalPos)
            {
                // For "0,," one placeholder is followed by two commas, so the scale drops by 6 and
                // 1234567 prints as 1.
                scaleAdjust -= thousandCount * 3;
            }
            else
            {
                thousandSeps = true;
            }
        }

        if (n.digits[0] != 0)
        {
            n.scale += scaleAdjust;
            // A scientific pattern keeps one significant digit per placeholder. Otherwise the
            // digits kept are the integer digits plus the placeholders right of the point.
            RoundNumber(n, scientific ? digitCount : n.scale + digitCount - decimalPos);
            if (n.digits[0] == 0)
            {
                const size_t zeroSection = pattern.FindSection(2);
                if (zeroSection != section)
                {
                    section = zeroSection;
                    continue;
                }
            }
        }
        else
        {
            n.negative = false;
            n.scale = 0;
        }
        break;
    }

    // Rebases both to positions counted from the point: 1 is the units place, 0 the first decimal,
    // -1 the second. "#,##0.00" has decimalPos 4, a first zero at 3 and a last at 6, giving 1 and
    // -2, so zeros are forced from the units place down to the second decimal.
    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    int digPos = 0;
    int adjust = 0;
    if (scientific)
    {
        digPos = decimalPos;
        adjust = 0;
    }
    else
    {
        // adjust is the mismatch between integer digits and integer placeholders. Positive means
        // surplus digits to write early, as 3 for 1234 in "0.0"; negative means placeholders that
        // come before the first digit, as -2 for 42 in "0000".
        digPos = std::max(n.scale, decimalPos);
        adjust = n.scale - decimalPos;
    }

    const char* dig = n.digits;
    // A separate negative section supplies its own sign as literal text, so the minus is added
    // only when the first section is in use.
    if (n.negative && section == 0)
    {
        out += '-';
    }
    const auto separatorAfter = [&](int position)
    { return thousandSeps && position > 1 && (position - 1) % 3 == 0; };

    bool decimalWritten = false;
    size_t src = section;
    char ch = 0;
    while ((ch = pattern.At(src++)) != 0 && ch != ';')
    {
        // Integer digits beyond the pattern's placeholders all come out at its first placeholder.
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.'))
        {
            while (adjust > 0)
            {
                AppendDigit(out, dig);
                if (separatorAfter(digPos))
                {
                    out += ',';
                }
                digPos--;
                adjust--;
            }
        }

        switch (ch)
        {
        case '#':
        case '0':
        {
            char c = 0;
            if (adjust < 0)
            {
                adjust++;
                // Before the first digit a placeholder writes a zero only at or below the first
                // '0'. Right of the point this holds for '#' too, since firstDigit is never
                // negative: 0.05 in "#.##" gives ".05".
                c = digPos <= firstDigit ? '0' : 0;
            }
            else
            {
                // Once the digits run out, zeros continue only as far as the last '0' in the
                // pattern, so 1.5 in "0.0#" stays "1.5".
                c = *dig != 0 ? *dig++ : (digPos > lastDigit ? '0' : 0);
            }
            if (c != 0)
            {
                out += c;
                if (separatorAfter(digPos))
                {
                    out += ',';
                }
            }
            digPos--;
            break;
        }
        case '.':
            if (digPos != 0 || decimalWritten)
            {
                break;
            }
            // The point appears only if something will follow it, either a forced zero or a
            // remaining digit; 3 in "0.##" is just "3".
            if (lastDigit < 0 || (decimalPos < digitCount && *dig != 0))
            {
                out += '.';
                decimalWritten = true;
            }
            break;
        case '%':
            out += '%';
            break;
        case ',':
            break;
        case '\'':
        case '"':
            while (pattern.At(src) != 0 && pattern.At(src) != ch)
            {
                out += pattern.At(src++);
            }
            if (pattern.At(src) != 0)
            {
                src++;
            }
            break;
        case '\\':
            if (pattern.At(src) != 0)
            {
                out += pattern.At(src++);
            }
            break;
        case 'E':
        case 'e':
        {
            // Reached for a plain letter and for a second exponent, as the first one clears the
            // flag. The sign and zeros are copied too, so that those zeros are not taken for digit
            // placeholders.
            if (!scientific)
            {
                out += ch;
                if (pattern.At(src) == '+' || pattern.At(src) == '-')
                {
                    out += pattern.At(src++);
                }
                while (pattern.At(src) == '0')
                {
                    out += pattern.At(src++);
                }
                break;
            }
            bool positiveSign = false;
            int zeros = 0;
            if (pattern.At(src) == '0')
            {
                zeros++;
            }
            else if (pattern.At(src) == '+' && pattern.At(src + 1) == '0')
            {
                positiveSign = true;
            }
            else if (!(pattern.At(src) == '-' && pattern.At(src + 1) == '0'))
            {
                out += ch;
                break;
            }
            while (pattern.At(++src) == '0')
            {
                zeros++;
            }
            zeros = std::min(zeros, 10);
            // The digits before the point fill decimalPos places, so the exponent is what remains:
            // 1234 in "0.00E+00" has scale 4 and one such place, giving 1.23E+03.
            const int exponent = n.digits[0] == 0 ? 0 : n.scale - decimalPos;
            FormatExponent(out, exponent, ch, zeros, positiveSign);
            scientific = false;
            break;
        }
        default:
            if (pattern.PerMilleAt(src - 1))
            {
                out += kPerMille;
                src += kPerMille.size() - 1;
            }
            else
            {
                out += ch;
            }
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Per kind.
// ---------------------------------------------------------------------------------------------------

bool AppendSpecial(std::string& out, double value)
{
    if (std::isnan(value))
    {
        out += "NaN";
        return true;
    }
    if (std::isinf(value))
    {
        out += value > 0 ? "Infinity" : "-Infinity";
        return true;
    }
    return false;
}

void AppendNumber(std::string& out, Number& n, char fmt, int digits, std::string_view format,
                  const char* kind)
{
    if (fmt != 0)
    {
        NumberToString(out, n, fmt, digits, kind);
    }
    else
    {
        NumberToStringFormat(out, n, format);
    }
}

// shortPrecision/longPrecision: 15/17 for doubles, 7/9 for floats.
void AppendFloating(std::string& out, double value, std::string_view format, int shortPrecision,
                    int longPrecision, bool isFloat)
{
    if (AppendSpecial(out, value))
    {
        return;
    }
    const char* kind = isFloat ? "a float" : "a double";
    int digits = -1;
    const char fmt = ParseFormatSpecifier(format, digits);
    int precision = shortPrecision;
    Number n;
    // Clearing this bit folds ASCII letters to upper case; the 0 of a custom pattern stays 0 and
    // falls to the default.
    switch (fmt & 0xDF)
    {
    case 'R':
    {
        // The short form when it reads back as the same value, else enough digits to be exact.
        DoubleToNumber(value, shortPrecision, n);
        const double test = NumberToDouble(n);
        // A float is compared after narrowing, since its short digits need only select the same
        // float, not the same widened double. For the double sum 0.1 + 0.2 the short form reads
        // back as 0.3 and differs, so 17 digits are shown.
        const bool same = isFloat ? static_cast<float>(test) == static_cast<float>(value) : test == value;
        if (!same)
        {
            DoubleToNumber(value, longPrecision, n);
        }
        NumberToString(out, n, 'G', same ? shortPrecision : longPrecision, kind);
        return;
    }
    case 'E':
        // One digit stands before the point in scientific form, so "E14" already uses all 15 short
        // digits and "E15" needs the longer set.
        if (digits > shortPrecision - 1)
        {
            precision = longPrecision;
        }
        break;
    case 'G':
        if (digits > shortPrecision)
        {
            precision = longPrecision;
        }
        break;
    default:
        break;
    }
    DoubleToNumber(value, precision, n);
    AppendNumber(out, n, fmt, digits, format, kind);
}

void AppendInteger(std::string& out, bool negative, uint64_t magnitude, std::string_view format)
{
    int digits = -1;
    const char fmt = ParseFormatSpecifier(format, digits);
    const char upper = static_cast<char>(fmt & 0xDF);
    // These need no rounding, so they are written directly from the magnitude. The digit count for
    // 'D' is a minimum width that excludes the sign: -5 with "D3" is "-005". A "G" with a positive
    // count goes on to the rounding path.
    if ((upper == 'G' && digits <= 0) || upper == 'D')
    {
        char text[24];
        const auto length = std::to_chars(text, text + sizeof(text), magnitude).ptr - text;
        if (negative && magnitude != 0)
        {
            out += '-';
        }
        if (digits > length)
        {
            out.append(static_cast<size_t>(digits - length), '0');
        }
        out.append(text, static_cast<size_t>(length));
        return;
    }
    Number n;
    IntegerToNumber(negative, magnitude, n);
    AppendNumber(out, n, fmt, digits, format, "an integer");
}

void AppendSigned(std::string& out, int64_t value, std::string_view format)
{
    // Negates in unsigned arithmetic, because the most negative int64_t has no positive
    // counterpart and negating it as signed would overflow.
    const uint64_t magnitude = value < 0 ? ~static_cast<uint64_t>(value) + 1 : static_cast<uint64_t>(value);
    AppendInteger(out, value < 0, magnitude, format);
}

// Booleans, characters and text are appended as they are, and any format given for them is ignored
// without an error.
void AppendArg(std::string& out, const FormatArg& arg, std::string_view format)
{
    switch (arg.GetKind())
    {
    case FormatArg::Kind::Bool:
        out += arg.BoolValue() ? "True" : "False";
        break;
    case FormatArg::Kind::Char:
        out += arg.CharValue();
        break;
    case FormatArg::Kind::Signed:
        AppendSigned(out, arg.SignedValue(), format);
        break;
    case FormatArg::Kind::Unsigned:
        AppendInteger(out, false, arg.UnsignedValue(), format);
        break;
    case FormatArg::Kind::Float:
        AppendFloating(out, arg.FloatValue(), format, kFloatPrecision, 9, true);
        break;
    case FormatArg::Kind::Double:
        AppendFloating(out, arg.DoubleValue(), format, kDoublePrecision, 17, false);
        break;
    case FormatArg::Kind::Text:
        out += arg.TextValue();
        break;
    }
}

// ---------------------------------------------------------------------------------------------------
// Composite formats.
// ---------------------------------------------------------------------------------------------------

[[noreturn]] void ThrowMalformed(std::string_view composite, size_t pos)
{
    throw FormatException("Malformed format string \"" + std::string(composite) + "\" at position " +
                          std::to_string(pos) + ".");
}

// Counts the bytes that begin a UTF-8 sequence, so a width is measured in code points and a per
// mille sign takes one column rather than three.
size_t CodePointCount(std::string_view text, size_t from)
{
    size_t count = 0;
    for (size_t i = from; i < text.size(); ++i)
    {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
        {
            count++;
        }
    }
    return count;
}

// Alternates between copying literal text and handling one placeholder of the form
// {index,width:format}, where the width and format are optional. Text already appended stays in
// out if a later placeholder throws.
void AppendComposite(std::string& out, std::string_view composite, std::span<const FormatArg> args)
{
    const size_t len = composite.size();
    size_t pos = 0;
    std::string scratch; // only for a format that holds escaped braces
    for (;;)
    {
        char ch = 0;
        while (pos < len)
        {
            ch = composite[pos];
            pos++;
            if (ch == '}')
            {
                if (pos < len && composite[pos] == '}')
                {
                    pos++;
                }
                else
                {
                    ThrowMalformed(composite, pos - 1);
                }
            }
            else if (ch == '{')
            {
                if (pos < len && composite[pos] == '{')
                {
                    pos++;
                }
                else
                {
                    // Steps back so that pos rests on the brace. That also tells the two exits
                    // apart: pos equals len only when the text ended without another placeholder.
                    pos--;
                    break;
                }
            }
            out += ch;
        }
        if (pos == len)
        {
            return;
        }

        // At a '{' that opens a placeholder.
        const size_t open = pos;
        pos++;
        if (pos == len || composite[pos] < '0' || composite[pos] > '9')
        {
            ThrowMalformed(composite, open);
        }
        size_t index = 0;
        do
        {
            index = index * 10 + static_cast<size_t>(composite[pos] - '0');
            pos++;
            if (pos == len)
            {
                ThrowMalformed(composite, open);
            }
            // The bound stops the index from overflowing on a long run of digits; the range test
            // that follows then deals with it.
            ch = composite[pos];
        } while (ch >= '0' && ch <= '9' && index < 1000000);
        if (index >= args.size())
        {
            throw FormatException("Format string \"" + std::string(composite) + "\" refers to argument " +
                                  std::to_string(index) + " but only " + std::to_string(args.size()) +
                                  (args.size() == 1 ? " argument was" : " arguments were") + " given.");
        }
        // The condition also loads ch, which the tests below depend on. If the text ends in
        // spaces, ch stays a space and the check for the closing brace reports the error.
        while (pos < len && (ch = composite[pos]) == ' ')
        {
            pos++;
        }
        bool leftJustify = false;
        size_t width = 0;
        if (ch == ',')
        {
            pos++;
            while (pos < len && composite[pos] == ' ')
            {
                pos++;
            }
            if (pos == len)
            {
                ThrowMalformed(composite, open);
            }
            ch = composite[pos];
            if (ch == '-')
            {
                leftJustify = true;
                pos++;
                if (pos == len)
                {
                    ThrowMalformed(composite, open);
                }
                ch = composite[pos];
            }
            if (ch < '0' || ch > '9')
            {
                ThrowMalformed(composite, pos);
            }
            do
            {
                width = width * 10 + static_cast<size_t>(ch - '0');
                pos++;
                if (pos == len)
                {
                    ThrowMalformed(composite, open);
                }
                // As with the index, the bound prevents overflow. Any digit left after it is not a
                // closing brace and is rejected further down.
                ch = composite[pos];
            } while (ch >= '0' && ch <= '9' && width < 1000000);
        }
        while (pos < len && (ch = composite[pos]) == ' ')
        {
            pos++;
        }

        std::string_view itemFormat;
        if (ch == ':')
        {
            pos++;
            const size_t start = pos;
            bool escaped = false;
            // A doubled brace is always read as an escaped one, even right before the close:
            // "{0:F2}}}" has the format "F2}", which is then a custom pattern and not "F2".
            for (;;)
            {
                if (pos == len)
                {
                    ThrowMalformed(composite, open);
                }
                ch = composite[pos];
                pos++;
                if (ch == '{')
                {
                    if (pos < len && composite[pos] == '{')
                    {
                        pos++;
                        escaped = true;
                    }
                    else
                    {
                        ThrowMalformed(composite, pos - 1);
                    }
                }
                else if (ch == '}')
                {
                    if (pos < len && composite[pos] == '}')
                    {
                        pos++;
                        escaped = true;
                    }
                    else
                    {
                        // Leaves pos on the closing brace, so that placeholders with and without a
                        // format meet at the same check below.
                        pos--;
                        break;
                    }
                }
            }
            itemFormat = composite.substr(start, pos - start);
            // Without escapes the format is a view into the composite string and costs no copy.
            // With them it views scratch, which must therefore stay unchanged until the argument
            // has been written.
            if (escaped)
            {
                scratch.clear();
                for (size_t i = 0; i < itemFormat.size(); ++i)
                {
                    scratch += itemFormat[i];
                    if ((itemFormat[i] == '{' || itemFormat[i] == '}') && i + 1 < itemFormat.size())
                    {
                        ++i;
                    }
                }
                itemFormat = scratch;
            }
        }
        if (ch != '}')
        {
            ThrowMalformed(composite, pos);
        }
        pos++;

        // The argument is written straight into out and measured afterwards, which avoids a
        // temporary string; right alignment then inserts the padding in front of it. Text wider
        // than the width is kept whole.
        const size_t start = out.size();
        AppendArg(out, args[index], itemFormat);
        const size_t shown = CodePointCount(out, start);
        if (shown < width)
        {
            const size_t pad = width - shown;
            if (leftJustify)
            {
                out.append(pad, ' ');
            }
            else
            {
                out.insert(start, pad, ' ');
            }
        }
    }
}

} // namespace

std::string Format(std::string_view composite, std::span<const FormatArg> args)
{
    std::string out;
    // An estimate to spare reallocations, not a limit.
    out.reserve(composite.size() + 8 * args.size());
    AppendComposite(out, composite, args);
    return out;
}

std::string ToText(double value, std::string_view format)
{
    std::string out;
    AppendFloating(out, value, format, kDoublePrecision, 17, false);
    return out;
}

std::string ToText(float value, std::string_view format)
{
    std::string out;
    AppendFloating(out, value, format, kFloatPrecision, 9, true);
    return out;
}

std::string ToText(int64_t value, std::string_view format)
{
    std::string out;
    AppendSigned(out, value, format);
    return out;
}

// Unsigned values skip AppendSigned, so the upper half of the range is not mistaken for negative
// numbers.
std::string ToText(uint64_t value, std::string_view format)
{
    std::string out;
    AppendInteger(out, false, value, format);
    return out;
}

std::string ToText(bool value)
{
    return value ? "True" : "False";
}

} // namespace engine
