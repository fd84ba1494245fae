// SPDX-License-Identifier: MIT
#ifndef WERTSIEB_AUSGABE_DATEI_H
#define WERTSIEB_AUSGABE_DATEI_H

#include "dateikennung.h"
#include "dateiname.h"

#include <cstddef>

// A file that gets whole report lines, each in one write(2), so that every
// line is on disk (flushed) as soon as it is written. Any failed write or
// close is remembered; the caller asks once at the end.
class ausgabe_datei {
public:
    enum class art {
        // Created, or an existing file opened as it is: leere() empties it
        // once the run is sure to write it.
        bericht,
        // A regular file under this one name only, such as the demo file: a
        // symbolic link, a file with a second name, a pipe, a device or a
        // directory is not opened (and is not changed), and the open never
        // waits. An old file is written over and then cut (schneide_ab).
        eigene_datei,
    };

    // Not open (ist_offen false) when the system cannot open the file or
    // does not tell what kind of file it is.
    explicit ausgabe_datei(const dateiname& name, art oeffnung = art::bericht);
    // An already open descriptor, such as standard output; it is not closed.
    explicit ausgabe_datei(int deskriptor);
    ~ausgabe_datei();
    ausgabe_datei(const ausgabe_datei&) = delete;
    ausgabe_datei& operator=(const ausgabe_datei&) = delete;

    bool ist_offen() const { return fd_ >= 0; }
    // Takes a regular file for this run alone, until it is closed; false
    // when another run holds it. Pipes and devices are not taken, and where
    // the file system cannot lock at all, the run goes on without.
    bool sperre() const;
    // True when a report may take the file's place: it is no regular file
    // (a pipe, a device), or it is empty, holds a report of this program (or
    // a beginning of one, as a full disk leaves it) or exactly the demo
    // file. Anything else is someone's data; a file that cannot be read
    // back counts as that.
    bool darf_ersetzt_werden() const;
    // True when the log open on `deskriptor` is this very file.
    bool ist_datei_von(int deskriptor) const;
    // Empties a regular file; a pipe or a device has nothing to empty.
    // False when the file could not be emptied.
    bool leere() const;
    void schreibe(const char* text, std::size_t laenge);
    // Cuts the file, a regular one of its own (art::eigene_datei), to the
    // bytes written into it, so that nothing of a longer old file stays
    // behind them; false when it cannot be cut.
    bool schneide_ab() const;
    void schliesse();
    bool fehler() const { return fehler_; }

private:
    int fd_;
    // Read once, when the file is opened by name; nothing else changes the
    // kind, the links or the identity of an open file.
    dateikennung kennung_;
    bool eigen_;
    // For reading an old file back.
    dateiname name_;
    bool fehler_ = false;
    std::size_t geschrieben_ = 0;
};

// True when the output file named would be the log itself, also through a
// link or another spelling of the path: emptying it would destroy the log.
// Character devices (/dev/null) may be both.
bool ist_dieselbe_datei(const dateiname& wertedatei, const dateiname& ausgabedatei);

#endif
