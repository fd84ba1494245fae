// SPDX-License-Identifier: MIT
#ifndef WERTSIEB_AUSGABE_DATEI_H
#define WERTSIEB_AUSGABE_DATEI_H

#include <cstddef>

// A file that gets whole report lines, each in one write(2), so that every
// line is on disk (flushed) as soon as it is written. Any failed write or
// close is remembered; the caller asks once at the end.
class ausgabe_datei {
public:
    // Creates the file, or opens an existing one as it is: leere() empties it
    // once the run is sure to write it.
    explicit ausgabe_datei(const char* name);
    // An already open descriptor, such as standard output; it is not closed.
    explicit ausgabe_datei(int deskriptor);
    ~ausgabe_datei();
    ausgabe_datei(const ausgabe_datei&) = delete;
    ausgabe_datei& operator=(const ausgabe_datei&) = delete;

    bool ist_offen() const { return fd_ >= 0; }
    // Empties a regular file; a pipe or a device has nothing to empty.
    // False when the file could not be emptied.
    bool leere() const;
    void schreibe(const char* text, std::size_t laenge);
    void schliesse();
    bool fehler() const { return fehler_; }

private:
    int fd_;
    bool eigen_;
    bool fehler_ = false;
};

// True when the output file named would be the log itself, also through a
// link or another spelling of the path: emptying it would destroy the log.
bool ist_dieselbe_datei(const char* wertedatei, const char* ausgabedatei);

#endif
