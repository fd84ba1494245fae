// SPDX-License-Identifier: MIT
#ifndef WERTSIEB_ZEILEN_LESER_H
#define WERTSIEB_ZEILEN_LESER_H

#include "dateiname.h"

#include <cstddef>
#include <memory>

// Reads a file line by line in large blocks, with the rules of
// std::istream::getline(zeile, groesse): at most groesse - 1 characters,
// then a NUL; the line feed is consumed and not stored; the bytes behind the
// NUL are left as they were. The states mirror the stream's: eof after the
// end was reached, fail after a read that got nothing, bad after a read error.
//
// One difference: the rest of a line too long for the buffer is skipped up to
// and including its line feed, so that the next read gets the next line; such
// a read sets no failure, only eof when the line ran to the end of the file.
class zeilen_leser {
public:
    static constexpr std::size_t standard_block = std::size_t{256} * 1024;

    explicit zeilen_leser(const dateiname& name, std::size_t blockgroesse = standard_block);
    ~zeilen_leser();
    zeilen_leser(const zeilen_leser&) = delete;
    zeilen_leser& operator=(const zeilen_leser&) = delete;

    bool ist_offen() const { return fd_ >= 0 || verzeichnis_; }
    int deskriptor() const { return fd_; }
    // Reads the first block ahead, so that a log that cannot be read at all
    // is known before anything else is changed; false on a read error. The
    // end of the file is no error.
    bool ist_lesbar();
    void lies_zeile(char* zeile, std::size_t groesse);
    void schliesse();

    bool eof() const { return eof_; }
    bool fail() const { return fail_ || bad_; }
    bool bad() const { return bad_; }

private:
    bool fuelle();
    void ueberspringe_rest();

    int fd_;
    std::unique_ptr<char[]> block_;
    std::size_t blockgroesse_;
    const char* pos_;
    const char* ende_;
    bool verzeichnis_ = false; // a directory the system would not open
    bool eof_ = false;
    bool fail_ = false;
    bool bad_ = false;
};

#endif
