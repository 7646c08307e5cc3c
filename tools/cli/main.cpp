// SPDX-License-Identifier: GPL-3.0-or-later
// ztprog-cli: the radio link from the command line.
//
//   ztprog-cli [options] read FILE.dat     read the radio into a new document, save the pair
//   ztprog-cli [options] write FILE.dat    open a pair and write it to the radio
//   ztprog-cli [options] write FILE.dat --repeat --log LOG.csv   ... to radio after radio, logged
//                                   (--port repeated: on several ports at once, one shared log)

//   ztprog-cli [options] info              read the radio information area and print it
//   ztprog-cli [options] image FILE.bin    read the radio and save its raw 9280-byte memory
//   ztprog-cli [options] decode IMAGE.bin FILE.dat   raw memory -> data file pair
//   ztprog-cli [options] encode FILE.dat IMAGE.bin   data file pair -> raw memory
//   ztprog-cli [options] new FILE.dat      save a new document as the pair FILE.dat/FILE.fre
//   ztprog-cli [options] export-csv FILE.dat OUT.csv   the pair's channels as CSV
//   ztprog-cli [options] import-csv IN.csv FILE.dat    CSV channels into the pair (all rows or none;
//                                   --partial, --from-channel G:C, --replace, --update-columns)
//   ztprog-cli ports                       list the serial ports (see port_commands.h)
//   ztprog-cli [options] backups           list the backups kept, newest first (tab-separated)
//   ztprog-cli [options] restore FOLDER    write a backup's memory back into the radio, byte for byte
//   ztprog-cli [options] diff A.dat B.dat  what differs between two documents (also A.dat --port P:
//                                   against the radio; A.dat --backup FOLDER: against a backup)
//
// Every exchange first reads the radio's information area, so that its backups name the radio on
// the cable. Every complete read (read, image), the radio's memory before every write and restore
// (--no-keep-before-write to skip that read), and every write and restore are kept as backups in
// the folder the window program uses too (--backup-dir to choose another, --no-backup for none); a
// write whose backups cannot be kept does not start unless --no-backup was given. write and
// restore --verify read the radio back after the write and print "verified" or what differs.
//
// Exit status 0 on success; otherwise 1 (2 for a usage error) with one line on stderr saying why;
// after write --verify, 3 when the radio holds something else than was written and 4 when it
// stopped answering during the read-back (the write itself was acknowledged).
#include "batch_command.h"
#include "cli_commands.h"
#include "cli_host.h"
#include "csv_commands.h"
#include "port_commands.h"
#include "port_search.h"
#include "serial_link.h"
#include "stop_signals.h"

#include "app/app_state.h"
#include "files/app_settings.h"
#include "files/data_files.h"
#include "files/version_table.h"
#include "link/app_version_table.h"
#include "link/backup_store.h"
#include "link/link_engine.h"
#include "link/radio_compare.h"
#include "link/radio_image.h"
#include "model/model_config.h"
#include "util/file_io.h"
#include "util/shown_text.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

using namespace zt;
using namespace ztcli;

