// SPDX-License-Identifier: MIT
#include "werte_konvertierung.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr double tausendstel_je_liter = 1000.0;
constexpr std::size_t tausend = 1000;

// n / 1000.0 for every three-digit n, divided by the compiler: the same
// doubles as dividing for every record, without the division's wait.
constexpr std::array<double, tausend> tausendstel = [] {
    std::array<double, tausend> tabelle{};
    for (std::size_t nachk = 0; nachk < tausend; ++nachk) {
        tabelle[nachk] = static_cast<double>(nachk) / tausendstel_je_liter;
    }
    return tabelle;
}();

struct acht_bytes {
    std::uint64_t ziffern; // each digit of the fields as 0 to 9
    bool gueltig;          // every field byte a digit
};

// Eight bytes from `anfang` on, of which those in `maske` (0xFF) belong to
// fields. A byte b is a digit when its high nibble is 3 and b + 6 still
// has it. A carry out of a byte above 0xF9 can only make the next byte fail
// the test, never pass it: such a line takes the general way.
acht_bytes lade(const char* anfang, std::uint64_t maske)
{
    constexpr std::uint64_t hohe_nibbles = 0xF0F0F0F0F0F0F0F0U;
    constexpr std::uint64_t nullen = 0x3030303030303030U;
    constexpr std::uint64_t sechsen = 0x0606060606060606U;
    // One load; the first byte goes to the lowest eight bits on either byte
    // order.
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, anfang, sizeof bytes);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    bytes = __builtin_bswap64(bytes);
#endif
    const std::uint64_t soll = nullen & maske;
    const bool gueltig = (bytes & hohe_nibbles & maske) == soll && ((bytes + sechsen) & hohe_nibbles & maske) == soll;
    // Only field bytes lose their '0', so no other byte borrows from them.
    return {bytes - soll, gueltig};
}

// The digit at byte `stelle` of the eight.
int ziffer(std::uint64_t ziffern, int stelle)
{
    constexpr int bits_je_byte = 8;
    constexpr std::uint64_t byte = 0xFF;
    return static_cast<int>((ziffern >> (stelle * bits_je_byte)) & byte);
}

int zwei_ziffern(std::uint64_t ziffern, int stelle)
{
    constexpr int zehn = 10;
    return ziffer(ziffern, stelle) * zehn + ziffer(ziffern, stelle + 1);
}

int drei_ziffern(std::uint64_t ziffern, int stelle)
{
    constexpr int hundert = 100;
    return ziffer(ziffern, stelle) * hundert + zwei_ziffern(ziffern, stelle + 1);
}

int vier_ziffern(std::uint64_t ziffern, int stelle)
{
    constexpr int hundert = 100;
    return zwei_ziffern(ziffern, stelle) * hundert + zwei_ziffern(ziffern, stelle + 2);
}

} // namespace

// Every record a meter writes holds digits only in its fields; those are read
// eight bytes at a time. Any other byte sends the record the general way,
// field by field with atoi's rules.
bool werte_konvertierung::einzelwerte_schnell(const char* zeile)
{
    // Positions 5-12 (day and month), 7-14 (the year), 26-33 (the time) and
    // 46-53 (the reading); the masks pick the field bytes.
    // The byte offsets of the fields within their eight bytes.
    enum : int { erstes = 0, zweites = 3, drittes = 6, jahr_byte = 4, nachk_byte = 5 };
    constexpr std::size_t datum_stelle = 5;
    constexpr std::size_t jahr_stelle = 7;
    constexpr std::size_t zeit_stelle = 26;
    constexpr std::size_t stand_stelle = 46;
    const acht_bytes datum = lade(zeile + datum_stelle, 0x000000FFFF00FFFFU);
    const acht_bytes jahreszahl = lade(zeile + jahr_stelle, 0xFFFFFFFF00000000U);
    const acht_bytes zeit = lade(zeile + zeit_stelle, 0xFFFF00FFFF00FFFFU);
    const acht_bytes stand = lade(zeile + stand_stelle, 0xFFFFFF00FFFFFFFFU);
    if (!(datum.gueltig && jahreszahl.gueltig && zeit.gueltig && stand.gueltig)) {
        return false;
    }
    tag = zwei_ziffern(datum.ziffern, erstes);
    monat = zwei_ziffern(datum.ziffern, zweites);
    jahr = vier_ziffern(jahreszahl.ziffern, jahr_byte);
    stunde = zwei_ziffern(zeit.ziffern, erstes);
    minute = zwei_ziffern(zeit.ziffern, zweites);
    sekunde = zwei_ziffern(zeit.ziffern, drittes);
    liter_vork = vier_ziffern(stand.ziffern, erstes);
    liter_nachk = drei_ziffern(stand.ziffern, nachk_byte);
    return true;
}

float werte_konvertierung::einzelwerte(char* zeile)
{
    // The decimals are always thousandths, however many digits the log wrote.
    // The sum is formed in double from the exact integers and rounded to
    // single precision once.
    double nachkomma = 0;
    if (einzelwerte_schnell(zeile)) {
        nachkomma = tausendstel[static_cast<std::size_t>(liter_nachk)];
    } else {
        einzelwerte_allgemein(zeile);
        nachkomma = liter_nachk / tausendstel_je_liter;
    }
    merker1 = static_cast<float>(nachkomma);
    durchfluss = static_cast<float>(liter_vork + nachkomma);
    return durchfluss;
}

void werte_konvertierung::einzelwerte_allgemein(const char* zeile)
{
    const std::string_view tag_(zeile + 5, 2);
    const std::string_view monat_(zeile + 8, 2);
    const std::string_view jahr_(zeile + 11, 4);
    const std::string_view stunde_(zeile + 26, 2);
    const std::string_view minute_(zeile + 29, 2);
    const std::string_view sekunde_(zeile + 32, 2);
    const std::string_view liter_vork_(zeile + 46, 4);
    const std::string_view liter_nachk_(zeile + 51, 3);

    tag = feldwert(tag_);
    monat = feldwert(monat_);
    jahr = feldwert(jahr_);
    stunde = feldwert(stunde_);
    minute = feldwert(minute_);
    sekunde = feldwert(sekunde_);
    liter_vork = feldwert(liter_vork_);
    liter_nachk = feldwert(liter_nachk_);
}
