// SPDX-License-Identifier: MIT
#ifndef WERTSIEB_VERZEICHNIS_H
#define WERTSIEB_VERZEICHNIS_H

#include <cstdlib>
#include <filesystem>
#include <string>

// A fresh temporary directory, removed with everything in it afterwards.
class Verzeichnis {
public:
    Verzeichnis()
    {
        std::string muster = (std::filesystem::temp_directory_path() / "wertsieb-XXXXXX").string();
        pfad_ = mkdtemp(muster.data());
    }
    ~Verzeichnis() { std::filesystem::remove_all(pfad_); }
    Verzeichnis(const Verzeichnis&) = delete;
    Verzeichnis& operator=(const Verzeichnis&) = delete;
    const std::filesystem::path& pfad() const { return pfad_; }

private:
    std::filesystem::path pfad_;
};

#endif
