// SPDX-License-Identifier: GPL-3.0-or-later
// The table of program versions installed side by side (the parent folder's Version.ini) as the
// program holds it; reading it and asking it are in files/version_table.h.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zt {

// This program's own data version, written into every settings file.
inline constexpr const char* kProgramDataVersion = "V300";

struct VersionTable {
    std::string currentVersion;                             // read, not used further
    std::vector<std::string> programVersions;               // section "Soft"
    std::vector<std::pair<std::string, std::string>> pairs; // (program version, data version)
    std::string path;                                       // the file it was read from
    // Why the file is damaged ("" when it is sound or missing): it cannot be read, a count is not
    // a number of entries, or a pair entry is not two version texts (such entries are left out).
    std::string problem;
};

} // namespace zt
