// SPDX-License-Identifier: MIT
// Starts a program with a command line given letter for letter, as Windows
// hands it to the program: the test table's way to pass what no shell and no
// Wine start can, such as doubled quotes or a lone surrogate. Its one
// argument is the whole command line, the program's name first, as UTF-16
// code units of four hex digits each. The program gets this launcher's
// standard handles, and its exit code is the launcher's; 127 when it could
// not be started. With "ohne=N" before it, the program gets no handle for
// its standard descriptor N (0, 1 or 2), as a program started without a
// console.

#include <windows.h>

#include <string>

int main(int argc, char* argv[])
{
    constexpr int nicht_gestartet = 127;
    int ohne = -1;
    if (argc == 3 && std::string(argv[1]).rfind("ohne=", 0) == 0) {
        ohne = std::stoi(std::string(argv[1]).substr(5));
    } else if (argc != 2) {
        return nicht_gestartet;
    }
    const std::string hex = argv[argc - 1];
    std::wstring zeile;
    for (std::size_t stelle = 0; stelle + 4 <= hex.size(); stelle += 4) {
        zeile.push_back(static_cast<wchar_t>(std::stoul(hex.substr(stelle, 4), nullptr, 16)));
    }
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    start.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    HANDLE* const griffe[] = {&start.hStdInput, &start.hStdOutput, &start.hStdError};
    if (ohne >= 0 && ohne <= 2) {
        *griffe[ohne] = nullptr;
    }
    PROCESS_INFORMATION prozess{};
    if (::CreateProcessW(nullptr, zeile.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &prozess) == 0) {
        return nicht_gestartet;
    }
    ::WaitForSingleObject(prozess.hProcess, INFINITE);
    DWORD code = nicht_gestartet;
    ::GetExitCodeProcess(prozess.hProcess, &code);
    ::CloseHandle(prozess.hThread);
    ::CloseHandle(prozess.hProcess);
    return static_cast<int>(code);
}