namespace {

struct Command {
    const char* name;
    int files;      // file names it takes
    bool radio;     // talks to the radio: needs --port
    bool opensPair; // its first file is a data file pair, opened before it runs
    int (*run)(Run&);
};

const Command kCommands[] = {
    {"read", 1, true, false, CmdRead},
    {"write", 1, true, true, CmdWrite},
    {"info", 0, true, false, CmdInfo},
    {"image", 1, true, false, CmdImage},
    {"decode", 2, false, false, CmdDecode},
    {"encode", 2, false, true, CmdEncode},
    {"new", 1, false, false, CmdNew},
    // The CSV commands open the data file pair themselves.
    {"export-csv", 2, false, false,
     [](Run& r) { return ExportCsvCommand(r.app, r.doc, r.engine.radioInfo(), r.file1, r.file2); }},
    {"import-csv", 2, false, false,
     [](Run& r) {
         return ImportCsvCommand(r.app, r.doc, r.engine.radioInfo(), r.file1, r.file2, r.csv,
                                 r.prompter.verbose);
     }},
    {"ports", 0, false, false, [](Run&) { return PortsCommand(); }},
    {"backups", 0, false, false, CmdBackups},
    {"restore", 1, true, false, CmdRestore},
    {"diff", 1, false, false, CmdDiff},
};

// The settings file a command saves (read, decode, new, import-csv), or nullptr.
const QString* SavedSettingsFile(const std::string& command, const QStringList& files) {
    if (command == "read" || command == "new")
        return &files[0];
    if (command == "decode" || command == "import-csv")
        return &files[1];
    return nullptr;
}

// A command never writes onto a file it reads: the files it writes (the saved pair, the image,
// the CSV file, the batch log) are checked against the files it reads (an image, a CSV file, the
// opened pair) before anything happens. The message (Fail escapes it), or "" when none is the same
// file.
std::string WritesOntoAnInput(const std::string& command, const QStringList& files, const QString& log) {
    const auto pair = [](const QString& dat) {
        const std::string d = dat.toStdString();
        return std::vector<std::string>{d, ChannelFilePath(d)};
    };
    std::vector<std::string> reads, writes;
    if (command == "decode") {
        reads = {files[0].toStdString()};
        writes = pair(files[1]);
    } else if (command == "import-csv") {
        reads = {files[0].toStdString()};
        writes = pair(files[1]);
    } else if (command == "encode" || command == "export-csv") {
        reads = pair(files[0]);
        writes = {files[1].toStdString()};
    } else if (command == "write" && !log.isEmpty()) {
        reads = pair(files[0]);
        writes = {log.toStdString()};
    }
    for (const std::string& w : writes)
        for (const std::string& r : reads)
            if (SameFile(w, r))
                return w + (w == r ? " is" : " is the same file as " + r + ",") +
                       " one of the files this command reads, so it is not written over (nothing was "
                       "written)";
    return {};
}

const Command* FindCommand(const std::string& name) {
    for (const Command& c : kCommands)
        if (name == c.name)
            return &c;
    return nullptr;
}

// The data folder of the window program, so that both keep their backups in one place.
QString SharedDataFolder() {
    const QString own = QCoreApplication::applicationName();
    QCoreApplication::setOrganizationName("ztprog");
    QCoreApplication::setApplicationName("ztprog");
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QCoreApplication::setApplicationName(own);
    return dir;
}

} // namespace

