// SPDX-License-Identifier: GPL-3.0-or-later
// ztprog-cli write FILE.dat --repeat --port P1 [--port P2 ...] --log LOG.csv [--verify]: the opened
// document written to radio after radio on each port, the ports at the same time, until
// interrupted; one line of the shared log for each radio, naming its port.
#pragma once

#include "cli_host.h"

#include "app/app_state.h"
#include "link/backup_store.h"
#include "model/document.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zt {

struct BatchCommandOptions {
    std::string logPath;
    bool verify = false;
    bool progressBar = false;
    bool interactive = false; // questions (a failed radio, a password) may be asked on the terminal
    std::optional<std::string> password;
    std::vector<std::string> ports; // each runs its own radios at the same time as the others
    // The echo setting each port starts with (the one remembered for it), by index of `ports`.
    std::vector<std::optional<bool>> startNoEcho;
    // Called after the batch for every port on which a radio answered, with the echo setting that
    // worked there.
    std::function<void(const std::string& port, bool noEcho)> rememberEcho;
};

// Runs the batch until SIGINT or SIGTERM (each ends every port after the radio in progress on it,
// never in the middle of a write) or until the user declines to go on after a failed radio on
// every port (a port whose radio failed waits for the answer; the others go on). On a terminal the

// document is confirmed once and a failed radio asks whether to go on (--yes answers both); without
// a terminal --repeat with --log is the confirmation and the batch goes on after a failed radio. Returns the
// exit status: 0 when every radio was written, 1 when one failed or the log could not be written (a log that
// cannot be opened stops everything before a radio is touched).
int BatchWriteCommand(AppState& app, Document& doc, CliPrompter& prompter, BackupStore* backups,
                      const BatchCommandOptions& options);

} // namespace zt
