// SPDX-License-Identifier: MIT
#ifndef WERTSIEB_BEGRUESSUNG_H
#define WERTSIEB_BEGRUESSUNG_H

// The greeting of every start: banner, the demo input file "werte.sample"
// in the current directory, and the syntax text on a wrong call.
class begruessung {
public:
    // version is set by startmeldung, its only reader.
    // cppcheck-suppress uninitMemberVar
    begruessung() = default;
    ~begruessung() = default;

    // cmdPA is the argument count including the program name.
    // Returns 3 when the demo file could not be created, 4 when the syntax
    // text was printed, 0 after a correct call.
    int startmeldung(int cmdPA);

private:
    float version;
};

#endif