int main(int argc, char** argv) {
    // Qt's own event loop rather than the GLib one: with no windows there is nothing to integrate,
    // and it turns a received reply into the next request with fewer system calls (the GLib loop
    // wakes itself through an extra descriptor whenever the port's notifiers change).
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    QCoreApplication qapp(argc, argv);
    QCoreApplication::setApplicationName("ztprog-cli");
    QCoreApplication::setApplicationVersion(ZT_VERSION);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Reads, writes and inspects a ZT-450E radio; converts between raw memory images and data files.\n"
        "Commands: read FILE.dat | write FILE.dat | info | image FILE.bin | decode IMAGE.bin FILE.dat |\n"
        "          encode FILE.dat IMAGE.bin | new FILE.dat | export-csv FILE.dat OUT.csv |\n"
        "          import-csv IN.csv FILE.dat | ports | backups | restore FOLDER |\n"
        "          diff A.dat B.dat | diff A.dat --port P | diff A.dat --backup FOLDER\n"
        "diff prints one tab-separated line a difference (section, channel or window, field, A, B);\n"
        "exit status 0 when equal, 1 when they differ, 2 when they cannot be compared.\n"
        "backups lists the backups kept, newest first, one tab-separated line each.\n"
        "restore writes a backup's memory image back into the radio byte for byte (FOLDER: its path or\n"
        "its name in the backups folder).\n"
        "ports lists the serial ports (name, device, description, USB vendor:product).\n"
        "--port auto finds the radio: the handshake is tried on each port (--search-path devices\n"
        "first, then USB adapters, then the other ports) and nothing else is sent until one answers.\n"
        "The echo setting that worked on a port is remembered in ~/.config/ztprog/ztprog-cli.ini.");
    parser.addHelpOption();
    const QCommandLineOption portOpt(
        {"p", "port"}, "Serial port: a name (ttyUSB0, COM3), a device path, or auto to find the radio.",
        "port");
    const QCommandLineOption yesOpt({"y", "yes"},
                                    "Confirm every question (reading, writing, compatibility).");
    const QCommandLineOption passwordOpt("password", "The radio's programming password.", "password");
    const QCommandLineOption langOpt("lang-dir",
                                     "Folder of the language files (default: language/ beside "
                                     "the program).",
                                     "dir");
    const QCommandLineOption retriesOpt(
        "retries", "How often to start again when the radio stops answering (default 1).", "n", "1");
    const QCommandLineOption quietOpt({"q", "quiet"}, "No progress bar.");
    const QCommandLineOption verboseOpt({"v", "verbose"}, "Show every message of the exchange.");
    const QCommandLineOption factoryOpt("factory",
                                        "new: start from the factory data template (as the "
                                        "Initialise command does) instead of the new-document one.");
    const QCommandLineOption verifyOpt("verify",
                                       "write: read the radio back after writing and compare (exit status 3 "
                                       "when it holds something else, 4 when it stopped answering).");
    const QCommandLineOption backupDirOpt("backup-dir",
                                          "Keep the backups of reads and writes in this folder (default: "
                                          "the backups folder of ztprog in the user's data folder).",
                                          "dir");
    const QCommandLineOption noBackupOpt(
        "no-backup", "Keep no backup of reads and writes (without it, a write whose backup cannot be kept "
                     "is refused).");
    // --version alone: -v is --verbose.
    const QCommandLineOption repeatOpt(
        "repeat",
        "write: write radio after radio on the port until interrupted (Ctrl+C ends after the radio in "
        "progress); exit status 1 when one failed. With --port given several times, every port runs "
        "its own radios at the same time, into one log.");
    const QCommandLineOption logOpt("log", "write --repeat: the batch log (CSV), one line a radio.", "file");
    const QCommandLineOption keepBeforeOpt(
        "keep-before-write", "write, restore: read the radio's whole memory first and keep it as a backup of "
                             "kind \"before write\" (the default).");
    const QCommandLineOption noKeepBeforeOpt(
        "no-keep-before-write", "write, restore: do not read the radio's memory before writing.");
    const QCommandLineOption otherRadioOpt(
        "other-radio",
        "restore: write the backup also into a radio with another serial number than its own.");
    const QCommandLineOption versionOpt("version", "Show the program's version.");
    const QCommandLineOption diffBackupOpt(
        "backup",
        "diff: compare the document with this backup (its folder, or its name in the backups folder).",
        "folder");
    parser.addOptions({portOpt, yesOpt, passwordOpt, langOpt, retriesOpt, quietOpt, verboseOpt, factoryOpt,
                       verifyOpt, backupDirOpt, noBackupOpt, versionOpt, repeatOpt, logOpt, keepBeforeOpt,
                       noKeepBeforeOpt, otherRadioOpt, diffBackupOpt});
    for (const QCommandLineOption& o : ImportCsvOptions())
        parser.addOption(o);
    PortOptions portOptions;
    portOptions.addTo(parser);
    parser.addPositionalArgument("command", "read, write, info, image, decode, encode, new, export-csv, "
                                            "import-csv, ports, backups, restore or diff");
    parser.addPositionalArgument("files", "the files of the command", "[files...]");
    parser.process(qapp);
    if (parser.isSet(versionOpt)) {
        std::cout << "ztprog-cli " << ZT_VERSION << '\n';
        return 0;
    }

    const QStringList pos = parser.positionalArguments();
    if (pos.isEmpty()) {
        std::cerr << "ztprog-cli: no command given (read, write, info, image, decode, encode, new, "
                     "export-csv, import-csv, ports, backups, restore); see --help\n";
        return kExitUsage;
    }
    const std::string name = pos.first().toStdString();
    const QStringList files = pos.mid(1);
    const Command* command = FindCommand(name);
    if (!command) {
        std::cerr << "ztprog-cli: unknown command \"" << ShownText(name) << "\"; see --help\n";
        return kExitUsage;
    }
    const bool diff = command->run == CmdDiff;
    // diff compares with a second document, the radio (--port) or a backup (--backup): one of them.
    if (diff && (files.size() == 2) + parser.isSet(portOpt) + parser.isSet(diffBackupOpt) != 1) {
        std::cerr << "ztprog-cli: diff compares A.dat with one of: B.dat, --port P, --backup FOLDER\n";
        return kExitUsage;
    }
    if (parser.isSet(diffBackupOpt) && !diff) {
        std::cerr
            << "ztprog-cli: --backup goes with the diff command only (--backup-dir chooses the folder)\n";
        return kExitUsage;
    }
    if (files.size() != command->files && !(diff && files.size() == 2)) {
        std::cerr << "ztprog-cli: " << name << " takes " << command->files << " file name"
                  << (command->files == 1 ? "" : "s") << "; see --help\n";
        return kExitUsage;
    }
    // Refused before anything else happens (a read would otherwise talk to the radio first).
    if (const QString* saved = SavedSettingsFile(name, files);
        saved && !IsSettingsFileName(saved->toStdString())) {
        std::cerr << "ztprog-cli: "
                  << "a settings file name must end in .dat, so that its channel file (.fre) belongs to "
                     "it alone: "
                  << ShownText(saved->toStdString()) << '\n';
        return kExitUsage;
    }
    if (const std::string onto = WritesOntoAnInput(name, files, parser.value(logOpt)); !onto.empty())
        return Fail(onto);
    bool retriesOk = false;
    const int retries = parser.value(retriesOpt).toInt(&retriesOk);
    if (!retriesOk || retries < 0) {
        std::cerr << "ztprog-cli: --retries takes a number of 0 or more\n";
        return kExitUsage;
    }
    if (parser.isSet(factoryOpt) && command->run != CmdNew) {
        std::cerr << "ztprog-cli: --factory goes with the new command only\n";
        return kExitUsage;
    }
    const bool writes = command->run == CmdWrite || command->run == CmdRestore;
    if (parser.isSet(verifyOpt) && !writes) {
        std::cerr << "ztprog-cli: --verify goes with the write and restore commands only\n";
        return kExitUsage;
    }
    if ((parser.isSet(keepBeforeOpt) || parser.isSet(noKeepBeforeOpt)) &&
        (!writes || (parser.isSet(keepBeforeOpt) && parser.isSet(noKeepBeforeOpt)))) {
        std::cerr << "ztprog-cli: --keep-before-write or --no-keep-before-write goes with write or restore\n";
        return kExitUsage;
    }
    if (parser.isSet(otherRadioOpt) && command->run != CmdRestore) {
        std::cerr << "ztprog-cli: --other-radio goes with the restore command only\n";
        return kExitUsage;
    }
    if (parser.isSet(keepBeforeOpt) && parser.isSet(noBackupOpt)) {
        std::cerr << "ztprog-cli: --keep-before-write keeps a backup: not with --no-backup\n";
        return kExitUsage;
    }
    if ((parser.isSet(repeatOpt) || parser.isSet(logOpt)) &&
        (command->run != CmdWrite || parser.isSet(repeatOpt) != parser.isSet(logOpt))) {
        std::cerr << "ztprog-cli: --repeat and --log go together, with the write command\n";
        return kExitUsage;
    }
    if (parser.isSet(backupDirOpt) && parser.isSet(noBackupOpt)) {
        std::cerr << "ztprog-cli: --backup-dir and --no-backup exclude each other\n";
        return kExitUsage;
    }
    CsvImportChoice csvChoice;
    if (const auto error = ReadImportCsvChoice(parser, name == "import-csv", csvChoice)) {
        std::cerr << "ztprog-cli: " << *error << '\n';
        return kExitUsage;
    }
    const bool radio = command->radio || (diff && parser.isSet(portOpt));
    if (command->radio && !parser.isSet(portOpt)) {
        std::cerr << "ztprog-cli: " << name << " needs the serial port (--port)\n";
        return kExitUsage;
    }
    // Several ports: a batch on each at once. Each is a port of its own (auto finds one radio).
    const QStringList portValues = parser.values(portOpt);
    if (portValues.size() > 1) {
        if (!parser.isSet(repeatOpt)) {
            std::cerr << "ztprog-cli: several --port go with write --repeat only\n";
            return kExitUsage;
        }
        if (portValues.contains("auto") || !parser.values(portOptions.searchPath).isEmpty()) {
            std::cerr
                << "ztprog-cli: --port auto (and --search-path) finds one radio: not with several --port\n";
            return kExitUsage;
        }
        for (qsizetype i = 0; i < portValues.size(); ++i)
            for (qsizetype j = 0; j < i; ++j) {
                const std::string a = portValues[i].toStdString(), b = portValues[j].toStdString();
                const std::string da = ResolvedDevice(a), db = ResolvedDevice(b);
                if (a == b || (!da.empty() && da == db)) {
                    std::cerr << "ztprog-cli: --port " << ShownText(a) << " is given twice"
                              << (a == b ? std::string() : " (as " + ShownText(b) + ")") << '\n';
                    return kExitUsage;
                }
            }
    }

    // The program folder is the executable's; the language files are in its language/ folder.
    AppState app;
    SetProgramFolders(app, QCoreApplication::applicationFilePath().toStdString());
    const QString langDir =
        parser.isSet(langOpt) ? parser.value(langOpt) : QString::fromStdString(app.ProgramDir) + "/language";
    app.LanguageCode = 1;
    app.LanguageFile = "english.ini";
    app.lang.load(QDir(langDir).filePath("english.ini").toStdString());
    app.ComPortName = parser.value(portOpt).toStdString();
    app.versions = LoadVersionTable(VersionIniPath(app));

    const bool terminal = isatty(STDIN_FILENO) && isatty(STDERR_FILENO);
    CliPrompter prompter;
    CliHost host;
    prompter.yes = parser.isSet(yesOpt);
    host.retries = retries;
    host.verbose = parser.isSet(verboseOpt);
    prompter.verbose = parser.isSet(verboseOpt);
    prompter.interactive = terminal;
    app.prompter = &prompter;
    host.progressBar = !parser.isSet(quietOpt) && isatty(STDERR_FILENO);
    host.interactive = terminal;
    if (parser.isSet(passwordOpt))
        host.password = parser.value(passwordOpt).toStdString();

    // The document starts as the one start-up builds (defaults and the factory template); write
    // and encode then open their pair over it.
    Document doc;
    SerialLinkPort port;
    ReasonedLinkPort reasonedPort(port, app); // a port that does not open says why
    SerialLinkTimer timer;
    AppVersionTable versions(app);
    LinkEngine engine(app, doc, reasonedPort, timer, host, versions);
    AttachLinkEngine(port, timer, engine);
    if (host.password)
        engine.setProgrammingPassword(*host.password);
    engine.setVerifyAfterWrite(parser.isSet(verifyOpt));
    std::optional<BackupStore> backups;
    if (!parser.isSet(noBackupOpt))
        backups.emplace(parser.isSet(backupDirOpt)
                            ? QDir(parser.value(backupDirOpt)).absolutePath().toStdString()
                            : BackupFolder(SharedDataFolder().toStdString()));
    // A read goes on without its backup (with a warning); a write does not start without its
    // backups unless --no-backup was given (the engine asks the host, which refuses).
    host.backups = backups ? &*backups : nullptr;
    host.engine = &engine;
    host.doc = &doc;
    host.otherRadio = parser.isSet(otherRadioOpt);
    engine.setKeepBeforeWrite(backups && !parser.isSet(noKeepBeforeOpt));
    app.InitFromFactory = parser.isSet(factoryOpt);
    InitDocument(app, doc, engine.radioInfo());
    app.InitFromFactory = false;

    Run run{app,
            doc,
            engine,
            prompter,
            host,
            port,
            files.value(0).toStdString(),
            files.value(1).toStdString(),
            csvChoice,
            backups ? &*backups : nullptr,
            parser.value(diffBackupOpt).toStdString(),
            diff && parser.isSet(portOpt)};
    // The Open command's reading, version test included; refusals were reported through the prompter.
    if (command->opensPair && OpenDocument(app, doc, run.file1, &engine.radioInfo()) != OpenResult::Opened)
        return FileFailure(run, "cannot open " + run.file1);
    if (radio && portValues.size() == 1)
        if (const int status = PreparePort(app, engine, parser, portOptions, prompter.verbose))
            return diff ? kExitUsage : status;
    if (parser.isSet(repeatOpt)) {
        BatchCommandOptions batch;
        batch.logPath = parser.value(logOpt).toStdString();
        batch.verify = parser.isSet(verifyOpt);
        batch.progressBar = host.progressBar;
        batch.interactive = terminal;
        batch.password = host.password;

        if (portValues.size() == 1) {
            // The port found by --port auto, with the echo setting that worked there.
            batch.ports = {app.ComPortName};
            batch.startNoEcho = {engine.noEcho()};
        } else {
            for (const QString& p : portValues) {
                batch.ports.push_back(p.toStdString());
                batch.startNoEcho.push_back(RememberedNoEcho(p.toStdString()));
            }
        }
        batch.rememberEcho = [](const std::string& port, bool noEcho) { StoreNoEcho(port, noEcho); };
        return BatchWriteCommand(app, doc, prompter, backups ? &*backups : nullptr, batch);
    }
    const int status = command->run(run);
    if (radio)
        RememberEcho(app, engine);
    return status;
}
