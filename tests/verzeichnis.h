// SPDX-License-Identifier: MIT
#ifndef WERTSIEB_VERZEICHNIS_H
#define WERTSIEB_VERZEICHNIS_H

#include <filesystem>
#include <random>
#include <string>

// A fresh temporary directory, removed with everything in it afterwards.
class Verzeichnis {
public:
    Verzeichnis()
    {
        std::random_device zufall;
        do {
            // create_directory returns false when the directory already exists, so new numbers are
            // drawn until this object has made its own; other failures throw.
            pfad_ = std::filesystem::temp_directory_path() / ("wertsieb-" + std::to_string(zufall()));
        } while (!std::filesystem::create_directory(pfad_));
    }
    ~Verzeichnis() { std::filesystem::remove_all(pfad_); }
    // A copy's destructor would delete the directory while the original still uses it.
    Verzeichnis(const Verzeichnis&) = delete;
    Verzeichnis& operator=(const Verzeichnis&) = delete;
    const std::filesystem::path& pfad() const { return pfad_; }

private:
    std::filesystem::path pfad_;
};

#endif
