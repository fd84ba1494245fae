#include "werte_konvertierung.h"

namespace {

constexpr double tausendstel_je_liter = 1000.0;

} // namespace

float werte_konvertierung::einzelwerte(char* zeile)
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

    // The decimals are always thousandths, however many digits the log wrote.
    // The sum is formed in double from the exact integers and rounded to
    // single precision once.
    merker1 = static_cast<float>(liter_nachk / tausendstel_je_liter);
    durchfluss = static_cast<float>(liter_vork + liter_nachk / tausendstel_je_liter);
    return durchfluss;
}
