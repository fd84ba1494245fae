// SPDX-License-Identifier: MIT
#include "ausgabe_datei.h"

#include "betriebssystem.h"
#include "demo_text.h"

#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

namespace {

int oeffne(const dateiname& name, ausgabe_datei::art oeffnung)
{
    return oeffnung == ausgabe_datei::art::bericht ? oeffne_bericht(name) : oeffne_eigene_datei(name);
}

// At most `hoechstens` bytes from the start of the file `name`, which must be
// the file `datei`; false when it cannot be read.
bool lies_anfang(const dateiname& name, const dateikennung& datei, std::size_t hoechstens, std::string& inhalt)
{
    const int deskriptor = oeffne_zum_nachlesen(name);
    if (deskriptor < 0) {
        return false;
    }
    bool gelesen = kennung_der_datei(deskriptor).ist_dieselbe_wie(datei);
    inhalt.resize(hoechstens);
    std::size_t laenge = 0;
    while (gelesen && laenge < hoechstens) {
        const auto stueck = ::read(deskriptor, inhalt.data() + laenge, static_cast<unsigned>(hoechstens - laenge));
        if (stueck > 0) {
            laenge += static_cast<std::size_t>(stueck);
        } else if (stueck == 0) {
            break;
        } else if (errno != EINTR) {
            gelesen = false;
        }
    }
    ::close(deskriptor);
    inhalt.resize(laenge);
    return gelesen;
}

} // namespace

ausgabe_datei::ausgabe_datei(const dateiname& name, art oeffnung)
    : fd_(oeffne(name, oeffnung)), kennung_(kennung_der_datei(fd_)), eigen_(true), name_(name)
{
    // A file whose kind the system does not tell is not written.
    const bool eigen = kennung_.regulaer && kennung_.namen == 1;
    if (fd_ >= 0 && (!kennung_.bekannt || (oeffnung == art::eigene_datei && !eigen))) {
        ::close(fd_);
        fd_ = -1;
    }
}

ausgabe_datei::ausgabe_datei(int deskriptor) : fd_(deskriptor), eigen_(false) {}

ausgabe_datei::~ausgabe_datei()
{
    if (eigen_ && fd_ >= 0) {
        ::close(fd_);
    }
}

bool ausgabe_datei::sperre() const
{
    return !kennung_.regulaer || sperre_allein(fd_);
}

bool ausgabe_datei::darf_ersetzt_werden() const
{
    if (!kennung_.regulaer || kennung_.groesse == 0) {
        return true;
    }
    const std::string_view demo = demo_text();
    std::string inhalt;
    if (!lies_anfang(name_, kennung_, demo.size() + 1, inhalt)) {
        return false;
    }
    // A report cut by a full disk may end anywhere, even inside "Zeit : ".
    const std::string_view kopf = "Zeit : ";
    const std::string_view anfang(inhalt);
    return anfang.substr(0, kopf.size()) == kopf.substr(0, anfang.size()) || anfang == demo;
}

bool ausgabe_datei::ist_datei_von(int deskriptor) const
{
    return kennung_.ist_dieselbe_wie(kennung_der_datei(deskriptor));
}

bool ausgabe_datei::leere() const
{
    return !kennung_.regulaer || kuerze(fd_, 0);
}

bool ausgabe_datei::schneide_ab() const
{
    // A file that was no longer than what has been written has nothing
    // behind it to cut.
    return static_cast<std::uint64_t>(kennung_.groesse) <= geschrieben_ || kuerze(fd_, geschrieben_);
}

void ausgabe_datei::schreibe(const char* text, std::size_t laenge)
{
    while (laenge > 0 && !fehler_) {
        const auto geschrieben = ::write(fd_, text, laenge);
        if (geschrieben > 0) {
            text += geschrieben;
            laenge -= static_cast<std::size_t>(geschrieben);
            geschrieben_ += static_cast<std::size_t>(geschrieben);
        } else if (geschrieben == 0 || errno != EINTR) {
            fehler_ = true;
        }
    }
}

void ausgabe_datei::schliesse()
{
    if (eigen_ && fd_ >= 0 && ::close(fd_) != 0) {
        fehler_ = true;
    }
    fd_ = -1;
}

bool ist_dieselbe_datei(const dateiname& wertedatei, const dateiname& ausgabedatei)
{
    // By name, before anything is opened: a named pipe given twice would
    // wait for itself. The log's name is looked at only when the output is
    // a file on a disk: a name that does not exist yet is not the log,
    // /dev/null may be both, and a look at a log on a stalled mount would
    // hang before any message.
    const dateikennung ausgabe = kennung_des_namens(ausgabedatei);
    return ausgabe.eindeutig && !ausgabe.zeichengeraet && ausgabe.ist_dieselbe_wie(kennung_des_namens(wertedatei));
}
