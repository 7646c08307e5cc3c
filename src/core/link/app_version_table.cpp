// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/app_version_table.h"

#include "files/version_table.h"

namespace zt {

bool AppVersionTable::isPairKnown(std::string_view programVersion, std::string_view dataVersion) const {
    if (programVersion == kProgramDataVersion && dataVersion == kProgramDataVersion)
        return true;
    return IsPairKnown(app_.versions, programVersion, dataVersion);
}

std::string AppVersionTable::versionMessage(std::string_view ownVersion, std::string_view otherVersion,
                                            int kind) const {
    const std::string damaged = VersionTableProblemText(app_.versions);
    const std::string question = VersionMessage(app_, ownVersion, otherVersion, kind);
    return damaged.empty() ? question : damaged + "\r\n" + question;
}

} // namespace zt
