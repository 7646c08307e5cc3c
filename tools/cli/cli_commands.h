// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of ztprog-cli that work on files and on the radio (read, write, info, image,
// decode, encode, new, restore, backups, diff), and what they share: the exit statuses and the
// run a command works on.
#pragma once

#include "cli_host.h"
#include "csv_commands.h"
#include "serial_link.h"

#include "app/app_state.h"
#include "link/backup_store.h"
#include "link/link_engine.h"
#include "model/document.h"

#include <string>

namespace ztcli {

using namespace zt;

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitVerifyDiffers = 3;
constexpr int kExitVerifyUnfinished = 4;
constexpr int kExitStopped = 130; // as a shell reports a program ended by SIGINT
// diff: the documents are equal (0), differ (kExitDiffers) or could not be compared (kExitUsage).
constexpr int kExitDiffers = 1;

// Texts from files and file names may hold control characters: they are shown escaped.
int Fail(const std::string& why);

// What a command works on.
struct Run {
    AppState& app;
    Document& doc;
    LinkEngine& engine;
    const CliPrompter& prompter;
    CliHost& host;
    const SerialLinkPort& port;
    std::string file1;
    std::string file2;
    CsvImportChoice csv;          // import-csv's placement and --partial
    BackupStore* store = nullptr; // the backups folder; null with --no-backup
    std::string diffBackup;       // diff --backup: the backup to compare with
    bool diffRadio = false;       // diff --port: compare with the radio
};

// A file operation failed: the message the file layer showed, else `fallback`.
int FileFailure(const Run& r, const std::string& fallback);

int CmdNew(Run& r);
int CmdDecode(Run& r);
int CmdEncode(Run& r);
int CmdInfo(Run& r);
int CmdWrite(Run& r);
int CmdRestore(Run& r);
int CmdBackups(Run& r);
int CmdImage(Run& r);
int CmdRead(Run& r);
int CmdDiff(Run& r);

} // namespace ztcli
