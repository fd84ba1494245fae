// SPDX-License-Identifier: MIT
#include "zeilen_leser.h"

#include "betriebssystem.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

// The block is allocated once, so the memory of a run does not depend on the
// size of the log. It is not zeroed: only what a read put there is looked
// at, and a small log touches only the pages it fills.
zeilen_leser::zeilen_leser(const dateiname& name, std::size_t blockgroesse)
    : fd_(oeffne_wertedatei(name)), block_(new char[blockgroesse]), blockgroesse_(blockgroesse), pos_(block_.get()),
      ende_(block_.get())
{
    // Linux opens a directory and fails on the first read; Windows does not
    // open it at all. Both take it as a log that cannot be read.
    verzeichnis_ = fd_ < 0 && ist_verzeichnis(name);
}

zeilen_leser::~zeilen_leser()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

// A log read to its end loses nothing when its close fails.
void zeilen_leser::schliesse()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = -1;
}

// Next block into the buffer; false at the end of the file or on an error,
// with eof or bad set.
bool zeilen_leser::fuelle()
{
    if (fd_ < 0) {
        bad_ = true;
        return false;
    }
    decltype(::read(fd_, block_.get(), blockgroesse_)) gelesen = 0;
    do {
        gelesen = ::read(fd_, block_.get(), blockgroesse_);
    } while (gelesen < 0 && errno == EINTR);
    if (gelesen > 0) {
        pos_ = block_.get();
        ende_ = pos_ + gelesen;
        return true;
    }
    if (gelesen == 0) {
        eof_ = true;
    } else {
        bad_ = true;
    }
    return false;
}

bool zeilen_leser::ist_lesbar()
{
    if (pos_ == ende_ && !eof_ && !bad_) {
        fuelle();
    }
    return !bad_;
}

void zeilen_leser::ueberspringe_rest()
{
    do {
        const auto* zeilenende = static_cast<const char*>(std::memchr(pos_, '\n', ende_ - pos_));
        if (zeilenende != nullptr) {
            pos_ = zeilenende + 1;
            return;
        }
        pos_ = ende_;
    } while (fuelle());
}

void zeilen_leser::lies_zeile(char* zeile, std::size_t groesse)
{
    // As with a stream, a reader in any state but good reads nothing more.
    if (eof_ || fail()) {
        fail_ = true;
        zeile[0] = '\0';
        return;
    }
    const std::size_t hoechstens = groesse - 1;
    std::size_t laenge = 0;
    bool zeilenende_gelesen = false;
    while (pos_ != ende_ || fuelle()) {
        if (laenge == hoechstens) {
            // Also consumes the line feed of a line that just fits.
            ueberspringe_rest();
            break;
        }
        const std::size_t stueck = std::min(static_cast<std::size_t>(ende_ - pos_), hoechstens - laenge);
        const auto* zeilenende = static_cast<const char*>(std::memchr(pos_, '\n', stueck));
        const std::size_t kopiert = zeilenende != nullptr ? static_cast<std::size_t>(zeilenende - pos_) : stueck;
        std::memcpy(zeile + laenge, pos_, kopiert);
        laenge += kopiert;
        pos_ += kopiert;
        if (zeilenende != nullptr) {
            ++pos_;
            zeilenende_gelesen = true;
            break;
        }
    }
    zeile[laenge] = '\0';
    if (laenge == 0 && !zeilenende_gelesen) {
        fail_ = true;
    }
}
